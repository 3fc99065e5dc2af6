// A built date taken through line input, predictions (screen and print file) and score update on
// the real binary, checked on the records and the printed sheet.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/e2e/SeasonBytes.h"
#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

TEST(DateFlowE2E, LinesPlaysOnScreenAndPaperThenScores) {
  TmuxSession tmux("dateflow");
  // 04-08-1991: CHC at CIN (day), NYY at MIN (night).
  Bytes games = Le({2, 0, 3, 0, 0, 0, 1, 1, 0, 0, 0});
  Bytes second = Le({22, 0, 21, 0, 0, 0, 0, 1, 0, 0, 0});
  games.insert(games.end(), second.begin(), second.end());
  WriteFile(tmux.Folder() / "BASESCH.D91", games);
  WriteFile(tmux.Folder() / "BASEDEX.D91", Le({1, 2}));
  tmux.StartProgram("", std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR +
                            " DUGOUT_PRINTER=" + (tmux.Folder() / "sheet.txt").string());
  auto step = [&](const std::string& keys, const std::string& expected) {
    if (!keys.empty()) tmux.Keys(keys);
    ASSERT_TRUE(tmux.WaitForText(expected)) << "waiting for " << expected << "\n" << tmux.Screen();
  };
  step("", "Team Stat Review");

  // Line input: -110 and 7, then 110 and 8.5.
  step("Down Down Down Enter", "04-08-1991");
  step("Enter", "Cincinnati Reds");
  step("Down Enter", "No total");
  step("Up Up Up Enter", "Minnesota Twins");
  step("Down Down Down Down Down Enter", "No total");
  step("Enter", "Team Stat Review");
  Bytes stored = ReadFile(tmux.Folder() / "BASESCH.D91");
  ASSERT_EQ(stored.size(), 44u);
  EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 12), Le({2, 0, 3, 0, -1100, 70}));
  EXPECT_EQ(Bytes(stored.begin() + 22, stored.begin() + 34), Le({22, 0, 21, 0, 1100, 85}));

  // Predictions on the screen.
  step("Down Down Down Down Enter", "Enter selection");
  tmux.Line("1");
  step("", "04-08-1991");
  step("Enter", "Enter to return to menu");
  std::string screen = tmux.Screen();
  EXPECT_NE(screen.find("      CHC     CIN  -110    CIN        7    Over *  Day     Artificial"),
            std::string::npos)
      << screen;
  EXPECT_NE(
      screen.find("      NYY     MIN   110               8.5  Under * Night   Artificial Dome"),
      std::string::npos)
      << screen;
  step("Enter", "Team Stat Review");
  stored = ReadFile(tmux.Folder() / "BASESCH.D91");
  EXPECT_EQ(Bytes(stored.begin() + 16, stored.begin() + 20), Le({3, 1}));
  EXPECT_EQ(Bytes(stored.begin() + 38, stored.begin() + 42), Le({-8, 0}));

  // Predictions to the print file.
  step("Down Down Down Down Enter", "Enter selection");
  tmux.Line("2");
  step("", "04-08-1991");
  step("Enter", "Enter to return to menu");  // the sheet has gone out; its games are on screen
  screen = tmux.Screen();
  EXPECT_NE(screen.find("The play sheet went to " + (tmux.Folder() / "sheet.txt").string()),
            std::string::npos)
      << screen;
  EXPECT_NE(
      screen.find("      NYY     MIN   110               8.5  Under * Night   Artificial Dome"),
      std::string::npos)
      << screen;
  step("Enter", "Team Stat Review");
  std::ifstream sheetFile(tmux.Folder() / "sheet.txt", std::ios::binary);
  std::stringstream sheet;
  sheet << sheetFile.rdbuf();
  EXPECT_EQ(sheet.str().rfind("    BASEBALL PLAYS OF  04-08-1991 \n", 0), 0u) << sheet.str();
  EXPECT_NE(sheet.str().find(
                "      NYY     MIN   110          8.5   Under *Night    Artificial       Dome\n"),
            std::string::npos)
      << sheet.str();
  EXPECT_EQ(sheet.str().back(), '\f');

  // Score update: 31 is refused, then 5-3 and 2-7.
  step("Down Down Down Down Down Enter", "04-08-1991");
  step("Enter", "SCORE ?");
  tmux.Line("31");
  tmux.Line("5");
  tmux.Line("3");
  tmux.Line("2");
  tmux.Line("7");
  step("", "Team Stat Review");
  stored = ReadFile(tmux.Folder() / "BASESCH.D91");
  EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 22), Le({2, 5, 3, 3, -1100, 70, 1, 1, 3, 1, 0}));
  EXPECT_EQ(Bytes(stored.begin() + 22, stored.end()), Le({22, 2, 21, 7, 1100, 85, 0, 1, -8, 0, 0}));
  step("Right Enter", "status=0");
}

