// Start-up and the main menu: the hub every activity starts from and returns to.
#pragma once

#include <string>
#include <string_view>

#include "shell/App.h"
#include "shell/Tables.h"
#include "ui/ColourSet.h"
#include "ui/Console.h"
#include "ui/SCRNDISP.h"

namespace dugout {

inline constexpr int kEndChoice = 9;

// "/B" anywhere in the command line, in any letter case.
bool HasMonochromeSwitch(std::string_view commandLine);
bool IsColourDisplay(int displayKind);
ColourSet ChooseColourSet(int displayKind, bool monochromeSwitch);

// Where a shipped read-only file is found: the current directory first, then DUGOUT_DATA when
// set, else the installed data directory. The plain name when it is nowhere.
std::string FindDataFile(const std::string& name);

// Paints "comp", runs the menu and gives the chosen item, 1-9.
int ShowMainMenu(App& app);

// The whole program on a console: start-up, the main loop, "END". Returns the exit status.
int RunDugout(Console& console, std::string_view commandLine);

}  // namespace dugout
