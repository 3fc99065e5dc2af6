// The real program with a screen library that lacks one screen: the user is told which screen
// and which library, on a refusal screen and back to the menu, or at the end of the program
// when the missing screen is the menu's own.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

// A copy of the shipped library without the named screen, made with tslib from the shipped one
// (each other screen decompiled to its source, then all compiled together), in a folder of its
// own. Returns the folder.
std::filesystem::path LibraryWithout(const TmuxSession& tmux, const std::string& left) {
  const std::filesystem::path folder = tmux.Folder() / ("data-without-" + left);
  std::filesystem::create_directories(folder / "screens");
  const std::string shipped = std::string(DUGOUT_SHARE_DIR) + "/baseS91.TSL";
  std::istringstream listing(Run(Quote(DUGOUT_TSLIB) + " list " + Quote(shipped)));
  std::string line;
  std::getline(listing, line);  // the heading
  std::string sources;
  while (std::getline(listing, line)) {
    const std::string name = line.substr(0, line.find(' '));
    if (name.empty() || name == left) continue;
    const std::string source = (folder / "screens" / (name + ".scr")).string();
    Run(Quote(DUGOUT_TSLIB) + " decompile " + Quote(shipped) + " " + name + " > " + Quote(source));
    sources += " " + Quote(source);
  }
  Run(Quote(DUGOUT_TSLIB) + " compile -o " + Quote((folder / "baseS91.TSL").string()) + sources);
  return folder;
}

TEST(MissingScreenE2E, ActivityScreenMissingIsNamedThenTheMenuComesBack) {
  TmuxSession tmux("noscreen");
  const std::filesystem::path data = LibraryWithout(tmux, "OVER20");
  ASSERT_TRUE(std::filesystem::exists(data / "baseS91.TSL"));
  tmux.StartProgram("", "DUGOUT_DATA=" + data.string());
  ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();

  tmux.Keys("Down Down Down Enter");  // Line Input
  ASSERT_TRUE(tmux.WaitForText("Enter to return to Menu?")) << tmux.Screen();
  auto rows = tmux.Rows();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], "baseS91.TSL: no screen named over20");
  EXPECT_EQ(rows[1], "Enter to return to Menu?");  // the pane drops the trailing blank

  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();
  tmux.Keys("Right Enter");
  ASSERT_TRUE(tmux.WaitForText("status=0")) << tmux.Screen();
}

TEST(MissingScreenE2E, MenuScreenMissingEndsTheProgramWithItsLine) {
  TmuxSession tmux("nocomp");
  const std::filesystem::path data = LibraryWithout(tmux, "COMP");
  ASSERT_TRUE(std::filesystem::exists(data / "baseS91.TSL"));
  tmux.StartProgram("", "DUGOUT_DATA=" + data.string());
  ASSERT_TRUE(tmux.WaitForText("status=1")) << tmux.Screen();
  auto rows = tmux.Rows();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], "baseS91.TSL: no screen named comp");
  EXPECT_EQ(rows[1], "status=1");
  EXPECT_EQ(tmux.Format("#{alternate_on}"), "0");
  EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1");
}

}  // namespace
}  // namespace dugout::e2e