class DatePromptsE2E : public ::testing::Test {
 protected:
  static inline int sessions = 0;
  TmuxSession tmux{"dateprompts" + std::to_string(++sessions)};

  void Step(const std::string& keys, const std::string& expected) {
    if (!keys.empty()) tmux.Keys(keys);
    ASSERT_TRUE(tmux.WaitForText(expected)) << "waiting for " << expected << "\n" << tmux.Screen();
  }
  // 04-08-1991: CHC at CIN (day), NYY at MIN (night), each with the line and total given.
  Bytes WriteSeason(int firstLine, int firstTotal, int secondLine, int secondTotal) {
    Bytes games = Le({2, 0, 3, 0, firstLine, firstTotal, 1, 1, 0, 0, 0});
    Bytes second = Le({22, 0, 21, 0, secondLine, secondTotal, 0, 1, 0, 0, 0});
    games.insert(games.end(), second.begin(), second.end());
    WriteFile(tmux.Folder() / "BASESCH.D91", games);
    WriteFile(tmux.Folder() / "BASEDEX.D91", Le({1, 2}));
    tmux.StartProgram("", std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR);
    Step("", "Team Stat Review");
    return games;
  }
};

// 10-12-1991 built after 04-08-1991 leaves the days between without games: choosing one says so,
// with the alert, and Enter goes back to the menu with nothing written.
TEST_F(DatePromptsE2E, ADateWithoutGamesSaysSo) {
  WriteSeason(0, 0, 0, 0);
  Step("Down Down Enter", "04-09-1991");
  Step("Up Enter", "New date to build");
  tmux.Line("10-12-1991");
  Step("", "Select away team");
  Step("Enter", "Select home team");
  Step("Down Enter", "Day or night");
  Step("d", "Enter");  // the game as it will be stored
  Step("Enter", "GAME # 1");
  Step("Escape", "Team Stat Review");
  const Bytes games = ReadFile(tmux.Folder() / "BASESCH.D91");
  ASSERT_EQ(games.size(), 66u);

  // Line input's list opens on the last built date. tmux marks the window once a bell rings.
  tmux.Tmux("set -g monitor-bell on");
  Step("Down Down Down Enter", "10-12-1991");
  ASSERT_EQ(tmux.Format("#{window_bell_flag}"), "0");
  Step("Up Up Enter", "10-10-1991 has no games: no schedule was built for that date.");
  Step("", "Enter to return to Menu?");
  EXPECT_TRUE(tmux.WaitFor([&](const std::string&) {
    return tmux.Format("#{window_bell_flag}") == "1";
  })) << "the alert";
  Step("Enter", "Team Stat Review");
  EXPECT_EQ(ReadFile(tmux.Folder() / "BASESCH.D91"), games);
  Step("Right Enter", "status=0");
}

// The lists open on the stored line and total, so Enter keeps them; Tab keeps the game as it is
// without a look at its total. Either way the game file's bytes stay as they were.
TEST_F(DatePromptsE2E, LineInputKeepsWhatIsStored) {
  const Bytes games = WriteSeason(-1100, 70, 1100, 85);
  Step("Down Down Down Enter", "04-08-1991");
  Step("Enter", "Tab keep stored, next game");
  Step("", "Chicago Cubs");
  Step("Tab", "Minnesota Twins");  // the next game at once
  Step("Enter", "step 2 of 2");
  Step("Enter", "Team Stat Review");
  EXPECT_EQ(ReadFile(tmux.Folder() / "BASESCH.D91"), games);
  Step("Right Enter", "status=0");
}

// Escape at the predictions choice goes back to the menu, as choice 3 does.
TEST_F(DatePromptsE2E, EscapeAtThePredictionsChoiceLeavesForTheMenu) {
  const Bytes games = WriteSeason(-1100, 70, 1100, 85);
  Step("Down Down Down Down Enter", "Enter selection");
  tmux.Type("2");
  Step("Escape", "Team Stat Review");
  EXPECT_EQ(ReadFile(tmux.Folder() / "BASESCH.D91"), games);
  Step("Right Enter", "status=0");
}

}  // namespace
}  // namespace dugout::e2e
