/*
 * Checks what the program needs to start, from its fixed tables and the search for its data files
 * up to whole runs of RunDugout. A run takes its keys from a ScriptedBackend and is judged by its
 * return value and by the screen it leaves: 0 after END, nonzero when it cannot start. When a run
 * asks for a key after the script is used up, ScriptEnded is thrown, which some tests use to stop
 * on a given screen. The current folder and the DUGOUT_DATA variable are shared by the whole
 * process and decide which screen library a run finds.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "app/DUGOUT.h"
#include "logic/DataFiles.h"
#include "logic/Files.h"
#include "logic/SeasonFiles.h"
#include "logic/Tables.h"
#include "tests/unit/TestSupport.h"
#include "ui/ScreenSource.h"
#include "ui/ScriptedBackend.h"

namespace dugout {
namespace {

// The checked totals rise by halves from 5, so entry 7 is 5 + 7 / 2 = 8.5 and entry 18 is 14. The
// prices rise by 5 from -220 to -105 at entry 23, then go straight to 100 at entry 24 and reach
// 220 at entry 48. Each list ends with its entry for no line, 99 among the prices.
TEST(Tables, TotalsMoneyLinesAndDomes) {
  const Tables& t = FixedTables();
  EXPECT_EQ(t.totalChoices[0], " 5");
  EXPECT_EQ(t.totalChoices[1], " 5.5");
  EXPECT_EQ(t.totalChoices[7], " 8.5");
  EXPECT_EQ(t.totalChoices[18], " 14");
  EXPECT_EQ(t.totalChoices[19], "No total");
  EXPECT_EQ(t.moneyLineValues[0], -220);
  EXPECT_EQ(t.moneyLineValues[21], -115);
  EXPECT_EQ(t.moneyLineValues[23], -105);
  EXPECT_EQ(t.moneyLineValues[24], 100);
  EXPECT_EQ(t.moneyLineValues[48], 220);
  EXPECT_EQ(t.moneyLineValues[49], 99);
  EXPECT_EQ(t.TeamNumber(6).dome, "Dome *");
  EXPECT_EQ(t.TeamNumber(4).dome, "Dome");
  EXPECT_EQ(t.TeamNumber(21).dome, "Dome");
  EXPECT_EQ(t.TeamNumber(24).dome, "Dome");
  EXPECT_EQ(t.TeamNumber(26).dome, "");
  EXPECT_EQ(t.TeamNumber(26).abbreviation, "TOR");
  EXPECT_EQ(t.TeamNumber(3).division, 1);
  EXPECT_EQ(t.TeamNumber(3).surface, 0);
  EXPECT_EQ(t.divisionNames[1], "West ");
  EXPECT_EQ(t.surfaceNames[0], "Artificial ");
  EXPECT_EQ(t.ruleLine, std::string(79, '='));
  EXPECT_EQ(t.changeMenuTexts[0], "  Change away team ");
}

// The switch overrides a colour display: kind 7 gives the colour set without it and the monochrome
// set with it. The switch is found in either case and anywhere on the command line, even inside a
// word.
TEST(ColourSetChoice, ByDisplayKindAndSwitch) {
  for (int kind : {3, 5, 6, 7, 8, 9, 11})
    EXPECT_EQ(ChooseColourSet(kind, false), kColourDisplaySet);
  for (int kind : {1, 2, 4, 10}) EXPECT_EQ(ChooseColourSet(kind, false), kMonochromeDisplaySet);
  EXPECT_EQ(ChooseColourSet(7, true), kMonochromeDisplaySet);
  EXPECT_TRUE(HasMonochromeSwitch("/b"));
  EXPECT_TRUE(HasMonochromeSwitch("  x /B y"));
  EXPECT_TRUE(HasMonochromeSwitch("foo/bar"));
  EXPECT_FALSE(HasMonochromeSwitch("-b"));
  EXPECT_FALSE(HasMonochromeSwitch(""));
}

// Runs the whole program from a scratch folder, with the built screen library as shipped data.
class ProgramTest : public InScratchFolder {
 protected:
  void SetUp() override {
    // The scratch folder itself holds no library, so a run falls through to the one DUGOUT_DATA
    // points to, unless a test puts its own in the current folder.
    InScratchFolder::SetUp();
    ::setenv("DUGOUT_DATA", std::filesystem::path(DUGOUT_LIBRARY_FILE).parent_path().c_str(), 1);
  }
  void TearDown() override {
    // The variable outlives the test object, so it is removed here to keep it from later tests in
    // the same process.
    InScratchFolder::TearDown();
    ::unsetenv("DUGOUT_DATA");
  }
};

using DataFiles = InScratchFolder;

TEST_F(DataFiles, CurrentFolderThenDugoutDataThenTheInstalledFolders) {
  namespace fs = std::filesystem;
  for (const char* folder : {"configured", "beside", "installed", "empty"}) {
    fs::create_directory(folder);
  }
  const std::string configured = (folder_ / "configured").string();
  const std::string beside = (folder_ / "beside").string();
  const std::string installed = (folder_ / "installed").string();
  const std::string empty = (folder_ / "empty").string();
  struct Case {
    const char* name;
    std::vector<fs::path> holding;  // the folders that hold the file
    // Null stands for a variable that is not set and "" for one set to nothing; both go straight
    // on to the installed folders.
    const char* setting;
    std::optional<std::string> found;
  };
  const Case cases[] = {
      {"the current folder wins", {".", "configured"}, configured.c_str(), "ball1.dat"},
      {"then DUGOUT_DATA",
       {"configured", "beside", "installed"},
       configured.c_str(),
       configured + "/ball1.dat"},
      {"a DUGOUT_DATA without the file still lets the installed one be found",
       {"installed"},
       empty.c_str(),
       installed + "/ball1.dat"},
      {"the folder beside the program before the compiled-in one",
       {"beside", "installed"},
       nullptr,
       beside + "/ball1.dat"},
      {"DUGOUT_DATA unset", {"installed"}, nullptr, installed + "/ball1.dat"},
      {"DUGOUT_DATA empty", {"installed"}, "", installed + "/ball1.dat"},
      {"nowhere", {}, configured.c_str(), std::nullopt},
  };
  for (const Case& c : cases) {
    // Each case starts with no copy left over from the one before, since a stale file in an
    // earlier folder would win. The folder "empty" never receives one.
    for (const char* folder : {".", "configured", "beside", "installed"}) {
      fs::remove(fs::path(folder) / "ball1.dat");
    }
    // The unnamed stream is closed at the end of the statement, so the file is complete before the
    // search.
    for (const fs::path& folder : c.holding) std::ofstream(folder / "ball1.dat") << "x";
    EXPECT_EQ(LocateDataFile("ball1.dat", c.setting, {beside, installed}), c.found) << c.name;
  }

  // The folders are joined as a sentence, with commas and an "and" before the last, so the wording
  // changes with their number.
  EXPECT_EQ(DataFileMissingLine("baseS91.TSL", "/opt/data", {"/usr/share/dugout"}),
            "baseS91.TSL was not found: looked in the current folder, in DUGOUT_DATA (/opt/data) "
            "and in /usr/share/dugout.");
  EXPECT_EQ(
      DataFileMissingLine("baseS91.TSL", nullptr, {"/opt/d/share/dugout", "/usr/share/dugout"}),
      "baseS91.TSL was not found: looked in the current folder, in DUGOUT_DATA (not set), "
      "in /opt/d/share/dugout and in /usr/share/dugout.");
}

// The relative path is applied to the program's folder and tidied: /usr/bin and ../share/dugout
// give /usr/share/dugout. A bare name such as "dugout" has no folder to start from and gives an
// empty string.
TEST(InstalledData, TheFolderBesideTheProgramFollowsWhereItRuns) {
  struct Case {
    const char* program;
    const char* relative;
    const char* folder;
  };
  const Case cases[] = {
      {"/usr/bin/dugout", "../share/dugout", "/usr/share/dugout"},
      {"/tmp/p q/bin/dugout", "../share/dugout", "/tmp/p q/share/dugout"},
      {"/opt/dugout/dugout", "data", "/opt/dugout/data"},
      {"dugout", "../share/dugout", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DataFolderBesideProgram(c.program, c.relative), c.folder) << c.program;
  }
  // The running test program is not installed: its own folder's share/dugout comes first, the
  // configured prefix's last, and nothing twice.
  std::vector<std::string> folders = InstalledDataFolders();
  // Has to stop the test here, because back() on an empty vector is undefined.
  ASSERT_FALSE(folders.empty());
  EXPECT_EQ(folders.back(), std::filesystem::path(DUGOUT_DATA_DIR).lexically_normal().string());
  // A set drops duplicates, so equal sizes mean that no folder is listed twice.
  EXPECT_EQ(std::set<std::string>(folders.begin(), folders.end()).size(), folders.size());
}

TEST_F(ProgramTest, MissingLibraryNamesWhereItWasLookedForOnAClearedScreen) {
  // An installed library would be found and the run would not fail, so the test can only be made
  // where there is none.
  for (const std::string& installed : InstalledDataFolders()) {
    if (FileExists(installed + "/baseS91.TSL")) {
      GTEST_SKIP() << "a screen library is installed in " << installed;
    }
  }
  ::setenv("DUGOUT_DATA", folder_.c_str(), 1);
  ScriptedBackend backend;
  Console console(backend);
  // Left on the screen beforehand so that the last check proves the screen was cleared.
  console.PrintAt("old text", 12, 1, 31);
  EXPECT_EQ(RunDugout(console, ""), 1);
  std::string line = DataFileMissingLine("baseS91.TSL", folder_.c_str(), InstalledDataFolders());
  // Pads with blanks to whole rows of 80: a line of 130 characters becomes (130 + 79) / 80 = 2
  // rows, or 160.
  line.resize((line.size() + 79) / 80 * 80, ' ');  // one line, however many rows it takes
  std::string shown;
  for (Cell cell : backend.LastFrame()) shown.push_back(static_cast<char>(CellChar(cell)));
  EXPECT_EQ(shown.substr(0, line.size()), line);
  EXPECT_EQ(shown.find_first_not_of(' ', line.size()), std::string::npos) << "nothing else shows";
}

// The file lies in the current folder, which is searched first, so it is used although DUGOUT_DATA
// leads to a good library: a bad copy is reported, not passed over.
TEST_F(ProgramTest, DamagedLibraryGivesTheSameLine) {
  std::FILE* file = std::fopen("baseS91.TSL", "wb");
  std::fputs("DUGOUT\x1a\x01\x00\x19\x00 garbage", file);  // marker 25, not 26
  std::fclose(file);
  ScriptedBackend backend;
  Console console(backend);
  EXPECT_EQ(RunDugout(console, ""), 1);
  // The message is 48 characters long, and 32 blanks fill the row.
  EXPECT_EQ(console.RowText(1),
            "baseS91.TSL is not a Tessera compatable library." + std::string(32, ' '));
}

TEST_F(ProgramTest, MenuStartsHighlightedItemsAndEndReturnsACleanScreen) {
  ScriptedBackend backend;
  Console console(backend);
  // Escape on item 1 starts the stat review (whose team pick and review Escape leaves); 5 starts
  // item 1 too, not the predictions (a team picked with Enter, the review left with Escape); then
  // END.
  const KeyText escape(1, kEscape);
  backend.Key(escape).Key(escape).Key(escape).Type("5\r").Key(escape);
  // END stands eight rows below item 1, on row 16 against row 8.
  for (int i = 0; i < 8; ++i) backend.Scan(scan::kDown);
  backend.Type("\r");
  EXPECT_EQ(RunDugout(console, ""), 0);
  // Keys left over would mean that a screen closed earlier than the script expects.
  EXPECT_TRUE(backend.ScriptDone());
  for (Cell cell : backend.LastFrame()) ASSERT_EQ(cell, MakeCell(' ', 7));
}

TEST_F(ProgramTest, MenuPaintsItemsOverTheLibraryScreen) {
  ScriptedBackend backend;
  Console console(backend);
  // The script holds this one key, so the run breaks off with ScriptEnded at the menu's next read,
  // and the menu stays on the console to be examined.
  backend.Scan(scan::kDown);
  try {
    RunDugout(console, "");
  } catch (const ScriptEnded&) {
  }
  // RowText counts from 0 and At from 1, so offset 25 here and column 26 below are the same place.
  EXPECT_EQ(console.RowText(8).substr(25, 30), "      Team Stat Review        ");
  EXPECT_EQ(console.RowText(16).substr(25, 30), "      END                     ");
  // The one Down moved the bar from row 8 to row 9, which now has the highlight colour.
  EXPECT_EQ(CellAttr(console.At(9, 26)), 63);
  EXPECT_EQ(CellAttr(console.At(8, 26)), 15);
}

}  // namespace
}  // namespace dugout

namespace dugout {
namespace {

// Searches the frames kept since RecordFrames(true), for text that is gone by the end of a run.
// The rows are joined without a break, so text that runs on from one row to the next is found too.
bool AnyFrameShows(const ScriptedBackend& backend, const std::string& text) {
  for (const auto& frame : backend.Frames()) {
    std::string chars;
    for (Cell cell : frame) chars.push_back(static_cast<char>(CellChar(cell)));
    if (chars.find(text) != std::string::npos) return true;
  }
  return false;
}

// The shipped screens less one, as the library of the current folder (which is looked in first).
void WriteLibraryWithout(const std::string& left) {
  std::vector<ScreenSource> sources;
  for (const auto& item :
       std::filesystem::directory_iterator(std::filesystem::path(DUGOUT_SOURCE_DIR) / "screens")) {
    // A name that matches no screen leaves nothing out and gives a full library.
    if (item.path().extension() == ".scr" && item.path().stem() != left) {
      sources.push_back(ReadScreenSource(item.path()));
    }
  }
  const std::vector<std::uint8_t> bytes = BuildLibrary(sources);
  // Binary mode keeps the bytes as built, and the unnamed stream closes with the statement, so the
  // library is complete when a run opens it.
  std::ofstream("baseS91.TSL", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

TEST_F(ProgramTest, ScreenMissingFromTheLibraryIsRefusedByNameAndTheMenuComesBack) {
  WriteLibraryWithout("over20");
  ScriptedBackend backend;
  // Must be on before the run: END clears the screen, so the last frame no longer shows the
  // refusal.
  backend.RecordFrames(true);
  Console console(backend);
  for (int i = 0; i < 3; ++i) backend.Scan(scan::kDown);
  backend.Type("\r");                     // Line Input, whose first screen is missing
  backend.Type("\r");                     // past the refusal
  backend.Scan(scan::kRight).Type("\r");  // END, from the menu shown again
  EXPECT_EQ(RunDugout(console, ""), 0);
  EXPECT_TRUE(backend.ScriptDone());
  EXPECT_TRUE(AnyFrameShows(backend, "baseS91.TSL: no screen named over20"));
  EXPECT_TRUE(AnyFrameShows(backend, "Enter to return to Menu? "));
}

// Without the menu's own screen there is nothing to return to, so the run ends with 1, where a
// screen missing further in only costs that one item.
TEST_F(ProgramTest, MissingMainMenuScreenEndsTheProgramWithItsLine) {
  WriteLibraryWithout("comp");
  ScriptedBackend backend;
  Console console(backend);
  EXPECT_EQ(RunDugout(console, ""), 1);
  const std::string line = "baseS91.TSL: no screen named comp";
  EXPECT_EQ(console.RowText(1), line + std::string(80 - line.size(), ' '));
  for (int r = 2; r <= 25; ++r) EXPECT_EQ(console.RowText(r), std::string(80, ' ')) << r;
}

TEST_F(ProgramTest, SecondCopyOnTheSameSeasonFolderIsRefused) {
  // Held for the whole test. The script is empty, so the refusal must also come before the run
  // first asks for a key.
  SeasonLock first(".");
  ScriptedBackend backend;
  Console console(backend);
  EXPECT_NE(RunDugout(console, ""), 0);
  EXPECT_EQ(console.RowText(1).substr(0, 48), "Another dugout is working on this season folder.");
}

TEST_F(ProgramTest, SeasonFileThatCannotBeOpenedGivesOneLineAndTheMenuAgain) {
  std::filesystem::create_directory("BASESCH.D91");  // a directory where the game file belongs
  ScriptedBackend backend;
  backend.RecordFrames(true);
  Console console(backend);
  backend.Scan(scan::kDown).Scan(scan::kDown).Type("\r");  // Schedule
  backend.Type("\r");                                      // past the message
  backend.Scan(scan::kRight).Type("\r");                   // END
  EXPECT_EQ(RunDugout(console, ""), 0);
  EXPECT_TRUE(AnyFrameShows(backend, "BASESCH.D91: cannot open"));
  // The failed opening must not have removed or replaced what stood at the name.
  EXPECT_TRUE(std::filesystem::is_directory("BASESCH.D91"));
}

}  // namespace
}  // namespace dugout

namespace dugout {
namespace {

// An attribute is 16 times the background plus the foreground. The frame's 49 is 3 * 16 + 1, blue
// on cyan, and 112 is 7 * 16 + 0, black on white; the bar's 31 is bright white on blue and 15
// bright white on black.
TEST_F(ProgramTest, MonochromeSwitchDrawsListsBlackOnWhiteWithABrightBar) {
  struct {
    const char* commandLine;
    int frame, highlight;
  } cases[] = {{"", 49, 31}, {"/b", 112, 15}, {"x /B", 112, 15}};
  for (const auto& c : cases) {
    ScriptedBackend backend;
    Console console(backend);
    backend.Scan(scan::kDown).Scan(scan::kDown).Type("\r");  // Schedule: the date list
    // The script ends while the date list waits for a key, so the exception is the expected way
    // out and the list is still on the console.
    EXPECT_THROW(RunDugout(console, c.commandLine), ScriptEnded);
    EXPECT_EQ(CellAttr(console.At(2, 2)), c.frame) << c.commandLine;      // the list's corner
    EXPECT_EQ(CellAttr(console.At(3, 5)), c.highlight) << c.commandLine;  // item 1, highlighted
  }
}

}  // namespace
}  // namespace dugout
