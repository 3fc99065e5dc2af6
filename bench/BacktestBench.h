// Figures of `dugout backtest` over a full-size season.
#pragma once

#include <string>

// Prints the backtest of a variant over a 32,767-record game file, with an index that covers it,
// through the binary beside reading the two season files once, and in process: the whole
// backtest, and the rules alone for every game as the rule page counts them.
void BacktestBenchFigures(const std::string& binary);
