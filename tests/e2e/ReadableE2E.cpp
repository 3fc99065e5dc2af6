// Nothing the user must read is hidden, on the real binary: without colours a shadow leaves the
// text under it readable and a strong match-up mean stands out from its neighbours; the match-up
// history and the correction list show every figure on its row; the scoreboard's counts of five
// digits stay clear of their labels.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/CellLooks.h"
#include "tests/e2e/SeasonBytes.h"
#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

const std::string kData = std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR;

void Step(TmuxSession& tmux, const std::string& keys, const std::string& expected) {
  if (!keys.empty()) tmux.Keys(keys);
  ASSERT_TRUE(tmux.WaitForText(expected)) << "waiting for " << expected << "\n" << tmux.Screen();
}

// A game record: away, its runs, home, its runs, line, total, day flag, day number, plays.
Bytes GameRecord(int away, int awayRuns, int home, int homeRuns, int line, double total,
                 int dayGame, int day, int totalPlay = 0, int sidePlay = 0) {
  return Le({away, awayRuns, home, homeRuns, line * 10, static_cast<int>(total * 10), dayGame, day,
             totalPlay, sidePlay, 0});
}

// Games written as dates of up to 40, from season day 1 on, each date's index record naming them.
void WriteDates(const std::filesystem::path& folder, const std::vector<Bytes>& games) {
  Bytes file, index;
  constexpr std::size_t kPerDate = 40;
  for (std::size_t first = 0; first < games.size(); first += kPerDate) {
    const std::size_t count = std::min(kPerDate, games.size() - first);
    const int day = static_cast<int>(first / kPerDate) + 1;
    for (std::size_t k = first; k < first + count; ++k) {
      Bytes game = games[k];
      game[14] = static_cast<unsigned char>(day & 0xFF);  // the day number of its date
      game[15] = static_cast<unsigned char>(day >> 8);
      file.insert(file.end(), game.begin(), game.end());
    }
    const Bytes record = Le({static_cast<int>(first) + 1, static_cast<int>(count)});
    index.insert(index.end(), record.begin(), record.end());
  }
  WriteFile(folder / "BASESCH.D91", file);
  WriteFile(folder / "BASEDEX.D91", index);
}

struct Monochrome {
  const char* name;
  const char* environment;
};

class MonochromeE2E : public ::testing::TestWithParam<Monochrome> {};

// ball1.dat with every percentage 50.0 but Cincinnati's at home, 76.2 in each block: for ATL at
// CIN the home team's home mean is 76.2 (228.6 x 10 / 3), between the surface and the day or night
// means of 50.0. The panel's figures are reversed and bold; the strong one keeps both and adds
// the underline.
TEST_P(MonochromeE2E, AStrongMeanStandsOutFromItsNeighbours) {
  TmuxSession tmux(std::string("strongmean-") + GetParam().name);
  Bytes situations;
  for (int block = 1; block <= 4; ++block) {
    for (int team = 1; team <= 26; ++team) {
      const Bytes record = Le({team == 3 ? 762 : 500, 500, 500, 500, 500, 500});
      situations.insert(situations.end(), record.begin(), record.end());
    }
  }
  WriteFile(tmux.Folder() / "ball1.dat", situations);
  tmux.StartProgram("", kData + " " + GetParam().environment);
  Step(tmux, "", "Team Stat Review");
  Step(tmux, "Down Enter", "SELECT AWAY TEAM");
  Step(tmux, "Enter", "SELECT HOME TEAM");
  Step(tmux, "Down Down Enter", "Day or night");
  tmux.Line("n");
  Step(tmux, "", "ATL at CIN");
  EXPECT_EQ(TextAt(tmux, 13, 26, 18), "50.0   76.2   50.0") << tmux.Screen();
  EXPECT_EQ(LookAt(tmux, 13, 26), ";1;7;|/") << tmux.ScreenWithColours();
  EXPECT_EQ(LookAt(tmux, 13, 40), ";1;7;|/") << tmux.ScreenWithColours();
  for (int column = 33; column <= 36; ++column) {
    EXPECT_EQ(LookAt(tmux, 13, column), ";1;4;7;|/") << column << tmux.ScreenWithColours();
  }
  Step(tmux, "Escape", "Team Match-ups");
}

