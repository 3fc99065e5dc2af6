/*
 * Runs the pick list on a scripted console and checks the choice, the ending key and the cells it
 * drew. Input is queued before the list opens: a test scripts keys, pointer events and clock steps
 * on a PickRun, then calls Run, which plays them through PickList. The box is gone from the screen
 * when Run returns, so drawing checks read the last frame kept by the backend. Box geometry, item
 * count and thumb position are also tested on their own, without a console. The larger sets of
 * rules are tables with a new PickRun for each case, so no input or clock time carries over.
 */
#include <gtest/gtest.h>

#include <functional>

#include "logic/Tables.h"
#include "ui/ScriptedBackend.h"
#include "ui/VERTMENU.h"

namespace dugout {
namespace {

const KeyText kUpKey = ExtendedKey(scan::kUp);
const KeyText kDownKey = ExtendedKey(scan::kDown);
const KeyText kPgUpKey = ExtendedKey(scan::kPgUp);
const KeyText kPgDnKey = ExtendedKey(scan::kPgDn);
const KeyText kHomeKey = ExtendedKey(scan::kHome);
const KeyText kEndKey = ExtendedKey(scan::kEnd);
// Count and character: a key text one character long.
const KeyText kEnterKey(1, kEnter);
const KeyText kEscapeKey(1, kEscape);
constexpr int kRight = 1;  // pointer button bit numbers as the script takes them

// The tests rely on the order and number of the teams in the fixed tables: 26 names, with San
// Diego Padres as item 11 and San Francisco Giants as item 12. Changing the table moves the
// expected choices.
std::vector<std::string> TeamNames() {
  std::vector<std::string> names;
  for (const Team& team : FixedTables().teams) names.push_back(team.fullName);
  return names;
}

// Numbering starts at 1 as the list's choices do, so choice k is the item that ends in k, stored
// at index k - 1.
std::vector<std::string> Numbered(int count, const std::string& prefix) {
  std::vector<std::string> items;
  for (int k = 1; k <= count; ++k) items.push_back(prefix + std::to_string(k));
  return items;
}

// Fifty items are more than the 20 rows of the usual box, so this list scrolls and has a scroll
// bar.
std::vector<std::string> MoneyLines() {
  return Numbered(50, "Line ");
}
// Nine items fit the usual box, so this list has a plain right border and its cursor keys wrap at
// the ends.
std::vector<std::string> NineItems() {
  return Numbered(9, "Item ");
}
// The dash is item 6, on row 8 of the usual box, and "Close" is item 7. The list fits, so the dash
// is in view from the start.
std::vector<std::string> Games() {
  std::vector<std::string> items = Numbered(5, "Game ");
  items.push_back("-");
  items.push_back("Close");
  return items;
}

// The list's box in the usual place: cursor at row 2, column 9, width 22, bottom 23. Items
// start on row 3 at column 11; the right border (or scroll bar) is column 34.
constexpr int kTop = 2, kLeft = 9, kWidth = 22, kBottom = 23;
// The text starts two columns right of the box's left edge, after the border and one blank. Column
// 34 is 9 + 22 + 3, which leaves columns 11 to 33 for an item: 23 characters, one more than the
// width.
constexpr int kFirstRow = 3, kTextColumn = 11, kBar = 34;

// A console with a busy screen under the list, a pointer, and a script clock kept in the
// console's own ticks, so that repeat and double-click deadlines are met exactly.
class PickRun {
 public:
  PickRun() {
    console.MouseReset();
    console.MouseShow();
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) {
        // Neighbouring cells get different letters and colours, so a cell put back in the wrong
        // place shows up. The attributes stay within 0x20 to 0x2F, which none of the list's own
        // colours or the shadow's 8 share; that is what lets a test tell covered cells from
        // untouched ones.
        console.PrintAt(std::string(1, static_cast<char>('a' + (r * 3 + c) % 26)), r, c,
                        0x20 + (r + c) % 16);
      }
    }
    // Run compares the whole screen with this copy once the list has closed, so nothing may be
    // drawn between here and the run.
    before_ = console.Cells();
    scriptTime_ = backend.NowMicros();
    // As a line entry before the list would leave it, were it not hidden again: the list hides
    // it all the same.
    console.ShowCursor();
  }

  PickRun& AtTick(int tick) {
    // The tick is counted on the console's clock, not from the previous call, while Advance takes
    // a difference. AtTick(1) followed by AtTick(2) therefore moves the script on by one tick, not
    // by three. Ticks should be given in rising order.
    const std::int64_t time = console.TickStartMicros(tick);
    backend.Advance(time - scriptTime_);
    scriptTime_ = time;
    return *this;
  }
  // Lets the list see what came before as a turn of its own, without moving the clock.
  PickRun& Pause() {
    backend.Advance(0);
    return *this;
  }
  // Has the console take in what is scripted so far, as a screen before the list does while it
  // waits for its key.
  PickRun& TakenInBefore() {
    console.MouseState();
    return *this;
  }
  PickRun& Keys(const std::vector<KeyText>& keys) {
    for (const KeyText& key : keys) backend.Key(key);
    return *this;
  }

  // The items are taken by reference because the list may rewrite separators in the caller's
  // vector, which some tests look at afterwards. The restored screen and the hidden cursor are
  // checked here, so each test that goes through Run covers them too.
  PickResult Run(std::vector<std::string>& items, int choice, int width = kWidth,
                 int bottom = kBottom, ColourSet colours = kColourDisplaySet) {
    // PickList takes the top left corner of its box from the cursor, so the cursor has to be
    // placed before the call.
    console.PlaceCursor(kTop, kLeft);
    PickResult result = PickList(console, items, choice, width, bottom, colours);
    EXPECT_TRUE(console.Cells() == before_) << "the screen under the box is restored";
    EXPECT_FALSE(console.CursorVisible()) << "the cursor shows only where the user types";
    return result;
  }

