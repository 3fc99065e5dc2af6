// Pointer presses on the real binary: a press belongs to the list it was made in, so one made at
// a screen before a list (the main menu, a question) neither ends that list nor chooses in it.
#include <gtest/gtest.h>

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

// The characters shown on the given background colour (SGR 40-47) in the first row that has
// any: the pick list's highlight bar is the only blue (44) on the date list's screen.
std::string TextOnBackground(const TmuxSession& tmux, int background) {
  for (const std::string& row : tmux.Rows(true)) {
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
    if (!text.empty()) return text;
  }
  return {};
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

}  // namespace
}  // namespace dugout::e2e
