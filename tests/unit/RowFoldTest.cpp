// Which row of the 25-row frame a 24-row terminal leaves out, and where the others land.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ui/Console.h"
#include "ui/RowFold.h"
#include "ui/SCRNDISP.h"
#include "ui/ScriptedBackend.h"

namespace dugout {
namespace {

constexpr std::uint8_t kHelp = attr::kTitleBand;

// A 25-row frame, blank on black, with text placed by row.
struct Grid {
  std::vector<Cell> cells = std::vector<Cell>(25 * kScreenColumns, MakeCell(' ', attr::kNormal));
  int cursorRow = 1;
  bool cursorVisible = false;

  Grid& Put(int row, int column, std::string_view text, std::uint8_t attribute = attr::kNormal) {
    for (char c : text) {
      cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)] =
          MakeCell(static_cast<std::uint8_t>(c), attribute);
      ++column;
    }
    return *this;
  }
  Grid& Cursor(int row) {
    cursorRow = row;
    cursorVisible = true;
    return *this;
  }
  Frame AsFrame(int rows = 25) const {
    Frame f;
    f.cells = cells.data();
    f.rows = rows;
    f.cursorRow = cursorRow;
    f.cursorVisible = cursorVisible;
    return f;
  }
};

// The frame's bottom border with a divider's join in it, as the date screens draw it.
std::string BottomBorder() {
  std::string row = "\xC8" + std::string(78, '\xCD') + "\xBC";
  row[26] = '\xCF';
  return row;
}

TEST(RowFoldTest, LeavesOutTheRowThatCarriesLeastAndNeverTheCursorsRow) {
  struct Case {
    const char* what;
    Grid grid;
    int hidden;
  };
  const Case kCases[] = {
      {"the bottom border under a help band",
       Grid().Put(24, 1, BottomBorder()).Put(25, 2, "Enter", kHelp), 24},
      {"row 24 blank", Grid().Put(23, 2, "last").Put(25, 2, "Esc menu", kHelp), 24},
      {"a box's bottom edge and its shadow on row 24",
       Grid()
           .Put(24, 1, BottomBorder())
           .Put(24, 9, "\xC8\xCD\xCD\xBC")
           .Put(24, 13, "\xCD\xCD", attr::kShadow),
       24},
      {"lines from the first of the set (│)",
       Grid().Put(24, 1, "\xB3\xB3").Put(25, 2, "Esc", kHelp), 24},
      {"lines to the last of the set (┌)", Grid().Put(24, 1, "\xDA\xC4").Put(25, 2, "Esc", kHelp),
       24},
      {"ink the colour of its paper shows nothing",
       Grid().Put(24, 5, "hidden", 0x00).Put(25, 2, "Esc", kHelp), 24},
      {"blanks 0 and 255", Grid().Put(24, 5, std::string("\0\xFF", 2)).Put(25, 2, "Esc", kHelp),
       24},
      {"a question written into the border",
       Grid()
           .Put(24, 1, BottomBorder())
           .Put(24, 4, " Print the summary? ")
           .Put(25, 2, "Enter print", kHelp),
       1},
      {"the shade just below the lines (▓) is content",
       Grid().Put(24, 30, "\xB2").Put(25, 2, "Esc", kHelp), 1},
      {"the block just above the lines (█) is content",
       Grid().Put(24, 30, "\xDB").Put(25, 2, "Esc", kHelp), 1},
      {"a listing to row 24 above a prompt",
       Grid().Put(1, 1, "title").Put(24, 1, "N 1708 CHC").Put(25, 1, "Enter for menu?").Cursor(25),
       1},
      {"a listing to row 24 and nothing under it",
       Grid().Put(1, 1, "title").Put(24, 1, "N 1708 CHC"), 25},
      {"a blank help band is nothing",
       Grid().Put(24, 1, "N 1708 CHC").Put(25, 1, std::string(80, ' '), kHelp), 25},
      {"the cursor on a bare row 24, help under it",
       Grid().Put(24, 1, BottomBorder()).Put(25, 2, "Esc", kHelp).Cursor(24), 1},
      {"the cursor on a bare row 24, nothing under it",
       Grid().Put(24, 1, BottomBorder()).Cursor(24), 25},
      {"the cursor on row 25 with nothing yet typed", Grid().Put(24, 1, "N 1708 CHC").Cursor(25),
       1},
      {"the cursor on row 1 wins over the help band",
       Grid().Put(24, 1, "N 1708 CHC").Put(25, 2, "Esc", kHelp).Cursor(1), 25},
      {"a hidden cursor does not count", Grid().Put(24, 1, BottomBorder()).Put(25, 2, "Esc", kHelp),
       24},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ChooseRowFold(c.grid.AsFrame(), 24).hidden, c.hidden);
  }
}

