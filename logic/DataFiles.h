// Where the shipped read-only files (the screen library, the statistics files) are found.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "logic/TeamStats.h"

namespace dugout {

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

// The shipped files where this run finds them (the current folder first, then DUGOUT_DATA, then
// the installed data folder), looked for afresh at each computation so that a file put in place
// while the program runs is seen at the next one.
StatisticsPaths FindStatisticsFiles();

}  // namespace dugout
