/*
 * Pins down, through tables of inputs and expected numbers, how a game's line, total, day flag and
 * two teams become a play on the total and a play on a side. ComputePlays is checked rule by rule,
 * PlaysOf adds the limits that are also tested through IsEvaluable, and the text functions turn
 * the numbers into words. A positive total play means over and a negative one under; a positive
 * side play means the home team and a negative one the away team.
 */
#include <gtest/gtest.h>

#include "activities/Predictions.h"
#include "logic/PlayRules.h"
#include "ui/Printer.h"

namespace dugout {
namespace {

// Numbers 1 to 12 are the National League teams and 13 to 26 the American League ones. The enum is
// unscoped so that its names convert straight to the int fields of RuleCase.
enum Team : int {
  ATL = 1,
  CHC = 2,
  CIN = 3,
  HOU = 4,
  LAD = 5,
  MON = 6,
  NYM = 7,
  PHI = 8,
  PIT = 9,
  STL = 10,
  SDP = 11,
  SFG = 12,
  BAL = 13,
  BOS = 14,
  CAL = 15,
  CWS = 16,
  CLE = 17,
  DET = 18,
  KCR = 19,
  MIL = 20,
  MIN = 21,
  NYY = 22,
  OAK = 23,
  SEA = 24,
  TEX = 25,
  TOR = 26
};
constexpr int kDay = 1, kNight = 0;

struct RuleCase {
  const char* name;
  float line, total;
  int dayGame, away, home;
  int totalPlay, sidePlay;
};

// Plays build up across rules. CIN by day at -110/7 gets 2 from N2 and 1 from N6, which makes 3,
// while N7 gives the side play. For MIN at 110/8.5, A1 gives -1 and four half steps down then pass
// -2, -4 and -6 to end at -8.
TEST(PlayRules, EveryRuleAndTheDocumentedGames) {
  const RuleCase cases[] = {
      // National League home parks.
      {"CIN day -110/7: N2, N6, N7", -110, 7, kDay, CHC, CIN, 3, 1},
      {"PHI night -160/7.5 vs PIT: N3 only", -160, 7.5f, kNight, PIT, PHI, -2, 0},
      {"N1 no line at a grass park, other division", 99, 7, kDay, CHC, ATL, -1, 0},
      {"N1 needs differing divisions", -140, 7, kDay, NYM, CHC, 0, 0},
      {"N1 line bound is strict", -150, 7.5f, kDay, CHC, ATL, 0, 0},
      {"N2 alone (away park artificial)", -120, 6, kDay, PIT, CIN, 2, 0},
      {"N3 then N5 (away park grass)", -150, 6.5f, kNight, CHC, HOU, -3, -1},
      {"N3 upper line bound is strict", -140, 7.5f, kNight, PIT, PHI, 0, 0},
      {"N3 lower line bound is strict", -175, 7.5f, kNight, PIT, PHI, 0, 0},
      {"N4 grass night", -160, 6, kNight, CHC, ATL, 1, 0},
      {"N4 bounds strict", -175, 6, kNight, CHC, ATL, 0, 0},
      {"N5 alone", -170, 9, kNight, ATL, MON, -1, -1},
      {"N6 and N7 without N2 (total 7, line -100)", -100, 7, kDay, ATL, PIT, 1, 1},
      {"N7 alone", 120, 9, kDay, NYM, STL, 0, 1},
      {"day flag 2 matches no rule", -110, 7, 2, CHC, CIN, 0, 0},
      // American League home parks.
      {"MIN night 110/8.5 vs NYY: A1 A3 A4 A5 A6", 110, 8.5f, kNight, NYY, MIN, -8, 0},
      {"A1 then A5 (-1 is odd: one step)", -140, 8, kNight, NYY, KCR, -2, 0},
      {"A1 only (same division)", -140, 8, kNight, CAL, KCR, -1, 0},
      {"A2 over a high total", -150, 9, kNight, CAL, SEA, 2, 0},
      {"A3 A5 A6 without A4", 105, 9, kNight, CAL, TOR, -6, 0},
      {"A3 A6 only (same division)", 105, 9, kNight, BOS, TOR, -4, 0},
      {"A7 and A8 at a grass park, divisions differ", -130, 9.5f, kDay, BOS, OAK, -2, 0},
      {"A7 only, same division", -130, 8.5f, kDay, NYY, BOS, -1, 0},
      {"A rules never back a side", 200, 8.5f, kNight, BOS, TOR, -6, 0},
      {"no line, no total: 99 is just a number (A5)", 99, 99, kNight, NYY, MIN, -2, 0},
      {"no line, no total, same division: nothing", 99, 99, kNight, CAL, MIN, 0, 0},
  };
  for (const auto& c : cases) {
    Plays plays = ComputePlays(c.line, c.total, c.dayGame, c.away, c.home, FixedTables());
    EXPECT_EQ(plays.TotalPlay, c.totalPlay) << c.name;
    EXPECT_EQ(plays.SidePlay, c.sidePlay) << c.name;
  }
}

// The expected values are those of moving by 1.5 and rounding a half to the even neighbour: 1 +
// 1.5 = 2.5 gives 2, but 2 + 1.5 = 3.5 gives 4. An odd count therefore moves by one and an even
// count by two.
TEST(PlayRules, HalfStepsRoundHalvesToEven) {
  const int ups[][2] = {{0, 2}, {1, 2}, {2, 4}, {-1, 0}, {-2, 0}, {3, 4}};
  for (const auto& u : ups) EXPECT_EQ(HalfStepUp(u[0]), u[1]) << u[0];
  const int downs[][2] = {{0, -2}, {-1, -2}, {-2, -4}, {1, 0}, {2, 0}, {-3, -4}};
  for (const auto& d : downs) EXPECT_EQ(HalfStepDown(d[0]), d[1]) << d[0];
}

TEST(PlayRules, EvaluableBoundsAreInclusive) {
  EXPECT_TRUE(IsEvaluable(-250, 5));
  EXPECT_TRUE(IsEvaluable(250, 99));
  EXPECT_FALSE(IsEvaluable(-255, 8));
  EXPECT_FALSE(IsEvaluable(-110, 4.5f));
  EXPECT_FALSE(IsEvaluable(0, 0)) << "a game without a line entered has total 0";
}

TEST(PlayRules, GamesOutsideTheBoundsGetNoPlay) {
  // CHC at CIN by day would get 3 and 1 from the rules; out of bounds it gets nothing.
  struct {
    float line, total;
    Plays plays;
  } cases[] = {{-110, 7, {3, 1}}, {-110, 4.5f, {0, 0}}, {-255, 7, {0, 0}}, {255, 7, {0, 0}},
               {-250, 5, {2, 0}}, {250, 99, {0, 1}},    {0, 0, {0, 0}}};
  // The rows at -250/5 and 250/99 lie exactly on the limits and must still get their plays.
  for (const auto& c : cases) {
    GameRecord game{
        .AwayTeam = CHC, .HomeTeam = CIN, .MoneyLine = c.line, .Total = c.total, .DayGame = kDay};
    EXPECT_EQ(PlaysOf(game, FixedTables()), c.plays) << c.line << " " << c.total;
  }
}

TEST(PlayRules, AnyDayFlagButOneShowsNight) {
  GameRecord game{.AwayTeam = CHC, .HomeTeam = CIN, .MoneyLine = -110, .Total = 7, .DayGame = 2};
  PrintedReport line;
  WritePlayLine(line, kScreenPlayColumns, game, FixedTables());
  // Offset 51 is column 52 of the printed line. The flag 2 prints as night yet earns no play, so
  // the text alone does not tell which rules applied.
  EXPECT_EQ(line.Text().substr(51, 5), "Night");
  EXPECT_EQ(PlaysOf(game, FixedTables()), (Plays{0, 0}));
}

// The sign picks the word, and a size of two or more adds the star, so -2 and -8 read the same.
TEST(PlayRules, PlayTexts) {
  EXPECT_EQ(TotalPlayText(0), "");
  EXPECT_EQ(TotalPlayText(1), "Over");
  EXPECT_EQ(TotalPlayText(-1), "Under");
  EXPECT_EQ(TotalPlayText(2), "Over *");
  EXPECT_EQ(TotalPlayText(-2), "Under *");
  EXPECT_EQ(TotalPlayText(-8), "Under *");
  EXPECT_EQ(SidePlayText(0, CHC, CIN, FixedTables()), "");
  EXPECT_EQ(SidePlayText(1, CHC, CIN, FixedTables()), "CIN");
  EXPECT_EQ(SidePlayText(-1, CHC, CIN, FixedTables()), "CHC");
}

}  // namespace
}  // namespace dugout
