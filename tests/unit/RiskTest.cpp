// The season's risk date by date, against small seasons worked by hand: one game of CHC at CIN a
// date, its plays graded as the units board grades them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "logic/Cp437.h"
#include "logic/Risk.h"
#include "tests/unit/TestSupport.h"

namespace dugout {
namespace {

constexpr int CHC = 2, CIN = 3;

// The visitor at +160 (home -160) won: +1.60.
const GameRecord kVisitorWonAt160 = PlayedGame(CHC, CIN, 5, 2, -160, 8, 0, -1);
// 7 runs: the over and the home side at -110 lost: -2.00.
const GameRecord kTwoLost = PlayedGame(CHC, CIN, 5, 2, -110, 8, 1, 1);
// 9 runs: the over won at -110: +10/11.
const GameRecord kOverWon = PlayedGame(CHC, CIN, 2, 7, -110, 8, 1, 0);
// The home side lost: -1.
const GameRecord kHomeLost = PlayedGame(CHC, CIN, 5, 2, -110, 8, 0, 1);
// The home side won at +100: +1.
const GameRecord kHomeWonEven = PlayedGame(CHC, CIN, 2, 5, 100, 8, 0, 1);
// Not scored yet: no play counted.
const GameRecord kNotScored = PlayedGame(CHC, CIN, 0, 0, -110, 8, 1, 1);

// Season day n + 1 for dates[n]: 04-08-1991 on.
SeasonRisk RiskOf(const std::vector<std::vector<GameRecord>>& dates) {
  SeasonRisk risk;
  for (std::size_t n = 0; n < dates.size(); ++n) {
    CountRiskDate(risk, static_cast<int>(n) + 1, dates[n], Selection::kAll);
  }
  return risk;
}

struct Lines : CursorWriter {
  std::vector<std::string> lines{std::string()};
  void Put(std::string_view text) override { lines.back() += text; }
  int Column() const override { return static_cast<int>(lines.back().size()) + 1; }
  void EndLine() override { lines.emplace_back(); }
};

// +1.60, -2.00, +0.91 a date: running 1.60, -0.40, 0.51; the fall is 2.00, from date 1 to date 2.
// A date whose game is not scored is no date of the record.
std::vector<std::vector<GameRecord>> ThreeDates() {
  return {{kVisitorWonAt160}, {kTwoLost}, {kNotScored}, {kOverWon}};
}

TEST(Risk, RunningUnitsAndTheLargestFall) {
  const SeasonRisk risk = RiskOf(ThreeDates());
  ASSERT_EQ(risk.dates.size(), 3u);
  EXPECT_EQ(risk.dates[2].day, 4);
  EXPECT_EQ(risk.dates[1].won, UnitsFraction(-2, 1));
  EXPECT_EQ(risk.dates[2].running,
            UnitsFraction(8, 5) + UnitsFraction(-2, 1) + UnitsFraction(10, 11));
  EXPECT_EQ(risk.largestFall.amount, UnitsFraction(2, 1));
  EXPECT_EQ(risk.largestFall.highDay, 1);
  EXPECT_EQ(risk.largestFall.lowDay, 2);
  EXPECT_EQ(risk.bestDate, 0);
  EXPECT_EQ(risk.worstDate, 1);

  Lines csv;
  WriteRiskCsv(csv, risk);
  EXPECT_EQ(csv.lines,
            (std::vector<std::string>{"date,units,running", "04-08-1991,1.60,1.60",
                                      "04-09-1991,-2.00,-0.40", "04-11-1991,0.91,0.51", ""}));
}

TEST(Risk, AFallFromTheStartAndFromTheFirstDateOfAHigh) {
  // -1, -1, +0.91: the start (0) is the high, the fall 2.00 to date 2.
  const SeasonRisk fromStart = RiskOf({{kHomeLost}, {kHomeLost}, {kOverWon}});
  EXPECT_EQ(fromStart.largestFall.amount, UnitsFraction(2, 1));
  EXPECT_EQ(fromStart.largestFall.highDay, 0);
  EXPECT_EQ(fromStart.largestFall.lowDay, 2);
  Lines report;
  WriteRiskReport(report, fromStart, "DAY & NIGHT", true);
  EXPECT_NE(std::find(report.lines.begin(), report.lines.end(),
                      "Largest fall            2.0 from 0.0 at the start to -2.0 on 04-09-1991"),
            report.lines.end());

  // +1, -1, +1, -2: running 1, 0, 1, -1; the high of 1 is first reached on date 1.
  const SeasonRisk again = RiskOf({{kHomeWonEven}, {kHomeLost}, {kHomeWonEven}, {kTwoLost}});
  EXPECT_EQ(again.largestFall.amount, UnitsFraction(2, 1));
  EXPECT_EQ(again.largestFall.highDay, 1);
  EXPECT_EQ(again.largestFall.lowDay, 4);

  // Of equal falls, the first; of equal dates, the first.
  const SeasonRisk ties = RiskOf({{kHomeWonEven}, {kHomeLost}, {kHomeWonEven}, {kHomeLost}});
  EXPECT_EQ(ties.largestFall.lowDay, 2);
  EXPECT_EQ(ties.bestDate, 0);
  EXPECT_EQ(ties.worstDate, 1);

  // Only rising: no fall.
  EXPECT_EQ(RiskOf({{kOverWon}, {kHomeWonEven}}).largestFall.amount, UnitsFraction(0, 1));
}

TEST(Risk, RunsAreEndedByTheOtherGradeOnly) {
  const GameRecord bothWon = PlayedGame(CHC, CIN, 2, 7, -110, 8, 1, 1);           // 9 runs
  const GameRecord pushThenWon = PlayedGame(CHC, CIN, 3, 5, -110, 8, 1, 1);       // 8 runs
  const GameRecord totalWonSideLost = PlayedGame(CHC, CIN, 7, 2, -110, 8, 1, 1);  // 9 runs
  const struct {
    const char* name;
    std::vector<std::vector<GameRecord>> dates;
    PlayRun winning, losing;
  } cases[] = {
      // W W | P W L | W: the push leaves the run of three whole; the loss ends it.
      {"a push neither ends nor extends a run",
       {{bothWon}, {pushThenWon, kHomeLost}, {kOverWon}},
       {3, 1, 2},
       {1, 2, 2}},
      // W L | W: a game's total play comes before its side play.
      {"the total before the side", {{totalWonSideLost}, {kOverWon}}, {1, 1, 1}, {1, 1, 1}},
      {"nothing graded", {{kNotScored}}, {0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SeasonRisk risk = RiskOf(c.dates);
    EXPECT_EQ(risk.longestWinning.plays, c.winning.plays);
    EXPECT_EQ(risk.longestWinning.firstDay, c.winning.firstDay);
    EXPECT_EQ(risk.longestWinning.lastDay, c.winning.lastDay);
    EXPECT_EQ(risk.longestLosing.plays, c.losing.plays);
    EXPECT_EQ(risk.longestLosing.firstDay, c.losing.firstDay);
    EXPECT_EQ(risk.longestLosing.lastDay, c.losing.lastDay);
  }
}

// Code page 437: the scale's line and mark, a full block, the lower and the upper half.
const std::string kLine = "\xB3", kMark = "\xB4", kFull = "\xDB", kLower = "\xDC", kUpper = "\xDF";

TEST(Risk, ChartBarsFromTheZeroLineInHalfRows) {
  // Running 1.6, -0.4, 0.51 on 24 half rows from -0.4 to 1.6: 0 at half row round(4.8) = 5, in
  // the middle of row 9 from the top; the bars end at half rows 24, 0 and round(10.9) = 11.
  const std::vector<std::string> chart = RiskChart(RiskOf(ThreeDates()), 79, 12);
  const std::string blank(9, ' ');
  std::vector<std::string> expected = {"Running units won, one column a date:",
                                       "     1.6 " + kMark + kFull};
  for (int row = 1; row <= 5; ++row) expected.push_back(blank + kLine + kFull);
  expected.push_back(blank + kLine + kFull + " " + kLower);
  expected.push_back(blank + kLine + kFull + " " + kFull);
  expected.push_back(blank + kLine + kFull + " " + kFull);
  expected.push_back("     0.0 " + kMark + kUpper + kLower + kUpper);
  expected.push_back(blank + kLine + " " + kFull);
  expected.push_back("    -0.4 " + kMark + " " + kFull);
  expected.push_back("          04-08-1991");  // too few columns for the last date beside it
  EXPECT_EQ(chart, expected);
  // As text: the glyphs, or in ASCII the stand-ins the screens use.
  EXPECT_EQ(Cp437Text(chart[10], true), "     0.0 ┤▀▄▀");
  EXPECT_EQ(Cp437Text(chart[10], false), "     0.0 +###");

  // One row: +1 and -1 are its upper and lower halves.
  const SeasonRisk upDown = RiskOf({{kHomeWonEven}, {kTwoLost}});
  EXPECT_EQ(RiskChart(upDown, 79, 1)[1], "     1.0 " + kMark + kUpper + kLower);
  // Two columns for three dates: two dates a column, each at the last of its dates (-0.4, 0.51).
  const std::vector<std::string> shared = RiskChart(RiskOf(ThreeDates()), 12, 2);
  EXPECT_EQ(shared[0], "Running units won, one column for every 2 dates, at the last of them:");
  EXPECT_EQ(shared[1], "     0.5 " + kMark + " " + kFull);
  EXPECT_EQ(shared[2], "    -0.4 " + kMark + kFull);
  EXPECT_TRUE(RiskChart(RiskOf({{kNotScored}}), 79, 12).empty());

  // Without blocks, the same cells in ASCII: a half row is still half, '.' below and '\'' above.
  const std::vector<std::string> ascii = RiskChart(RiskOf(ThreeDates()), 79, 12, false);
  ASSERT_EQ(ascii.size(), chart.size());
  EXPECT_EQ(ascii[1], "     1.6 +#");
  EXPECT_EQ(ascii[7], "         |# .");
  EXPECT_EQ(ascii[10], "     0.0 +'.'");
  EXPECT_EQ(ascii[11], "         | #");
  EXPECT_EQ(ascii[13], chart[13]);
}

TEST(Risk, ReportGivesEachFigureWithItsDates) {
  Lines report;
  WriteRiskReport(report, RiskOf(ThreeDates()), "DAY & NIGHT", false);
  const std::vector<std::string>& lines = report.lines;
  ASSERT_GE(lines.size(), 24u);
  EXPECT_EQ(lines[0], "Season risk: DAY & NIGHT");
  EXPECT_EQ(lines[1], "4 plays won or lost and 0 pushed on 3 dates, 04-08-1991 to 04-11-1991");
  // Not UTF-8: the chart's own ASCII, its half rows as the page draws them.
  EXPECT_EQ(lines[13], "     0.0 +'.'");
  // 1.6 - 2 + 10/11 = 0.51 on 4 risked.
  EXPECT_EQ(lines[18], "Units won               0.5, return 12.7%");
  EXPECT_EQ(lines[19], "Largest fall            2.0 from 1.6 on 04-08-1991 to -0.4 on 04-09-1991");
  EXPECT_EQ(lines[20], "Longest winning run       1 play, on 04-08-1991");
  EXPECT_EQ(lines[21], "Longest losing run        2 plays, on 04-09-1991");
  EXPECT_EQ(lines[22], "Best date               1.6 on 04-08-1991");
  EXPECT_EQ(lines[23], "Worst date             -2.0 on 04-09-1991");

  Lines none;
  WriteRiskReport(none, RiskOf({{kNotScored}}), "DAY GAMES", true);
  EXPECT_EQ(none.lines, (std::vector<std::string>{"Season risk: DAY GAMES",
                                                  "No play of these games is graded yet.", ""}));
}

}  // namespace
}  // namespace dugout
