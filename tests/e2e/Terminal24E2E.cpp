// The real program on a terminal of 24 rows, the size xterm and tmux open at, and on 25: the same
// walk through every activity of the main menu must find, at both sizes, each screen's question or
// help keys and the fields it is about; and a click lands on the item shown under it.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

// The demo season (to 10-06-1991) and a long date after it, 10-08-1991: 26 games, every team
// twice, more than one screen of listing. Each team meets the other at both parks, so every
// visitor-at-home pair is there once.
void MakeSeason(const TmuxSession& tmux) {
  const char* national[] = {"ATL", "CHC", "CIN", "HOU", "LAD", "MON",
                            "NYM", "PHI", "PIT", "STL", "SDP", "SFG"};
  const char* american[] = {"BAL", "BOS", "CAL", "CWS", "CLE", "DET", "KCR",
                            "MIL", "MIN", "NYY", "OAK", "SEA", "TEX", "TOR"};
  std::ostringstream csv;
  csv << "date,away,home,daynight,line,total,away_score,home_score\n";
  for (int twice = 0; twice < 2; ++twice) {
    for (int i = 0; i < 12; i += 2) {
      csv << "10-08-1991," << national[i + twice] << "," << national[i + 1 - twice]
          << ",N,-120,8.5,3,4\n";
    }
    for (int i = 0; i < 14; i += 2) {
      csv << "10-08-1991," << american[i + twice] << "," << american[i + 1 - twice]
          << ",D,115,9,5,2\n";
    }
  }
  std::ofstream(tmux.Folder() / "long-date.csv") << csv.str();
  const std::string inFolder = "cd " + Quote(tmux.Folder().string()) + " && " + DUGOUT_BINARY;
  ASSERT_EQ(Run(inFolder + " demo . >/dev/null && " + inFolder +
                " import long-date.csv >/dev/null; echo status=$?"),
            "status=0\n");
}

class Terminal24E2E : public ::testing::TestWithParam<int> {
 protected:
  int Height() const { return GetParam(); }

  void Start(TmuxSession& tmux) {
    MakeSeason(tmux);
    tmux.StartProgram("", std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR);
  }

  // Keys, then every text must be on the screen at once, on a screen of the pane's height.
  static void See(const TmuxSession& tmux, const std::string& keys,
                  std::initializer_list<std::string> texts) {
    if (!keys.empty()) tmux.Keys(keys);
    auto all = [&](const std::string& screen) {
      for (const std::string& text : texts) {
        if (screen.find(text) == std::string::npos) return false;
      }
      return true;
    };
    ASSERT_TRUE(tmux.WaitFor(all))
        << "after " << keys << ", waiting for " << *texts.begin() << " and the rest\n"
        << tmux.Screen();
  }
};

