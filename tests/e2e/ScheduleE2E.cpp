// Schedule building on the real binary in a real terminal, checked on the season files' bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/e2e/SeasonBytes.h"
#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

class ScheduleE2E : public ::testing::Test {
 protected:
  // A server of its own per test: one that is still going away must not take the next one's
  // socket with it when the tests run in one process.
  static inline int sessions = 0;
  TmuxSession tmux{"schedule" + std::to_string(++sessions)};

  void Step(const std::string& keys, const std::string& expected) {
    if (!keys.empty()) tmux.Keys(keys);
    ASSERT_TRUE(tmux.WaitForText(expected)) << "waiting for " << expected << "\n" << tmux.Screen();
  }
  void OpenSchedule(const std::string& firstDate) { Step("Down Down Enter", firstDate); }
  void BackAtMenu() { Step("Escape", "Team Stat Review"); }
};

TEST_F(ScheduleE2E, ExampleSeasonGivesTheDocumentedFiles) {
  tmux.StartProgram("", std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR);
  Step("", "Team Stat Review");

  // 04-08-1991: ATL at CIN day, CHC at HOU night, then Escape.
  OpenSchedule("04-08-1991");
  Step("Enter", "Select away team");
  Step("Enter", "Select home team");           // ATL
  Step("Down Down Enter", "Cincinnati Reds");  // CIN
  Step("d Enter", "GAME # 1");
  Step("Up Enter", "Select home team");       // the list opens on CIN: CHC
  Step("Down Down Enter", "Houston Astros");  // HOU
  Step("n Enter", "GAME # 2");
  BackAtMenu();
  Bytes games = Game(1, 3, 1, 1);
  Bytes second = Game(2, 4, 0, 1);
  games.insert(games.end(), second.begin(), second.end());
  EXPECT_EQ(ReadFile(tmux.Folder() / "BASESCH.D91"), games);
  EXPECT_EQ(ReadFile(tmux.Folder() / "BASEDEX.D91"), (Bytes{1, 0, 2, 0}));

  // 04-11-1991 (day 4): records 2 and 3 of the index stay zero.
  OpenSchedule("04-09-1991");
  Step("Down Down Enter", "Select away team");
  Step("Down Down Down Down Enter", "Select home team");  // NYM
  Step("Down Enter", "Philadelphia Phillies");            // PHI
  Step("d Enter", "GAME # 1");
  BackAtMenu();
  EXPECT_EQ(ReadFile(tmux.Folder() / "BASEDEX.D91"),
            (Bytes{1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 1, 0}));
  EXPECT_EQ(ReadFile(tmux.Folder() / "BASESCH.D91").size(), 66u);

  // 04-12-1991 (day 5): ATL at NYY kept with x; NYY at ATL answered otherwise is dropped.
  OpenSchedule("04-12-1991");
  Step("Enter", "Select away team");
  Step("Home Enter", "Select home team");  // ATL
  tmux.Keys("End Up Up Up Up Enter");      // NYY: the inter-league warning
  ASSERT_TRUE(tmux.WaitForGone("Select home team")) << tmux.Screen();
  Step("x Enter", "");
  Step("d Enter", "GAME # 1");
  Step("Enter", "Select home team");  // NYY as visitor
  tmux.Keys("Home Enter");            // ATL: the warning again
  ASSERT_TRUE(tmux.WaitForGone("Select home team")) << tmux.Screen();
  // The answer row runs to the cell before the window's frame and no further.
  tmux.Type(std::string(90, 'y'));
  Step("", std::string(75, 'y'));
  const std::string answerRow = tmux.Rows()[21];
  EXPECT_EQ(answerRow, "\u2551 ? " + std::string(75, 'y') + "\u2551") << answerRow;
  Step("Enter", "Select away team");  // dropped: asked for the visitor
  BackAtMenu();
  Bytes all = ReadFile(tmux.Folder() / "BASESCH.D91");
  ASSERT_EQ(all.size(), 88u);
  EXPECT_EQ(Bytes(all.begin() + 66, all.end()), Game(1, 22, 1, 5));
  Bytes index = ReadFile(tmux.Folder() / "BASEDEX.D91");
  ASSERT_EQ(index.size(), 20u);
  EXPECT_EQ(Bytes(index.begin() + 16, index.end()), (Bytes{4, 0, 1, 0}));

  Step("Right Enter", "status=0");
}

