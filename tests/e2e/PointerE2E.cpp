// The pointer on the real binary: a press belongs to the list it was made in, so one made at a
// screen before a list (the main menu, a question) neither ends that list nor chooses in it; the
// wheel moves a pick list's highlight; a click highlights an item of a menu and a second click
// starts it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/e2e/SeasonBytes.h"
#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

// SGR pointer reports as xterm sends them: button 0 left, 2 right; M press, m release.
std::string Click(int button, int row, int column) {
  std::string at =
      std::to_string(button) + ";" + std::to_string(column) + ";" + std::to_string(row);
  return "\x1b[<" + at + "M\x1b[<" + at + "m";
}

// A notch of the wheel as xterm reports it: 64 up, 65 down, a press alone.
std::string Notch(bool up, int row, int column) {
  return "\x1b[<" + std::to_string(up ? 64 : 65) + ";" + std::to_string(column) + ";" +
         std::to_string(row) + "M";
}

// The characters of a captured row shown on the given background colour (SGR 40-47).
std::string RowTextOnBackground(const std::string& row, int background) {
  std::string text;
  int bg = 40;
  for (std::size_t i = 0; i < row.size();) {
    if (row[i] == '\x1b' && i + 1 < row.size() && row[i + 1] == '[') {
      std::size_t end = row.find('m', i);
      if (end == std::string::npos) break;
      std::string params = row.substr(i + 2, end - i - 2);
      std::size_t start = 0;
      while (start <= params.size()) {
        std::size_t semi = params.find(';', start);
        if (semi == std::string::npos) semi = params.size();
        int p = params.empty() ? 0 : std::atoi(params.substr(start, semi - start).c_str());
        if (p == 0 || p == 49) bg = 40;
        if (p >= 40 && p <= 47) bg = p;
        start = semi + 1;
      }
      i = end + 1;
      continue;
    }
    if (bg == background) text += row[i];
    ++i;
  }
  return text;
}

// The same in the first row that has any: the pick list's highlight bar is the only blue (44) on
// the date list's screen.
std::string TextOnBackground(const TmuxSession& tmux, int background) {
  for (const std::string& row : tmux.Rows(true)) {
    std::string text = RowTextOnBackground(row, background);
    if (!text.empty()) return text;
  }
  return {};
}

// Waits until a row shows, on the given background, text that begins with the given text: a
// menu's highlight (cyan, 46), a pick list's (blue, 44, which its scroll bar shares).
bool WaitForHighlight(const TmuxSession& tmux, int background, const std::string& text) {
  return tmux.WaitFor([&](const std::string&) {
    for (const std::string& row : tmux.Rows(true)) {
      if (RowTextOnBackground(row, background).rfind(text, 0) == 0) return true;
    }
    return false;
  });
}

class PointerE2E : public ::testing::Test {
 protected:
  TmuxSession tmux{"pointer"};

  void SetUp() override {
    tmux.StartProgram("", std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR);
    Step("", "Team Stat Review");
  }
  void Step(const std::string& keys, const std::string& expected) {
    if (!keys.empty()) tmux.Keys(keys);
    ASSERT_TRUE(tmux.WaitForText(expected)) << "waiting for " << expected << "\n" << tmux.Screen();
  }
};

TEST_F(PointerE2E, RightClickAtTheDayOrNightQuestionLeavesTheNextVisitorListOpen) {
  Step("Down Down Enter", "04-08-1991");
  Step("Enter", "Select away team");
  Step("Enter", "Select home team");        // ATL
  Step("Down Down Enter", "Day or night");  // CIN
  tmux.Raw(Click(2, 10, 10));               // a right click while no list shows
  Step("d", "Store this game");
  Step("y", "GAME # 1");
  ASSERT_TRUE(tmux.WaitForText("Select away team")) << tmux.Screen();

  // The visitor list is still open and takes a second game of the same date.
  Step("Up Enter", "Select home team");     // the list opens on CIN: CHC
  Step("Down Down Enter", "Day or night");  // HOU
  Step("n", "Store this game");
  Step("Enter", "GAME # 2");
  Step("Escape", "Team Stat Review");
  Bytes games = Game(1, 3, 1, 1);
  Bytes second = Game(2, 4, 0, 1);
  games.insert(games.end(), second.begin(), second.end());
  EXPECT_EQ(ReadFile(tmux.Folder() / "BASESCH.D91"), games);
  EXPECT_EQ(ReadFile(tmux.Folder() / "BASEDEX.D91"), (Bytes{1, 0, 2, 0}));
  Step("Right Enter", "status=0");
}