  // What the list showed when it read its last key.
  std::string Shown(int row, int column, int length) const {
    std::string text;
    for (int c = column; c < column + length; ++c) {
      text.push_back(static_cast<char>(CellChar(Frame(row, c))));
    }
    return text;
  }
  int ShownAttr(int row, int column) const { return CellAttr(Frame(row, column)); }
  // The cell as it was before the list opened, for comparing what the shadow covers.
  Cell Under(int row, int column) const {
    return before_[static_cast<std::size_t>((row - 1) * 80 + column - 1)];
  }

  // The console is built on a reference to the backend, so the backend must be declared first:
  // members are constructed in order of declaration.
  ScriptedBackend backend;
  Console console{backend};

 private:
  Cell Frame(int row, int column) const {
    // Rows and columns count from 1 and the frame is stored row by row, 80 cells each: row 3,
    // column 11 is cell 2 * 80 + 10 = 170. The live screen would not do here, as it has been
    // restored by the time a test looks.
    return backend.LastFrame()[static_cast<std::size_t>((row - 1) * 80 + column - 1)];
  }
  std::vector<Cell> before_;
  std::int64_t scriptTime_ = 0;
};

// The item's field as the list shows it: width + 1 characters.
std::string Field(const std::string& item, int width = kWidth) {
  // A longer item is cut and a shorter one padded with blanks, so a comparison also catches
  // remains of another item in the row.
  std::string field = item.substr(0, static_cast<std::size_t>(width + 1));
  field.resize(static_cast<std::size_t>(width + 1), ' ');
  return field;
}

// The first visible item and the highlighted row, as shown when the last key was read.
void ExpectWindow(const PickRun& run, const std::vector<std::string>& items, int firstShown,
                  int choice, const std::string& name) {
  EXPECT_EQ(run.Shown(kFirstRow, kTextColumn, kWidth + 1),
            Field(items[static_cast<std::size_t>(firstShown - 1)]))
      << name << ": window starts at item " << firstShown;
  // With item 31 shown first, item 50 is on row 3 + 50 - 31 = 22. This helper fits only runs with
  // the usual place, width and colours, since it works from those constants.
  const int row = kFirstRow + choice - firstShown;
  EXPECT_EQ(run.ShownAttr(row, kTextColumn), kColourDisplaySet.highlight) << name;
  // The highlight takes in the blank column between the border and the text.
  EXPECT_EQ(run.ShownAttr(row, kLeft + 1), kColourDisplaySet.highlight) << name;
}

// --- Pure geometry ----------------------------------------------------------------------------

TEST(PickGeometry, BoxRowsColumnsAndScrolling) {
  struct Case {
    const char* name;
    int row, column, count, width, bottom, screenRows;
    PickGeometry expected;
  };
  // Items start one row below the top and may go down to the row above the bottom limit, so limit
  // 23 leaves rows 3 to 22, 20 items. The list scrolls once the count exceeds that: 20 items do
  // not, 21 do. The bottom field holds the limit and not the row of the border: nine items end on
  // row 11 and it is still 23. Limit 0, or one below the screen, becomes the screen's rows less 1.
  // The right edge is left + width + 3, so 9 + 22 + 3 = 34.
  const Case cases[] = {
      {"26 teams scroll",
       2,
       9,
       26,
       22,
       23,
       25,
       {.top = 2,
        .left = 9,
        .first = 3,
        .last = 22,
        .right = 34,
        .visible = 20,
        .bottom = 23,
        .scrolls = true}},
      {"9 items fit", 2, 9, 9, 22, 23, 25, {2, 9, 3, 11, 34, 9, 23, false}},
      {"20 items end a row above bottom and fit",
       2,
       9,
       20,
       22,
       23,
       25,
       {2, 9, 3, 22, 34, 20, 23, false}},
      {"21 items reach bottom and scroll", 2, 9, 21, 22, 23, 25, {2, 9, 3, 22, 34, 20, 23, true}},
      {"bottom 0 is the last row minus 1", 2, 9, 26, 22, 0, 25, {2, 9, 3, 23, 34, 21, 24, true}},
      {"bottom below the screen is limited", 2, 9, 26, 22, 40, 25, {2, 9, 3, 23, 34, 21, 24, true}},
      {"50-row screen", 2, 9, 60, 10, 0, 50, {2, 9, 3, 48, 22, 46, 49, true}},
      {"no items: two border rows", 2, 9, 0, 22, 23, 25, {2, 9, 3, 2, 34, 0, 23, false}},
      {"opened below its room keeps one row",
       23,
       9,
       5,
       22,
       23,
       25,
       {23, 9, 24, 24, 34, 1, 23, true}},
      {"one item in one row does not scroll",
       23,
       9,
       1,
       22,
       23,
       25,
       {23, 9, 24, 24, 34, 1, 23, false}},
      {"negative width is no width", 2, 9, 3, -5, 23, 25, {2, 9, 3, 5, 12, 3, 23, false}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ComputePickGeometry(c.row, c.column, c.count, c.width, c.bottom, c.screenRows),
              c.expected)
        << c.name;
  }
}

TEST(PickGeometry, ShownItemCountEndsAtTheLastNonEmptyItem) {
  // Empty items inside the list count, those at its end do not: "a", "", "c", "", "" gives 3.
  const std::pair<std::vector<std::string>, int> cases[] = {
      {{}, 0}, {{"", ""}, 0}, {{"a"}, 1}, {{"a", "", "c", "", ""}, 3}, {{"", "b"}, 2}};
  for (const auto& [items, count] : cases) EXPECT_EQ(ShownItemCount(items), count);
}