TEST_F(ScheduleE2E, DatesAndTeamsArePickedWithThePointer) {
  tmux.StartProgram("", std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR);
  Step("", "Team Stat Review");
  OpenSchedule("04-08-1991");
  tmux.DoubleClick(4, 6);  // the second date, 04-09-1991
  Step("", "Select away team");
  tmux.DoubleClick(3, 5);  // Chicago Cubs
  Step("", "Select home team");
  tmux.DoubleClick(4, 5);  // Cincinnati Reds
  Step("", "Day or night");
  Step("d Enter", "GAME # 1");
  Step("Escape", "Team Stat Review");
  EXPECT_EQ(ReadFile(tmux.Folder() / "BASESCH.D91"), Game(2, 3, 1, 2));
  EXPECT_EQ(ReadFile(tmux.Folder() / "BASEDEX.D91"), (Bytes{0, 0, 0, 0, 1, 0, 1, 0}));
  Step("Right Enter", "status=0");
}

// The new-date window: what is typed stays inside its well, goes when a date is refused, and
// Escape there goes back to the menu with nothing written.
TEST_F(ScheduleE2E, NewDateIsTypedInsideItsWindowAndEscapeReturnsToTheMenu) {
  tmux.StartProgram("", std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR);
  Step("", "Team Stat Review");
  OpenSchedule("04-08-1991");
  Step("Up Enter", "New date to build");
  tmux.Type("11-20-1991 comes after the season");
  Step("", "11-20-1991 comes after ");
  // Row 12 holds the well from column 53 to 75, then the frame at column 76.
  std::string row = tmux.Rows()[11];
  EXPECT_NE(row.find("? 11-20-1991 comes after \u2551"), std::string::npos) << row;
  EXPECT_EQ(row.find("season"), std::string::npos) << row;

  tmux.Keys("Enter");  // out of range: the window again, its well blank
  ASSERT_TRUE(tmux.WaitForGone("11-20-1991 comes")) << tmux.Screen();
  Step("", "New date to build");
  row = tmux.Rows()[11];
  EXPECT_EQ(row.find("after"), std::string::npos) << row;
  EXPECT_EQ(row.find("season"), std::string::npos) << row;

  tmux.Type("04-1");
  Step("", "? 04-1");
  BackAtMenu();
  EXPECT_EQ(ReadFile(tmux.Folder() / "BASEDEX.D91"), Bytes{});
  EXPECT_EQ(ReadFile(tmux.Folder() / "BASESCH.D91"), Bytes{});
  Step("Right Enter", "status=0");
}

// With 11-19-1991 built, no date is left to build: the program says so instead of offering a
// list that can take none.
TEST_F(ScheduleE2E, FullSeasonSaysSoInOneLineAndReturnsToTheMenu) {
  Bytes index(4 * 226, 0);
  index[4 * 225] = 1;
  index[4 * 225 + 2] = 1;
  const Bytes games = Game(1, 3, 0, 226);
  for (const auto& [name, bytes] :
       {std::pair{"BASEDEX.D91", index}, std::pair{"BASESCH.D91", games}}) {
    std::ofstream(tmux.Folder() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  tmux.StartProgram("", std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR);
  Step("", "Team Stat Review");
  Step("Down Down Enter", "Enter to return to Menu?");
  auto rows = tmux.Rows();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0],
            "The season is built to its last day, 11-19-1991: no later date can be built.");
  EXPECT_EQ(rows[1], "Enter to return to Menu?");
  Step("Enter", "Team Stat Review");
  EXPECT_EQ(ReadFile(tmux.Folder() / "BASEDEX.D91"), index);
  EXPECT_EQ(ReadFile(tmux.Folder() / "BASESCH.D91"), games);
  Step("Right Enter", "status=0");
}

}  // namespace
}  // namespace dugout::e2e
