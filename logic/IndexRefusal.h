// Whether the season's files can take a new date: what schedule building and the import check
// before anything is written.
#pragma once

#include <optional>
#include <string>
#include <vector>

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

}  // namespace dugout
