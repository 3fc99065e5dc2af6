// `dugout report plays DATE`, `report review DATE`, `report scoreboard [all|day|night]`, `report
// rules`, `report risk` and `report breakdown month|price|side`: the figures of the play sheet,
// the date review, the season scoreboard and its units, the rules, the season's risk and its units
// broken down, as plain text (the risk's running units also as CSV).
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace dugout {

// args are the words after "report", the season folder's lock already held, on the current
// folder. Exit status kDone; kRefused for a bad date, a date without games or a damaged season
// (one line on err, nothing on out); kBadUsage for bad usage.
int RunReport(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace dugout
