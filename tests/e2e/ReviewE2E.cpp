// The results review on the real binary: a graded date and the night scoreboard, from the main
// menu's seventh item.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/SeasonBytes.h"
#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

// 04-08-1991: CHC at CIN 5-3, line -110, total 8, over and the visitor's side (a push and a win);
// NYY at MIN, night, not scored, strong under.
void WriteSeason(const std::filesystem::path& folder) {
  Bytes games = Le({2, 5, 3, 3, -1100, 80, 0, 1, 1, -1, 0});
  Bytes second = Le({22, 0, 21, 0, 1100, 85, 0, 1, -8, 0, 0});
  games.insert(games.end(), second.begin(), second.end());
  WriteFile(folder / "BASESCH.D91", games);
  WriteFile(folder / "BASEDEX.D91", Le({1, 2}));
}

class ReviewE2E : public ::testing::Test {
 protected:
  void Start(TmuxSession& tmux) {
    WriteSeason(tmux.Folder());
    tmux.StartProgram("", std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR);
    Step(tmux, "", "Team Stat Review");
    // Review is the seventh item.
    Step(tmux, "Down Down Down Down Down Down Enter", "Season scoreboard, night games only");
  }
  static void Step(TmuxSession& tmux, const std::string& keys, const std::string& expected) {
    if (!keys.empty()) tmux.Keys(keys);
    ASSERT_TRUE(tmux.WaitForText(expected)) << "waiting for " << expected << "\n" << tmux.Screen();
  }
};

TEST_F(ReviewE2E, GradedDateWithItsTally) {
  TmuxSession tmux("review-date");
  Start(tmux);
  Step(tmux, "1", "Choose a date to review");
  Step(tmux, "Enter", "Enter for menu");
  const std::vector<std::string> rows = tmux.Rows();
  ASSERT_GE(rows.size(), 11u);
  EXPECT_EQ(rows[4].substr(0, 73),
            "N  1         CHC   5    CIN   3    -110     8        CHC   W    Over    P")
      << tmux.Screen();
  EXPECT_NE(rows[5].find("Under *   Dome"), std::string::npos) << tmux.Screen();
  EXPECT_EQ(rows[8].substr(0, 39), " 2  Wins     0  Loses        100  Perce") << tmux.Screen();
  Step(tmux, "Enter", "Team Stat Review");
}

TEST_F(ReviewE2E, NightScoreboard) {
  TmuxSession tmux("review-board");
  Start(tmux);
  Step(tmux, "5", "NIGHT GAMES");
  const std::vector<std::string> rows = tmux.Rows();
  ASSERT_GE(rows.size(), 23u);
  // Each row begins with the frame (three bytes of UTF-8). The over that pushed is a loss here; the
  // visitor's side a win.
  EXPECT_EQ(rows[8].substr(54, 21), "   0      1      0.0%") << tmux.Screen();
  EXPECT_EQ(rows[16].substr(54, 21), "   1      0    100.0%") << tmux.Screen();
  EXPECT_EQ(rows[22].substr(16, 10), "04-08-1991");
  Step(tmux, "Enter", "Team Stat Review");
}

// The scoreboard's pages, in colour and without: the night units page (the over that pushed
// returned its stake, the visitor's side won at +110) and the rule page, then back and out.
class ScoreboardPagesE2E : public ReviewE2E, public ::testing::WithParamInterface<const char*> {};

TEST_P(ScoreboardPagesE2E, PagesThroughUnitsAndRules) {
  const std::string environment = GetParam();
  TmuxSession tmux(std::string("review-pages-") + (environment.empty() ? "colour" : "nocolor"));
  WriteSeason(tmux.Folder());
  tmux.StartProgram("", environment + " DUGOUT_DATA=" + DUGOUT_SHARE_DIR);
  Step(tmux, "", "Team Stat Review");
  Step(tmux, "Down Down Down Down Down Down Enter", "Season scoreboard, night games only");
  Step(tmux, "5", "PgDn units and rules");
  Step(tmux, "NPage", "season units");
  std::vector<std::string> rows = tmux.Rows();
  ASSERT_GE(rows.size(), 25u);
  // Each row begins with the frame (three bytes of UTF-8): column c is at byte c + 1.
  EXPECT_EQ(rows[13].substr(25, 47), "    1      0     0     1        0.0        0.0%")
      << tmux.Screen();
  EXPECT_EQ(rows[17].substr(25, 47), "    1      1     0     0        1.1      110.0%")
      << tmux.Screen();
  // All plays: the two above together.
  EXPECT_EQ(rows[19].substr(0, 72),
            "\xE2\x95\x91 All plays                2      1     0     1        1.1      110.0%")
      << tmux.Screen();
  EXPECT_NE(rows[20].find("NIGHT GAMES"), std::string::npos) << tmux.Screen();
  // The values stand out from their labels: some attribute is switched on between a label and
  // its figures, in colour and in monochrome alike.
  const std::string coloured = tmux.Rows(true)[17];
  const std::size_t label = coloured.find("Visitor side"), value = coloured.find("110.0%");
  ASSERT_NE(label, std::string::npos) << coloured;
  ASSERT_NE(value, std::string::npos) << coloured;
  EXPECT_NE(coloured.substr(label, value - label).find('\x1b'), std::string::npos) << coloured;

  Step(tmux, "NPage", "rule figures");
  rows = tmux.Rows();
  ASSERT_GE(rows.size(), 25u);
  // The unscored NYY at MIN fires A1 and is graded nowhere; two games are evaluated.
  EXPECT_EQ(rows[12].substr(25, 47), "    1      0     0     0        0.0        0.0%")
      << tmux.Screen();
  EXPECT_NE(rows[20].find("Games evaluated:     2"), std::string::npos) << tmux.Screen();
  Step(tmux, "PPage", "season units");
  Step(tmux, "PPage", "PgDn units and rules");
  Step(tmux, "Escape", "Team Stat Review");
}

INSTANTIATE_TEST_SUITE_P(Colours, ScoreboardPagesE2E, ::testing::Values("", "NO_COLOR=1"),
                         [](const auto& info) {
                           return std::string(info.index == 0 ? "Colour" : "NoColor");
                         });

TEST_F(ReviewE2E, MatchupHistoryOfTwoTeams) {
  TmuxSession tmux("review-history");
  Start(tmux);
  Step(tmux, "2", "return to menu.");
  Step(tmux, "Enter", "Pick the first team");
  Step(tmux, "C Enter", "Pick the second team");
  Step(tmux, "C Enter", "Under");
  const std::string screen = tmux.Screen();
  EXPECT_NE(
      screen.find("1991 match-up of Chicago Cubs vs Cincinnati Reds         0  Over  0  Under"),
      std::string::npos)
      << screen;
  EXPECT_NE(screen.find("Chicago Cubs             5  at  Cincinnati Reds          3 -110  8"),
            std::string::npos)
      << screen;
  Step(tmux, "Enter", "Team Stat Review");
}

}  // namespace
}  // namespace dugout::e2e