TEST(PickGeometry, ScrollBarAttributeExchangesForegroundAndBackground) {
  // The two halves of the byte change places: 49 is 0x31 and becomes 0x13, which is 19. The top
  // bit goes along with its half, as 0xF1 to 0x1F shows.
  const std::pair<int, int> cases[] = {{49, 19}, {112, 7}, {0xF1, 0x1F}, {0x3E, 0x63}};
  for (const auto& [frame, bar] : cases) {
    EXPECT_EQ(ScrollBarAttribute(static_cast<std::uint8_t>(frame)), bar) << frame;
  }
}

TEST(PickGeometry, ThumbRow) {
  const PickGeometry teams = ComputePickGeometry(2, 9, 26, 22, 23, 25);
  const PickGeometry lines = ComputePickGeometry(2, 9, 50, 22, 23, 25);
  const PickGeometry threeRows = ComputePickGeometry(2, 9, 26, 22, 6, 25);
  const PickGeometry twoRows = ComputePickGeometry(2, 9, 26, 22, 5, 25);
  const PickGeometry fits = ComputePickGeometry(2, 9, 9, 22, 23, 25);
  struct Case {
    const PickGeometry& geometry;
    int count, choice, row;
  };
  // With 20 rows the arrows take rows 3 and 22, and the thumb moves over rows 4 to 21, that is 17
  // steps. Item 24 of 50 lies 23/49 of the way, 7.98 steps, and is shown 8 steps down on row 12.
  // Three rows leave only row 4 for the thumb. Row 0 means no thumb: two rows are both arrows, and
  // a list that fits has no bar.
  const Case cases[] = {
      {teams, 26, 1, 4},      {teams, 26, 13, 12}, {teams, 26, 26, 21},
      {lines, 50, 1, 4},      {lines, 50, 24, 12}, {lines, 50, 50, 21},
      {threeRows, 26, 26, 4}, {twoRows, 26, 5, 0}, {fits, 9, 9, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ThumbRow(c.geometry, c.count, c.choice), c.row) << c.count << " " << c.choice;
  }
}

// --- Drawing --------------------------------------------------------------------------------

TEST(PickList, DrawsTheBoxScrollBarThumbAndShadow) {
  PickRun run;
  run.Keys({kEnterKey});
  auto items = TeamNames();
  PickResult result = run.Run(items, 26);
  EXPECT_EQ(result.choice, 26);

  // The border line covers the width of 22 plus two columns, which with the corners makes the box
  // 26 columns wide.
  const std::string rule(24, '\xCD');
  EXPECT_EQ(run.Shown(2, 9, 26), "\xC9" + rule + "\xBB");
  EXPECT_EQ(run.Shown(23, 9, 26), "\xC8" + rule + "\xBC");
  EXPECT_EQ(run.ShownAttr(2, 9), 49);
  EXPECT_EQ(run.ShownAttr(23, 34), 49);
  for (int row = 3; row <= 22; ++row) {
    // Choice 26 is on the last row, so row 3 shows item 7, at index 6.
    const std::string& item = items[static_cast<std::size_t>(row + 3)];  // items 7..26
    EXPECT_EQ(run.Shown(row, 9, 2), "\xBA ") << row;
    EXPECT_EQ(run.Shown(row, 11, 23), Field(item)) << row;
    const int textAttr = row == 22 ? 31 : 48;
    EXPECT_EQ(run.ShownAttr(row, 9), 49) << row;
    // Column 10 starts out in the frame's colour, except on the highlighted row, where the
    // highlight reaches over it.
    EXPECT_EQ(run.ShownAttr(row, 10), row == 22 ? 31 : 49) << row;
    EXPECT_EQ(run.ShownAttr(row, 11), textAttr) << row;
    EXPECT_EQ(run.ShownAttr(row, 33), textAttr) << row;
    // Scroll bar: arrows, shade, and the thumb on row 21 for item 26.
    const char bar = row == 3 ? 24 : row == 22 ? 25 : row == 21 ? 8 : '\xB2';
    EXPECT_EQ(run.Shown(row, 34, 1), std::string(1, bar)) << row;
    EXPECT_EQ(run.ShownAttr(row, 34), row == 21 ? 49 : 19) << row;
  }
  // The shadow darkens what lies under it and leaves its characters.
  for (int row = 3; row <= 23; ++row) {
    for (int column : {35, 36}) {
      EXPECT_EQ(run.ShownAttr(row, column), 8) << row << "," << column;
      EXPECT_EQ(run.Shown(row, column, 1)[0], static_cast<char>(CellChar(run.Under(row, column))));
    }
  }
  // The shadow below starts two columns right of the box's left edge and ends two past its right
  // edge. The cells just before it and beside the top row keep their own colour.
  for (int column = 11; column <= 36; ++column) EXPECT_EQ(run.ShownAttr(24, column), 8) << column;
  EXPECT_NE(run.ShownAttr(24, 10), 8);
  EXPECT_NE(run.ShownAttr(2, 35), 8);
  // The cursor, though hidden, is left at the start of the chosen item's text.
  EXPECT_EQ(run.console.CursorRow(), 22);
  EXPECT_EQ(run.console.CursorColumn(), 11);
}

TEST(PickList, MovingTheChoiceRepaintsTheOldRowAndTheOldThumbRow) {
  PickRun run;
  run.Keys({kDownKey, kEndKey, kEnterKey});
  auto items = MoneyLines();
  run.Run(items, 1);
  // Row 3 held item 1 and row 4 item 2 when each was chosen. Once repainted, column 10 has the
  // text colour 48 as well, not the 49 it has on rows that were not highlighted.
  for (int column = 10; column <= 33; ++column) {
    EXPECT_EQ(run.ShownAttr(3, column), 48) << column;
    EXPECT_EQ(run.ShownAttr(4, column), 48) << column;
  }
  // Items 1 and 2 of 50 both put the thumb on row 4. End takes it to row 21, and row 4 must go
  // back to the shade of the track.
  EXPECT_EQ(run.Shown(4, 34, 1), "\xB2");
  EXPECT_EQ(run.Shown(21, 34, 1), "\x08");
  ExpectWindow(run, items, 31, 50, "End");
}

