// Start-up and the main menu: the hub every activity starts from and returns to.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "activities/App.h"
#include "logic/Tables.h"
#include "ui/ColourSet.h"
#include "ui/Console.h"
#include "ui/SCRNDISP.h"

namespace dugout {

inline constexpr int kEndChoice = 9;

// "/B" anywhere in the command line, in any letter case.
bool HasMonochromeSwitch(std::string_view commandLine);
bool IsColourDisplay(int displayKind);
ColourSet ChooseColourSet(int displayKind, bool monochromeSwitch);

// Where a shipped read-only file is found: the current directory first, then the configured
// folder (DUGOUT_DATA) when it is set, then the installed data folders in order. Nothing when it
// is nowhere.
std::optional<std::string> LocateDataFile(const std::string& name, const char* configured,
                                          const std::vector<std::string>& installed);
// The data folder of an installed program at `program` (its full path): `relative` taken from
// the program's folder, so an install moved or made to another prefix finds its own files. Empty
// when the path has no folder.
std::string DataFolderBesideProgram(const std::string& program, const std::string& relative);
// The installed data folders of this run: the one beside the running program, then the one
// compiled in (once when they are the same).
std::vector<std::string> InstalledDataFolders();
// The same with DUGOUT_DATA and the installed folders; the plain name when the file is nowhere.
std::string FindDataFile(const std::string& name);
// The one line that says a shipped file is nowhere, naming every place looked in.
std::string DataFileMissingLine(const std::string& name, const char* configured,
                                const std::vector<std::string>& installed);

// Paints "comp", runs the menu and gives the chosen item, 1-9.
int ShowMainMenu(App& app);

// The whole program on a console: start-up, the main loop, "END". Returns the exit status.
int RunDugout(Console& console, std::string_view commandLine);

}  // namespace dugout
