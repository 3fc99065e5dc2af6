// The message box's line breaking and the cells it draws.
#include <gtest/gtest.h>

#include <string>

#include "tests/unit/TestSupport.h"
#include "ui/MSGBOX.h"

namespace dugout {
namespace {

// The spacing in the text decides the breaks below: there are two blanks before "games" and none
// after "season," or "data.", so "season,if" and "data.Enter" each move as one word.
constexpr const char* kHistoryMessage =
    "Team match-up are reviews for  games played between any two teams this season,if you have "
    "updated your data.Enter to continue or ESCape to return to menu.";

TEST(MessageLinesTest, BreaksAtBlanksWithinTheWidth) {
  ASSERT_EQ(std::string(kHistoryMessage).size(), 154u);
  const std::vector<std::string> lines = MessageLines(kHistoryMessage, 36);
  ASSERT_EQ(lines.size(), 5u);
  // The lengths add up to 150, and the four single blanks dropped at the breaks make up the 154.
  // The first line fills all 36 because a blank follows "games"; the second stops at 33 because
  // "season,if" would bring it to 43.
  const std::size_t lengths[] = {36, 33, 31, 35, 15};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(lines[i].size(), lengths[i]) << lines[i];
  EXPECT_EQ(lines[0], "Team match-up are reviews for  games");
  EXPECT_EQ(lines[4], "return to menu.");
}

TEST(MessageLinesTest, BlanksBeforeALineAreSkippedAndALongWordIsCut) {
  // The line ends before the blank at width + 1; the blanks after it are skipped.
  EXPECT_EQ(MessageLines("one     two", 4), (std::vector<std::string>{"one ", "two"}));
  // With no blank to break at, the word is cut at the width.
  EXPECT_EQ(MessageLines("abcdefgh", 4), (std::vector<std::string>{"abcd", "efgh"}));
}

class MessageBoxDrawing : public OnScriptedConsole {};

TEST_F(MessageBoxDrawing, OneLineBoxAndShadow) {
  const std::string text(38, 'x');
  console.PlaceCursor(20, 1);
  MessageBox(console, text, 45, kColourDisplaySet);
  // The box starts on the cursor's row but not in its column: columns 16 to 64 are the 45 asked
  // for plus two on each side, centred in 80.
  EXPECT_EQ(CellChar(console.At(20, 16)), 0xC9);
  EXPECT_EQ(CellChar(console.At(20, 64)), 0xBB);
  EXPECT_EQ(CellChar(console.At(22, 16)), 0xC8);
  EXPECT_EQ(CellChar(console.At(22, 64)), 0xBC);
  EXPECT_EQ(Text(21, 18, 38), text);
  EXPECT_EQ(AttrAt(21, 18), kColourDisplaySet.text);
  EXPECT_EQ(AttrAt(21, 17), kColourDisplaySet.frame);
  for (int row : {21, 22}) {
    EXPECT_EQ(AttrAt(row, 65), attr::kShadow);
    EXPECT_EQ(AttrAt(row, 66), attr::kShadow);
  }
  // The shadow is set one row down and two columns right, so the top row has none beside it.
  EXPECT_NE(AttrAt(20, 65), attr::kShadow);
  EXPECT_EQ(AttrAt(23, 18), attr::kShadow);
  EXPECT_EQ(AttrAt(23, 66), attr::kShadow);
  EXPECT_NE(AttrAt(23, 17), attr::kShadow);
  EXPECT_EQ(console.CursorRow(), 22);
  EXPECT_EQ(console.CursorColumn(), 16);
}

}  // namespace
}  // namespace dugout