// --- Keys -----------------------------------------------------------------------------------

TEST(PickList, KeyRules) {
  const std::vector<std::string> teams = TeamNames(), lines = MoneyLines(), nine = NineItems();
  const std::vector<std::string> words = {"alpha", "beta", "Beta", " gamma", "{curly"};
  // Item 50 opens with items 31 to 50 in view. Nineteen Ups reach item 31 on the first row, and
  // the twentieth scrolls the window to item 30.
  const std::vector<KeyText> twentyUps(20, kUpKey);
  const std::vector<std::string> blanks = {"a", "", "c", "", ""};
  struct Case {
    const char* name;
    const std::vector<std::string>& items;
    int start;
    std::vector<KeyText> keys;
    int choice;
    int firstShown;
  };
  // The last two numbers are the expected choice and the first item in view. The names count the
  // top from 0, so top 20 means that item 21 is first. V is the 20 visible rows and n the item
  // count: paging down stops at top 50 - 20 = 30, item 31. A page moves the choice by as much as
  // the window, which keeps its screen row. A letter search begins after the chosen item and
  // wraps, so the same letter typed again goes to the next match, and the chosen item is not its
  // own first match.
  const Case cases[] = {
      {"Enter keeps the start", teams, 5, {}, 5, 1},
      {"choice 26 shows items 7 to 26", teams, 26, {}, 26, 7},
      {"choice 0 opens on item 1", teams, 0, {}, 1, 1},
      {"a choice above n opens on item 1", teams, 27, {}, 1, 1},
      {"a negative choice opens on item 1", teams, -4, {}, 1, 1},
      {"50 lines on item 22 show the window from item 3", lines, 22, {}, 22, 3},
      {"Up on item 1 wraps when the list fits", nine, 1, {kUpKey}, 9, 1},
      {"Down on item 9 wraps when the list fits", nine, 9, {kDownKey}, 1, 1},
      {"Up on item 1 stays when the list scrolls", teams, 1, {kUpKey}, 1, 1},
      {"Down on item n stays when the list scrolls", teams, 26, {kDownKey}, 26, 7},
      {"Down from the last row scrolls by one", lines, 20, {kDownKey}, 21, 2},
      {"Up within the window", lines, 22, {kUpKey, kUpKey}, 20, 3},
      {"Up from the first row scrolls by one", lines, 50, twentyUps, 30, 30},
      {"PgDn from top 0 goes to top 20", lines, 1, {kPgDnKey}, 21, 21},
      {"PgDn then goes to n - V", lines, 1, {kPgDnKey, kPgDnKey}, 31, 31},
      {"PgDn at n - V stays", lines, 1, {kPgDnKey, kPgDnKey, kPgDnKey}, 31, 31},
      {"PgDn keeps the screen row", lines, 5, {kPgDnKey}, 25, 21},
      {"PgUp at top 0 does nothing", lines, 5, {kPgUpKey}, 5, 1},
      {"PgUp from top 30 goes to top 10", lines, 50, {kPgUpKey}, 30, 11},
      {"PgUp stops at top 0", lines, 50, {kPgUpKey, kPgUpKey}, 20, 1},
      {"PgDn in a list that fits keeps the choice", nine, 3, {kPgDnKey}, 3, 1},
      {"End shows the last V items", lines, 1, {kEndKey}, 50, 31},
      {"Home after End", lines, 1, {kEndKey, kHomeKey}, 1, 1},
      {"S after San Diego Padres", teams, 11, {"S"}, 12, 1},
      {"s next", teams, 11, {"S", "s"}, 24, 5},
      {"S again wraps to St. Louis Cardinals", teams, 11, {"S", "s", "S"}, 10, 5},
      {"a letter no item starts with", teams, 11, {"q"}, 11, 1},
      {"search wraps to an earlier item", teams, 26, {"a"}, 1, 1},
      {"search matches either case", words, 1, {"B"}, 2, 1},
      {"search goes on past the chosen item", words, 2, {"b"}, 3, 1},
      {"search wraps past n", words, 3, {"B"}, 2, 1},
      {"a letter finds an item past its leading blanks", words, 1, {"G"}, 4, 1},
      {"codes above 122 do not search", words, 1, {"{"}, 1, 1},
      {"a blank is not searched for", words, 1, {" "}, 1, 1},
      {"other keys are ignored",
       teams,
       3,
       {ExtendedKey(scan::kF1), ExtendedKey(scan::kLeft), ExtendedKey(scan::kInsert), "\t"},
       3,
       1},
      {"trailing empty items are not shown: End is item 3", blanks, 1, {kEndKey}, 3, 1},
      {"an empty item before n is a blank row that can be chosen", blanks, 1, {kDownKey}, 2, 1},
      {"Down on the last shown item wraps", blanks, 3, {kDownKey}, 1, 1},
  };
  for (const auto& c : cases) {
    PickRun run;
    // The closing Enter is added here, so a case with an empty key list tests how the list opens.
    run.Keys(c.keys).Keys({kEnterKey});
    // The list gets a copy, as several cases share one vector and PickList can write to it.
    auto items = c.items;
    PickResult result = run.Run(items, c.start);
    EXPECT_EQ(result.choice, c.choice) << c.name;
    EXPECT_EQ(result.key, kEnterKey) << c.name;
    ExpectWindow(run, items, c.firstShown, c.choice, c.name);
  }
}

