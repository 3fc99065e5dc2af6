// The match-up history's counting rules and its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/HistoryCount.h"
#include "logic/Tables.h"

namespace dugout {
namespace {

// ATL (1) at CIN (3) unless said otherwise.
GameRecord Game(int awayScore, int homeScore, float total, int away = 1, int home = 3) {
  return {.AwayTeam = away,
          .AwayScore = awayScore,
          .HomeTeam = home,
          .HomeScore = homeScore,
          .MoneyLine = -150,
          .Total = total};
}

TEST(HistoryCountTest, OverUnderRules) {
  struct Case {
    const char* name;
    GameRecord game;
    int found, overs, unders;
  };
  // Totals of 4 and 16 are both compared with the runs: 4 + 1 = 5 is over 4, and 9 + 6 = 15 is
  // under 16. A game whose total is 0 or 99 is still found but adds to neither count, and the same
  // holds for runs that equal the total.
  const Case cases[] = {
      {"8.5 with 5-3 is an under", Game(5, 3, 8.5f), 1, 0, 1},
      {"8.5 with 6-3 is an over", Game(6, 3, 8.5f), 1, 1, 0},
      {"8 with 5-3 is neither but counted", Game(5, 3, 8), 1, 0, 0},
      {"4.0 takes part", Game(4, 1, 4), 1, 1, 0},
      {"16.0 takes part", Game(9, 6, 16), 1, 0, 1},
      {"no total (99) counted, neither", Game(9, 6, 99), 1, 0, 0},
      {"no total entered (0) counted, neither", Game(9, 6, 0), 1, 0, 0},
      {"0-0 has no result", Game(0, 0, 8), 0, 0, 0},
      {"0-1 has one", Game(0, 1, 8), 1, 0, 1},
      {"a negative score is left out", Game(-1, 3, 8), 0, 0, 0},
      {"another pair is left out", Game(5, 3, 8, 1, 4), 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GameRecord games[] = {c.game};
    // The teams are asked for as 3 and 1 while most of the games are 1 at 3, so the order of the
    // arguments must not matter.
    const History h = CountHistory(games, 3, 1, FixedTables());
    EXPECT_EQ(h.found, c.found);
    EXPECT_EQ(h.overs, c.overs);
    EXPECT_EQ(h.unders, c.unders);
    EXPECT_EQ(h.lines.size(), static_cast<std::size_t>(c.found));
  }
}

TEST(HistoryCountTest, BothParksInFileOrderAndTheExampleLine) {
  // The third game has ATL at home, but its visitor, 27, is not the other team asked for, so two
  // lines remain, in the order of the array.
  const GameRecord games[] = {Game(5, 3, 8.5f), Game(2, 7, 9, 3, 1), Game(1, 2, 9, 27, 1)};
  const History h = CountHistory(games, 1, 3, FixedTables());
  ASSERT_EQ(h.lines.size(), 2u);
  EXPECT_EQ(h.lines[0], "Atlanta Braves           5  at  Cincinnati Reds          3 -150  8.5");
  // The visitor's name is padded to 22 characters, which is where the heading's first Runs begins.
  EXPECT_EQ(h.lines[1].substr(0, 22), "Cincinnati Reds       ");
}

TEST(HistoryCountTest, TheHeadingNamesEachColumnOverItsFigures) {
  const std::string heading = HistoryHeading();
  EXPECT_EQ(heading, "Visitor               Runs      Home team             Runs Line Total");
  //         Atlanta Braves           5  at  Cincinnati Reds          3 -150  8.5
  const std::string line =
      CountHistory(std::vector{Game(5, 3, 8.5f)}, 1, 3, FixedTables()).lines[0];
  // Runs are right-aligned, so a one-digit score stands under the last letter of Runs, three past
  // its start. The home team's column is the second Runs, hence rfind.
  EXPECT_EQ(line[heading.find("Runs") + 3], '5');
  EXPECT_EQ(line[heading.rfind("Runs") + 3], '3');
  EXPECT_EQ(line.substr(heading.find("Line"), 4), "-150");
  EXPECT_EQ(line.substr(heading.find("Total") + 1, 3), "8.5");
}

// The row is 80 characters at most. "1991 match-up of " and the pair: ATL vs CIN is 17 + 14 + 4
// + 15 = 50 characters, PHI vs SDP 17 + 21 + 4 + 16 = 58, PHI vs STL 61, PHI vs SFG 62, the
// longest there is. The counts keep two blanks from the pair.
TEST(HistoryCountTest, TheSummaryStaysOnItsRow) {
  const std::string atlCin = "Atlanta Braves vs Cincinnati Reds";
  const std::string phiSdp = "Philadelphia Phillies vs San Diego Padres";
  const std::string phiStl = "Philadelphia Phillies vs St. Louis Cardinals";
  const std::string phiSfg = "Philadelphia Phillies vs San Francisco Giants";
  struct Case {
    const char* name;
    std::string pair;
    int overs, unders;
    std::string row;
  };
  // The wide counts put two blanks between their parts and take 18 characters for one-digit
  // numbers, the blank before the first number included; closed up they take 15. For the longest
  // pair 62 + 1 + 18 = 81 is one too many, which forces the closed form. With 123 and 456 even
  // that takes 19, and 62 + 1 + 19 = 82, so the pair loses its last two letters.
  const Case cases[] = {
      {"from the next print zone, column 57", atlCin, 4, 3,
       "1991 match-up of " + atlCin + "      " + " 4  Over  3  Under"},
      {"past the zone at 71: ending at the row's end, 58 + 4 + 18", phiSdp, 7, 6,
       "1991 match-up of " + phiSdp + "    " + " 7  Over  6  Under"},
      {"exactly: 61 + 1 + 18", phiStl, 1, 2,
       "1991 match-up of " + phiStl + " " + " 1  Over  2  Under"},
      {"62 + 1 + 18 would not fit: closed up, 62 + 3 + 15", phiSfg, 1, 2,
       "1991 match-up of " + phiSfg + "   " + " 1 Over 2 Under"},
      {"closed up, 62 + 2 + 16", phiSfg, 10, 4,
       "1991 match-up of " + phiSfg + "  " + " 10 Over 4 Under"},
      {"nor closed up, 62 + 1 + 19: the pair gives way to 60", phiSfg, 123, 456,
       "1991 match-up of Philadelphia Phillies vs San Francisco Gian  123 Over 456 Under"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HistorySummaryRow(c.pair, c.overs, c.unders, 80), c.row);
  }
}

TEST(HistoryCountTest, ListKeepsThreeHundredLinesAndCountsEveryGame) {
  // One game more than the list holds. Each has 6 + 3 = 9 runs against 8.5, so the counts must
  // reach 301 while the lines stop at 300; past that limit the number of lines no longer equals
  // found.
  const std::vector<GameRecord> games(301, Game(6, 3, 8.5f));
  const History h = CountHistory(games, 1, 3, FixedTables());
  EXPECT_EQ(h.found, 301);
  EXPECT_EQ(h.overs, 301);
  EXPECT_EQ(h.lines.size(), 300u);
}

}  // namespace
}  // namespace dugout
