/*
 * Drives MenuColumn with scripted keys and mouse clicks, then checks the item and key it returns
 * and what it leaves on the screen. Each test queues its whole script on a ScriptedBackend before
 * the call, because the menu runs until a key or a second click ends it. The key and click tests
 * share one layout of nine items in ten slots, while the paging test brings its own. The click
 * tests call MouseReset on the console before they queue a click.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ui/MenuColumn.h"
#include "ui/ScriptedBackend.h"

namespace dugout {
namespace {

// Padding to 30 characters fixes the cells the tests look at: from left column 26, an item fills
// columns 26 to 55.
std::vector<std::string> NineItems() {
  std::vector<std::string> items;
  for (int i = 1; i <= 9; ++i) {
    std::string text = "      Item " + std::to_string(i);
    text.resize(30, ' ');
    items.push_back(text);
  }
  return items;
}

// Ten rows for nine items leave a tenth slot on row 8 + 9 = 17, which the tests need for blanking
// and for clicks that must hit nothing. Item i is on row 7 + i, so a click on row 10 is on item 3.
constexpr MenuLayout kLayout{.first = 1,
                             .normalAttr = 15,
                             .highlightAttr = 63,
                             .rowsPerColumn = 10,
                             .columns = 1,
                             .gap = 0,
                             .topRow = 8,
                             .leftColumn = 26};

struct MenuCase {
  const char* name;
  std::vector<KeyText> keys;
  int item;
  // The code of the character that ended the menu, such as 13 for Enter, or minus the scan code of
  // an extended key, so the sign tells the two kinds apart.
  int key;
};

TEST(MenuColumn, KeysMoveTheHighlightAndAnyOtherKeyEndsTheMenu) {
  const KeyText down = ExtendedKey(scan::kDown), up = ExtendedKey(scan::kUp);
  const KeyText left = ExtendedKey(scan::kLeft), right = ExtendedKey(scan::kRight);
  const KeyText enter(1, kEnter), escape(1, kEscape);
  std::vector<KeyText> eightDowns(8, down);
  std::vector<KeyText> nineDownsThenEnter(9, down);
  nineDownsThenEnter.push_back(enter);
  // Appends to a copy of the eight Downs, so each case starts from the same run down to item 9.
  auto eightDownsThen = [&](std::vector<KeyText> more) {
    std::vector<KeyText> keys = eightDowns;
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
  };
  // With a single column there is nothing beside item 3, so Right goes to the last item, 9. Left
  // from there goes to the first item, not back to 3.
  const MenuCase cases[] = {
      {"enter on the first item", {enter}, 1, 13},
      {"up on item 1 does nothing", {up, enter}, 1, 13},
      {"down eight times reaches the last item", eightDownsThen({enter}), 9, 13},
      {"a ninth down does nothing", nineDownsThenEnter, 9, 13},
      {"right from item 3 highlights item 9", {down, down, right, enter}, 9, 13},
      {"left from item 9 highlights item 1", eightDownsThen({left, enter}), 1, 13},
      {"escape ends the menu", {down, escape}, 2, 27},
      {"a letter ends the menu", {KeyText("x")}, 1, 'x'},
      {"a digit does not choose that item", {KeyText("5")}, 1, '5'},
      {"a function key ends with minus its scan code", {down, ExtendedKey(scan::kF1)}, 2, -59},
      {"home is not an arrow", {down, ExtendedKey(scan::kHome)}, 2, -71},
  };
  for (const auto& c : cases) {
    ScriptedBackend backend;
    Console console(backend);
    for (const auto& key : c.keys) backend.Key(key);
    auto items = NineItems();
    MenuResult result = MenuColumn(console, items, kLayout);
    EXPECT_EQ(result.item, c.item) << c.name;
    EXPECT_EQ(result.key, c.key) << c.name;
  }
}

// Down takes the highlight from item 1 to item 2 on row 9. Screen columns count from 1 and substr
// from 0, so column 26 is offset 25.
TEST(MenuColumn, DrawsThePageWithTheHighlightAndBlanksTheEmptySlot) {
  ScriptedBackend backend;
  Console console(backend);
  backend.Scan(scan::kDown).Type("\r");
  auto items = NineItems();
  MenuColumn(console, items, kLayout);
  EXPECT_EQ(console.RowText(9).substr(25, 30), items[1]);
  EXPECT_EQ(CellAttr(console.At(9, 26)), 63);
  EXPECT_EQ(CellAttr(console.At(9, 55)), 63);
  EXPECT_EQ(CellAttr(console.At(8, 26)), 15);
  EXPECT_EQ(console.RowText(17).substr(25, 30), std::string(30, ' '));
  EXPECT_EQ(CellAttr(console.At(17, 40)), 15);
  EXPECT_EQ(CellAttr(console.At(9, 56)), 7) << "nothing beyond the item width";
}

// The first click on an item highlights it, and another click while it is still highlighted gives
// kEnter, just as the key would. AdvanceTicks(100) keeps two clicks too far apart for a double
// click, so those cases show that a second click has no time limit.
TEST(MenuColumn, AClickHighlightsAnItemAndASecondClickEndsTheMenuOnIt) {
  struct Case {
    const char* name;
    std::function<void(ScriptedBackend&)> script;
    int item;
    int key;
  };
  const KeyText down = ExtendedKey(scan::kDown), enter(1, kEnter), escape(1, kEscape);
  // Nine items on rows 8..16, columns 26..55; the tenth slot, row 17, is blank. Advance(0) lets
  // the menu see a click before the key after it, as a key typed after a click would come.
  const Case cases[] = {
      {"a click highlights its item, and Enter takes it",
       [&](ScriptedBackend& b) { b.Click(10, 30).Advance(0).Key(enter); }, 3, kEnter},
      {"a second click on the item ends the menu as Enter",
       [&](ScriptedBackend& b) { b.Click(10, 30).AdvanceTicks(100).Click(10, 55); }, 3, kEnter},
      {"so does a double click", [&](ScriptedBackend& b) { b.Click(12, 26).Click(12, 26); }, 5,
       kEnter},
      {"a press held over a turn, then its release and a second click",
       [&](ScriptedBackend& b) { b.Press(10, 30).Advance(0).Release(10, 30).Click(10, 30); }, 3,
       kEnter},
      {"the last item is one", [&](ScriptedBackend& b) { b.Click(16, 40).Click(16, 40); }, 9,
       kEnter},
      {"the arrows move on from where the click left the highlight",
       [&](ScriptedBackend& b) { b.Click(10, 30).Advance(0).Key(down).Key(escape); }, 4, kEscape},
      {"after an arrow moved the highlight, a click is a first one again",
       [&](ScriptedBackend& b) {
         // Down has moved the highlight to item 4, so the click back on item 3 may only highlight.
         // If it counted as a second click, the menu would end with kEnter before it read Escape.
         b.Click(10, 30).Advance(0).Key(down).AdvanceTicks(100).Click(10, 30).Advance(0).Key(
             escape);
       },
       3, kEscape},
      {"the blank slot is no item",
       [&](ScriptedBackend& b) {
         b.Click(17, 30).AdvanceTicks(100).Click(17, 30).Advance(0).Key(enter);
       },
       1, kEnter},
      {"a right click is nothing",
       [&](ScriptedBackend& b) { b.Click(10, 30, 1).Advance(0).Key(enter); }, 1, kEnter},
  };
  for (const auto& c : cases) {
    ScriptedBackend backend;
    Console console(backend);
    console.MouseReset();
    c.script(backend);
    auto items = NineItems();
    MenuResult result = MenuColumn(console, items, kLayout);
    EXPECT_EQ(result.item, c.item) << c.name;
    EXPECT_EQ(result.key, c.key) << c.name;
  }
}

TEST(MenuColumn, TheHighlightAClickMovesIsDrawnAndEarlierClicksAreNotTheMenus) {
  ScriptedBackend backend;
  Console console(backend);
  console.MouseReset();
  backend.Click(10, 30);
  // Takes the click in before the menu exists. The menu's own click lands on the same item, so the
  // result is kEscape only if the earlier click is not carried over as a first one.
  console.MouseState();  // a click at the screen before the menu
  backend.AdvanceTicks(100).Click(10, 30).Advance(0).Key(KeyText(1, kEscape));
  auto items = NineItems();
  const MenuResult result = MenuColumn(console, items, kLayout);
  EXPECT_EQ(result.item, 3);
  EXPECT_EQ(result.key, kEscape) << "the menu's own click was its first";
  EXPECT_EQ(CellAttr(console.At(10, 26)), 63);
  EXPECT_EQ(CellAttr(console.At(10, 55)), 63);
  EXPECT_EQ(CellAttr(console.At(8, 26)), 15);
}

// A page here is four items. The fourth Down leaves items 5 to 8, and items 9 to 12 then fill rows
// 1 to 4 with the highlight on the top row.
TEST(MenuColumn, PagesMoveByRowsPerColumn) {
  ScriptedBackend backend;
  Console console(backend);
  std::vector<std::string> items;
  for (int i = 1; i <= 12; ++i)
    items.push_back("item" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  MenuLayout layout{.first = 5, .rowsPerColumn = 4, .columns = 1, .topRow = 1, .leftColumn = 1};
  // first = 5 opens the page at item 5; Down to 9 moves the page forward by four items.
  backend.Scan(scan::kDown).Scan(scan::kDown).Scan(scan::kDown).Scan(scan::kDown).Type("\r");
  MenuResult result = MenuColumn(console, items, layout);
  EXPECT_EQ(result.item, 9);
  EXPECT_EQ(console.RowText(1).substr(0, 6), "item09");
  EXPECT_EQ(console.RowText(4).substr(0, 6), "item12");
}

}  // namespace
}  // namespace dugout