TEST(PickList, EscapeEndsWithTheHighlightedItem) {
  PickRun run;
  run.Keys({kDownKey, kEscapeKey});
  auto items = NineItems();
  PickResult result = run.Run(items, 4);
  // Escape does not bring back the starting item: the Down before it still counts. Only the key in
  // the result tells a caller that the user backed out.
  EXPECT_EQ(result.choice, 5);
  EXPECT_EQ(result.key, kEscapeKey);
}

// A caller's own key ends the list as Enter does and comes back as the key; a list that names
// none takes it as any other key that moves nothing.
TEST(PickList, ACallersOwnKeyEndsItOnlyWhereNamed) {
  const KeyText tab(1, '\t');
  for (const bool named : {false, true}) {
    PickRun run;
    // Where the tab is named it ends the list on item 5 and the rest is left unread. Where it is
    // not, the second Down goes on to item 6 and Enter ends the list.
    run.Keys({kDownKey, tab, kDownKey, kEnterKey});
    auto items = NineItems();
    // Run has no parameter for a caller's own key, so the list is called directly and the cursor
    // is placed here instead.
    run.console.PlaceCursor(kTop, kLeft);
    const PickResult result =
        PickList(run.console, items, 4, kWidth, kBottom, kColourDisplaySet, named ? tab : "");
    EXPECT_EQ(result.choice, named ? 5 : 6) << named;
    EXPECT_EQ(result.key, named ? tab : kEnterKey) << named;
  }
}

// --- Separators ---------------------------------------------------------------------------------

TEST(PickList, VisibleSeparatorBecomesALineThatTheCursorKeysSkip) {
  // The separator is item 6: Down from 5 goes to 7, Up from 7 goes back to 5, and a second Down
  // wraps from 7 to 1.
  const std::pair<std::vector<KeyText>, int> cases[] = {
      {{kDownKey}, 7}, {{kDownKey, kUpKey}, 5}, {{kDownKey, kDownKey}, 1}};
  for (const auto& [keys, choice] : cases) {
    PickRun run;
    run.Keys(keys).Keys({kEnterKey});
    auto items = Games();
    EXPECT_EQ(run.Run(items, 5).choice, choice);
    // The line is as long as the width, one less than the field, so a blank follows it on the
    // screen.
    EXPECT_EQ(items[5], std::string(kWidth, '\xC4')) << "replaced in the caller's list";
    EXPECT_EQ(run.Shown(8, kTextColumn, kWidth + 1), std::string(kWidth, '\xC4') + " ");
  }
}

TEST(PickList, SeparatorOutOfViewAtFirstIsShownAsDashAndCanBeChosen) {
  PickRun run;
  run.Keys({kDownKey, kEnterKey});
  auto items = Numbered(30, "Line ");
  items[24] = "-";
  // Opening on item 24 shows items 5 to 24, which leaves the dash just below the window. Only a
  // dash in view at the opening becomes a line, so Down scrolls this one in as an ordinary item on
  // row 22.
  EXPECT_EQ(run.Run(items, 24).choice, 25);
  EXPECT_EQ(items[24], "-");
  EXPECT_EQ(run.Shown(22, kTextColumn, 2), "- ");
}

TEST(PickList, PagingOntoALineMovesOnToAnItem) {
  // Item 21 is a line left by an earlier call; PgDn from item 1 lands on it and goes on to the
  // dash after it, which was never replaced and can be chosen.
  PickRun run;
  run.Keys({kPgDnKey, kEnterKey});
  auto items = Numbered(40, "Line ");
  items[20] = std::string(kWidth, '\xC4');
  // Items 1 to 20 are in view when the list opens, so this dash stays an ordinary item.
  items[21] = "-";
  EXPECT_EQ(run.Run(items, 1).choice, 22);
}

// --- The mended cases -----------------------------------------------------------------------

TEST(PickList, ShorterItemScrolledIntoARowLeavesNothingOfTheLongerOne) {
  // Width 20 with 8 rows: "Philadelphia Phillies" (21 characters, the whole field) is on the
  // last row until four Downs bring "San Francisco Giants" (20) there.
  PickRun run;
  run.Keys({kDownKey, kDownKey, kDownKey, kDownKey, kEnterKey});
  auto items = TeamNames();
  // Bottom 11 leaves rows 3 to 10. Starting on item 8 puts it on row 10, and after four Downs item
  // 12 is there.
  PickResult result = run.Run(items, 8, 20, 11);
  EXPECT_EQ(result.choice, 12);
  // The blank at the end is what matters: it has to overwrite the last "s" of the longer name.
  EXPECT_EQ(run.Shown(10, kTextColumn, 21), "San Francisco Giants ");
}

TEST(PickList, EmptyListPicksNothingAndEndsAtTheFirstEndingInput) {
  struct Case {
    const char* name;
    std::vector<std::string> items;
    std::function<void(PickRun&)> script;
    KeyText key;
  };
  const Case cases[] = {
      {"Enter", {}, [](PickRun& r) { r.Keys({kEnterKey}); }, kEnterKey},
      {"Escape", {}, [](PickRun& r) { r.Keys({kEscapeKey}); }, kEscapeKey},
      {"cursor keys and letters do nothing",
       {"", ""},
       [](PickRun& r) {
         // None of the keys before Enter may end the list or produce a choice, even though the
         // vector holds two empty items.
         r.Keys({kDownKey, kUpKey, kEndKey, kPgDnKey, kPgUpKey, "a", kEnterKey});
       },
       kEnterKey},
      {"right click", {}, [](PickRun& r) { r.backend.Click(3, 15, kRight); }, kEscapeKey},
      {"clicks in the box choose nothing",
       {},
       [](PickRun& r) {
         r.backend.Click(3, 15);
         // One tick apart is close enough for a double click, which would end a list that has
         // items. Here the list must go on until Escape.
         r.AtTick(1);
         r.backend.Click(3, 15);
         r.Pause().Keys({kEscapeKey});
       },
       kEscapeKey},
  };
  for (const auto& c : cases) {
    PickRun run;
    c.script(run);
    auto items = c.items;
    PickResult result = run.Run(items, 3);
    // Choice 0 stands for no item. The start of 3 passed above has nothing to point at and must
    // not come back as the result.
    EXPECT_EQ(result.choice, 0) << c.name;
    EXPECT_EQ(result.key, c.key) << c.name;
  }
  PickRun run;
  run.Keys({kEnterKey});
  std::vector<std::string> none;
  run.Run(none, 0);
  EXPECT_EQ(run.Shown(2, 9, 26), "\xC9" + std::string(24, '\xCD') + "\xBB");
  // With no item rows the bottom border follows directly under the top one.
  EXPECT_EQ(run.Shown(3, 9, 26), "\xC8" + std::string(24, '\xCD') + "\xBC");
}