// The change menu's hint and the team list's "Select team" lie under the list's shadow.
TEST_P(MonochromeE2E, TextUnderAShadowStaysReadable) {
  TmuxSession tmux(std::string("shadow-") + GetParam().name);
  WriteDates(tmux.Folder(), {GameRecord(2, 5, 3, 3, -130, 8.5, 0, 1)});
  tmux.StartProgram("", kData + " " + GetParam().environment);
  Step(tmux, "", "Team Stat Review");
  Step(tmux, "Down Down Down Down Down Down Down Enter", "Choose a date to correct");
  Step(tmux, "Enter", "Enter when game to correct is highlighted");
  Step(tmux, "Enter", "Highlight your selection then press enter");
  Step(tmux, "Enter", "Atlanta Braves");
  Step(tmux, "", "Select team");
  Step(tmux, "", "Highlight your selection then press enter");
  Step(tmux, "Escape", "Team Stat Review");
}

INSTANTIATE_TEST_SUITE_P(Terminals, MonochromeE2E,
                         ::testing::Values(Monochrome{"nocolor", "NO_COLOR=1"},
                                           Monochrome{"vt100", "TERM=vt100 LANG=C LC_ALL=C"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Fourteen games of PHI and SFG, ten over their 8.5 and four under: the list opens on the first,
// under the names of its columns, and the summary, 62 + 2 + 16 characters, ends on its row.
TEST(HistoryListE2E, ReadsAtAGlanceForTheLongestNames) {
  TmuxSession tmux("history-long");
  std::vector<Bytes> games;
  for (int k = 0; k < 10; ++k) games.push_back(GameRecord(12, 6, 8, 5, -115, 8.5, 0, 1));
  for (int k = 0; k < 4; ++k) games.push_back(GameRecord(8, 2, 12, 3, -130, 8.5, 0, 1));
  WriteDates(tmux.Folder(), games);
  tmux.StartProgram("", kData);
  Step(tmux, "", "Team Stat Review");
  Step(tmux, "Down Down Down Down Down Down Enter", "Season scoreboard");
  Step(tmux, "2", "Enter to continue");
  Step(tmux, "Enter", "Pick the first team");
  Step(tmux, "Home Down Down Down Down Down Down Down Enter", "Pick the second team");
  Step(tmux, "Home Down Down Down Down Down Down Down Down Down Down Down Enter",
       "Enter to continue");
  const std::vector<std::string> rows = tmux.Rows();
  ASSERT_GE(rows.size(), 19u) << tmux.Screen();
  EXPECT_EQ(rows[3], "  Visitor               Runs      Home team             Runs Line Total");
  EXPECT_EQ(TextAt(tmux, 6, 3, 68),
            "San Francisco Giants     6  at  Philadelphia Phillies    5 -115  8.5")
      << tmux.Screen();
  EXPECT_EQ(rows[17],
            "1991 match-up of Philadelphia Phillies vs San Francisco Giants   10 Over 4 Under");
  EXPECT_EQ(rows[18], "") << tmux.Screen();
  // The first game is the highlighted one: its row looks unlike the rows under it.
  EXPECT_NE(LookAt(tmux, 6, 3), LookAt(tmux, 7, 3)) << tmux.ScreenWithColours();
  EXPECT_EQ(LookAt(tmux, 7, 3), LookAt(tmux, 8, 3)) << tmux.ScreenWithColours();
  Step(tmux, "Enter", "Team Stat Review");
}

// 260 dates of 40 games, then a date of 13 whose totals alternate 12.5 and 10.5: its record
// numbers have five digits, and the list, which scrolls, shows every total whole before its bar.
TEST(CorrectionListE2E, ShowsEveryFigureOfFiveDigitRecords) {
  TmuxSession tmux("corrections-wide");
  std::vector<Bytes> games(260 * 40, GameRecord(1, 3, 2, 1, -120, 8.5, 1, 0));
  for (int k = 0; k < 13; ++k) {
    games.push_back(GameRecord(12, 2, 8, 5, -125, k % 2 == 0 ? 12.5 : 10.5, 0, 0));
  }
  WriteDates(tmux.Folder(), games);
  tmux.StartProgram("", kData);
  Step(tmux, "", "Team Stat Review");
  Step(tmux, "Down Down Down Down Down Down Down Enter", "Choose a date to correct");
  Step(tmux, "Enter", "Enter when game to correct is highlighted");
  const std::string first =
      " 10401  San Francisco Giants    2  at  Philadelphia Phillies   5 -125  12.5";
  const std::string second =
      " 10402  San Francisco Giants    2  at  Philadelphia Phillies   5 -125  10.5";
  EXPECT_EQ(TextAt(tmux, 6, 3, 75), first) << tmux.Screen();
  EXPECT_EQ(TextAt(tmux, 7, 3, 75), second) << tmux.Screen();
  EXPECT_EQ(TextAt(tmux, 6, 78, 1), "↑") << tmux.Screen();

  // The change menu shows the game chosen, under the names of its columns.
  Step(tmux, "Enter", "Highlight your selection then press enter");
  EXPECT_EQ(TextAt(tmux, 3, 3, 75),
            "        Visitor              Runs      Home team            Runs Line Total")
      << tmux.Screen();
  EXPECT_EQ(TextAt(tmux, 4, 3, 75), first) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("Change away team"), std::string::npos);
  Step(tmux, "Down Down Down Down Down Down Down Enter", "Team Stat Review");  // NO CHANGES
}

// 32,000 games: 20,000 at National League parks, strong unders half won, half lost, every
// visitor's side won; 12,000 at American League parks, strong unders won, home sides lost.
TEST(ScoreboardCountsE2E, CountsOfFiveDigitsStayClearOfTheirLabels) {
  TmuxSession tmux("board-wide");
  std::vector<Bytes> games;
  for (int k = 0; k < 10000; ++k) games.push_back(GameRecord(12, 3, 8, 1, -120, 8.5, 1, 0, -2, -1));
  for (int k = 0; k < 10000; ++k) games.push_back(GameRecord(8, 6, 12, 4, -125, 8.5, 0, 0, -2, -1));
  for (int k = 0; k < 12000; ++k) games.push_back(GameRecord(13, 3, 26, 1, 110, 8.5, 0, 0, -2, 1));
  WriteDates(tmux.Folder(), games);
  tmux.StartProgram("", kData);
  Step(tmux, "", "Team Stat Review");
  Step(tmux, "Down Down Down Down Down Down Enter", "Season scoreboard");
  Step(tmux, "3", "DAY & NIGHT");
  // The play is named once, on the left; each count ends where a count of four digits ends.
  EXPECT_EQ(TextAt(tmux, 15, 3, 36), "Strong under 12000       0    100.0%") << tmux.Screen();
  EXPECT_EQ(TextAt(tmux, 15, 39, 35), "             10000  10000     50.0%") << tmux.Screen();
  EXPECT_EQ(TextAt(tmux, 17, 3, 12), "Visitor side") << tmux.Screen();
  EXPECT_EQ(TextAt(tmux, 17, 39, 35), "             20000      0    100.0%") << tmux.Screen();
  EXPECT_EQ(TextAt(tmux, 19, 3, 36), "Home side        0   12000      0.0%") << tmux.Screen();
  Step(tmux, "Enter", "Team Stat Review");
}

}  // namespace
}  // namespace dugout::e2e
