/*
 * Checks how mouse clicks choose menu items, from the bare rules up to a whole line entry.
 * MenuClicks is fed presses, holds, releases and key moves directly, with times passed in as tick
 * numbers, so its rules need no console or clock. KeyedItemSpots gets screen rows as text and must
 * find each item's cells from the key that begins it. KeyedItems then runs on a scripted console,
 * where it must paint the highlight, answer with the item's key and put the screen back when it is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/unit/TestSupport.h"
#include "ui/MenuPointer.h"
#include "ui/ReadLine.h"
#include "ui/ScriptedBackend.h"

namespace dugout {
namespace {

// --- The rules, in virtual time ------------------------------------------------------------------

// Three items as the main menu lays them out: rows 8, 9 and 10, columns 26..55.
std::vector<ItemSpot> ThreeItems() {
  // Each spot is first row, first column, last row, last column, counted from 1 with both ends
  // included.
  return {{8, 26, 8, 55}, {9, 26, 9, 55}, {10, 26, 10, 55}};
}

// One event for MenuClicks. The tick matters only to a release, since that is the call that
// completes a click and judges its timing.
struct Step {
  enum Kind { kPress, kHold, kRelease, kKeyMoved, kNewSpots } kind;
  int row = 0;
  int column = 0;
  int tick = 0;
  int item = 0;  // kKeyMoved: where the key moved the highlight
};
std::vector<Step> Click(int row, int column, int tick) {
  return {{Step::kPress, row, column, tick}, {Step::kRelease, row, column, tick}};
}
// Takes the first list by value and extends that copy, so calls can be nested to build longer
// scripts.
std::vector<Step> Then(std::vector<Step> first, const std::vector<Step>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

TEST(MenuClicks, AClickHighlightsAndASecondClickOrADoubleClickStarts) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int highlighted;
    int started;  // by the last release that started one
  };
  const Step keyToThree{Step::kKeyMoved, 0, 0, 0, 3};
  // Timing decides between two items: clicks at ticks 0 and 9 on items 2 and 3 are a double click
  // that starts item 2, while ticks 0 and 10 make two first clicks and leave item 3 highlighted.
  // On one item the gap does not matter, as the click at tick 500 shows.
  const Case cases[] = {
      {"a click highlights its item and starts nothing", Click(9, 40, 0), 2, 0},
      {"a second click on the same item starts it, however late",
       Then(Click(9, 40, 0), Click(9, 30, 500)), 2, 2},
      {"a double click starts the item of its first click", Then(Click(9, 40, 0), Click(10, 40, 9)),
       2, 2},
      {"clicks ten ticks apart on two items are two first clicks",
       Then(Click(9, 40, 0), Click(10, 40, 10)), 3, 0},
      {"a key that moved the highlight makes the next click a first one",
       Then(Then(Click(9, 40, 0), {keyToThree}), Click(9, 40, 3)), 2, 0},
      {"a key moves what the pointer sees highlighted", Then(Click(9, 40, 0), {keyToThree}), 3, 0},
      {"new spots forget the clicks on the old",
       Then(Then(Click(9, 40, 0), {{Step::kNewSpots}}), Click(9, 40, 50)), 2, 0},
      {"an item's first and last cells are the item's", Then(Click(9, 26, 0), Click(9, 55, 50)), 2,
       2},
      {"the cells beside an item are not", Then(Click(9, 25, 0), Click(9, 56, 50)), 0, 0},
      {"nor the rows above and below the items", Then(Click(7, 40, 0), Click(11, 40, 50)), 0, 0},
      {"a press off the items is no click, wherever its release",
       Then(Click(9, 40, 0), {{Step::kPress, 12, 40}, {Step::kRelease, 9, 40, 50}}), 2, 0},
      {"the highlight follows the held button over the items, and its release is a click",
       Then({{Step::kPress, 8, 40}, {Step::kHold, 10, 40}, {Step::kRelease, 10, 40, 0}},
            Click(10, 40, 50)),
       3, 3},
      {"a release off the items is no click; the highlight stays where it was held",
       Then({{Step::kPress, 9, 40}, {Step::kHold, 10, 40}, {Step::kRelease, 12, 40, 0}},
            Click(10, 40, 1)),
       3, 0},
      {"the pointer moving without a press moves nothing", {{Step::kHold, 10, 40}}, 0, 0},
      {"the pointer held off the items leaves the highlight",
       {{Step::kPress, 9, 40}, {Step::kHold, 9, 70}},
       2,
       0},
  };
  for (const Case& c : cases) {
    MenuClicks clicks(ThreeItems());
    int started = 0;
    for (const Step& step : c.steps) {
      const PointerCell at{step.row, step.column};
      switch (step.kind) {
        case Step::kPress:
          clicks.Press(at);
          break;
        case Step::kHold:
          clicks.Hold(at);
          break;
        case Step::kRelease:
          // Release gives 0 when it starts nothing. Keeping only nonzero results stops a later
          // plain click from wiping out an item started earlier in the steps.
          if (const int item = clicks.Release(at, step.tick); item != 0) started = item;
          break;
        case Step::kKeyMoved:
          clicks.Moved(step.item);
          break;
        case Step::kNewSpots:
          // The new spots are identical to the old, so only the forgetting of earlier clicks can
          // make the next click a first one.
          clicks.SetSpots(ThreeItems());
          break;
      }
    }
    EXPECT_EQ(clicks.Highlighted(), c.highlighted) << c.name;
    EXPECT_EQ(started, c.started) << c.name;
  }
}

// --- Items that begin with their keys ------------------------------------------------------------

// A screen row: frame lines at columns 1 and 80, texts at the given columns.
std::string Row(std::vector<std::pair<int, std::string>> texts = {}) {
  // Columns are given from 1, hence the column - 1 in the replace below. Text overwrites blanks in
  // place, so the row stays 80 characters long.
  std::string row(80, ' ');
  row[0] = row[79] = '\xBA';
  for (const auto& [column, text] : texts) row.replace(column - 1, text.size(), text);
  return row;
}

// Item 1 covers two rows because the text below it starts at column 10, right of the key at column
// 6. Its right edge is the longer row's end: 28 characters from column 10 reach column 37. The row
// under item 3 starts at column 4, left of the key, so it is not part of that item.
TEST(KeyedItemSpots, AnItemIsTheRowItsKeyBeginsAndTheRowsIndentedBelowIt) {
  const std::vector<std::string> review = {
      Row(),
      Row({{6, "1   One date: every game"}}),
      Row({{10, "with the wins and the losses"}}),
      Row(),
      Row({{6, "2   Match-up history"}}),
      Row({{6, "3   Season scoreboard"}}),
      Row({{4, "Only games with a final score"}}),
      Row({{2, "1-5 choose  any other key menu"}}),
  };
  // Spots in the order of the keys asked for; 4 begins no item.
  EXPECT_EQ(KeyedItemSpots(review, "3214"),
            (std::vector<ItemSpot>{{6, 6, 6, 26}, {5, 6, 5, 25}, {2, 6, 3, 37}, {}}));

  // Inside a frame of its own, the key followed by ')'.
  std::vector<std::string> predictions(9, std::string(80, ' '));
  // Offset 22 puts the frame at column 23 and the keys at column 25. The expected spots end with
  // the text, at columns 44 and 48, and take in neither the padding nor the frame.
  predictions[3].replace(22, 32, "\xC9" + std::string(30, '\xCD') + "\xBB");
  predictions[4].replace(22, 32, "\xBA 1) Predict on screen         \xBA");
  predictions[5].replace(22, 32, "\xBA" + std::string(30, ' ') + "\xBA");
  predictions[6].replace(22, 32, "\xBA 2) Print out predictions     \xBA");
  predictions[7].replace(22, 32, "\xC8" + std::string(30, '\xCD') + "\xBC");
  predictions[8].replace(28, 17, "Enter selection? ");
  EXPECT_EQ(KeyedItemSpots(predictions, "12"),
            (std::vector<ItemSpot>{{5, 25, 5, 44}, {7, 25, 7, 48}}));

  // A key that does not begin its row's text, or runs on into more text, begins no item; the
  // first row it does begin is the item's.
  const std::vector<std::string> others = {
      Row({{3, "Item 5 of the list"}}), Row({{3, "55 games"}}),
      Row({{3, "5-5 split"}}),          Row({{3, "5"}}),
      Row({{3, "5   later"}}),
  };
  // Row 4 holds the key alone, so its spot is a single cell. The 5 on row 5 starts in the same
  // column, not indented, so it does not extend that spot.
  EXPECT_EQ(KeyedItemSpots(others, "5"), (std::vector<ItemSpot>{{4, 3, 4, 3}}));
}

// --- At the console ------------------------------------------------------------------------------

// A keyed menu on a console with a pointer, the script's clock kept in the console's ticks.
class KeyedMenuTest : public OnScriptedConsole {
 protected:
  void SetUp() override {
    console.MouseReset();
    console.SetTextAttribute(attr::kGreen);
    console.PrintAt("1) Predict on screen", 5, 25, attr::kGreen);
    console.PrintAt("2) Print out predictions ", 7, 25, attr::kGreen);
    console.PrintAt("3) Return to menu ", 9, 25, attr::kGreen);
    scriptTime_ = backend.NowMicros();
  }
  // Turns an absolute console tick into the relative step the backend's script needs. Calls within
  // a test go forward in time, with scriptTime_ holding the moment the script has reached.
  void AtTick(int tick) {
    const std::int64_t time = console.TickStartMicros(tick);
    backend.Advance(time - scriptTime_);
    scriptTime_ = time;
  }
  // The attribute shown when the last key was read.
  int ShownAttr(int row, int column) const {
    // The frame is one flat run of cells, 80 to a row, so row 7, column 25 is index 6 * 80 + 24 =
    // 504.
    return CellAttr(backend.LastFrame()[static_cast<std::size_t>((row - 1) * 80 + column - 1)]);
  }

  std::int64_t scriptTime_ = 0;
};

TEST_F(KeyedMenuTest, AClickPaintsTheItemAndTheSecondGivesItsKey) {
  // Kept to compare once the inner block has ended, because it is the destruction of items that
  // must restore the cells.
  const std::vector<Cell> before = console.Cells();
  {
    KeyedItems items(console, "123");
    backend.Click(7, 30);
    // Puts time between the click and the key, so the click is taken in before WaitKey returns the
    // x.
    AtTick(1);
    backend.Type("x");
    EXPECT_EQ(items.WaitKey(), "x") << "a single click starts nothing";
    // Item 2 spans columns 25..48, its trailing blank left out.
    EXPECT_EQ(ShownAttr(7, 25), attr::kHighlight);
    EXPECT_EQ(ShownAttr(7, 48), attr::kHighlight);
    EXPECT_EQ(ShownAttr(7, 49), attr::kGreen);
    EXPECT_EQ(ShownAttr(5, 25), attr::kGreen);

    AtTick(20);
    backend.Click(9, 25);  // moves the highlight, and puts back the cells under the first
    AtTick(60);
    // Column 41 is the last cell of item 3, whose 17 characters start at column 25. The click is
    // 40 ticks after the first, so it starts the item as a second click, not a double click.
    backend.Click(9, 41);
    const KeyedItems::Input input = items.Next();
    EXPECT_EQ(input.key, "3");
    EXPECT_TRUE(input.started);
    EXPECT_EQ(CellAttr(console.At(7, 25)), attr::kGreen);
    EXPECT_EQ(CellAttr(console.At(9, 25)), attr::kHighlight);
  }
  EXPECT_TRUE(console.Cells() == before) << "the highlight is gone with the menu";
}

// If the click made before the menu counted, the one at tick 30 would be a second click and
// WaitKey would give "3" instead of "y".
TEST_F(KeyedMenuTest, OnlyClicksMadeWhileTheMenuShowsCount) {
  backend.Click(9, 30);
  console.MouseState();  // taken in by the screen before
  KeyedItems items(console, "123");
  AtTick(30);
  backend.Click(9, 30);
  AtTick(60);
  backend.Type("y");
  EXPECT_EQ(items.WaitKey(), "y") << "the first click of this menu only highlights";
}

// The double click on item 1 replaces the typed 27 with that item's key. The blanks after the 1
// show that the old digits are gone, and the cursor moves on from row 13 to row 14.
TEST_F(KeyedMenuTest, AStartedItemAnswersTheLineEntryInPlaceOfWhatWasTyped) {
  console.PlaceCursor(13, 29);
  KeyedItems items(console, "123");
  backend.Type("27");
  backend.Click(5, 30).Click(5, 30);  // a double click
  const WholeNumberReply reply = ReadLineWholeNumberOrNot(console, "Enter selection", items);
  EXPECT_EQ(reply.end, LineEnd::kNumber);
  EXPECT_EQ(reply.number, 1);
  EXPECT_EQ(Text(13, 29, 22), "Enter selection? 1    ");
  EXPECT_EQ(console.CursorRow(), 14);
}

}  // namespace
}  // namespace dugout