TEST(PickList, FewerThanFourRowsScrollWithoutFault) {
  // Bottoms 4, 5 and 6 give one, two and three item rows over 26 teams; the bar's every row is
  // pressed, held and dragged, in separate turns and with the move in the press's turn.
  for (int bottom : {4, 5, 6}) {
    PickRun run;
    run.Keys({kEndKey, kPgUpKey, kPgDnKey, kHomeKey, kDownKey, kUpKey});
    // These are the item rows, where the bar has at most its two arrows and one row of track. The
    // move to row + 1 takes the pointer as far as the bottom border.
    for (int row = kFirstRow; row < bottom; ++row) {
      run.Pause();
      run.backend.Press(row, kBar);
      run.Pause();
      run.backend.Move(row + 1, kBar);
      run.Pause();
      run.backend.Release(row + 1, kBar);
      run.Pause();
      // Press and move arrive in one turn here, so the list first sees the button down with the
      // pointer already on another row.
      run.backend.Press(row, kBar).Move(row + 1, kBar);
      run.Pause();
      run.backend.Release(row + 1, kBar);
    }
    // End makes the expected choice independent of where the pointer steps left the highlight.
    // What counts is that the list gets through them all and that the checks in Run hold.
    run.Pause().Keys({kEndKey, kEnterKey});
    auto items = TeamNames();
    EXPECT_EQ(run.Run(items, 1, kWidth, bottom).choice, 26) << bottom;
  }
}

// --- Pointer ----------------------------------------------------------------------------------

enum class List { kNine, kLines, kGames };

std::vector<std::string> Make(List list) {
  switch (list) {
    case List::kNine:
      return NineItems();
    case List::kLines:
      return MoneyLines();
    case List::kGames:
      return Games();
  }
  return {};
}

