// Every full screen says on its top frame row which product and activity it belongs to, so the
// user always knows where he is; a title overwritten while the screen was drawn shows here.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ui/ScreenSource.h"

namespace dugout {
namespace {

constexpr unsigned char kDoubleTopLeft = 0xC9;  // the corner of an outer frame

TEST(ScreenTitles, EveryFullScreenNamesTheProductOnItsTopRow) {
  int screens = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(DUGOUT_SOURCE_DIR) / "screens")) {
    if (entry.path().extension() != ".scr") continue;
    const ScreenSource screen = ReadScreenSource(entry.path());
    if (screen.top != 1 || screen.left != 1 || screen.right != kScreenColumns) continue;
    if (CellChar(screen.At(1, 1)) != kDoubleTopLeft) continue;
    std::string top;
    for (int column = 1; column <= kScreenColumns; ++column)
      top += char(CellChar(screen.At(1, column)));
    EXPECT_NE(top.find(" dugout "), std::string::npos) << entry.path().filename();
    ++screens;
  }
  EXPECT_GE(screens, 15) << "the screen sources were not found";
}

}  // namespace
}  // namespace dugout