TEST(RowFoldTest, OnlyATerminalOneRowShortOfTheScreenFolds) {
  EXPECT_EQ(LeastTerminalRows(25), 24);
  EXPECT_EQ(LeastTerminalRows(43), 43);
  EXPECT_EQ(LeastTerminalRows(50), 50);
  Grid grid;
  grid.Put(24, 1, BottomBorder()).Put(25, 2, "Esc menu", kHelp);
  for (int terminalRows : {23, 25, 26, 60}) {
    SCOPED_TRACE(terminalRows);
    EXPECT_EQ(ChooseRowFold(grid.AsFrame(), terminalRows).hidden, 0);
  }
  std::vector<Cell> tall(43 * kScreenColumns, MakeCell(' ', attr::kNormal));
  Frame taller;
  taller.cells = tall.data();
  taller.rows = 43;
  EXPECT_EQ(ChooseRowFold(taller, 42).hidden, 0);
}

// Worked by hand: leaving out row 24 puts row 25 on terminal row 24; leaving out row 1 moves every
// row up one; leaving out row 25 moves nothing.
TEST(RowFoldTest, MapsRowsBothWays) {
  struct Case {
    int hidden;
    int frameRowOn[4];     // terminal rows 1, 2, 23, 24
    int terminalRowOf[5];  // frame rows 1, 2, 23, 24, 25
  };
  const Case kCases[] = {
      {0, {1, 2, 23, 24}, {1, 2, 23, 24, 25}},
      {24, {1, 2, 23, 25}, {1, 2, 23, 0, 24}},
      {1, {2, 3, 24, 25}, {0, 1, 22, 23, 24}},
      {25, {1, 2, 23, 24}, {1, 2, 23, 24, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.hidden);
    const RowFold fold{c.hidden};
    const int terminalRows[] = {1, 2, 23, 24};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(fold.FrameRow(terminalRows[i]), c.frameRowOn[i]);
    const int frameRows[] = {1, 2, 23, 24, 25};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(fold.TerminalRow(frameRows[i]), c.terminalRowOf[i]);
  }
}

// The library's own screens, painted as the program paints them: the date lists, the menus and the
// panels fold their help band onto the bottom border; the match-up's summary question, written
// into that border, is shown with the band by leaving out the title row.
TEST(RowFoldTest, TheLibraryScreensFoldOrWindowAsTheyShould) {
  LibraryImage library(static_cast<std::size_t>(LibraryWords(DUGOUT_LIBRARY_FILE)) + 1, 0);
  ASSERT_EQ(LoadLibrary(DUGOUT_LIBRARY_FILE, library), 0);
  struct Case {
    std::vector<const char*> screens;  // painted in this order
    int hidden;
  };
  const Case kCases[] = {
      {{"comp"}, 24},
      {{"over16"}, 24},
      {{"overl11"}, 24},
      {{"over21"}, 24},
      {{"over24"}, 24},
      {{"REVIEW1"}, 24},
      {{"scorebrd"}, 24},
      {{"basebal2"}, 24},
      {{"basebal2", "overlay"}, 1},
      {{"basebal2", "overlay2"}, 1},
      {{"basebal2", "overlay3"}, 24},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.screens));
    ScriptedBackend backend;
    Console console(backend);
    for (const char* name : c.screens) ASSERT_EQ(ShowLibraryScreen(console, library, name), 0);
    console.Present();
    Frame frame;
    frame.cells = backend.LastFrame().data();
    frame.rows = backend.LastFrameRows();
    EXPECT_EQ(ChooseRowFold(frame, 24).hidden, c.hidden);
  }
}

}  // namespace
}  // namespace dugout