TEST(PickList, PointerRules) {
  struct Case {
    const char* name;
    List list;
    int start;
    std::function<void(PickRun&)> script;
    int choice;
    char key;
    int firstShown;
  };
  // Nine items lie on rows 3..11, item k on row 2 + k; their box's inside is columns 10..33.
  const Case cases[] = {
      {"double click within 9 ticks ends with Enter", List::kNine, 1,
       [](PickRun& r) {
         r.backend.Click(6, 15);
         // Nine ticks is the last distance that still makes a double click. Row 6 holds item 4.
         r.AtTick(9);
         r.backend.Click(6, 15);
       },
       4, kEnter, 1},
      {"clicks 10 ticks apart are two single clicks", List::kNine, 1,
       [](PickRun& r) {
         r.backend.Click(6, 15);
         // One tick past the limit, the second click only chooses item 4 again, and the added
         // Escape ends the list.
         r.AtTick(10);
         r.backend.Click(6, 15);
       },
       4, kEscape, 1},
      {"a double click ends on the item of its first click", List::kNine, 1,
       [](PickRun& r) {
         r.backend.Click(6, 15);
         r.AtTick(3);
         // Row 8 holds item 6, but the result stays with item 4 under the first click.
         r.backend.Click(8, 15);
       },
       4, kEnter, 1},
      {"a double click delivered at once", List::kNine, 1,
       [](PickRun& r) { r.backend.Click(7, 20).Click(7, 20); }, 5, kEnter, 1},
      {"a single click chooses", List::kNine, 1, [](PickRun& r) { r.backend.Click(6, 15); }, 4,
       kEscape, 1},
      {"a right click ends with Esc", List::kNine, 3,
       [](PickRun& r) { r.backend.Click(6, 15, kRight); }, 3, kEscape, 1},
      {"a right button held ends with Esc", List::kNine, 3,
       [](PickRun& r) { r.backend.Press(20, 60, kRight); }, 3, kEscape, 1},
      {"clicks above the box do nothing", List::kNine, 3,
       [](PickRun& r) {
         r.backend.Click(1, 15);
         // Two ticks apart, the clicks would make a double click on an item, so ending the list is
         // ruled out here as well as choosing.
         r.AtTick(2);
         r.backend.Click(1, 15);
       },
       3, kEscape, 1},
      {"clicks on the left border do nothing", List::kNine, 3,
       [](PickRun& r) {
         r.backend.Click(6, 9);
         r.AtTick(2);
         r.backend.Click(6, 9);
       },
       3, kEscape, 1},
      {"clicks on the right border do nothing", List::kNine, 3,
       [](PickRun& r) {
         // Nine items fit, so column 34 is border and not scroll bar.
         r.backend.Click(6, 34);
         r.AtTick(2);
         r.backend.Click(6, 34);
       },
       3, kEscape, 1},
      {"a click on the shadow does nothing", List::kNine, 3,
       [](PickRun& r) { r.backend.Click(13, 20); }, 3, kEscape, 1},
      {"after a click outside the list goes on", List::kNine, 3,
       [](PickRun& r) {
         r.backend.Click(20, 60);
         r.AtTick(1);
         r.backend.Click(6, 15);
       },
       4, kEscape, 1},
      {"dragging over the items follows the pointer", List::kNine, 1,
       [](PickRun& r) {
         // The press on row 4 chooses item 2; the move to row 7 takes the choice along to item 5.
         r.backend.Press(4, 15);
         r.AtTick(1);
         r.backend.Move(7, 15);
         r.AtTick(2);
         r.backend.Release(7, 15);
       },
       5, kEscape, 1},
      {"a separator line is never chosen", List::kGames, 5,
       [](PickRun& r) { r.backend.Click(8, 15); }, 5, kEscape, 1},
      // 50 lines: rows 3..22, the bar in column 34 with the thumb on row 4 for item 1.
      {"the down arrow first moves to the last row", List::kLines, 1,
       [](PickRun& r) { r.backend.Click(22, kBar); }, 20, kEscape, 1},
      {"the up arrow first moves to the first row", List::kLines, 50,
       [](PickRun& r) { r.backend.Click(3, kBar); }, 31, kEscape, 31},
      {"the up arrow then scrolls", List::kLines, 50,
       [](PickRun& r) {
         // The first click brings the choice from item 50 to item 31 on the first row. The second
         // finds it there already and scrolls by one to item 30.
         r.backend.Click(3, kBar);
         r.AtTick(20);
         r.backend.Click(3, kBar);
       },
       30, kEscape, 30},
      {"the track below the thumb pages down", List::kLines, 1,
       [](PickRun& r) { r.backend.Click(15, kBar); }, 21, kEscape, 21},
      {"the track above the thumb pages up", List::kLines, 50,
       [](PickRun& r) { r.backend.Click(10, kBar); }, 30, kEscape, 11},
      {"dragging the thumb", List::kLines, 1,
       [](PickRun& r) {
         r.backend.Press(4, kBar);
         r.AtTick(1);
         // Row 12 is 8 of the 17 steps down the track: 8/17 of the 49 steps between the items is
         // 23.06, which gives item 24. The window starts at the chosen item.
         r.backend.Move(12, kBar);
         r.AtTick(2);
         r.backend.Release(12, kBar);
       },
       24, kEscape, 24},
      {"the thumb stays on the track when dragged past it", List::kLines, 1,
       [](PickRun& r) {
         r.backend.Press(4, kBar);
         r.AtTick(1);
         // Row 24 is below the track, so the thumb stops at row 21, which stands for item 50. The
         // window cannot start later than item 31 if it is to stay full.
         r.backend.Move(24, 60);
         r.AtTick(2);
         r.backend.Release(24, 60);
       },
       50, kEscape, 31},
      {"the bottom border while captured scrolls down", List::kLines, 1,
       [](PickRun& r) {
         r.backend.Press(22, 15);
         // The press needs a turn of its own: it has to land on item 20 in the last row before the
         // pointer moves to the border. The border then scrolls by one, to item 21.
         r.Pause();
         r.backend.Move(23, 15);
         r.AtTick(1);
         r.backend.Release(23, 15);
       },
       21, kEscape, 2},
      {"the top border while captured scrolls up", List::kLines, 22,
       [](PickRun& r) {
         // Item 22 opens with items 3 to 22 in view, so this press chooses item 3. The move to the
         // top border then scrolls back to item 2.
         r.backend.Press(3, 15);
         r.Pause();
         r.backend.Move(2, 15);
         r.AtTick(1);
         r.backend.Release(2, 15);
       },
       2, kEscape, 2},
  };
  for (const auto& c : cases) {
    PickRun run;
    c.script(run);
    // Escape is added after each script, so a case that expects Enter shows that the pointer
    // itself ended the list before this key was read.
    run.Pause().Keys({kEscapeKey});
    auto items = Make(c.list);
    PickResult result = run.Run(items, c.start);
    EXPECT_EQ(result.choice, c.choice) << c.name;
    EXPECT_EQ(result.key, KeyText(1, c.key)) << c.name;
    // The window is compared only for runs that end with Escape.
    if (c.key == kEscape) ExpectWindow(run, items, c.firstShown, c.choice, c.name);
  }
}

TEST(PickList, AWheelNotchMovesTheHighlightThreeItemsAndStopsAtTheEnds) {
  struct Case {
    const char* name;
    List list;
    int start;
    int up;  // notches in one turn
    int down;
    int choice;
    int firstShown;
  };
  // After the starting item come the notches up, the notches down, the expected choice and the
  // first item in view. From item 3 of the games a notch passes 4 and 5, skips the line at 6 and
  // stops on 7. From item 19 of 50 it reaches 22, and the window follows to items 3 to 22.
  const Case cases[] = {
      {"a notch down moves three items", List::kNine, 1, 0, 1, 4, 1},
      {"two notches move six", List::kNine, 1, 0, 2, 7, 1},
      {"a notch up moves three back", List::kNine, 7, 1, 0, 4, 1},
      {"it stops at the last item where the arrow keys would wrap", List::kNine, 8, 0, 1, 9, 1},
      {"and at the first", List::kNine, 2, 1, 0, 1, 1},
      {"a separator is not one of the three", List::kGames, 3, 0, 1, 7, 1},
      // 50 lines, 20 rows shown.
      {"the window follows the highlight down", List::kLines, 19, 0, 1, 22, 3},
      {"and up", List::kLines, 50, 2, 0, 44, 31},
      {"a notch up and one down in the same turn cancel", List::kLines, 19, 1, 1, 19, 1},
  };
  for (const auto& c : cases) {
    PickRun run;
    // Anywhere on the screen: the list owns the pointer while it runs.
    for (int k = 0; k < c.up; ++k) run.backend.Press(24, 70, PointerEvent::kWheelUp);
    // The wheel has no event of its own in the script: a notch is a press of a wheel button. No
    // Pause comes between the notches, so the list gets them in one turn and acts on their sum.
    for (int k = 0; k < c.down; ++k) run.backend.Press(1, 1, PointerEvent::kWheelDown);
    run.Pause().Keys({kEscapeKey});
    auto items = Make(c.list);
    PickResult result = run.Run(items, c.start);
    EXPECT_EQ(result.choice, c.choice) << c.name;
    ExpectWindow(run, items, c.firstShown, c.choice, c.name);
  }
}

