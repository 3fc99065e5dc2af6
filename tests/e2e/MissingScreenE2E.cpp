// The real program with a screen library that lacks one screen, or holds it damaged: the user is
// told which screen and which library, on a refusal screen and back to the menu, or at the end of
// the program when the missing screen is the menu's own.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/e2e/ScreenLibrary.h"
#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

// A copy of the shipped library without the named screen, in a folder of its own. Returns the
// folder.
std::filesystem::path LibraryWithout(const TmuxSession& tmux, const std::string& left) {
  const std::filesystem::path folder = tmux.Folder() / ("data-without-" + left);
  WriteLibraryWithout(folder, left);
  return folder;
}

// A copy of the shipped library in a folder of its own, with the rows byte of the named screen's
// directory entry set to rows. Returns the folder.
std::filesystem::path LibraryWithRows(const TmuxSession& tmux, const std::string& name,
                                      unsigned char rows) {
  const std::filesystem::path folder = tmux.Folder() / ("data-rows-" + name);
  std::filesystem::create_directories(folder);
  std::ifstream in(std::string(DUGOUT_SHARE_DIR) + "/baseS91.TSL", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  // Word w of the image is at byte 7 + 2w; entry d is words 7d..7d+6, its name from word 7d+3
  // and its rows in the high byte of word 7d+2.
  auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes.at(at)); };
  const std::size_t entries = byte(7) | byte(8) << 8;
  std::string stored = name;
  stored.resize(8, '\0');
  for (std::size_t d = 1; d <= entries; ++d) {
    const std::size_t entry = 7 + 2 * 7 * d;
    if (std::string(bytes.begin() + static_cast<long>(entry + 6),
                    bytes.begin() + static_cast<long>(entry + 14)) == stored) {
      bytes.at(entry + 5) = static_cast<char>(rows);
    }
  }
  std::ofstream(folder / "baseS91.TSL", std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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

// A rows byte no display has (here 200, which the display would have taken as its most, 50) is a
// damaged screen: named on the refusal screen, with the terminal left at its size.
TEST(MissingScreenE2E, ScreenWithARowsByteNoDisplayHasIsNamedAsDamaged) {
  TmuxSession tmux("badrows");
  const std::filesystem::path data = LibraryWithRows(tmux, "OVER20", 200);
  tmux.StartProgram("", "DUGOUT_DATA=" + data.string());
  ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();

  tmux.Keys("Down Down Down Enter");  // Line Input
  ASSERT_TRUE(tmux.WaitForText("Enter to return to Menu?")) << tmux.Screen();
  auto rows = tmux.Rows();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], "baseS91.TSL: the screen over20 is damaged");
  EXPECT_EQ(rows[1], "Enter to return to Menu?");
  EXPECT_EQ(tmux.Screen().find("80 x 50"), std::string::npos) << tmux.Screen();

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