TEST_F(PointerE2E, LeftClickOnTheMainMenuDoesNotChooseInTheDateList) {
  // Row 6 lies over the fourth date of the list that Schedule opens next.
  tmux.Raw(Click(0, 6, 10));
  Step("Down Down Enter", "04-08-1991");
  // A key read after the click shows where the highlight stood: one date on from the first.
  tmux.Keys("Down");
  EXPECT_TRUE(tmux.WaitFor([&](const std::string&) {
    return TextOnBackground(tmux, 44) == " Tue    04-09-1991  ";
  })) << TextOnBackground(tmux, 44);
  Step("Enter", "Select away team");
  Step("Escape", "Team Stat Review");
  EXPECT_EQ(ReadFile(tmux.Folder() / "BASEDEX.D91"), Bytes{}) << "nothing was built";
  Step("Right Enter", "status=0");
}

// The demo season in the session's folder: 180 dates, the last 10-06-1991.
class PointerOnDemoSeasonE2E : public ::testing::Test {
 protected:
  TmuxSession tmux{"pointer-demo"};

  void SetUp() override {
    const std::string demo =
        std::string(DUGOUT_BINARY) + " demo " + Quote(tmux.Folder().string()) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(demo.c_str()), 0);
    games_ = ReadFile(tmux.Folder() / "BASESCH.D91");
    ASSERT_FALSE(games_.empty());
    tmux.StartProgram("", std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR);
    Step("", "Team Stat Review");
  }
  void Step(const std::string& keys, const std::string& expected) {
    if (!keys.empty()) tmux.Keys(keys);
    ASSERT_TRUE(tmux.WaitForText(expected)) << "waiting for " << expected << "\n" << tmux.Screen();
  }
  void Highlight(int background, const std::string& text) {
    ASSERT_TRUE(WaitForHighlight(tmux, background, text))
        << "waiting for the highlight on " << text << "\n"
        << tmux.Screen();
  }

  Bytes games_;
};

// The menus' items: the main menu's on rows 8..16 and the change menu's on rows 8..15, columns
// 26..55; the review menu's keys in column 6; the predictions choice's items in column 25.
TEST_F(PointerOnDemoSeasonE2E, AClickHighlightsAMenuItemAndASecondClickStartsIt) {
  tmux.Raw(Click(0, 14, 40));
  Highlight(46, "      Review ");
  tmux.Raw(Click(0, 14, 30));
  Step("", "How did the plays do?");
  tmux.Raw(Click(0, 12, 20));
  Highlight(46, "3   Season scoreboard, day and night games");
  tmux.Raw(Click(0, 12, 40));
  Step("", "DAY & NIGHT");
  Step("Enter", "Team Stat Review");

  // A double click is a second click; the keys work as before around it.
  tmux.DoubleClick(12, 40);
  Step("", "Enter selection");
  tmux.Raw(Click(0, 9, 30));
  Highlight(46, "3) Return to menu");
  tmux.Raw(Click(0, 9, 40));
  Step("", "Team Stat Review");
  Step("Down Down Down Down Enter", "Enter selection");
  Step("3 Enter", "Team Stat Review");
  EXPECT_EQ(ReadFile(tmux.Folder() / "BASESCH.D91"), games_);
  Step("Right Enter", "status=0");
}

// The corrections' date list opens on the last date; a notch moves three dates and the list
// stops at its end, where the arrow keys would not wrap either.
TEST_F(PointerOnDemoSeasonE2E, TheWheelMovesTheDateListAndTheChangeMenuTakesClicks) {
  Step("Down Down Down Down Down Down Down Enter", "Choose a date to correct");
  Highlight(44, " Sun    10-06-1991  ");
  tmux.Raw(Notch(true, 10, 10));
  Highlight(44, " Thu    10-03-1991  ");
  tmux.Raw(Notch(true, 20, 70) + Notch(true, 20, 70));  // anywhere on the screen
  Highlight(44, " Fri    09-27-1991  ");
  tmux.Raw(Notch(false, 5, 5));
  Highlight(44, " Mon    09-30-1991  ");
  tmux.Raw(Notch(false, 5, 5) + Notch(false, 5, 5) + Notch(false, 5, 5));
  Highlight(44, " Sun    10-06-1991  ");
  tmux.Raw(Notch(true, 5, 5));
  Highlight(44, " Thu    10-03-1991  ");

  Step("Enter", "Enter when game to correct is highlighted");
  Step("Enter", "Highlight your selection then press enter");
  tmux.Raw(Click(0, 13, 40));
  Highlight(46, "        Change total ");
  tmux.Raw(Click(0, 13, 50));
  Step("", "No total");
  Step("Escape", "Team Stat Review");
  EXPECT_EQ(ReadFile(tmux.Folder() / "BASESCH.D91"), games_) << "nothing was written";
  Step("Right Enter", "status=0");
}

}  // namespace
}  // namespace dugout::e2e