TEST(PickList, ArrowRepeatsAtOnceThenAfterSixTicksThenEveryTwo) {
  // Item 1 of 50: the first step brings the choice to the last row (item 20), each further one
  // scrolls by one.
  const std::pair<int, int> cases[] = {{0, 20}, {5, 20}, {6, 21}, {7, 21}, {8, 22}, {10, 23}};
  for (const auto& [releaseTick, choice] : cases) {
    PickRun run;
    run.backend.Press(22, kBar);
    run.AtTick(releaseTick);
    run.backend.Release(22, kBar);
    run.Pause().Keys({kEnterKey});
    auto items = MoneyLines();
    EXPECT_EQ(run.Run(items, 1).choice, choice) << "released at tick " << releaseTick;
    // The choice stays on the last of the 20 rows while the arrow scrolls, so the first item shown
    // is the choice less 19.
    ExpectWindow(run, items, choice - 19, choice, "repeat");
  }
}

TEST(PickList, ClickOutsideRestoresThePointerStateOfTheTurn) {
  PickRun run;
  run.backend.Move(5, 15);
  // This turn leaves the pointer on row 5, column 15. The click outside has to come in a later
  // turn, so that there is an earlier state to go back to.
  run.Pause();
  run.backend.Click(20, 60);
  run.Pause().Keys({kEnterKey});
  auto items = NineItems();
  EXPECT_EQ(run.Run(items, 3).choice, 3);
  PointerState state = run.console.MouseState();
  // The pointer reports pixels, eight to a cell: y from 32 to 39 is row 5.
  EXPECT_EQ(state.y / 8 + 1, 5);
  EXPECT_EQ(state.x / 8 + 1, 15);
  EXPECT_EQ(state.buttons, 0);
  EXPECT_EQ(run.console.MousePresses(1).count, 0) << "the press is discarded";
}

TEST(PickList, EndingWhileTheButtonIsHeldFreesThePointer) {
  PickRun run;
  run.backend.Press(6, 15);
  // Enter arrives with no release before it, so the list ends while the button is still down.
  run.Pause().Keys({kEnterKey});
  run.Pause();
  // The move is a turn after the Enter, so it reaches the console only when the list has closed.
  // It must then get through to a place outside the old box.
  run.backend.Move(20, 60);
  auto items = NineItems();
  EXPECT_EQ(run.Run(items, 1).choice, 4);
  // The move is still waiting in the script, and the console takes it in here.
  run.console.WaitForInput(kForever);
  PointerState state = run.console.MouseState();
  EXPECT_EQ(state.y / 8 + 1, 20);
  EXPECT_EQ(state.x / 8 + 1, 60);
}

TEST(PickList, OnlyPressesMadeWhileTheListShowsActOnIt) {
  struct Case {
    const char* name;
    std::function<void(PickRun&)> before;  // taken in before the list opens
    std::function<void(PickRun&)> during;
    std::vector<KeyText> keys;
    // The result on a list that opens on item 3; a 3 here means that the earlier input moved
    // nothing.
    int choice;
    char key;
  };
  // Nine items on rows 3..11, the list opening on item 3; row 6 holds item 4.
  const Case cases[] = {
      {"a right click before does not end the list",
       [](PickRun& r) { r.backend.Click(6, 15, kRight); },
       [](PickRun&) {},
       {kDownKey, kEnterKey},
       4,
       kEnter},
      {"a right button held from before does not end it",
       [](PickRun& r) { r.backend.Press(20, 60, kRight); },
       [](PickRun&) {},
       {kEnterKey},
       3,
       kEnter},
      {"a right click made while it shows ends it after one held from before",
       [](PickRun& r) { r.backend.Press(20, 60, kRight); },
       [](PickRun& r) { r.backend.Release(20, 60, kRight).Click(20, 60, kRight); },
       {},
       3,
       kEscape},
      {"a left click before neither moves the highlight nor chooses",
       [](PickRun& r) { r.backend.Click(6, 15).Click(6, 15); },
       [](PickRun&) {},
       {kEnterKey},
       3,
       kEnter},
      {"a left button held from before does not drag the highlight",
       [](PickRun& r) { r.backend.Press(6, 15); },
       [](PickRun& r) { r.backend.Move(8, 15).Release(8, 15); },
       {kEnterKey},
       3,
       kEnter},
      {"a notch of the wheel before does not move the highlight",
       [](PickRun& r) { r.backend.Press(6, 15, PointerEvent::kWheelDown); },
       [](PickRun&) {},
       {kEnterKey},
       3,
       kEnter},
      {"a left click made while it shows still chooses",
       [](PickRun& r) { r.backend.Click(4, 15); },
       [](PickRun& r) { r.backend.Click(8, 15); },
       {kEnterKey},
       6,
       kEnter},
  };
  for (const auto& c : cases) {
    PickRun run;
    c.before(run);
    // The order matters: the console must have taken in the first part before the list opens,
    // while the second part is still unread and arrives with the list showing.
    run.TakenInBefore();
    c.during(run);
    // The case that ends by a right click gives no keys, so nothing else could end its list.
    run.Pause().Keys(c.keys);
    auto items = NineItems();
    PickResult result = run.Run(items, 3);
    EXPECT_EQ(result.choice, c.choice) << c.name;
    EXPECT_EQ(result.key, KeyText(1, c.key)) << c.name;
  }
}

}  // namespace
}  // namespace dugout
