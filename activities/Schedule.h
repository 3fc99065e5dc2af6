// Schedule building: the games of one new date, team by team, each stored the moment it is
// confirmed. The only activity that creates game records and writes the date index.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "activities/App.h"
#include "logic/SeasonFiles.h"

namespace dugout {

// Why the date index cannot take a new date, or nothing when it can: its length is not whole
// records, its last record is unusable, the game file's whole records (gameRecords of them) go
// past the last game a usable index record names (the next date would be written over them),
// the last date's games are not all among them, or the next free game record would fall on a
// stored game of another date (appending would overwrite the season). One line each; the line of
// games no date names is longer than a screen row.
std::optional<std::string> IndexRefusal(const std::vector<DateIndexRecord>& records,
                                        bool wholeRecords, int gameRecords);

// IndexRefusal of the season's own files, the game file's whole records counted; a file that is
// not there reads as empty and is not created.
std::optional<std::string> SeasonIndexRefusal(Season& season);

// A refusal's rows on the screen: a line longer than a row breaks before each command it names
// (after ": " or ", "), so that no command is split between two rows. At most three rows.
std::vector<std::string> RefusalRows(const std::string& line);

// The line that ends a date once it holds the most games a date may have.
inline constexpr const char* kFullDateLine =
    "40 games is the most a date holds: the date is finished with its 40 games.";

void RunSchedule(App& app);

}  // namespace dugout
