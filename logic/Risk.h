// The risk the season's plays ran, date by date: the running units, the largest fall from a high,
// the longest runs of won and of lost plays, and the best and worst date. The plays are those the
// units board counts, priced as it prices them (Units.h). Pure.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "logic/Grading.h"
#include "logic/PrintPositions.h"
#include "logic/SeasonFiles.h"
#include "logic/Units.h"

namespace dugout {

// A date with at least one play counted (won, lost or pushed).
struct DateUnits {
  int day = 0;
  Units won;      // what the date's plays won
  Units running;  // what the season's plays had won by the end of the date, from 0 before the first
};

// Unbroken plays of one grade: how many, and the dates of the first and the last. A push neither
// ends nor extends a run.
struct PlayRun {
  int plays = 0;
  int firstDay = 0, lastDay = 0;
};

// The greatest drop of the running units from a high to a later low; the start (0, before the
// first date) counts as a high, day 0. Of equal falls, the first; a high is its first date.
struct Fall {
  Units amount;  // 0 when the running units never fell
  int highDay = 0, lowDay = 0;
  Units high, low;
};

struct SeasonRisk {
  std::vector<DateUnits> dates;  // in day order
  UnitsTally plays;              // every play counted, together
  Fall largestFall;
  // Runs in date and record order, a game's total play before its side play; of equal runs, the
  // first.
  PlayRun longestWinning, longestLosing;
  // Indexes into dates of the most and the least won (of equal dates, the first); -1 without one.
  int bestDate = -1, worstDate = -1;

  // The runs and the high still open at the last date counted.
  PlayRun winningNow, losingNow;
  Units high;
  int highDay = 0;
  // As reals, for comparing: the high, the best and worst dates' units and the largest fall.
  long double highValue = 0, bestValue = 0, worstValue = 0, fallValue = 0;
};

// Counts one date's games, dates given in day order; a date without a play counted leaves no
// mark (a date not yet scored is no date of the record).
void CountRiskDate(SeasonRisk& risk, int day, std::span<const GameRecord> games,
                   Selection selection);

// The running units as a chart of code page 437 lines, at most `width` columns each: a caption,
// `height` rows of bars from the zero line (a full block a row, half blocks for half a row) with
// the scale at their left, then the first and last dates under the bars. Dates beyond the bars'
// width share a column, which shows the running units at the last of them. No lines without a
// date. Without blocks (a terminal that shows none) the chart is plain ASCII: '#' a full cell,
// '.' a lower half, '\'' an upper half, the scale '|' with '+' at its values.
std::vector<std::string> RiskChart(const SeasonRisk& risk, int width, int height,
                                   bool blocks = true);
// The block codes the chart draws with, for asking whether a terminal shows them.
inline constexpr unsigned char kRiskChartBlocks[] = {219, 220, 223};
inline constexpr int kRiskChartWidth = 79, kRiskChartHeight = 12;

// The figures under the chart, a line each: the units won and the return, the largest fall with
// its dates, the longest winning and losing runs, the best and the worst date. None without a
// date.
std::vector<std::string> RiskFigureLines(const SeasonRisk& risk);

// The risk as a text report: the chart (in blocks for utf8, else in RiskChart's plain ASCII), then
// each figure on a line with its dates.
void WriteRiskReport(CursorWriter& out, const SeasonRisk& risk, const std::string& title,
                     bool utf8);
// For a spreadsheet: "date,units,running", then a line a date, to kGameUnitsPlaces places.
void WriteRiskCsv(CursorWriter& out, const SeasonRisk& risk);

}  // namespace dugout