TEST_P(Terminal24E2E, EveryActivityShowsItsQuestionsKeysAndFields) {
  TmuxSession tmux("walk" + std::to_string(Height()), 80, Height());
  Start(tmux);
  See(tmux, "",
      {"Team Stat Review", "Corrections", "END", "↑↓ move  ← first  → last  Enter start"});
  if (Height() == 24) {
    // The help band sits on the last row, where the frame's bottom border was.
    const std::vector<std::string> rows = tmux.Rows();
    ASSERT_GE(rows.size(), 24u);
    EXPECT_EQ(rows[23].rfind(" ↑↓ move", 0), 0u) << tmux.Screen();
    EXPECT_NE(rows[0].find("dugout · Main menu"), std::string::npos) << tmux.Screen();
  }

  // Team Stat Review.
  See(tmux, "Enter", {"Atlanta Braves", "Pick a team to review", "Enter choose"});
  See(tmux, "Enter", {"Team      Atlanta Braves", "Block 4", "Enter another team  Esc menu"});
  See(tmux, "Escape", {"Enter start"});

  // Team Match-ups: the two teams, day or night, the figures, the two questions written into the
  // bottom border, the summary.
  // A typed letter finds the next team of that letter, from the top when none follows: A is
  // Atlanta wherever the list opens, and C after it Chicago.
  See(tmux, "Left Down Enter", {"SELECT AWAY TEAM", "Enter choose  Esc menu"});
  See(tmux, "A Enter", {"SELECT HOME TEAM", "Atlanta Braves"});
  See(tmux, "C Enter", {"Day or night?", "D Enter  day game"});
  See(tmux, "d Enter",
      {"Teams ATL at CHC", "All blocks", "Overall rating", "Enter summary  Esc menu"});
  See(tmux, "Enter", {"Summary next: Enter goes on", "Enter summary  Esc team stat review"});
  if (Height() == 24) {
    // Row 24 holds a question: the title row gives way, the question and the band are the last
    // two rows, the figures above them.
    const std::vector<std::string> rows = tmux.Rows();
    ASSERT_GE(rows.size(), 24u);
    EXPECT_NE(rows[1].find("Teams ATL at CHC"), std::string::npos) << tmux.Screen();
    EXPECT_NE(rows[22].find("Summary next"), std::string::npos) << tmux.Screen();
    EXPECT_EQ(rows[23].rfind(" Enter summary", 0), 0u) << tmux.Screen();
  }
  See(tmux, "Enter", {"Print the summary? Enter prints it", "Enter print  Esc do not print"});
  See(tmux, "Escape",
      {"Average total of the game", "Chicago Cubs", "Enter another match-up  Esc menu"});
  See(tmux, "Escape", {"Enter start"});

  // Schedule: a game stored, an inter-league pair refused.
  See(tmux, "Left Down Down Enter", {"Wed    10-09-1991", "Choose the date to build", "Esc menu"});
  See(tmux, "Enter", {"Select away team", "At most 40 games a date", "Enter choose  Esc finish"});
  See(tmux, "A Enter", {"Select home team", "Enter or Esc choose"});
  See(tmux, "C Enter", {"Day or night game?", "D day  any other key night"});
  See(tmux, "d", {"Store this game?", "Chicago Cubs", "Y or Enter store  N or Esc drop"});
  See(tmux, "Enter", {"ATL AT CHC", "Enter choose  Esc finish"});
  See(tmux, "B Enter", {"Select home team"});
  See(tmux, "Home Enter",
      {"Teams from different leagues", "Your answer, then Enter:", "x Enter keep the game"});
  See(tmux, "q Enter", {"Select away team", "Enter choose  Esc finish"});
  See(tmux, "Escape", {"Enter start"});

  // Line Input: the new date's game, its line and its total.
  See(tmux, "Left Down Down Down Enter", {"Choose a date for line input", "Esc menu"});
  See(tmux, "Enter", {"Choose the HOME team's money line", "Atlanta Braves", "-115", "Esc menu"});
  See(tmux, "Enter", {"Choose the total", "8.5", "Esc menu"});
  See(tmux, "Enter", {"Enter start"});

  // Predictions of the long date: the first screenful, then the rest.
  See(tmux, "Left Down Down Down Down Enter", {"1) Predict on screen", "Enter selection?"});
  See(tmux, "1 Enter", {"Choose a date for predictions", "Esc menu"});
  See(tmux, "Up Enter", {"BASEBALL PLAYS OF  10-08-1991", "Enter for next game?"});
  See(tmux, "Enter", {"TOR     TEX", "Enter to return to menu?"});
  See(tmux, "Enter", {"Enter start"});

  // Score Update.
  See(tmux, "Left Down Down Down Down Down Enter", {"Score update", "Esc menu"});
  See(tmux, "Enter", {"Atlanta Braves", "SCORE ?", "Runs 0 to 30  Enter next"});
  See(tmux, "Escape", {"Enter start"});

  // Review: the long date, the match-up history, the scoreboard's three pages.
  const std::string review = "Left Down Down Down Down Down Down Enter";
  See(tmux, review, {"Season scoreboard, night games only", "1-5 choose  any other key menu"});
  See(tmux, "1", {"Choose a date to review", "Esc menu"});
  See(tmux, "Up Enter", {"N  2110      CHC   3    ATL   4", "Percent", "Enter for menu?"});
  See(tmux, "Enter", {"Enter start"});
  See(tmux, review, {"1-5 choose"});
  See(tmux, "2", {"Enter to continue or ESCape"});
  See(tmux, "Enter", {"Enter choose  Esc choose"});
  See(tmux, "A Enter", {"Pick the second team", "Enter choose  Esc choose"});
  See(tmux, "C Enter",
      {"1991 match-up of Atlanta Braves vs Chicago Cubs", "Under", "Enter to continue"});
  See(tmux, "Enter", {"Enter start"});
  See(tmux, review, {"1-5 choose"});
  See(tmux, "3", {"A push is a loss.", "Enter menu  Esc menu  PgDn units and rules"});
  See(tmux, "NPage", {"PgUp wins and losses  PgDn rules"});
  See(tmux, "NPage", {"A play counts for every rule", "Enter menu  Esc menu  PgUp units"});
  See(tmux, "Enter", {"Enter start"});

  // Corrections: the long date's games, the change menu, a new score.
  See(tmux, "Right Up Enter", {"Choose a date to correct", "Esc menu"});
  See(tmux, "Up Enter",
      {"Enter when game to correct is highlighted", "Atlanta Braves", "Enter choose  Esc menu"});
  See(tmux, "Enter", {"Change away score", "NO CHANGES", "Highlight your selection"});
  See(tmux, "Down Enter", {"NEW AWAY SCORE ?"});
  See(tmux, "9 Enter", {"ENTER for more corrections  or ESCape for Menu"});
  See(tmux, "Escape", {"Enter start"});

  See(tmux, "Right Enter", {"status=0"});
  ExpectTerminalRestored(tmux);
}

