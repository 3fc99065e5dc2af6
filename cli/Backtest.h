// `dugout backtest VARIANT [--split DATE] [all|day|night]`: the season graded again with a
// changed rule table, beside the tables as they stand.
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace dugout {

// args are the words after "backtest", on the current folder. The variant is read first and
// the season's lock taken after it, as a reader: nothing is written. Exit status kDone;
// kBadUsage for bad usage and for a variant with a bad line (each told as FILE:LINE: reason on
// err, and nothing run); kRefused for a variant that cannot be read or a damaged season.
int RunBacktest(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace dugout
