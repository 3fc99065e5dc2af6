// Units won at one unit a play and the rule figures, against figures worked by hand: sides at the
// stored money line (the home team's price), totals at -110, a push returning its stake.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "logic/Grading.h"
#include "logic/Units.h"
#include "tests/unit/TestSupport.h"

namespace dugout {
namespace {

constexpr int ATL = 1, CHC = 2, CIN = 3, HOU = 4, NYM = 7, PHI = 8, PIT = 9, STL = 10;
constexpr int LAD = 5, SFG = 12, BAL = 13, BOS = 14, CAL = 15, KCR = 19, MIN = 21, NYY = 22;
constexpr int kDay = 1, kNight = 0;

// The cases read best with the time of day before the plays.
GameRecord Game(int away, int home, int awayScore, int homeScore, float line, float total,
                int dayGame, int totalPlay, int sidePlay) {
  return PlayedGame(away, home, awayScore, homeScore, line, total, totalPlay, sidePlay, dayGame);
}

TEST(Units, MoneyLinesAndResults) {
  struct Case {
    const char* name;
    GameRecord game;
    std::string units;  // what the game's stored plays won; empty when left out
  } const cases[] = {
      {"home favourite at -160 won: 100/160, halves to even",
       Game(CHC, CIN, 2, 5, -160, 8.5f, kNight, 0, 1), "0.62"},
      {"home favourite at -160 lost", Game(CHC, CIN, 5, 2, -160, 8.5f, kNight, 0, 1), "-1.00"},
      {"visitor underdog at +160 (home -160) won", Game(CHC, CIN, 5, 2, -160, 8.5f, kNight, 0, -1),
       "1.60"},
      {"visitor favourite (home +135) won: 100/135", Game(CHC, CIN, 5, 2, 135, 8.5f, kNight, 0, -1),
       "0.74"},
      {"total won at -110 and side won at -110", Game(CHC, CIN, 2, 7, -110, 8.5f, kNight, 1, 1),
       "1.82"},
      {"under pushed: the stake back, the side lost", Game(CHC, CIN, 5, 3, -110, 8, kNight, -1, 1),
       "-1.00"},
      {"home at 100 is even money", Game(CHC, CIN, 2, 5, 100, 8.5f, kNight, 0, 1), "1.00"},
      {"visitor of a home -100 line: +100, even", Game(CHC, CIN, 5, 2, -100, 8.5f, kNight, 0, -1),
       "1.00"},
      {"a price inside -100..100 is even", Game(CHC, CIN, 5, 2, 40, 8.5f, kNight, 0, -1), "1.00"},
      {"no line (99)", Game(CHC, CIN, 5, 2, 99, 8.5f, kNight, 1, -1), ""},
      {"no total (99)", Game(CHC, CIN, 5, 2, -110, 99, kNight, 1, -1), ""},
      {"no score yet", Game(CHC, CIN, 0, 0, -110, 8.5f, kNight, 1, -1), ""},
      {"no play", Game(CHC, CIN, 5, 2, -110, 8.5f, kNight, 0, 0), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GameUnitsText(c.game), c.units) << c.name;

  EXPECT_EQ(WinAtPrice(-160), UnitsFraction(5, 8));
  EXPECT_EQ(WinAtPrice(160), UnitsFraction(8, 5));
  EXPECT_EQ(WinAtPrice(kTotalPrice), UnitsFraction(10, 11));
  EXPECT_EQ(WinAtPrice(-100), UnitsFraction(1, 1));
  EXPECT_EQ(SidePrice(-160, -1), 160);
  EXPECT_EQ(SidePrice(-160, 1), -160);
}

TEST(Units, AGamesUnitsAreTheExactSumRoundedOnceAtEveryPrice) {
  // Every whole price a line can take near the lists and a few with a tenth, each play won, lost
  // or pushed: the game's figure is the exact sum of its plays rounded once, halves to even.
  std::vector<float> lines;
  for (int line = -400; line <= 400; ++line) {
    if (line != kNoLine) lines.push_back(static_cast<float>(line));  // 99 is no line: no play
  }
  for (float line : {-112.5f, -137.3f, 104.5f, 3276.7f, -3276.8f}) lines.push_back(line);
  struct Scores {
    int away, home;
  } const scores[] = {{2, 5}, {5, 2}, {4, 4 + 1}, {1, 7}};  // totals of 7, 7, 9, 8 runs
  GameUnitsTexts memo;
  for (float line : lines) {
    for (const Scores& score : scores) {
      for (int totalPlay : {-1, 0, 1}) {
        for (int sidePlay : {-1, 1}) {
          const GameRecord game =
              Game(CHC, CIN, score.away, score.home, line, 8, kNight, totalPlay, sidePlay);
          Units won = UnitsFraction(0, 1);
          const bool sideWon = sidePlay < 0 ? score.away > score.home : score.home > score.away;
          won = won + (sideWon ? WinAtPrice(SidePrice(line, sidePlay)) : UnitsFraction(-1, 1));
          const int runs = score.away + score.home;
          if (totalPlay != 0 && runs != 8) {
            const bool totalWon = totalPlay < 0 ? runs < 8 : runs > 8;
            won = won + (totalWon ? WinAtPrice(kTotalPrice) : UnitsFraction(-1, 1));
          }
          ASSERT_EQ(GameUnitsText(game), DecimalText(won, kGameUnitsPlaces))
              << "line " << line << ", " << score.away << "-" << score.home << ", total play "
              << totalPlay << ", side play " << sidePlay;
          // Made once and found again among more prices and grades than it keeps.
          char text[kMostGameUnitsText];
          ASSERT_EQ(std::string(text, memo.Put(text, game, ScoreboardPlays(game, Selection::kAll))),
                    GameUnitsText(game))
              << "found again, line " << line;
        }
      }
    }
  }
}
TEST(Units, SumsExactlyAndRoundsOnceHalvesToEven) {
  // Eleven wins at -110 are ten units exactly; a float sum of 10/11 falls short of 10.
  UnitsTally tally;
  for (int i = 0; i < 11; ++i) tally.Add(Grade::kWin, kTotalPrice);
  EXPECT_EQ(tally.Won(), UnitsFraction(10, 1));
  EXPECT_EQ(TenthsText(tally.Won()), "10.0");

  const struct {
    long long num, den;
    const char* text;
  } roundings[] = {{1, 20, "0.0"},   {3, 20, "0.2"},   {1, 4, "0.2"},    {-1, 20, "0.0"},
                   {-3, 20, "-0.2"}, {-1, 11, "-0.1"}, {116, 55, "2.1"}, {123456, 1, "123456.0"}};
  for (const auto& r : roundings) {
    EXPECT_EQ(TenthsText(UnitsFraction(r.num, r.den)), r.text) << r.num << "/" << r.den;
  }
  // Wins at twelve prime prices: their common denominator, the primes' product, outgrows 64 bits,
  // and the sum stays exact: 100/101 + ... + 100/157 = 9.66838627197975...
  UnitsTally primes;
  for (int p : {101, 103, 107, 109, 113, 127, 131, 137, 139, 149, 151, 157}) {
    primes.Add(Grade::kWin, static_cast<float>(-p));
  }
  EXPECT_TRUE(primes.Won().exact);
  EXPECT_EQ(DecimalText(primes.Won(), 12), "9.668386271980");
  // A push neither wins nor is risked.
  UnitsTally pushed;
  pushed.Add(Grade::kPush, kTotalPrice);
  pushed.Add(Grade::kLoss, kTotalPrice);
  EXPECT_EQ(pushed.Plays(), 2);
  EXPECT_EQ(TenthsText(pushed.ReturnPercent()), "-100.0");
}

// Eight games, each a rule table worked by hand (stored plays as the rules make them):
//  1 CHC at CIN day -110/7, 2-6: N2 N6 N7 -> strong over won, home side won (-110 each).
//  2 PIT at PHI night -160/7.5, 5-3: N3 -> strong under lost.
//  3 CHC at HOU night -150/6.5, 4-2: N3, N5 -> strong under won, visitor at +150 won.
//  4 NYY at MIN night 110/8.5, 4-5: A1 A3 A4 A5 A6 -> strong under lost.
//  5 CAL at KCR night -140/8, 5-3: A1 -> under pushed.
//  6 NYY at MIN night 110/8.5, not scored: fires as game 4, graded nowhere.
//  7 NYY at MIN night, line and total 99, 3-2: A5 fires; no line, graded nowhere.
//  8 NYM at STL day +120/9, 1-4: N7 -> home side at +120 won.
std::vector<GameRecord> CraftedSeason() {
  return {
      Game(CHC, CIN, 2, 6, -110, 7, kDay, 3, 1),
      Game(PIT, PHI, 5, 3, -160, 7.5f, kNight, -2, 0),
      Game(CHC, HOU, 4, 2, -150, 6.5f, kNight, -3, -1),
      Game(NYY, MIN, 4, 5, 110, 8.5f, kNight, -8, 0),
      Game(CAL, KCR, 5, 3, -140, 8, kNight, -1, 0),
      Game(NYY, MIN, 0, 0, 110, 8.5f, kNight, -8, 0),
      Game(NYY, MIN, 3, 2, 99, 99, kNight, -2, 0),
      Game(NYM, STL, 1, 4, 120, 9, kDay, 0, 1),
  };
}

struct Figures {
  int count, wins, losses, pushes;
  const char* units;
  const char* percent;
};

void ExpectFigures(const UnitsTally& tally, int count, const Figures& f, const std::string& what) {
  EXPECT_EQ(count, f.count) << what;
  EXPECT_EQ(tally.wins, f.wins) << what;
  EXPECT_EQ(tally.losses, f.losses) << what;
  EXPECT_EQ(tally.pushes, f.pushes) << what;
  EXPECT_EQ(TenthsText(tally.Won()), f.units) << what;
  EXPECT_EQ(TenthsText(tally.ReturnPercent()), f.percent) << what;
}

TEST(Units, CraftedSeasonByCategory) {
  const UnitsBoard board = CountUnitsBoard(CraftedSeason(), Selection::kAll);
  const Figures expected[kCategories] = {
      {0, 0, 0, 0, "0.0", "0.0"},
      // Strong under: -1 + 10/11 over two risked.
      {2, 1, 1, 0, "-0.1", "-4.5"},
      {0, 0, 0, 0, "0.0", "0.0"},
      {1, 1, 0, 0, "0.9", "90.9"},
      {1, 1, 0, 0, "1.5", "150.0"},
      // Home side: 10/11 + 6/5 = 116/55.
      {2, 2, 0, 0, "2.1", "105.5"},
      {1, 0, 0, 1, "0.0", "0.0"},
      {1, 0, 1, 0, "-1.0", "-100.0"},
      {0, 0, 0, 0, "0.0", "0.0"},
      {0, 0, 0, 0, "0.0", "0.0"},
      {0, 0, 0, 0, "0.0", "0.0"},
      {0, 0, 0, 0, "0.0", "0.0"},
  };
  for (int k = 0; k < kCategories; ++k) {
    const UnitsTally& tally = board[static_cast<std::size_t>(k)];
    ExpectFigures(tally, tally.Plays(), expected[k], "category " + std::to_string(k + 1));
  }
  // Day games only: games 1 and 8.
  const UnitsBoard day = CountUnitsBoard(CraftedSeason(), Selection::kDay);
  EXPECT_EQ(day[5].wins, 2);
  EXPECT_EQ(day[1].Plays(), 0);
}

TEST(Units, CraftedSeasonByRule) {
  const RuleFigures figures = CountRules(CraftedSeason(), Selection::kAll, FixedTables());
  EXPECT_EQ(figures.gamesEvaluated, 8);
  const Figures expected[kRuleCount] = {
      {0, 0, 0, 0, "0.0", "0.0"},      // N1
      {1, 1, 0, 0, "0.9", "90.9"},     // N2
      {2, 1, 1, 0, "-0.1", "-4.5"},    // N3
      {0, 0, 0, 0, "0.0", "0.0"},      // N4
      {1, 2, 0, 0, "2.4", "120.5"},    // N5: both plays of game 3, 10/11 + 3/2
      {1, 1, 0, 0, "0.9", "90.9"},     // N6
      {2, 2, 0, 0, "2.1", "105.5"},    // N7
      {3, 0, 1, 1, "-1.0", "-100.0"},  // A1: games 4, 5, 6
      {0, 0, 0, 0, "0.0", "0.0"},      // A2
      {2, 0, 1, 0, "-1.0", "-100.0"},  // A3
      {2, 0, 1, 0, "-1.0", "-100.0"},  // A4
      {3, 0, 1, 0, "-1.0", "-100.0"},  // A5: games 4, 6, 7
      {2, 0, 1, 0, "-1.0", "-100.0"},  // A6
      {0, 0, 0, 0, "0.0", "0.0"},      // A7
      {0, 0, 0, 0, "0.0", "0.0"},      // A8
  };
  for (int rule = 0; rule < kRuleCount; ++rule) {
    const auto r = static_cast<std::size_t>(rule);
    ExpectFigures(figures.plays[r], figures.fired[r], expected[r], RuleName(rule));
  }
}

// One game at a time on the won-lost scoreboard: a shutout is a final score whichever side was
// shut out, and a game counts in its home team's league, SFG (12) the last of the National League,
// BAL (13) the first of the American.
TEST(Units, ScoreboardCountsShutoutsAndTheLeagueOfTheHomeTeam) {
  const struct {
    const char* name;
    GameRecord game;
    int category;  // 1..6 National, 7..12 American
    bool won;
  } cases[] = {
      {"visitor shut out 0-3, home side", Game(CHC, CIN, 0, 3, -110, 8.5f, kNight, 0, 1), 6, true},
      {"visitor shut out 0-3, visitor side", Game(CHC, CIN, 0, 3, -110, 8.5f, kNight, 0, -1), 5,
       false},
      {"home shut out 3-0, visitor side", Game(CHC, CIN, 3, 0, -110, 8.5f, kNight, 0, -1), 5, true},
      {"home shut out 3-0, home side", Game(CHC, CIN, 3, 0, -110, 8.5f, kNight, 0, 1), 6, false},
      {"at SFG: National League under, 5 runs of 8.5",
       Game(LAD, SFG, 2, 3, -110, 8.5f, kNight, -1, 0), 1, true},
      {"SFG visiting: the home team's league", Game(SFG, LAD, 2, 3, -110, 8.5f, kNight, -1, 0), 1,
       true},
      {"at BAL: American League under (6 + 1)", Game(BOS, BAL, 2, 3, -110, 8.5f, kNight, -1, 0), 7,
       true},
      {"at BAL: American League home side (6 + 6)", Game(BOS, BAL, 2, 3, -110, 8.5f, kNight, 0, 1),
       12, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scoreboard board;
    CountOnScoreboard(board, c.game, Selection::kAll);
    for (int k = 1; k <= kCategories; ++k) {
      const auto i = static_cast<std::size_t>(k - 1);
      EXPECT_EQ(board.wins[i], k == c.category && c.won ? 1 : 0) << "category " << k;
      EXPECT_EQ(board.losses[i], k == c.category && !c.won ? 1 : 0) << "category " << k;
    }
  }
}

// The day rule page counts games 1 and 8 of the crafted season only, the night page the other
// six: the fired counts of CraftedSeasonByRule split by the time of the game.
TEST(Units, DayAndNightRulePagesEachLeaveTheOtherTimeOut) {
  const RuleFigures day = CountRules(CraftedSeason(), Selection::kDay, FixedTables());
  const RuleFigures night = CountRules(CraftedSeason(), Selection::kNight, FixedTables());
  EXPECT_EQ(day.gamesEvaluated, 2);
  EXPECT_EQ(night.gamesEvaluated, 6);
  //                        N1 N2 N3 N4 N5 N6 N7 A1 A2 A3 A4 A5 A6 A7 A8
  const std::array<int, kRuleCount> dayFired{0, 1, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0};
  const std::array<int, kRuleCount> nightFired{0, 0, 2, 0, 1, 0, 0, 3, 0, 2, 2, 3, 2, 0, 0};
  EXPECT_EQ(day.fired, dayFired);
  EXPECT_EQ(night.fired, nightFired);
  // N7's two home sides, both day games: 10/11 + 6/5 = 116/55.
  ExpectFigures(day.plays[6], day.fired[6], {2, 2, 0, 0, "2.1", "105.5"}, "day N7");
  ExpectFigures(night.plays[6], night.fired[6], {0, 0, 0, 0, "0.0", "0.0"}, "night N7");
}

TEST(Units, TraceTellsFiredFromChanged) {
  // N1 sets an under of 1; at CHC-ATL day -140/7 it fires on a fresh play and changes it.
  RuleTrace trace;
  ComputePlays(-140, 7, kDay, CHC, ATL, FixedTables(), &trace);
  EXPECT_EQ(trace.fired, 1u << 0);
  EXPECT_EQ(trace.changedTotal, 1u << 0);
  EXPECT_EQ(trace.changedSide, 0u);
  // The same game without a trace makes the same plays.
  EXPECT_EQ(ComputePlays(-140, 7, kDay, CHC, ATL, FixedTables()).TotalPlay, -1);
}

struct Lines : CursorWriter {
  std::vector<std::string> lines{std::string()};
  void Put(std::string_view text) override { lines.back() += text; }
  int Column() const override { return static_cast<int>(lines.back().size()) + 1; }
  void EndLine() override { lines.emplace_back(); }
};

TEST(Units, ReportsCarryTheFiguresInTheirColumns) {
  const auto season = CraftedSeason();
  Lines units;
  WriteUnitsReport(units, CountUnitsBoard(season, Selection::kAll), "DAY & NIGHT");
  EXPECT_EQ(units.lines[0], "Season units: DAY & NIGHT");
  // National League strong under, the fourth category of its block (over, strong over, under,
  // strong under, as the page lists them).
  EXPECT_EQ(units.lines[3 + 6 + 3],
            "National League Strong under      2      1     1     0      -0.1      -4.5%");
  Lines rules;
  WriteRulesReport(rules, CountRules(season, Selection::kAll, FixedTables()), "DAY & NIGHT");
  EXPECT_EQ(rules.lines[0], "Rule figures: DAY & NIGHT (8 games evaluated)");
  EXPECT_EQ(rules.lines[3 + 4],
            "N5 National, night, turf          1      2     0     0       2.4     120.5%");
  EXPECT_NE(
      std::find(rules.lines.begin(), rules.lines.end(),
                "With 15 rules looked at, a rule's chance must be below about 0.3% (5% / 15)"),
      rules.lines.end());
}

// The bottom line of the crafted season: every category's plays together, 5-2-1. Units: the
// strong unders' -1 + 10/11, the strong over's 10/11, the visitor's 3/2, the home sides' 116/55
// and the American strong under's -1: 377/110 = 3.43 on 7 risked, 48.96%.
TEST(Units, AllPlaysEndTheUnitsTableAndItsLuckTable) {
  const UnitsBoard board = CountUnitsBoard(CraftedSeason(), Selection::kAll);
  ExpectFigures(board.allPlays, board.allPlays.Plays(), {8, 5, 2, 1, "3.4", "49.0"}, "all plays");
  EXPECT_EQ(board.allPlays.Won(), UnitsFraction(377, 110));

  Lines units;
  WriteUnitsReport(units, board, "DAY & NIGHT");
  // The twelve categories' lines are where they were; the bottom line follows them.
  EXPECT_EQ(units.lines[15],
            "All plays" + std::string(21, ' ') + "    8      5     2     1       3.4      49.0%");
  EXPECT_EQ(units.lines[16], "");
  EXPECT_TRUE(units.lines[17].starts_with("Sides at the money line")) << units.lines[17];
  EXPECT_EQ(units.lines[20], "Is it real?: DAY & NIGHT");
  EXPECT_EQ(units.lines[22],
            "Category                      Plays  Won % Break-even No edge      z  95% range");
  // Strong under, 1-1 at -110: 1 - (100/210)^2 of winning at least one; Wilson 1 of 2.
  EXPECT_EQ(units.lines[23 + 6 + 3],
            "National League Strong under      2  50.0%     52.38%  77.32%  exact   9.5-90.5");
  // No play won or lost: nothing to judge.
  EXPECT_EQ(units.lines[23],
            "American League Over              0      -          -       -      -          -");
  // Mixed prices, 5 at -110 (3-2), +150 and +120 won: z = 3.427 / sqrt(50/11 + 2.7) = 1.27,
  // 10.15% above it; break-even (5 x 11/21 + 1/2.5 + 1/2.2) / 7.
  EXPECT_EQ(units.lines[35], "All plays" + std::string(21, ' ') +
                                 "    7  71.4%     49.62%  10.15%   1.27  35.9-91.8");
  EXPECT_NE(std::find(units.lines.begin(), units.lines.end(),
                      "Plays: those won and lost. A push risks nothing and is left out of this "
                      "table."),
            units.lines.end());
}

}  // namespace
}  // namespace dugout
