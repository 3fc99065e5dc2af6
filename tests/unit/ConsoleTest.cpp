/*
 * Exercises the text console and the line entry built on it through a scripted backend, with no
 * real terminal. A test queues keys and pointer events on the backend, calls the console, then
 * reads back characters, attributes, cursor position and bells. Input has to be queued before the
 * call that reads it, and pointer events are taken in only when the console looks for a key, which
 * is why several tests call ReadKey and drop its result. Time is virtual, so waits are measured on
 * the backend's own clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/unit/TestSupport.h"
#include "ui/Console.h"
#include "ui/Flow.h"
#include "ui/ReadLine.h"
#include "ui/ScriptedBackend.h"

namespace dugout {
namespace {

using ConsoleTest = OnScriptedConsole;

TEST_F(ConsoleTest, KeepColoursWritesOnlyCharacters) {
  console.PaintBox(3, 10, 3, 20, 31);
  console.PrintAt("abc", 3, 10, kKeepColours);
  console.PlaceCursor(3, 15);
  // Passing -1 as the attribute has the same effect as kKeepColours: the painted 31 stays under
  // the new characters.
  console.PrintAtCursor("xy", -1);
  EXPECT_EQ(Text(3, 10, 7), "abc  xy");
  for (int c = 10; c <= 16; ++c) EXPECT_EQ(AttrAt(3, c), 31);
  console.PrintAt("Q", 3, 10, 112);
  EXPECT_EQ(AttrAt(3, 10), 112);
  EXPECT_EQ(console.CursorColumn(), 15);  // direct output never moves the cursor
}

TEST_F(ConsoleTest, DirectOutputContinuesOnNextRowAndClipsAtTheGridEdge) {
  console.PrintAt("ABCD", 1, 79, 7);
  EXPECT_EQ(Text(1, 79, 2), "AB");
  EXPECT_EQ(Text(2, 1, 2), "CD");
  console.PrintAt("XYZ", 25, 79, 7);  // the last character falls off the screen
  EXPECT_EQ(Text(25, 79, 2), "XY");
  console.PrintAt("far", 40, 1, 7);
  console.PaintBox(20, 70, 30, 90, 79);
  console.DrawFrame(24, 75, 27, 85, 2, 7);
  console.ScrollUp(0, 0, 99, 99, 1);
  // The rectangle asks for 7 rows of 12 cells, 84 in all, so the 500-cell image is large enough
  // and only the grid's edges are put to the test.
  console.PutCells(24, 79, 30, 90, 12, CellImage(500, MakeCell('#', 7)), 0);
  SUCCEED();  // nothing above may touch memory outside the grid (the sanitizer build checks)
}

TEST_F(ConsoleTest, ScrollDownBlanksTheVacatedRowInItsOldColours) {
  // Row r is filled with the letter 'a' + r in attribute r, so a cell shows which row it came
  // from: row 3 holds d, row 9 holds j.
  for (int r = 3; r <= 10; ++r)
    console.PrintAt(std::string(80, static_cast<char>('a' + r)), r, 1, r);
  console.ScrollDown(3, 1, 10, 80, 1);
  EXPECT_EQ(Text(3, 1, 80), std::string(80, ' '));
  EXPECT_EQ(AttrAt(3, 1), 3);
  EXPECT_EQ(Text(4, 1, 1), "d");  // old row 3
  EXPECT_EQ(AttrAt(4, 1), 3);
  EXPECT_EQ(Text(10, 1, 1), "j");  // old row 9; old row 10 is lost
  EXPECT_EQ(Text(11, 1, 1), " ");
}

TEST_F(ConsoleTest, ScrollsInEveryDirectionInsideTheRectangleOnly) {
  console.PrintAt("123456", 5, 1, 7);
  // Only columns 2 to 5 move: 2345 becomes 345 and a blank, while the 1 and the 6 outside the
  // rectangle stay put.
  console.ScrollLeft(5, 2, 5, 5, 1);
  EXPECT_EQ(Text(5, 1, 6), "1345 6");
  // Moving the whole six columns right by 2 drops the last two cells, the blank and the 6.
  console.ScrollRight(5, 1, 5, 6, 2);
  EXPECT_EQ(Text(5, 1, 6), "  1345");
  console.PrintAt("x", 6, 1, 7);
  console.ScrollUp(5, 1, 6, 1, 1);
  EXPECT_EQ(Text(5, 1, 1), "x");
  EXPECT_EQ(Text(6, 1, 1), " ");
  console.ScrollUp(5, 1, 6, 80, 0);  // n = 0 does nothing
  EXPECT_EQ(Text(5, 1, 1), "x");
}

TEST_F(ConsoleTest, FrameStylesAndCharacterStyle) {
  // Styles 1 to 4 select line-drawing sets, with 3 and 4 mixing single and double lines. 42 is the
  // code of the asterisk, which is then used for the whole frame. A 3 by 3 box leaves one cell for
  // each side and one inside.
  struct {
    int style;
    std::string top, middle, bottom;
  } cases[] = {
      {1, "\xDA\xC4\xBF", "\xB3 \xB3", "\xC0\xC4\xD9"},
      {2, "\xC9\xCD\xBB", "\xBA \xBA", "\xC8\xCD\xBC"},
      {3, "\xD5\xCD\xB8", "\xB3 \xB3", "\xD4\xCD\xBE"},
      {4, "\xD6\xC4\xB7", "\xBA \xBA", "\xD3\xC4\xBD"},
      {42, "***", "* *", "***"},
  };
  for (const auto& c : cases) {
    console.ClearScreen();
    console.DrawFrame(2, 2, 4, 4, c.style, 49);
    EXPECT_EQ(Text(2, 2, 3), c.top) << c.style;
    EXPECT_EQ(Text(3, 2, 3), c.middle) << c.style;
    EXPECT_EQ(Text(4, 2, 3), c.bottom) << c.style;
    EXPECT_EQ(AttrAt(3, 3), 7) << "the interior is not touched";
  }
}

TEST_F(ConsoleTest, SaveRestoreAndPutCellsWithStride) {
  console.PrintAt("abcd", 2, 5, 31);
  console.PrintAt("efgh", 3, 5, 48);
  CellImage saved = console.SaveRect(2, 5, 3, 8);
  ASSERT_EQ(saved.size(), 8u);
  // A saved image runs row by row, so with 4 columns saved, cell 4 is the first one of the second
  // row.
  EXPECT_EQ(saved[4], MakeCell('e', 48));
  console.ClearScreen();
  console.RestoreRect(2, 5, 3, 8, saved);
  EXPECT_EQ(Text(3, 5, 4), "efgh");
  EXPECT_EQ(AttrAt(2, 5), 31);
  // Columns 2..3 of a 4-wide image, starting at its second cell.
  console.PutCells(10, 1, 11, 2, 4, saved, 1);
  // Row 10 takes cells 1 and 2 of the image; row 11 starts one stride of 4 later and takes cells 5
  // and 6.
  EXPECT_EQ(Text(10, 1, 2), "bc");
  EXPECT_EQ(Text(11, 1, 2), "fg");
}

TEST_F(ConsoleTest, CursorPrintingWrapsScrollsAndKeepsAPendingWrap) {
  // Foreground 15 on background 1 makes attribute 1 * 16 + 15 = 31, the value expected in the
  // scrolled-in row below.
  console.SetColour(15, 1);
  console.ClearScreen();
  console.PlaceCursor(25, 75);
  console.PrintText("12345");  // ends exactly at column 80: no scroll yet
  EXPECT_EQ(Text(25, 75, 5), "12345");
  EXPECT_EQ(console.CursorRow(), 25);
  console.EndLine();  // the pending wrap moves down once, scrolling the screen
  EXPECT_EQ(Text(24, 75, 5), "12345");
  EXPECT_EQ(console.CursorRow(), 25);
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(AttrAt(25, 1), 31) << "the new row comes in the current colours";
  // The first 80 characters fill row 25 without scrolling. The 81st carries out the pending wrap,
  // which moves the full row up to 24 and leaves two characters on row 25.
  console.PrintText(std::string(82, 'z'));
  EXPECT_EQ(Text(24, 1, 80), std::string(80, 'z'));
  EXPECT_EQ(Text(25, 1, 3), "zz ");
}

TEST_F(ConsoleTest, PrintPositionsAndZones) {
  console.PlaceCursor(5, 1);
  console.PrintText("abc");
  // After "abc" the cursor is in column 4, so six blanks are printed to bring the X to column 10.
  PrintAtColumn(console, 10);
  console.PrintText("X");
  EXPECT_EQ(Text(5, 1, 11), "abc      X ");
  PrintAtColumn(console, 4);  // already beyond: the line ends first
  console.PrintText("Y");
  EXPECT_EQ(console.CursorRow(), 6);
  EXPECT_EQ(Text(6, 1, 4), "   Y");
  // Zones are 14 columns wide and start at 1, 15, 29 and so on up to 71. The Y left the cursor in
  // column 5, so the next start is 15.
  NextZone(console);
  EXPECT_EQ(console.CursorColumn(), 15);
  NextZone(console);
  EXPECT_EQ(console.CursorColumn(), 29);
  // Row 0 keeps the current row, here 6, which is why the move past the last zone ends up on row
  // 7.
  console.PlaceCursor(0, 71);
  NextZone(console);  // no zone to the right of the last one
  EXPECT_EQ(console.CursorRow(), 7);
  EXPECT_EQ(console.CursorColumn(), 1);
}

TEST_F(ConsoleTest, PrintListCutsAndPadsEachItemToTheWidth) {
  std::vector<std::string> items{"alpha", "be", "gammadelta"};
  console.PrintAt(std::string(20, '#'), 4, 1, 7);
  console.PlaceCursor(3, 2);
  // The 2 is the first character shown of each item and the 4 is the field width, so "alpha" gives
  // "lpha" and "be" gives "e" with three blanks. The # characters on row 4 show that padding
  // overwrites the field and nothing beside it.
  console.PrintList(items, 2, 4, 49);
  EXPECT_EQ(Text(3, 2, 5), "lpha ");
  EXPECT_EQ(Text(4, 1, 6), "#e   #");
  EXPECT_EQ(Text(5, 2, 4), "amma");
  EXPECT_EQ(AttrAt(4, 2), 49);
}

TEST_F(ConsoleTest, ClockTicksAndWaitsInVirtualTime) {
  std::uint32_t start = console.TickCount();
  auto before = backend.NowMicros();
  console.WaitTicks(0);
  console.WaitTicks(-3);
  EXPECT_EQ(backend.NowMicros(), before) << "n of 0 or less returns at once";
  console.WaitTicks(18);
  EXPECT_EQ(console.TickCount(), start + 18);
  // 18 ticks at 18.2 a second are about 989,011 microseconds. The tolerance is a little over one
  // tick (54,945), which leaves room for a wait that begins partway through a tick.
  EXPECT_NEAR(static_cast<double>(backend.NowMicros() - before), 18 / 18.2 * 1e6, 60'000);
  // A short delay unit is a 44th of a tick.
  int calibration = console.CalibrateDelay();
  // The clock is read again so that time spent on calibration does not count towards the delay.
  before = backend.NowMicros();
  console.ShortDelay(44, calibration);
  EXPECT_NEAR(static_cast<double>(backend.NowMicros() - before), 1e6 / 18.2, 100);
  console.ShortDelay(0, calibration);
}

TEST_F(ConsoleTest, KeysArriveInOrderAndPointerEventsNeverBecomeKeys) {
  backend.Type("a").Press(3, 4).Release(3, 4).Scan(scan::kUp).Type("b");
  EXPECT_EQ(console.WaitKeyText(), "a");
  EXPECT_EQ(console.WaitKeyText(), ExtendedKey(scan::kUp));
  EXPECT_EQ(console.WaitKeyText(), "b");
  // ReadKey returns an empty string when nothing is waiting, where WaitKeyText would wait. It
  // proves here that the press and release left no key behind.
  EXPECT_EQ(console.ReadKey(), "");
}

TEST_F(ConsoleTest, TakingAWaitingKeyLeavesTheOthersInOrder) {
  backend.Type("a").Key(KeyText(1, kEscape)).Type("b").Key(KeyText(1, kEscape));
  // A search that fails must leave the queue as it was; the one after it takes an Escape from
  // behind the "a".
  EXPECT_FALSE(console.TakeWaitingKey("z"));
  EXPECT_TRUE(console.TakeWaitingKey(KeyText(1, kEscape)));
  EXPECT_EQ(console.WaitKeyText(), "a");
  EXPECT_EQ(console.WaitKeyText(), "b");
  EXPECT_EQ(console.WaitKeyText(), KeyText(1, kEscape)) << "only the first was taken";
}

TEST_F(ConsoleTest, MousePressesCountsSinceTheLastQuery) {
  // MouseReset answers -1 when there is a pointer and 0 when there is none.
  ASSERT_EQ(console.MouseReset(), -1);
  backend.Click(3, 5).Click(4, 6).Press(2, 2, 1);
  console.ReadKey();  // lets the events arrive
  PointerPresses left = console.MousePresses(1);
  EXPECT_EQ(left.count, 2);
  // The position is that of the last press, at row 4, column 6. It is given in units of 8 from
  // zero, so x is (6 - 1) * 8 and y is (4 - 1) * 8. The backend numbers buttons from 0 and
  // MousePresses from 1, so the right button is 1 in the script and 2 in the query.
  EXPECT_EQ(left.x, 5 * 8);
  EXPECT_EQ(left.y, 3 * 8);
  EXPECT_EQ(left.status, 2) << "the right button is down now";
  EXPECT_EQ(console.MousePresses(1).count, 0);
  EXPECT_EQ(console.MousePresses(2).count, 1);
}

TEST_F(ConsoleTest, WheelNotchesArePressesOfButtonsFourAndFiveThatAreNeverHeld) {
  console.MouseReset();
  backend.Press(3, 5, PointerEvent::kWheelDown).Press(4, 6, PointerEvent::kWheelDown);
  backend.Press(2, 2, PointerEvent::kWheelUp).Release(2, 2, PointerEvent::kWheelUp);
  console.ReadKey();
  std::string saved(static_cast<std::size_t>(console.MouseStateSize()), '\0');
  // The state is saved while notches are still uncounted. Saved any later, it could not show that
  // restoring leaves the counts at zero.
  ASSERT_EQ(console.MouseSaveState(saved), 0);
  const PointerPresses down = console.MousePresses(5);
  EXPECT_EQ(down.count, 2);
  EXPECT_EQ(down.x, 5 * 8);
  EXPECT_EQ(down.y, 3 * 8);
  EXPECT_EQ(down.status, 0) << "no button is held";
  EXPECT_EQ(console.MousePresses(4).count, 1) << "a notch is its press alone";
  EXPECT_EQ(console.MousePresses(5).count, 0);
  EXPECT_EQ(console.MousePresses(1).count, 0) << "a notch is no click";
  console.MouseRestoreState(saved);
  EXPECT_EQ(console.MousePresses(5).count, 0) << "a state put back brings no notch back";
  backend.Press(2, 2, PointerEvent::kWheelUp);
  console.ReadKey();
  console.MouseForgetPresses();
  EXPECT_EQ(console.MousePresses(4).count, 0) << "forgotten with the presses";
}

TEST_F(ConsoleTest, PointerVisibilityCountAndConfinement) {
  console.MouseReset();
  EXPECT_FALSE(console.PointerVisible());
  console.MouseShow();
  // If the count could rise above 0, the single MouseHide that follows would not be enough to hide
  // the pointer.
  console.MouseShow();  // never above 0
  EXPECT_TRUE(console.PointerVisible());
  console.MouseHide();
  EXPECT_FALSE(console.PointerVisible());
  console.MouseShow();
  // The range is rows 5 to 8 and columns 10 to 20. A move to row 1, column 79 is therefore held at
  // row 5, column 20, which reads as y = 4 * 8 and x = 19 * 8.
  console.MouseRange(5, 10, 8, 20);
  backend.Move(1, 79);
  console.ReadKey();
  PointerState state = console.MouseState();
  EXPECT_EQ(state.x, 19 * 8);
  EXPECT_EQ(state.y, 4 * 8);
  std::string saved(static_cast<std::size_t>(console.MouseStateSize()), '\0');
  EXPECT_EQ(console.MouseSaveState(saved), 0);
  std::string tooSmall(1, '\0');
  EXPECT_EQ(console.MouseSaveState(tooSmall), -1);
}

TEST(ConsoleWithoutPointer, PointerOperationsAreSilent) {
  ScriptedBackend backend(7, false);
  Console console(backend);
  EXPECT_EQ(console.MouseReset(), 0);
  backend.Click(3, 3);
  console.ReadKey();
  EXPECT_EQ(console.MousePresses(1).count, 0);
  EXPECT_EQ(console.MouseState().buttons, 0);
  std::string buffer(64, '\0');
  EXPECT_EQ(console.MouseSaveState(buffer), -1);
  EXPECT_EQ(console.MouseRestoreState(buffer), -1);
}

TEST_F(ConsoleTest, QuitFromTheBackendEndsTheProgram) {
  backend.Quit(143);
  // A quit request reaches the caller as a ProgramEnd exception thrown out of the waiting read,
  // with the exit status inside it.
  try {
    console.WaitKeyText();
    FAIL() << "no key should come";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 143);
  }
}

TEST_F(ConsoleTest, AlertToneIsTwoSeparateSignals) {
  console.AlertTone();
  // This has to stop the test on failure, because the next line indexes the second bell.
  ASSERT_EQ(backend.Bells(), 2);
  EXPECT_GE(backend.BellTimes()[1] - backend.BellTimes()[0], 100'000);
}

// --- Line entry --------------------------------------------------------------------------------

TEST(LineAnswers, TextAndNumberRules) {
  // Outer blanks are trimmed and a comma ends the answer, unless it stands in quotes; text after
  // the closing quote is dropped. An empty answer counts as the number 0, but a number followed by
  // other characters is refused, as are "inf" and "0x10", which the C library's strtod would
  // accept.
  EXPECT_EQ(TextAnswer("  hello  "), "hello");
  EXPECT_EQ(TextAnswer("a, b"), "a");
  EXPECT_EQ(TextAnswer("\"a, b\" c"), "a, b");
  EXPECT_EQ(TextAnswer(" x "), "x");
  EXPECT_EQ(TextAnswer(""), "");
  EXPECT_EQ(NumberAnswer(" 12 "), 12.0);
  EXPECT_EQ(NumberAnswer("-3.5"), -3.5);
  EXPECT_EQ(NumberAnswer(""), 0.0);
  EXPECT_EQ(NumberAnswer("7,8"), 7.0);
  EXPECT_FALSE(NumberAnswer("abc"));
  EXPECT_FALSE(NumberAnswer("12x"));
  EXPECT_FALSE(NumberAnswer("inf"));
  EXPECT_FALSE(NumberAnswer("0x10"));
}

TEST_F(ConsoleTest, ReadLineEchoesEditsAndRefusesWhatCannotBeTyped) {
  console.PlaceCursor(10, 5);
  backend.Type("ab").Key(KeyText(1, kBackspace)).Type("c").Key(KeyText(1, kEscape));
  backend.Scan(scan::kLeft).Type("\x01").Type(" d ").Key(KeyText(1, kEnter));
  // Backspace removes the b, the three refused keys add nothing, and the blank typed after the d
  // is echoed but trimmed from the result.
  EXPECT_EQ(ReadLineText(console, "Name"), "ac d");
  EXPECT_EQ(Text(10, 5, 12), "Name? ac d  ");
  EXPECT_EQ(backend.Bells(), 3);  // Escape, the arrow key and the control character
  EXPECT_EQ(console.CursorRow(), 11);
  EXPECT_EQ(console.CursorColumn(), 1);
}

TEST_F(ConsoleTest, ReadLineEmptyPromptShowsOnlyTheQuestionMark) {
  console.PlaceCursor(22, 3);
  backend.Type("x").Key(KeyText(1, kEnter));
  EXPECT_EQ(ReadLineText(console, ""), "x");
  EXPECT_EQ(Text(22, 3, 3), "? x");
}

TEST_F(ConsoleTest, ReadLineTakesNoMoreThanFitsOnTheRow) {
  console.PlaceCursor(25, 70);
  backend.Type(std::string(12, 'w')).Key(KeyText(1, kEnter));
  // The prompt and its question mark take columns 70 to 72, which leaves 73 to 80 for 8
  // characters; the other 4 of the 12 each ring.
  EXPECT_EQ(ReadLineText(console, "P"), std::string(8, 'w'));
  EXPECT_EQ(backend.Bells(), 4);
}

// A field narrower than the row: the new-date window's well ends at column 75, its frame is at 76.
TEST_F(ConsoleTest, EveryLineEntryKeepsItsAnswerInsideItsField) {
  struct Case {
    const char* what;
    std::function<std::string(Console&)> read;
    std::string typed;
    std::string echoed;  // columns 53..75 afterwards
    int bells;
  };
  // The blank prompt and "? " fill columns 50 to 52, so the field from 53 to 75 holds 23
  // characters and each one typed beyond that rings: 36 typed give 13 bells, 30 give 7, and 24
  // give 1.
  const std::vector<Case> cases = {
      {"text", [](Console& c) { return ReadLineText(c, " ", 75); },
       "04-19-1991 and then a good deal more", "04-19-1991 and then a g", 13},
      {"text or Escape", [](Console& c) { return *ReadLineTextOrEscape(c, " ", 75); },
       std::string(30, 'w'), std::string(23, 'w'), 7},
      {"number", [](Console& c) { return std::to_string(ReadLineNumber(c, " ", 75)); },
       std::string(24, '1'), std::string(23, '1'), 1},
      {"whole number", [](Console& c) { return std::to_string(ReadLineWholeNumber(c, " ", 75)); },
       "12" + std::string(22, ' '), "12" + std::string(21, ' '), 1},
  };
  for (const Case& c : cases) {
    console.ClearScreen();
    // Stands in for the frame beside the field; it must still be there after the entry.
    console.PrintAt("\xBA", 12, 76, 7);
    console.PlaceCursor(12, 50);
    backend.Type(c.typed).Key(KeyText(1, kEnter));
    // The backend is shared by the cases and its bell count keeps growing, so each case looks at
    // the difference.
    const int bellsBefore = backend.Bells();
    c.read(console);
    EXPECT_EQ(Text(12, 50, 3), " ? ") << c.what;
    EXPECT_EQ(Text(12, 53, 23), c.echoed) << c.what;
    EXPECT_EQ(Text(12, 76, 5), "\xBA    ") << c.what;
    EXPECT_EQ(backend.Bells() - bellsBefore, c.bells) << c.what;
  }
}

TEST_F(ConsoleTest, ReadLineTextOrEscapeEndsOnEscapeWhereReadLineTextRings) {
  console.PlaceCursor(12, 50);
  backend.Type("04-1").Key(KeyText(1, kEscape));
  EXPECT_EQ(ReadLineTextOrEscape(console, " ", 75), std::nullopt);
  EXPECT_EQ(backend.Bells(), 0);
  EXPECT_EQ(console.CursorRow(), 12);  // the line is not ended
  EXPECT_FALSE(console.CursorVisible());

  console.PlaceCursor(14, 1);
  backend.Type("ab").Key(KeyText(1, kBackspace)).Key(KeyText(1, kEnter));
  EXPECT_EQ(ReadLineTextOrEscape(console, "Name"), "a");
  EXPECT_EQ(console.CursorRow(), 15);
}

TEST_F(ConsoleTest, ReadLineNumberAsksAgainInPlace) {
  console.PlaceCursor(18, 40);
  backend.Type("3x").Key(KeyText(1, kEnter)).Type("31").Key(KeyText(1, kEnter));
  EXPECT_EQ(ReadLineNumber(console, "  SCORE "), 31.0);
  // The refused "3x" is wiped and the question stays on row 18. Only the accepted answer ends the
  // line, so two Enters move the cursor down one row.
  EXPECT_EQ(Text(18, 40, 14), "  SCORE ? 31  ");
  EXPECT_EQ(backend.Bells(), 1);
  EXPECT_EQ(console.CursorRow(), 19);
}

}  // namespace
}  // namespace dugout
