// `dugout export [--from DATE] [--to DATE]`: the stored games as CSV, one row a game.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "logic/SeasonFiles.h"
#include "logic/Tables.h"

namespace dugout {

inline constexpr const char* kExportHeader =
    "date,away,home,daynight,line,total,away_score,home_score,total_play,side_play,total_grade,"
    "side_grade,units";

// One game's row, ended, appended to row: every value in the form the import reads back to the same
// stored value; a team outside the table as its stored number, with no plays or grades (the date
// listing leaves such a game out).
void AppendExportRow(std::string& row, std::string_view date, const GameRecord& game,
                     const Tables& tables);

// args are the words after "export", the season folder's lock already held, on the current
// folder. Exit status kDone; kRefused for a damaged or unreadable season (one line on err,
// nothing on out); kBadUsage for bad usage.
int RunExport(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace dugout
