// Schedule building: the games of one new date, team by team, each stored the moment it is
// confirmed. The only activity that creates game records and writes the date index.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "season/SeasonFiles.h"
#include "shell/App.h"

namespace dugout {

// Why the date index cannot take a new date, or nothing when it can: the game file's whole
// records (gameRecords of them) go past the last game a usable index record names (the next date
// would be written over them), the index's length is not whole records, its last record is
// unusable, the last date's games are not all among the game file's whole records, or the next
// free game record would fall on a stored game of another date (appending would overwrite the
// season). One line each; the first is longer than a screen row.
std::optional<std::string> IndexRefusal(const std::vector<DateIndexRecord>& records,
                                        bool wholeRecords, int gameRecords);

// The whole game records of the folder's game file, 0 when it is not there; the file is read
// without creating it.
int StoredGameRecords(const std::filesystem::path& folder);

// The line that ends a date once it holds the most games a date may have.
inline constexpr const char* kFullDateLine =
    "40 games is the most a date holds: the date is finished with its 40 games.";

void RunSchedule(App& app);

}  // namespace dugout
