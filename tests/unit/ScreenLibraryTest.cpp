/*
 * Builds small screen libraries in memory, writes them to a scratch folder, loads them back and
 * shows their screens on a scripted console, then compares the console cell by cell with a picture
 * worked out separately. Screens come either from BuildLibrary, the real writer, or from RawImage,
 * which lays down words the writer would refuse. The fixture first paints an old picture, so a
 * cell left unpainted or painted by mistake shows up. Expected pictures are taken from the live
 * console, so they normally have to be computed before the screen is shown. Later tests cover the
 * shipped screens, their text form and the writer.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "ui/Console.h"
#include "ui/SCRNDISP.h"
#include "ui/ScreenSource.h"
#include "ui/ScriptedBackend.h"

namespace dugout {
namespace {

namespace fs = std::filesystem;

constexpr int kTextAttr = 7;

// --- Building libraries by hand --------------------------------------------------------------

Cell PatternCell(int row, int column, int salt) {
  // The character stays within A to Z, so a pattern cell is never taken for character 7, which
  // marks a run in a record. Neighbours in a row differ by 3 in the alphabet, so they never form a
  // run either. The salt moves the whole pattern: the old picture uses 11 and the default screen
  // 1, ten letters apart, so the two differ at every position.
  auto ch = static_cast<std::uint8_t>('A' + (row * 7 + column * 3 + salt) % 26);
  auto at = static_cast<std::uint8_t>(1 + (row + column * 5 + salt) % 120);
  return MakeCell(ch, at);
}

// The cells are stored row by row from the top left corner, both edges included, which is the
// order At and the writer depend on. The defaults give transition 0 on a 25-row display.
ScreenSource Screen(std::string name, int top, int left, int bottom, int right, int transition = 0,
                    int rows = 25, int salt = 1) {
  ScreenSource s;
  s.name = std::move(name);
  s.rows = rows;
  s.transition = transition;
  s.top = top, s.left = left, s.bottom = bottom, s.right = right;
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) s.cells.push_back(PatternCell(r, c, salt));
  }
  return s;
}

// A directory entry and record written word by word, for what the writer refuses to produce.
struct RawScreen {
  std::string name;  // the 8 stored bytes, zero padded
  int top, left, bottom, right;
  // These are the words that follow the two rectangle words. Nothing checks that they fill the
  // rectangle, which lets a test store a record that is too short or asks for too much.
  std::vector<std::uint16_t> stream;
};

// Word 0 holds the number of screens and word 1 the marker 26. Entry d starts at word 7 * d, so
// the first seven words are the header and the records begin after 7 * (n + 1) words: at word 14
// for one screen, at 21 for two.
std::vector<std::uint16_t> RawImage(const std::vector<RawScreen>& screens) {
  std::vector<std::uint16_t> image(7 * (screens.size() + 1), 0);
  image[0] = static_cast<std::uint16_t>(screens.size());
  image[1] = 26;
  for (std::size_t d = 1; d <= screens.size(); ++d) {
    const RawScreen& s = screens[d - 1];
    // The image's present size is where this screen's record will start, so the entry has to be
    // filled in before the record is appended below.
    image[7 * d] = static_cast<std::uint16_t>(image.size());
    // The high byte is the number of rows and the low byte the transition, here 25 rows and
    // transition 0.
    image[7 * d + 2] = static_cast<std::uint16_t>(25 << 8);
    std::string name = s.name;
    name.resize(8, '\0');
    for (std::size_t i = 0; i < 4; ++i) {
      // Two characters share a word, the earlier one in the low byte, so the name lies in reading
      // order once the words are written low byte first. The cast to unsigned char keeps a
      // character above 127 from spreading its sign into the other half.
      image[7 * d + 3 + i] =
          static_cast<std::uint16_t>(static_cast<unsigned char>(name[2 * i]) |
                                     static_cast<unsigned char>(name[2 * i + 1]) << 8);
    }
    image.push_back(static_cast<std::uint16_t>(s.top | s.left << 8));
    image.push_back(static_cast<std::uint16_t>(s.bottom | s.right << 8));
    image.insert(image.end(), s.stream.begin(), s.stream.end());
  }
  return image;
}

std::vector<std::uint8_t> FileBytes(const std::vector<std::uint16_t>& image) {
  // Seven bytes come before the image. The text differs from the DUGOUT the writer puts there, yet
  // these files are expected to load, so the tests also show that loading does not depend on it.
  std::vector<std::uint8_t> bytes{'H', 'E', 'A', 'D', 'E', 'R', 0x1A};
  for (std::uint16_t w : image) {
    bytes.push_back(static_cast<std::uint8_t>(w & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(w >> 8));
  }
  // One byte follows the image, so a file of W words is 8 + 2 * W bytes long. That is where the
  // (size - 8) / 2 used throughout these tests comes from.
  bytes.push_back(0);
  return bytes;
}

// Word w lies at bytes 7 + 2 * w and 8 + 2 * w, low byte first: word 1 is bytes 9 and 10. There is
// no range check, so callers must keep w inside the image.
std::uint16_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t w) {
  return static_cast<std::uint16_t>(bytes[7 + 2 * w] | bytes[8 + 2 * w] << 8);
}
void SetWord(std::vector<std::uint8_t>& bytes, std::size_t w, std::uint16_t value) {
  bytes[7 + 2 * w] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[8 + 2 * w] = static_cast<std::uint8_t>(value >> 8);
}

::testing::AssertionResult SameCells(const std::vector<Cell>& actual,
                                     const std::vector<Cell>& expected) {
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure() << actual.size() << " cells, expected " << expected.size();
  }
  // Stops at the first difference and gives it as a screen position, taking 80 cells to a row:
  // index 85 is row 2, column 6.
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != expected[i]) {
      return ::testing::AssertionFailure()
             << "row " << i / 80 + 1 << " column " << i % 80 + 1 << ": got char "
             << int{CellChar(actual[i])} << " attr " << int{CellAttr(actual[i])}
             << ", expected char " << int{CellChar(expected[i])} << " attr "
             << int{CellAttr(expected[i])};
    }
  }
  return ::testing::AssertionSuccess();
}

// A console over the scripted backend, a scratch folder whose path holds no '.', and the old
// picture every test paints over.
class ScreenLibraryTest : public ::testing::Test {
 protected:
  // The display kind decides how many text rows the console can have. The derived row tests pass
  // other kinds; every other test runs on kind 7.
  explicit ScreenLibraryTest(int displayKind = 7) : backend(displayKind), console(backend) {}

  void SetUp() override {
    // The process number keeps test programs running at the same time apart, and the counter does
    // the same for the tests within one process.
    dir = fs::temp_directory_path() /
          ("dugout_screens_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    // File names are told apart by whether they hold a '.', and the tests pass whole paths, so a
    // dot in the folder's name would upset the cases. A skip here returns from SetUp and the test
    // body does not run.
    if (dir.string().find('.') != std::string::npos) GTEST_SKIP() << "scratch path holds a '.'";
    fs::create_directories(dir);
    PaintOld();
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  // Fills as many rows as the console has now, so a test that changes the row count has to call it
  // again afterwards.
  void PaintOld() {
    CellImage old;
    for (int r = 1; r <= console.Rows(); ++r) {
      for (int c = 1; c <= 80; ++c) old.push_back(PatternCell(r, c, 11));
    }
    console.RestoreRect(1, 1, console.Rows(), 80, old);
  }

  std::string Write(const std::vector<std::uint8_t>& bytes, const std::string& name = "LIB.TSL") {
    std::string path = (dir / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // status of LoadLibrary; library holds the image when it is 0.
  int Load(const std::vector<std::uint8_t>& bytes, LibraryImage& library) {
    std::string path = Write(bytes);
    // The array needs one word more than the image. The spare word takes the bytes after the last
    // whole word, and LoadLibrary refuses an array without it.
    library.assign(static_cast<std::size_t>(LibraryWords(path)) + 1, 0);
    return LoadLibrary(path, library);
  }
  LibraryImage Loaded(const std::vector<std::uint8_t>& bytes) {
    LibraryImage library;
    // A failed load is recorded but does not stop the test, because the fatal form cannot be used
    // in a function that returns a value.
    EXPECT_EQ(Load(bytes, library), 0);
    return library;
  }
  LibraryImage Loaded(const std::vector<ScreenSource>& screens) {
    return Loaded(BuildLibrary(screens));
  }

  // ShowScreen writes the normalised name and the entry's rows and transition back into its
  // arguments. Taking both by value keeps those changes away from the caller. The default of -2
  // draws no shadow, so most tests need only reckon with the rectangle itself.
  int Show(const LibraryImage& library, std::string name, int options = -2) {
    return ShowScreen(console, name, library, 0, options);
  }

  // What painting the screen directly over the current console gives.
  CellImage Reference(const ScreenSource& s, bool cleared) const {
    // Starts from what the console shows at this moment, so it normally comes before Show. With
    // cleared set, everything outside the rectangle is a blank in attribute 7 instead of the old
    // picture. The console must already have at least s.bottom rows, or the loop would index past
    // the end.
    CellImage cells = console.Cells();
    if (cleared) std::fill(cells.begin(), cells.end(), MakeCell(' ', kTextAttr));
    for (int r = s.top; r <= s.bottom; ++r) {
      for (int c = s.left; c <= s.right; ++c) {
        cells[static_cast<std::size_t>((r - 1) * 80 + c - 1)] = s.At(r, c);
      }
    }
    return cells;
  }

  static inline int counter = 0;
  fs::path dir;
  // The console is built on the backend, and members are constructed in the order they are
  // declared, so the backend has to stay above it.
  ScriptedBackend backend;
  Console console;
};

// --- Lookup -----------------------------------------------------------------------------------

TEST_F(ScreenLibraryTest, LookupComparesEightBytesAndStopsAtABlankOverAStoredZero) {
  auto one = [](std::string name) { return RawScreen{std::move(name), 1, 1, 1, 1, {'x'}}; };
  // Against the stored AB, the name "AB X" agrees on two letters, then its blank meets the stored
  // zero and the comparison ends as a match. So the second entry, although equal in full, is never
  // reached. ABC fails at the same place because C is not a blank, and A fails because B is stored
  // where the name has run out.
  LibraryImage library = Loaded(
      FileBytes(RawImage({one("AB"), one("AB X"), one("ABCDEFGH"), one("COMP"), one("AB")})));
  struct Case {
    std::string name;
    int entry;  // 0: not found
  } cases[] = {
      {"AB", 1},       {"AB X", 1},  // the first entry already matches at its zero byte
      {"AB Y", 1},     {"A", 0},           {"ABC", 0},
      {"ABCDEFGH", 3}, {"ABCDEFGHIJK", 3},               // only eight characters count
      {"ABCDEFGX", 0}, {"COMP", 4},        {"comp", 0},  // as given: capitals are ShowScreen's job
      {"", 0},
  };
  for (const Case& c : cases) {
    auto entry = FindScreen(library, c.name);
    // Entries are numbered from 1, which leaves 0 free to stand for no match.
    EXPECT_EQ(entry ? entry->index : 0, c.entry) << '"' << c.name << '"';
  }
}

TEST_F(ScreenLibraryTest, ShowScreenNormalisesTheNameAndReportsAMissingScreen) {
  ScreenSource comp = Screen("COMP", 2, 3, 4, 5);
  LibraryImage library = Loaded({comp});

  std::string name = "  comp ";
  int options = 0;
  EXPECT_EQ(ShowScreen(console, name, library, 0, options), 0);
  EXPECT_EQ(name, "COMP");
  // On return options holds the entry's rows and transition word, here 25 rows with transition 0,
  // and no longer the value passed in. A caller that shows several screens with one variable has
  // to set it again each time.
  EXPECT_EQ(options, 25 << 8);
  EXPECT_EQ(console.At(2, 3), comp.At(2, 3));

  CellImage before = console.Cells();
  // The name is trimmed and put in capitals even when the lookup fails; the status is then 1 and
  // nothing is painted.
  name = " nosuch";
  EXPECT_EQ(ShowScreen(console, name, library, 0, options), 1);
  EXPECT_EQ(name, "NOSUCH");
  EXPECT_TRUE(SameCells(console.Cells(), before));
}

// What the activities call: a screen the library lacks is an error naming it and the library,
// and the screen is left as it was.
TEST_F(ScreenLibraryTest, ShowLibraryScreenMakesAMissingOrDamagedScreenAnError) {
  RawScreen torn{"TORN", 1, 1, 2, 80, {MakeCell('x', 7)}};  // 160 cells wanted, 1 stored
  // COMP follows the torn record, so four words are left from the start of TORN's cells to the end
  // of the image, far short of 160. COMP itself is whole and must still be shown at the end of the
  // test: damage counts against one screen, not the library.
  LibraryImage library = Loaded(FileBytes(RawImage({torn, {"COMP", 1, 1, 1, 1, {'c'}}})));
  CellImage before = console.Cells();
  struct {
    const char* name;
    const char* line;
  } cases[] = {{"over21", "baseS91.TSL: no screen named over21"},
               {"torn", "baseS91.TSL: the screen torn is damaged"}};
  for (const auto& c : cases) {
    try {
      ShowLibraryScreen(console, library, c.name);
      ADD_FAILURE() << c.name << " was shown";
    } catch (const MissingScreen& missing) {
      // The message carries the name as the caller wrote it, in small letters, although the lookup
      // works on capitals.
      EXPECT_STREQ(missing.what(), c.line);
    }
    EXPECT_TRUE(SameCells(console.Cells(), before)) << c.name;
  }
  EXPECT_EQ(ShowLibraryScreen(console, library, "comp"), 0);
}

TEST_F(ScreenLibraryTest, FirstMatchingEntryWins) {
  RawScreen first{"TWIN", 1, 1, 1, 1, {MakeCell('1', 7)}};
  RawScreen second{"TWIN", 1, 1, 1, 1, {MakeCell('2', 7)}};
  LibraryImage library = Loaded(FileBytes(RawImage({first, second})));
  EXPECT_EQ(Show(library, "twin"), 0);
  EXPECT_EQ(console.At(1, 1), MakeCell('1', 7));
}

// --- Record decoding ---------------------------------------------------------------------------

TEST_F(ScreenLibraryTest, RunsFillConsecutiveCellsAcrossRowsAndAreCutAtTheRectangle) {
  constexpr Cell kBullet = MakeCell(7, 14);  // character 7 can only be stored as a run
  constexpr Cell kA = MakeCell('A', 31);
  // A word whose low byte is 7 announces a run: its high byte counts the repeats after the first
  // cell, and the next word is the cell. The stream therefore gives 1 + 1 + 4 + 1 cells, and the
  // last run, asking for ten, fills the eighth and final position of the 2 by 4 rectangle.
  RawScreen s{"RUNS",
              2,
              5,
              3,
              8,
              {0x0007, kBullet,               // high byte 0: one cell
               MakeCell('x', 7), 0x0307, kA,  // four cells: row 2 columns 7-8, row 3 columns 5-6
               MakeCell('y', 7), 0x0907, MakeCell('z', 9)}};  // ten asked for, one position left
  LibraryImage library = Loaded(FileBytes(RawImage({s})));
  CellImage expected = console.Cells();
  auto at = [&](int r, int c) -> Cell& {
    return expected[static_cast<std::size_t>((r - 1) * 80 + c - 1)];
  };
  at(2, 5) = kBullet, at(2, 6) = MakeCell('x', 7), at(2, 7) = kA, at(2, 8) = kA;
  at(3, 5) = kA, at(3, 6) = kA, at(3, 7) = MakeCell('y', 7), at(3, 8) = MakeCell('z', 9);

  ASSERT_EQ(Show(library, "RUNS"), 0);
  EXPECT_TRUE(SameCells(console.Cells(), expected));
}

// --- Shadow ------------------------------------------------------------------------------------

struct Box {
  // All four edges belong to the box.
  int top, left, bottom, right;
  bool Holds(int r, int c) const { return r >= top && r <= bottom && c >= left && c <= right; }
};

// The shadow is the rectangle moved one row down and two columns right, less what the screen
// covers. For 5,10 to 8,78 that leaves columns 79 and 80 of rows 6 to 9, and row 9 from column 12
// to 78. The right strip needs both of its columns: with the right edge at 79 only one is free,
// and none is drawn.
TEST_F(ScreenLibraryTest, ShadowDarkensTheCellsRightOfAndBelowTheScreenOnly) {
  struct Case {
    Box rect;
    int options;
    std::vector<Box> shadow;
  } cases[] = {
      {{5, 10, 8, 78}, 0, {{6, 79, 9, 80}, {9, 12, 9, 78}}},
      {{5, 10, 8, 79}, 0, {{9, 12, 9, 79}}},  // no room on the right
      {{5, 10, 8, 80}, -1, {{9, 12, 9, 80}}},
      {{20, 10, 25, 30}, 0, {{21, 31, 25, 32}}},  // the last row: nothing below
      {{1, 1, 24, 77}, 0, {{2, 78, 25, 79}, {25, 3, 25, 77}}},
      {{5, 10, 8, 60}, -2, {}},  // below -1 no shadow is drawn
  };
  for (const Case& c : cases) {
    PaintOld();
    ScreenSource s = Screen("BOX", c.rect.top, c.rect.left, c.rect.bottom, c.rect.right);
    LibraryImage library = Loaded({s});
    // Of the options tried here, -1 is the one that clears the display first, so its shadow falls
    // on blanks and not on the old picture.
    CellImage expected = Reference(s, c.options == -1);
    for (int r = 1; r <= 25; ++r) {
      for (int col = 1; col <= 80; ++col) {
        bool shaded = std::any_of(c.shadow.begin(), c.shadow.end(),
                                  [&](const Box& b) { return b.Holds(r, col); });
        Cell& cell = expected[static_cast<std::size_t>((r - 1) * 80 + col - 1)];
        // A shadow keeps the character underneath and changes only the attribute, to 8.
        if (shaded) cell = MakeCell(CellChar(cell), 8);
      }
    }
    EXPECT_EQ(Show(library, "BOX", c.options), 0);
    EXPECT_TRUE(SameCells(console.Cells(), expected))
        << "rect " << c.rect.top << "," << c.rect.left << "-" << c.rect.bottom << ","
        << c.rect.right;
  }
}

// --- Rows --------------------------------------------------------------------------------------

TEST_F(ScreenLibraryTest, ScreenForFewerRowsLeavesATallerDisplayAsItIs) {
  console.SetTextRows(43);
  // SetUp painted 25 rows. The other 18 need the old pattern too, or the test could not tell
  // whether they were left alone.
  PaintOld();
  ScreenSource s = Screen("FULL", 1, 1, 25, 80);
  LibraryImage library = Loaded({s});
  CellImage expected = Reference(s, false);
  // The shadow row falls below the screen, on the taller display's row 26.
  for (int c = 3; c <= 80; ++c) {
    Cell& cell = expected[static_cast<std::size_t>(25 * 80 + c - 1)];
    cell = MakeCell(CellChar(cell), 8);
  }
  EXPECT_EQ(Show(library, "FULL", 0), 0);
  EXPECT_EQ(console.Rows(), 43);
  EXPECT_TRUE(SameCells(console.Cells(), expected));
}

TEST_F(ScreenLibraryTest, SwitchingRowsClearsAndShadowKeepsToTheRowsThereWere) {
  ScreenSource s = Screen("TALL", 1, 1, 43, 78, 0, 43);
  LibraryImage library = Loaded({s});
  EXPECT_EQ(Show(library, "TALL", 0), 0);
  ASSERT_EQ(console.Rows(), 43);
  // The reference is built after showing, because the screen reaches row 43 and the console had
  // only 25 rows before the switch. Changing the row count clears the display, hence the blank
  // background.
  CellImage expected = Reference(s, true);
  // The shadow stops at row 25, the display's last row before the switch.
  for (int r = 2; r <= 25; ++r) {
    for (int c = 79; c <= 80; ++c) {
      expected[static_cast<std::size_t>((r - 1) * 80 + c - 1)] = MakeCell(' ', 8);
    }
  }
  EXPECT_TRUE(SameCells(console.Cells(), expected));
}

TEST_F(ScreenLibraryTest, OptionsMinusThreeSwitchesEvenWhenTheRowsSuffice) {
  ScreenSource s = Screen("SMALL", 3, 3, 5, 5);
  LibraryImage library = Loaded({s});
  // The display has the 25 rows this screen asks for, so only the option forces the switch. The
  // switch shows in the old picture being gone around the rectangle.
  CellImage expected = Reference(s, true);
  EXPECT_EQ(Show(library, "SMALL", -3), 0);  // -3: switch, no shadow
  EXPECT_TRUE(SameCells(console.Cells(), expected));
}

class ScreenLibraryRowsTest
    : public ScreenLibraryTest,
      public ::testing::WithParamInterface<std::tuple<int, int, int, int, int>> {
 protected:
  // The display kind must be known when the base class builds its console, before SetUp runs.
  // GetParam is static, so it can be called this early.
  ScreenLibraryRowsTest() : ScreenLibraryTest(std::get<0>(GetParam())) {}
};

TEST_P(ScreenLibraryRowsTest, RowsAvailableDependOnTheDisplayKind) {
  auto [kind, rows, bottom, status, rowsAfter] = GetParam();
  LibraryImage library = Loaded({Screen("ROWS", 1, 1, bottom, 80, 0, rows)});
  CellImage before = console.Cells();
  EXPECT_EQ(Show(library, "ROWS"), status);
  EXPECT_EQ(console.Rows(), rowsAfter);
  // Status 2 means that the display cannot give the rows the screen needs. The refusal has to come
  // before anything is painted or cleared.
  if (status == 2) {
    EXPECT_TRUE(SameCells(console.Cells(), before));
  }
}

// What counts is whether the bottom row fits, not whether the display has all the rows asked for.
// Kind 5 answers a wish for 50 with 43, enough for a bottom row of 43. Kind 1 stays at 25, which
// will do for bottom row 25 but not for 30.
INSTANTIATE_TEST_SUITE_P(
    ScreenLibrary, ScreenLibraryRowsTest,
    // display kind, rows wanted, bottom row, status, rows afterwards
    ::testing::Values(std::make_tuple(7, 50, 50, 0, 50), std::make_tuple(11, 43, 43, 0, 43),
                      std::make_tuple(6, 50, 26, 0, 50), std::make_tuple(4, 50, 50, 2, 25),
                      std::make_tuple(5, 50, 43, 0, 43), std::make_tuple(1, 43, 30, 2, 25),
                      std::make_tuple(1, 43, 25, 0, 25)));

// --- Transitions -------------------------------------------------------------------------------

class ScreenLibraryTransitionTest : public ScreenLibraryTest,
                                    public ::testing::WithParamInterface<int> {};

TEST_P(ScreenLibraryTransitionTest, EndsOnExactlyTheTargetPicture) {
  int t = GetParam();
  // Transition 1 and the numbers from 12 up clear the display before painting; the others leave
  // the old picture around the rectangle.
  bool clears = t == 1 || t >= 12;
  // The small rectangles lie against the edges: one column wide at column 80, and three columns in
  // the last two rows. An effect that steps outwards or halves a width could overrun or skip cells
  // there.
  for (Box rect : {Box{3, 5, 20, 70}, Box{1, 1, 25, 80}, Box{1, 80, 2, 80}, Box{24, 1, 25, 3}}) {
    PaintOld();
    // The salt changes with the transition but never brings the screen level with the old picture:
    // the letters are t + 9 apart, which for none of the tested numbers is a multiple of 26.
    ScreenSource s = Screen("T", rect.top, rect.left, rect.bottom, rect.right, t, 25, t + 20);
    LibraryImage library = Loaded({s});
    CellImage expected = Reference(s, clears);
    EXPECT_EQ(Show(library, "T"), 0);
    EXPECT_TRUE(SameCells(console.Cells(), expected))
        << "transition " << t << " rect " << rect.top << "," << rect.left << "-" << rect.bottom
        << "," << rect.right;
  }
}

INSTANTIATE_TEST_SUITE_P(ScreenLibrary, ScreenLibraryTransitionTest,
                         ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 255));

// A count of 0 means that the picture is painted in one go. For 5 and 8 the count follows the
// bottom row, not the rectangle's height: rows 3 to 20 are 18 rows, but the effect takes 19 frames
// and 19 ticks. Number 10 takes ten of each.
TEST_F(ScreenLibraryTest, TransitionsPresentOneFramePerWait) {
  constexpr int kBottom = 20;
  struct Case {
    int transition;
    int frames;
    int ticks;  // -1: short delays, not whole ticks
  } cases[] = {
      {0, 0, 0},   {1, 0, 0},    {2, 39, -1},
      {3, 0, 0},   {4, 17, -1},  {5, kBottom - 1, kBottom - 1},
      {6, 0, 0},   {7, 0, 0},    {8, kBottom - 1, kBottom - 1},
      {9, 79, -1}, {10, 10, 10}, {11, 0, 0},
  };
  for (const Case& c : cases) {
    PaintOld();
    LibraryImage library = Loaded({Screen("T", 3, 5, kBottom, 70, c.transition)});
    backend.RecordFrames(true);
    // Frames pile up in the backend and the clock runs on from case to case, so both are measured
    // as differences.
    std::size_t framesBefore = backend.Frames().size();
    std::uint32_t ticksBefore = console.TickCount();
    EXPECT_EQ(Show(library, "T"), 0);
    EXPECT_EQ(backend.Frames().size() - framesBefore, static_cast<std::size_t>(c.frames))
        << "transition " << c.transition;
    if (c.ticks >= 0) {
      EXPECT_EQ(console.TickCount() - ticksBefore, static_cast<std::uint32_t>(c.ticks))
          << "transition " << c.transition;
    }
  }
}

// The frame where each animated effect first shows, so that one running backwards or taking its
// cells from the wrong picture is caught even though it ends on the right one.
TEST_F(ScreenLibraryTest, EffectsStartFromTheOldPictureInTheirOwnDirection) {
  constexpr int kBottom = 12;
  using Picture = CellImage;
  // Rows 1..kBottom, columns a..b of into from columns from.. of source.
  auto columns = [](Picture& into, const Picture& source, int a, int b, int from) {
    for (int r = 1; r <= kBottom; ++r) {
      for (int c = a; c <= b; ++c) {
        into[static_cast<std::size_t>((r - 1) * 80 + c - 1)] =
            source[static_cast<std::size_t>((r - 1) * 80 + from + (c - a) - 1)];
      }
    }
  };
  // Copies whole 80-column rows: rows a to b of into receive the rows of source that start at
  // from. With a = 2, b = 12 and from = 1, the picture moves down by one row.
  auto rows = [](Picture& into, const Picture& source, int a, int b, int from) {
    std::copy(source.begin() + (from - 1) * 80, source.begin() + (from + b - a) * 80,
              into.begin() + (a - 1) * 80);
  };
  struct Case {
    int transition;
    std::size_t frame;
    std::function<void(Picture&, const Picture& old, const Picture& target)> expect;
  } cases[] = {
      {5, 0,  // down: the target's last row enters at the top
       [&](Picture& e, const Picture& old, const Picture& target) {
         rows(e, old, 2, kBottom, 1);
         rows(e, target, 1, 1, kBottom);
       }},
      {8, 0,  // up: the target's first row enters at the bottom
       [&](Picture& e, const Picture& old, const Picture& target) {
         rows(e, old, 1, kBottom - 1, 2);
         rows(e, target, kBottom, kBottom, 1);
       }},
      {2, 1,  // the old picture parts from the middle (the first frame is taken before any step)
       [&](Picture& e, const Picture& old, const Picture& target) {
         // Both halves of the old picture move outwards by one column: columns 1 to 39 show what
         // stood in 2 to 40, and columns 42 to 80 what stood in 41 to 79. The gap at 40 and 41
         // already shows the target.
         columns(e, old, 1, 39, 2);
         columns(e, old, 42, 80, 41);
         columns(e, target, 40, 41, 40);
       }},
      {9, 0,  // the sweep starts at the right edge
       [&](Picture& e, const Picture& old, const Picture&) { columns(e, old, 79, 79, 80); }},
      {10, 0,  // one column of each ten-column slat
       [&](Picture& e, const Picture&, const Picture& target) {
         // Gives columns 1, 11, 21 and so on to 71, the first of each of the eight slats.
         for (int c = 1; c <= 71; c += 10) columns(e, target, c, c, c);
       }},
      {4, 0,  // the box grows from the rectangle's centre cell
       [&](Picture& e, const Picture&, const Picture& target) {
         // For rows 1 to 12 and columns 1 to 80 the centre, halved downwards, is row 6, column 40,
         // which is index 5 * 80 + 39.
         e[5 * 80 + 39] = target[5 * 80 + 39];
       }},
  };
  for (const Case& c : cases) {
    PaintOld();
    ScreenSource s = Screen("FX", 1, 1, kBottom, 80, c.transition);
    LibraryImage library = Loaded({s});
    // Both pictures have to be taken before Show, which paints over the old one.
    Picture old = console.Cells();
    Picture target = Reference(s, false);
    backend.RecordFrames(true);
    std::size_t first = backend.Frames().size();
    ASSERT_EQ(Show(library, "FX"), 0);
    // Stops here if the effect made too few frames, since the index below would otherwise run past
    // the end.
    ASSERT_GT(backend.Frames().size(), first + c.frame);
    Picture expected = old;
    c.expect(expected, old, target);
    EXPECT_TRUE(SameCells(backend.Frames()[first + c.frame], expected))
        << "transition " << c.transition;
  }
}

// --- Damaged libraries -------------------------------------------------------------------------

TEST_F(ScreenLibraryTest, DamagedLibrariesAreRefusedWithoutPaintingAnything) {
  const std::vector<std::uint8_t> good =
      BuildLibrary({Screen("ONE", 2, 2, 6, 40), Screen("TWO", 1, 1, 25, 80)});
  // The directory takes 21 words, so ONE's record is at p1 = 21. Its 2 rectangle words and 195
  // cells put TWO's at p2 = 218, and TWO's 2002 words end the image at w = 2220. The positions are
  // read from the file all the same, so the mutations follow the writer.
  const std::size_t w = (good.size() - 8) / 2;
  const std::size_t p1 = WordAt(good, 7);
  const std::size_t p2 = WordAt(good, 14);
  // Overwrites only the two rectangle words and leaves the stream alone, so each case tests the
  // rectangle against cells that are otherwise good.
  auto rect = [&](std::vector<std::uint8_t>& b, std::size_t p, int top, int left, int bottom,
                  int right) {
    SetWord(b, p, static_cast<std::uint16_t>(top | left << 8));
    SetWord(b, p + 1, static_cast<std::uint16_t>(bottom | right << 8));
  };
  using Mutation = std::function<void(std::vector<std::uint8_t>&)>;
  // In ONE's entry, word 7 is the record position and word 9 the rows and transition. A directory
  // of N screens needs 7 * (N + 1) words: 316 screens need 2219 and fit into 2220, while 317 need
  // 2226 and do not. Such a count makes showing fail, not loading; in this table only a wrong
  // marker or too short a file stops the load.
  struct Case {
    const char* what;
    Mutation mutate;
    int load;
    const char* screen;  // shown when loaded; nullptr: none
    int show;
  } cases[] = {
      {"intact", [](auto&) {}, 0, "TWO", 0},
      {"marker wrong", [](auto& b) { SetWord(b, 1, 27); }, -1, nullptr, 0},
      {"eleven bytes: one word", [](auto& b) { b.resize(11); }, -1, nullptr, 0},
      {"seven bytes", [](auto& b) { b.resize(7); }, -1, nullptr, 0},
      {"empty", [](auto& b) { b.clear(); }, -1, nullptr, 0},
      {"truncated in the last record", [&](auto& b) { b.resize(7 + 2 * (p2 + 30)); }, 0, "TWO", 1},
      {"truncated, earlier screen whole", [&](auto& b) { b.resize(7 + 2 * (p2 + 30)); }, 0, "ONE",
       0},
      {"truncated inside the directory", [](auto& b) { b.resize(7 + 2 * 16); }, 0, "ONE", 1},
      {"entry points past the end",
       [&](auto& b) { SetWord(b, 7, static_cast<std::uint16_t>(w + 9)); }, 0, "ONE", 1},
      {"entry points at the last word",
       [&](auto& b) { SetWord(b, 7, static_cast<std::uint16_t>(w - 1)); }, 0, "ONE", 1},
      {"entry points at 65535", [](auto& b) { SetWord(b, 7, 0xFFFF); }, 0, "ONE", 1},
      {"stream runs past the end", [&](auto& b) { rect(b, p1, 1, 1, 50, 80); }, 0, "ONE", 1},
      {"last cell only in the spare word", [](auto& b) { b.pop_back(), b.pop_back(); }, 0, "TWO",
       1},
      {"run word is the image's last word", [&](auto& b) { SetWord(b, w - 1, 0xFF07); }, 0, "TWO",
       1},
      {"top 0", [&](auto& b) { rect(b, p1, 0, 2, 6, 40); }, 0, "ONE", 1},
      {"left 0", [&](auto& b) { rect(b, p1, 2, 0, 6, 40); }, 0, "ONE", 1},
      {"right 81", [&](auto& b) { rect(b, p1, 2, 2, 6, 81); }, 0, "ONE", 1},
      {"bottom above top", [&](auto& b) { rect(b, p1, 6, 2, 5, 40); }, 0, "ONE", 1},
      {"right left of left", [&](auto& b) { rect(b, p1, 2, 40, 6, 39); }, 0, "ONE", 1},
      {"bottom 51", [&](auto& b) { rect(b, p1, 2, 2, 51, 40); }, 0, "ONE", 1},
      {"bottom below the screen's own 25 rows", [&](auto& b) { rect(b, p1, 22, 2, 26, 40); }, 0,
       "ONE", 1},
      {"rows byte 43 is a size a display has", [&](auto& b) { SetWord(b, 9, 43 << 8); }, 0, "ONE",
       0},
      {"huge N", [](auto& b) { SetWord(b, 0, 0xFFFF); }, 0, "ONE", 1},
      {"N one too many",
       [&](auto& b) { SetWord(b, 0, static_cast<std::uint16_t>((w - 7) / 7 + 1)); }, 0, "ONE", 1},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = good;
    c.mutate(bytes);
    LibraryImage library;
    EXPECT_EQ(Load(bytes, library), c.load) << c.what;
    if (c.load != 0 || c.screen == nullptr) continue;
    PaintOld();
    CellImage before = console.Cells();
    // Option 0 asks for a shadow as well, so a refused screen must leave no trace beside its
    // rectangle either.
    EXPECT_EQ(Show(library, c.screen, 0), c.show) << c.what;
    if (c.show != 0) {
      EXPECT_TRUE(SameCells(console.Cells(), before)) << c.what;
    }
  }
}

// The rows byte decides whether the display is switched: one the console cannot have must not
// send the terminal to another size, and the activity hears of a damaged screen.
TEST_F(ScreenLibraryTest, ARowsByteNoDisplayHasMakesTheScreenDamaged) {
  const std::vector<std::uint8_t> good = BuildLibrary({Screen("ONE", 2, 2, 6, 40)});
  // The accepted sizes are 25, 43 and 50. The list takes the neighbours of each, and the smallest
  // and largest values a byte can hold.
  for (int rows : {0, 1, 24, 26, 42, 44, 49, 51, 100, 200, 255}) {
    std::vector<std::uint8_t> bytes = good;
    SetWord(bytes, 9, static_cast<std::uint16_t>(rows << 8));
    LibraryImage library = Loaded(bytes);
    // Brings the display back to 25 rows, so that a round in which a switch slipped through does
    // not spoil the ones after it. The old picture has to be painted after this, for the rows
    // there then are.
    console.SetTextRows(25);
    PaintOld();
    CellImage before = console.Cells();
    try {
      ShowLibraryScreen(console, library, "one");
      ADD_FAILURE() << "rows " << rows << ": shown";
    } catch (const MissingScreen& damaged) {
      EXPECT_STREQ(damaged.what(), "baseS91.TSL: the screen one is damaged") << rows;
    }
    EXPECT_EQ(console.Rows(), 25) << rows;
    EXPECT_TRUE(SameCells(console.Cells(), before)) << rows;
  }
}

// Whatever the bytes, showing stays inside the image and the screen (the sanitizer build checks
// the memory side); a screen either appears whole or not at all.
TEST_F(ScreenLibraryTest, RandomlyDamagedLibrariesNeverReachOutside) {
  const std::vector<std::uint8_t> good =
      BuildLibrary({Screen("ONE", 2, 2, 6, 40, 4), Screen("TWO", 1, 1, 25, 80, 9)});
  // The fixed seed gives the same damage on every run, so a failing round can be repeated by its
  // number.
  std::mt19937 random(1991);
  int seen[3] = {};
  for (int round = 0; round < 300; ++round) {
    std::vector<std::uint8_t> bytes = good;
    int changes = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < changes; ++k) {
      std::size_t at = random() % bytes.size();
      switch (random() % 3) {
        case 0:
          bytes[at] = static_cast<std::uint8_t>(random());
          break;
        case 1:
          // Cuts the file at a random point but leaves at least one byte, because the next round
          // of changes takes a remainder by its size.
          bytes.resize(std::max<std::size_t>(at, 1));
          break;
        default:
          // Aims at bytes 7 to 46, the header words and nearly all of the directory. Damage spread
          // evenly over the file would mostly hit cells, where a changed value is just another
          // cell.
          bytes[7 + (random() % 40)] = static_cast<std::uint8_t>(random());
          break;
      }
      // The directory change above writes as far as byte 46 unchecked, so no more changes are made
      // to a file this short. It is still loaded as it stands.
      if (bytes.size() < 48) break;
    }
    LibraryImage library;
    if (Load(bytes, library) != 0) continue;
    for (const char* name : {"ONE", "TWO"}) {
      // The screen shown before may have carried a damaged rows byte that switched the display to
      // 43 or 50 rows.
      console.SetTextRows(25);
      PaintOld();
      CellImage before = console.Cells();
      int status = Show(library, name, 0);
      // The status is an index into seen just below, so a value outside 0 to 2 has to end the test
      // here.
      ASSERT_TRUE(status >= 0 && status <= 2) << "round " << round;
      ++seen[status];
      if (status != 0) {
        EXPECT_TRUE(SameCells(console.Cells(), before)) << "round " << round << " " << name;
      }
    }
  }
  // The rounds must reach both outcomes, or they test nothing.
  EXPECT_GT(seen[0], 20);
  EXPECT_GT(seen[1], 20);
}

TEST_F(ScreenLibraryTest, LoadRefusesAnArrayShorterThanTheImage) {
  std::string path = Write(BuildLibrary({Screen("ONE", 1, 1, 1, 1)}));
  // Exactly as long as the image, one word less than LoadLibrary asks for. Adding that word is all
  // it takes for the same file to load.
  LibraryImage library(static_cast<std::size_t>(LibraryWords(path)), 0);
  EXPECT_EQ(LoadLibrary(path, library), -1);
  library.push_back(0);
  EXPECT_EQ(LoadLibrary(path, library), 0);
  EXPECT_EQ(library[1], 26);
}

TEST_F(ScreenLibraryTest, AnOddTrailingByteEndsUpInTheLastWordsLowByte) {
  std::vector<std::uint8_t> bytes = BuildLibrary({Screen("ONE", 1, 1, 1, 1)});
  bytes.back() = 0xAB;
  LibraryImage library = Loaded(bytes);
  // The spare word is the last one in the array. With one byte after the image it holds 0x00AB;
  // with two, the later byte becomes the high half, 0xCDAB. Halving rounds down, so the second
  // byte does not add a word to the count.
  ASSERT_EQ(library.size(), (bytes.size() - 8) / 2 + 1);
  EXPECT_EQ(library.back(), 0x00AB);
  bytes.push_back(0xCD);  // an even tail fills the spare word, and W is unchanged
  library = Loaded(bytes);
  ASSERT_EQ(library.size(), (bytes.size() - 8) / 2 + 1);
  EXPECT_EQ(library.back(), 0xCDAB);
}

// --- File names --------------------------------------------------------------------------------

TEST_F(ScreenLibraryTest, NamesWithoutADotGetTslAndDirectoriesAreNotFiles) {
  std::vector<std::uint8_t> bytes = BuildLibrary({Screen("ONE", 1, 1, 1, 1)});
  // One screen of one cell takes 14 directory words and 3 record words, so 17 in a file of 42
  // bytes.
  const int words = static_cast<int>((bytes.size() - 8) / 2);
  Write(bytes, "LIB.TSL");
  Write(bytes, "LIB.DAT");
  Write(bytes, "PLAIN");
  // The word count is (size - 8) / 2 rounded down: 13 bytes give 2 words, while 9 and 8 give none.
  // Thirteen bytes are thus just long enough for a marker word, but it is zero here and not 26.
  Write(std::vector<std::uint8_t>(13, 0), "THIRTEEN.TSL");
  Write(std::vector<std::uint8_t>(9, 0), "NINE.TSL");
  Write(std::vector<std::uint8_t>(8, 0), "EIGHT.TSL");
  fs::create_directory(dir / "FOLDER.TSL");
  const std::string d = dir.string() + "/";

  struct Case {
    std::string name;
    int words;
    int load;
  } cases[] = {
      {"LIB", words, 0},     {"LIB.TSL", words, 0},
      {"LIB.DAT", words, 0}, {"PLAIN", 0, -1},     // looked for as PLAIN.TSL
      {"LIB.", 0, -1},       {"THIRTEEN", 2, -1},  // two words, but no marker
      {"NINE", 0, -1},       {"EIGHT", 0, -1},
      {"FOLDER", 0, -1},     {"MISSING", 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LibraryWords(d + c.name), c.words) << c.name;
    // The array is sized for the good library whatever the file, so a refusal comes from the file
    // and not from a lack of room.
    LibraryImage library(static_cast<std::size_t>(words) + 1, 0);
    EXPECT_EQ(LoadLibrary(d + c.name, library), c.load) << c.name;
  }
}

// --- The shipped screens -----------------------------------------------------------------------

std::vector<fs::path> SourceFiles() {
  std::vector<fs::path> files;
  for (const auto& item : fs::directory_iterator(fs::path(DUGOUT_SOURCE_DIR) / "screens")) {
    if (item.path().extension() == ".scr") files.push_back(item.path());
  }
  // A directory is listed in no set order; sorting makes the library rebuilt from these files, and
  // the order of failures, the same on every machine.
  std::sort(files.begin(), files.end());
  return files;
}

TEST_F(ScreenLibraryTest, EveryScreenSourceReadsBackFromTheBuiltLibraryCellForCell) {
  std::vector<ScreenSource> sources;
  for (const fs::path& file : SourceFiles()) sources.push_back(ReadScreenSource(file));
  // Without any sources the loops below would pass without having compared a thing.
  ASSERT_FALSE(sources.empty());

  std::string built = DUGOUT_LIBRARY_FILE;
  LibraryImage shipped(static_cast<std::size_t>(LibraryWords(built)) + 1, 0);
  ASSERT_EQ(LoadLibrary(built, shipped), 0) << built;
  // Comparing the counts catches a screen that is in the built library but no longer has a source,
  // which the loop over the sources would not notice.
  EXPECT_EQ(LibraryDirectory(shipped).size(), sources.size());
  LibraryImage rebuilt = Loaded(sources);

  for (const ScreenSource& s : sources) {
    for (const LibraryImage* library : {&shipped, &rebuilt}) {
      // Gives the display the rows the screen was made for beforehand, so showing it needs no
      // switch and even a screen of 43 or 50 rows finds room.
      console.SetTextRows(s.rows);
      PaintOld();
      ASSERT_EQ(Show(*library, s.name), 0) << s.name;
      for (int r = s.top; r <= s.bottom; ++r) {
        for (int c = s.left; c <= s.right; ++c) {
          ASSERT_EQ(console.At(r, c), s.At(r, c)) << s.name << " row " << r << " column " << c;
        }
      }
    }
    // The printed form reads back as the same screen.
    ScreenSource again = ParseScreenSource(FormatScreenSource(s), s.name);
    EXPECT_EQ(again.cells, s.cells) << s.name;
    EXPECT_EQ(std::tie(again.name, again.rows, again.transition, again.top, again.left,
                       again.bottom, again.right),
              std::tie(s.name, s.rows, s.transition, s.top, s.left, s.bottom, s.right));
  }
}

// The main menu as a user sees it, kept as text so that a change to the screen is reviewed like
// code. DUGOUT_UPDATE_SNAPSHOTS=1 rewrites the fixture instead of comparing.
TEST_F(ScreenLibraryTest, MainMenuMatchesItsSnapshot) {
  std::string built = DUGOUT_LIBRARY_FILE;
  LibraryImage library(static_cast<std::size_t>(LibraryWords(built)) + 1, 0);
  ASSERT_EQ(LoadLibrary(built, library), 0);
  ScriptedBackend fresh;
  Console screen(fresh);
  ASSERT_EQ(ShowLibraryScreen(screen, library, "comp"), 0);

  ScreenSource seen;
  // Only the name and the cells are set. The rows, rectangle and transition keep the defaults of
  // the type, so those defaults have to describe a full 25-row display for the text to come out
  // right.
  seen.name = "COMP";
  seen.cells = screen.Cells();
  std::string actual =
      "# What the main menu screen leaves on a 25-row display.\n" + FormatScreenSource(seen);

  fs::path fixture = fs::path(DUGOUT_SOURCE_DIR) / "tests/unit/fixtures/comp.snapshot";
  // An unset variable gives a null pointer, so that is tested before the first character is read.
  if (const char* update = std::getenv("DUGOUT_UPDATE_SNAPSHOTS"); update && *update == '1') {
    // The stream is a temporary that closes at the end of this statement. The file is therefore
    // complete when it is opened for reading below, and an updating run then compares the text
    // with itself.
    std::ofstream(fixture, std::ios::binary | std::ios::trunc) << actual;
  }
  std::ifstream in(fixture, std::ios::binary);
  ASSERT_TRUE(in) << fixture << " is missing; run with DUGOUT_UPDATE_SNAPSHOTS=1 to write it";
  std::ostringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str());
}

TEST_F(ScreenLibraryTest, MainMenuLeavesTheMenuWellBlankAndFramed) {
  ScreenSource comp = ReadScreenSource(fs::path(DUGOUT_SOURCE_DIR) / "screens/comp.scr");
  EXPECT_EQ(comp.name, "COMP");
  EXPECT_EQ(comp.transition, 0);
  // The well is rows 8 to 17 by columns 26 to 55, blank in attribute 15. The loops after it walk
  // the border one cell further out, rows 7 and 18 and columns 25 and 56, where no cell may be
  // blank.
  for (int r = 8; r <= 17; ++r) {
    for (int c = 26; c <= 55; ++c) ASSERT_EQ(comp.At(r, c), MakeCell(' ', 15)) << r << "," << c;
  }
  for (int c = 25; c <= 56; ++c) {
    EXPECT_NE(CellChar(comp.At(7, c)), ' ');
    EXPECT_NE(CellChar(comp.At(18, c)), ' ');
  }
  for (int r = 7; r <= 18; ++r) {
    EXPECT_NE(CellChar(comp.At(r, 25)), ' ');
    EXPECT_NE(CellChar(comp.At(r, 56)), ' ');
  }
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(CellAttr(comp.At(25, c)), 112) << c;
  for (Cell cell : comp.cells) EXPECT_EQ(CellAttr(cell) & 0x80, 0) << "no blinking";
}

// --- Source form and writer --------------------------------------------------------------------

constexpr const char* kSmallSource =
    "# a comment\n"
    "name: tiny\n"
    "rows: 43\r\n"
    "transition: 5\n"
    "rect: 2 3 3 6\n"
    "legend: . 7 white on black\n"
    "legend: T 112\n"
    "\n"
    "chars:\n"
    "|╔═|╗|   \n"
    "|a  •|\n"
    "attrs:\n"
    "|TT..|\n"
    "|....|\n";

TEST(ScreenSourceTest, ParsesHeaderLegendAndBothLayers) {
  // The rectangle makes two rows of four cells. In the first, the third cell is itself a '|', so a
  // row is read by its width and not up to the next bar, and blanks after the closing bar are
  // ignored. The attribute row TT.. gives 112, 112, 7, 7 through the legend. The sample also has a
  // line ending in a carriage return and a name in small letters.
  ScreenSource s = ParseScreenSource(kSmallSource, "tiny.scr");
  EXPECT_EQ(s.name, "TINY");
  EXPECT_EQ(s.rows, 43);
  EXPECT_EQ(s.transition, 5);
  EXPECT_EQ(std::tie(s.top, s.left, s.bottom, s.right), std::make_tuple(2, 3, 3, 6));
  CellImage expected = {MakeCell(0xC9, 112), MakeCell(0xCD, 112), MakeCell('|', 7),
                        MakeCell(0xBB, 7),   MakeCell('a', 7),    MakeCell(' ', 7),
                        MakeCell(' ', 7),    MakeCell(7, 7)};
  EXPECT_EQ(s.cells, expected);
}

TEST(ScreenSourceTest, ErrorsNameTheFileAndLine) {
  std::string base = kSmallSource;
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = base;
    // Changes the first occurrence only. If the text to replace were not in the sample, find would
    // return npos and replace would throw, so a case that no longer fits the sample fails loudly.
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    std::string text;
    // The start of the message, with the line counted from 1, comments and blank lines included. A
    // header that never appears has no line to name, so only the file is given; a layer with too
    // few rows is reported at the line that opens it, 9 for chars.
    std::string where;
  } cases[] = {
      {replaced("name: tiny\n", ""), "f.scr: missing 'name:'"},
      {replaced("name: tiny", "name: muchtoolong"), "f.scr:2:"},
      {replaced("name: tiny", "name: a b"), "f.scr:2:"},
      {replaced("rows: 43", "rows: 30"), "f.scr:3:"},
      {replaced("transition: 5", "transition: 256"), "f.scr:4:"},
      {replaced("rect: 2 3 3 6", "rect: 2 3 3"), "f.scr:5:"},
      {replaced("rect: 2 3 3 6", "rect: 2 78 3 81"), "f.scr:5:"},
      {replaced("rect: 2 3 3 6", "rect: 42 3 44 6"), "f.scr:5:"},  // below the 43 rows
      {replaced("legend: T 112", "legend: . 112"), "f.scr:7:"},
      {replaced("legend: T 112", "legend: TT 112"), "f.scr:7:"},
      {replaced("legend: T 112", "legend: T 256"), "f.scr:7:"},
      {replaced("\nchars:\n", "\n|....|\nchars:\n"), "f.scr:9:"},
      {replaced("|a  •|", "|a •|"), "f.scr:11:"},
      {replaced("|a  •|", "|a  €|"), "f.scr:11:"},
      {replaced("|a  •|", "|a \t•|"), "f.scr:11:"},
      {replaced("|a  •|", "|a  \xff|"), "f.scr:11:"},  // not UTF-8
      {replaced("|a  •|", "|a  •"), "f.scr:11:"},
      {replaced("|a  •|\n", ""), "f.scr:9:"},
      {replaced("|....|\n", "|..x.|\n"), "f.scr:14:"},
      {replaced("rows: 43", "rows: 43\nrows: 43"), "f.scr:4:"},
      {replaced("# a comment", "size: 3"), "f.scr:1:"},
      {replaced("# a comment", "just words"), "f.scr:1:"},
  };
  for (const Case& c : cases) {
    try {
      ParseScreenSource(c.text, "f.scr");
      ADD_FAILURE() << "accepted:\n" << c.text;
    } catch (const SourceError& error) {
      // Searching backwards from position 0 can only match at the very start, so this tests the
      // beginning of the message and leaves its wording open.
      EXPECT_EQ(std::string(error.what()).rfind(c.where, 0), 0u)
          << error.what() << "\nexpected it to start with " << c.where;
    }
  }
}

TEST(ScreenSourceTest, WriterCodesRunsAcrossRowsAndEveryRunMarkCellAsARun) {
  const Cell a = MakeCell('A', 31), b = MakeCell('B', 31), bullet = MakeCell(7, 14);
  ScreenSource s;
  s.name = "run";
  s.top = 1, s.left = 1, s.bottom = 2, s.right = 4;
  s.cells = {a, a, a, b, bullet, bullet, b, bullet};
  std::vector<std::uint8_t> file = BuildLibrary({s});
  ASSERT_EQ(std::string(file.begin(), file.begin() + 7), std::string("DUGOUT\x1a"));
  EXPECT_EQ((file.size() - 8) % 2, 0u) << "one byte follows the image";

  std::vector<std::uint16_t> image;
  // The loop runs only while both bytes of a word are there, which keeps the single byte after the
  // image out of it.
  for (std::size_t w = 0; 7 + 2 * w + 1 < file.size(); ++w) image.push_back(WordAt(file, w));
  EXPECT_EQ(image[0], 1);
  EXPECT_EQ(image[1], 26);
  EXPECT_EQ(image[7], 14);               // the record follows the directory
  EXPECT_EQ(image[9], 25 << 8);          // transition 0, rows 25
  EXPECT_EQ(image[10], 'R' | 'U' << 8);  // the name in capitals, zero padded
  EXPECT_EQ(image[11], 'N');
  std::vector<std::uint16_t> record(image.begin() + 14, image.end());
  // Three equal cells become 0x0207 and the cell, two repeats after the first. The lone bullet at
  // the end still takes two words, 0x0007 and itself: written bare, its low byte 7 would be read
  // as the start of a run.
  std::vector<std::uint16_t> expected = {1 | 1 << 8, 2 | 4 << 8, 0x0207, a,      b,
                                         0x0107,     bullet,     b,      0x0007, bullet};
  EXPECT_EQ(record, expected);
}

TEST(ScreenSourceTest, WriterSplitsRunsLongerThanARunCanCount) {
  ScreenSource s;
  s.name = "LONG";
  s.top = 1, s.left = 1, s.bottom = 5, s.right = 80;
  s.cells.assign(400, MakeCell(' ', 7));
  std::vector<std::uint8_t> file = BuildLibrary({s});
  // The record starts at word 14 with two rectangle words, so the first run is at word 16. 0xFF07
  // is the longest run, 255 repeats after the first cell. With its cell, a second run and that
  // run's cell the image ends at 20 words, hence the file size below.
  EXPECT_EQ(WordAt(file, 16), 0xFF07);
  EXPECT_EQ(WordAt(file, 18), 0x8F07);  // 256 + 144 = 400
  EXPECT_EQ(file.size(), 7u + 2 * 20 + 1);
}

TEST(ScreenSourceTest, WriterRefusesWhatCannotBeStored) {
  // Each change is made to a valid screen of 2 by 2 cells, so a refusal can be put down to that
  // change alone. Where the bottom moves to row 26, the cells grow to 26 * 2 = 52 with it, which
  // leaves the row limit of 25 as the only thing broken.
  auto with = [](std::function<void(ScreenSource&)> change) {
    ScreenSource s = Screen("OK", 1, 1, 2, 2);
    change(s);
    return s;
  };
  std::vector<std::vector<ScreenSource>> cases = {
      {with([](auto& s) { s.name = "NINECHARS"; })},
      {with([](auto& s) { s.name = ""; })},
      {with([](auto& s) { s.rows = 24; })},
      {with([](auto& s) { s.bottom = 26, s.cells.resize(52); })},
      {with([](auto& s) { s.cells.pop_back(); })},
      {with([](auto& s) { s.transition = 256; })},
      {Screen("SAME", 1, 1, 1, 1), Screen("same", 1, 1, 1, 1)},
  };
  // The last case holds two screens that are each valid. Names are stored in capitals, so the two
  // would be the same name in the directory.
  for (const auto& screens : cases) {
    EXPECT_THROW(BuildLibrary(screens), std::invalid_argument) << screens[0].name;
  }
}

TEST(ScreenSourceTest, FormattedSourceReadsBackAndRefusesCharactersWithoutAGlyph) {
  ScreenSource s = Screen("PATTERN", 4, 10, 9, 70);
  // The 366 cells run through every character from 1 to 255 and every attribute from 0 to 255.
  // That includes the run mark 7 and the '|' that also ends a row, and it needs a legend of 256
  // different attributes.
  for (std::size_t i = 0; i < s.cells.size(); ++i) {
    s.cells[i] =
        MakeCell(static_cast<std::uint8_t>(1 + i % 255), static_cast<std::uint8_t>(i % 256));
  }
  ScreenSource back = ParseScreenSource(FormatScreenSource(s), "x");
  EXPECT_EQ(back.cells, s.cells);
  EXPECT_EQ(back.name, s.name);

  s.cells[5] = MakeCell(0, 7);  // drawn as a blank, which would read back as 32
  EXPECT_THROW(FormatScreenSource(s), SourceError);
}

}  // namespace
}  // namespace dugout