// In the corrections' game list of the long date, a double click on the row that shows New York
// Mets at Philadelphia chooses that game: on 24 rows the list is shown a row higher than the
// program drew it, and the click still lands on the game under it.
TEST_P(Terminal24E2E, AClickChoosesTheGameShownUnderIt) {
  TmuxSession tmux("click" + std::to_string(Height()), 80, Height());
  Start(tmux);
  See(tmux, "", {"Enter start"});
  See(tmux, "Right Up Enter", {"Choose a date to correct"});
  See(tmux, "Enter", {"Enter when game to correct is highlighted", "New York Mets"});
  const std::vector<std::string> rows = tmux.Rows();
  int shownOn = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].find("New York Mets") != std::string::npos) {
      shownOn = static_cast<int>(r) + 1;
      break;
    }
  }
  ASSERT_GT(shownOn, 0);
  tmux.DoubleClick(shownOn, 20);
  See(tmux, "", {"Change away score", "Highlight your selection"});
  See(tmux, "Down Enter", {"NEW AWAY SCORE ?"});
  See(tmux, "9 Enter", {"ENTER for more corrections"});
  See(tmux, "Escape", {"Enter start"});
  See(tmux, "Right Enter", {"status=0"});

  const std::string exported =
      e2e::Run("cd " + Quote(tmux.Folder().string()) + " && " + DUGOUT_BINARY + " export");
  EXPECT_NE(exported.find("10-08-1991,NYM,PHI,N,-120,8.5,9,4"), std::string::npos) << exported;
  EXPECT_NE(exported.find("10-08-1991,LAD,MON,N,-120,8.5,3,4"), std::string::npos)
      << "the game above it is as it was";
  EXPECT_NE(exported.find("10-08-1991,PIT,STL,N,-120,8.5,3,4"), std::string::npos)
      << "the game below it is as it was";
}

// Resized while the menu shows: to 24 rows the help band moves onto the border's row, to 23 the
// message asks for 24, and back at 25 the border and the band are each on their own row again.
TEST(Terminal24E2E, ResizesBetweenTwentyFiveTwentyFourAndTwentyThreeRows) {
  TmuxSession tmux("resized24");
  tmux.StartProgram("", std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR);
  auto bandOn = [&](std::size_t row) {
    return tmux.WaitFor([&](const std::string&) {
      const std::vector<std::string> rows = tmux.Rows();
      return rows.size() > row && rows[row].rfind(" ↑↓ move", 0) == 0;
    });
  };
  ASSERT_TRUE(bandOn(24)) << tmux.Screen();
  tmux.Tmux("resize-window -t main -x 80 -y 24");
  ASSERT_TRUE(bandOn(23)) << tmux.Screen();
  EXPECT_NE(tmux.Rows()[7].find("Team Stat Review"), std::string::npos) << tmux.Screen();
  tmux.Tmux("resize-window -t main -x 80 -y 23");
  ASSERT_TRUE(tmux.WaitForText("Ctrl-C")) << tmux.Screen();
  std::string message;
  for (const std::string& row : tmux.Rows()) message += row + " ";
  EXPECT_NE(message.find("at least 80 x 24 - this one is 80 x 23"), std::string::npos) << message;
  tmux.Tmux("resize-window -t main -x 80 -y 25");
  ASSERT_TRUE(bandOn(24)) << tmux.Screen();
  EXPECT_EQ(tmux.Rows()[23].rfind("╚═══", 0), 0u) << tmux.Screen();
  tmux.Keys("Right Enter");
  ASSERT_TRUE(tmux.WaitForText("status=0")) << tmux.Screen();
}

INSTANTIATE_TEST_SUITE_P(Heights, Terminal24E2E, ::testing::Values(24, 25),
                         [](const auto& info) { return std::to_string(info.param) + "Rows"; });

}  // namespace
}  // namespace dugout::e2e
