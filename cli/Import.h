// Import and the demo season: rows checked in full, then appended to the season in two runs,
// the games first and the index after, each made durable before the next starts.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "logic/CsvImport.h"
#include "logic/SeasonFiles.h"
#include "logic/Tables.h"

namespace dugout {

// Why the season cannot take new dates, or nothing: the checks schedule building makes on the
// index and the game file before it appends. A folder with no index is an empty season, and
// nothing is created. The season's end comes back in end.
std::optional<std::string> CheckSeasonForAppend(const std::filesystem::path& folder, Season& season,
                                                SeasonEnd& end);

// Appends the dates, each game with the plays predictions would store for it. Games first, then
// the index records that count them, so that a program killed between the two leaves the season
// as it was: the readers take no index record whose games are not all there. A write that fails
// leaves both files as they were, and no file the append created.
void AppendDates(Season& season, const SeasonEnd& end, const std::vector<ImportDate>& dates,
                 const Tables& tables);

// `import FILE [--check]` and `demo DIR [--seed N]`: args after the subcommand word. Import
// works on the current folder and locks it once its rows are read; demo locks the folder it
// writes.
int RunImport(std::span<const std::string> args, std::ostream& out, std::ostream& err,
              std::istream& standardInput);
int RunDemo(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace dugout
