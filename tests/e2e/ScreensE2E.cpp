// What the user sees on the real binary besides the values: the text cursor only where a line is
// typed, a help band that names the keys of the question on screen, and a --help that names
// every setting README lists.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

const std::string kData = std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR;

class ScreensE2E : public ::testing::Test {
 protected:
  TmuxSession tmux{"screens"};

  void Step(const std::string& keys, const std::string& expected) {
    if (!keys.empty()) tmux.Keys(keys);
    ASSERT_TRUE(tmux.WaitForText(expected)) << "waiting for " << expected << "\n" << tmux.Screen();
  }
  // The cursor is shown with the frame it belongs to, so wait for it rather than look once.
  void ExpectCursor(bool visible, const std::string& where) {
    const std::string flag = visible ? "1" : "0";
    EXPECT_TRUE(tmux.WaitFor([&](const std::string&) {
      return tmux.Format("#{cursor_flag}") == flag;
    })) << where
        << ": the cursor is " << (visible ? "hidden" : "shown") << " at "
        << tmux.Format("#{cursor_y},#{cursor_x}");
  }
  // The game-entry screen's help band, row 25 from column 27.
  void ExpectHelpBand(const std::string& keys) {
    std::string band;
    EXPECT_TRUE(tmux.WaitFor([&](const std::string&) {
      auto rows = tmux.Rows();
      band = rows.size() >= 25 && rows[24].size() > 26 ? rows[24].substr(26) : "";
      return band == keys;
    })) << "the band reads \""
        << band << "\"";
  }
};

TEST_F(ScreensE2E, CursorShowsOnlyWhereALineIsTyped) {
  tmux.StartProgram("", kData);
  Step("", "Team Stat Review");
  ExpectCursor(false, "the main menu");
  Step("Down Down Enter", "04-08-1991");
  ExpectCursor(false, "the date list");
  Step("Enter", "Select away team");
  ExpectCursor(false, "the visitor list");
  Step("Enter", "Select home team");
  Step("Down Down Enter", "Day or night");
  ExpectCursor(false, "the day-or-night question");
  Step("d", "Store this game");
  ExpectCursor(false, "the store question");
  Step("y", "GAME # 1");
  Step("Escape", "Team Stat Review");
  ExpectCursor(false, "the main menu after an activity");
  Step("Down Down Down Down Enter", "Enter selection");
  ExpectCursor(true, "the predictions menu's entry");
  tmux.Line("3");
  Step("", "Team Stat Review");
  ExpectCursor(false, "the main menu after a line entry");
  Step("Right Enter", "status=0");
}

TEST_F(ScreensE2E, HelpBandNamesTheKeysOfTheQuestionOnScreen) {
  tmux.StartProgram("", kData);
  Step("", "Team Stat Review");
  Step("Down Down Enter Enter", "Select away team");
  const std::string listKeys = " Enter choose  Esc finish  \u2191\u2193 move  PgUp PgDn page";
  ExpectHelpBand(listKeys);
  Step("Enter", "Select home team");
  // Escape at the home list takes the highlighted team: the band offers no way out there.
  ExpectHelpBand(" Enter or Esc choose  \u2191\u2193 move  PgUp PgDn page");
  Step("Down Down Enter", "Day or night");
  ExpectHelpBand(" D day  any other key night");
  Step("d", "Store this game");
  ExpectHelpBand(" Y or Enter store  N or Esc drop");
  Step("n", "Select away team");  // dropped: the visitor list again, with its keys
  ExpectHelpBand(listKeys);
  Step("Escape", "Team Stat Review");
  Step("Right Enter", "status=0");
}

TEST(HelpE2E, HelpNamesEverySettingReadmeLists) {
  const auto readme =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "README.md";
  std::ifstream in(readme);
  ASSERT_TRUE(in) << readme;
  const std::string help = e2e::Run(std::string(DUGOUT_BINARY) + " --help");
  std::string line;
  bool inSettings = false;
  int settings = 0;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) inSettings = line == "## Settings";
    // A row of the settings table: | `NAME` | meaning |
    if (!inSettings || line.rfind("| `", 0) != 0) continue;
    const std::string name = line.substr(3, line.find('`', 3) - 3);
    ++settings;
    EXPECT_NE(help.find("  " + name + " "), std::string::npos) << name << " is not in --help";
  }
  EXPECT_GE(settings, 4) << "README's settings table was not found";
}

}  // namespace
}  // namespace dugout::e2e
