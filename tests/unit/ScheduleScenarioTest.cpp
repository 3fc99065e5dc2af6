// Schedule building driven through the scripted terminal, checked on the bytes of the season files.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "activities/App.h"
#include "activities/Schedule.h"
#include "activities/SeasonDateList.h"
#include "tests/unit/FileTestSupport.h"
#include "tests/unit/TestSupport.h"
#include "ui/Flow.h"
#include "ui/ScriptedBackend.h"

namespace dugout {
namespace {

using Bytes = std::vector<std::uint8_t>;

class ScheduleScenario : public InScratchFolder {
 protected:
  // Runs one schedule-building session on the keys given; true when it ran to its end. With
  // screens, the text of every frame shown, rows one after the other.
  bool Build(const std::function<void(ScriptedBackend&)>& keys,
             std::vector<std::string>* screens = nullptr) {
    ScriptedBackend backend;
    backend.RecordFrames(screens != nullptr);
    Console console(backend);
    console.MouseReset();
    App app{.console = console, .tables = FixedTables()};
    app.library = library_;
    keys(backend);
    bool ended = true;
    try {
      RunSchedule(app);
    } catch (const LeaveActivity&) {
    } catch (const ScriptEnded&) {
      ended = false;
    }
    if (screens != nullptr) {
      for (const std::vector<Cell>& cells : backend.Frames()) {
        std::string text;
        for (Cell cell : cells) text += static_cast<char>(CellChar(cell));
        screens->push_back(text);
      }
    }
    return ended;
  }
};

void Down(ScriptedBackend& b, int n) {
  for (int i = 0; i < n; ++i) b.Scan(scan::kDown);
}
void Up(ScriptedBackend& b, int n) {
  for (int i = 0; i < n; ++i) b.Scan(scan::kUp);
}
const KeyText kEnterKey(1, kEnter), kEscapeKey(1, kEscape);

// A game record as stored: away, 0, home, 0, 0, 0, day flag, day number, 0, 0, 0.
Bytes GameBytesOf(int away, int home, int dayGame, int dayNumber) {
  Bytes b(22, 0);
  b[0] = static_cast<std::uint8_t>(away);
  b[4] = static_cast<std::uint8_t>(home);
  b[12] = static_cast<std::uint8_t>(dayGame);
  b[14] = static_cast<std::uint8_t>(dayNumber);
  return b;
}

TEST_F(ScheduleScenario, OpeningDayThenASkippedDayGiveTheExpectedBytes) {
  // 04-08-1991: ATL at CIN, day; CHC at HOU, night; then Escape.
  ASSERT_TRUE(Build([](ScriptedBackend& b) {
    b.Key(kEnterKey);              // date list: item 1, 04-08-1991
    b.Key(kEnterKey);              // away: the list opens on item 1, ATL
    Down(b, 2), b.Key(kEnterKey);  // home: CIN
    b.Type("d").Key(kEnterKey);    // day game, stored
    Up(b, 1), b.Key(kEnterKey);    // away: the list opens on CIN; CHC
    Down(b, 2), b.Key(kEnterKey);  // home: HOU
    b.Type("n").Key(kEnterKey);    // night game, stored
    b.Key(kEscapeKey);             // finish
  }));
  Bytes games = GameBytesOf(1, 3, 1, 1);
  Bytes second = GameBytesOf(2, 4, 0, 1);
  games.insert(games.end(), second.begin(), second.end());
  EXPECT_EQ(FileBytes("BASESCH.D91"), games);
  EXPECT_EQ(FileBytes("BASEDEX.D91"), (Bytes{1, 0, 2, 0}));

  // 04-11-1991 (day 4): NYM at PHI; records 2 and 3 of the index stay zero.
  ASSERT_TRUE(Build([](ScriptedBackend& b) {
    Down(b, 2), b.Key(kEnterKey);  // date list after 04-08: 04-09, 04-10, 04-11
    Down(b, 4), b.Key(kEnterKey);  // away: opens on item 3; NYM is 7
    Down(b, 1), b.Key(kEnterKey);  // home: PHI
    b.Type("d").Key(kEnterKey);
    b.Key(kEscapeKey);
  }));
  Bytes third = GameBytesOf(7, 8, 1, 4);
  games.insert(games.end(), third.begin(), third.end());
  EXPECT_EQ(FileBytes("BASESCH.D91"), games);
  EXPECT_EQ(FileBytes("BASEDEX.D91"), (Bytes{1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 1, 0}));
}

TEST_F(ScheduleScenario, InterLeaguePairIsKeptOnlyWithX) {
  ASSERT_TRUE(Build([](ScriptedBackend& b) {
    b.Key(kEnterKey);
    b.Key(kEnterKey);                                // ATL
    b.Scan(scan::kEnd), Up(b, 4), b.Key(kEnterKey);  // NYY (22)
    b.Type("y").Key(kEnterKey);                      // anything but x drops the game
    b.Key(kEscapeKey);                               // and asks for the visitor again
  }));
  EXPECT_EQ(std::filesystem::file_size("BASESCH.D91"), 0u);

  ASSERT_TRUE(Build([](ScriptedBackend& b) {
    b.Key(kEnterKey);
    b.Scan(scan::kHome).Key(kEnterKey);              // ATL
    b.Scan(scan::kEnd), Up(b, 4), b.Key(kEnterKey);  // NYY
    b.Type("X").Key(kEnterKey);                      // kept
    b.Key(kEnterKey);                                // night (any key but D)
    b.Key(kEnterKey);                                // stored
    b.Key(kEscapeKey);
  }));
  EXPECT_EQ(FileBytes("BASESCH.D91"), GameBytesOf(1, 22, 0, 1));
  EXPECT_EQ(FileBytes("BASEDEX.D91"), (Bytes{1, 0, 1, 0}));
}

// The day-or-night and store boxes belong to their game: the next game's day-or-night box and
// the inter-league warning come without the last store box around them, and the entry screen
// painted again after the warning still shows the game stored and the pair kept.
TEST_F(ScheduleScenario, AGamesQuestionBoxesGoWithIt) {
  std::vector<std::string> screens;
  ASSERT_TRUE(Build(
      [](ScriptedBackend& b) {
        b.Key(kEnterKey);
        b.Key(kEnterKey);                                  // ATL
        Down(b, 1), b.Key(kEnterKey);                      // CHC
        b.Type("n"), b.Key(kEnterKey);                     // night, stored
        Down(b, 1), b.Key(kEnterKey);                      // CIN, the list opening on CHC
        Down(b, 1), b.Key(kEnterKey);                      // HOU
        b.Type("n"), b.Type("n");                          // night, dropped
        b.Key(kEnterKey);                                  // HOU
        b.Scan(scan::kEnd), b.Key(kEnterKey);              // TOR: the warning
        b.Type("x").Key(kEnterKey);                        // kept
        b.Type("d"), b.Key(kEnterKey), b.Key(kEscapeKey);  // day, stored
      },
      &screens));
  const auto shows = [](const std::string& screen, const char* text) {
    return screen.find(text) != std::string::npos;
  };
  int dayOrNight = 0, warnings = 0, afterWarning = 0;
  for (const std::string& screen : screens) {
    if (shows(screen, "different leagues")) {
      ++warnings;
      EXPECT_FALSE(shows(screen, "Store this game?"));
    }
    if (!shows(screen, "Day or night game?")) continue;
    ++dayOrNight;
    EXPECT_FALSE(shows(screen, "Store this game?"));
    EXPECT_FALSE(shows(screen, "N or Esc       drop"));
    if (shows(screen, "Toronto")) {
      ++afterWarning;
      EXPECT_TRUE(shows(screen, "GAME # 1 ") && shows(screen, "ATL AT CHC"));
      EXPECT_TRUE(shows(screen, "Houston Astros ") && shows(screen, "at Toronto Blue Jays"));
    }
  }
  EXPECT_GE(dayOrNight, 3);
  EXPECT_GE(warnings, 1);
  EXPECT_GE(afterWarning, 1);
  Bytes games = GameBytesOf(1, 2, 0, 1), second = GameBytesOf(4, 26, 1, 1);
  games.insert(games.end(), second.begin(), second.end());
  EXPECT_EQ(FileBytes("BASESCH.D91"), games);
}

TEST_F(ScheduleScenario, DroppedGamesAndSameTeamTwiceStoreNothing) {
  ASSERT_TRUE(Build([&](ScriptedBackend& b) {
    b.Key(kEnterKey);
    b.Key(kEnterKey);              // ATL
    b.Key(kEnterKey);              // ATL again as home: bell, the list again
    Down(b, 2), b.Key(kEnterKey);  // CIN
    b.Type("d").Type("n");         // "n" at the confirmation drops it
    b.Key(kEnterKey), Down(b, 1), b.Key(kEnterKey);
    b.Type("d").Key(kEscapeKey);  // Escape at the confirmation drops it too
    b.Key(kEscapeKey);
  }));
  EXPECT_EQ(std::filesystem::file_size("BASESCH.D91"), 0u);
  EXPECT_EQ(std::filesystem::file_size("BASEDEX.D91"), 0u);
}

TEST_F(ScheduleScenario, AProgramEndedMidDateKeepsItsConfirmedGames) {
  EXPECT_FALSE(Build([](ScriptedBackend& b) {
    b.Key(kEnterKey);
    b.Key(kEnterKey);
    Down(b, 2), b.Key(kEnterKey);
    b.Type("d").Key(kEnterKey);  // stored; then the script runs out
  }));
  EXPECT_EQ(FileBytes("BASESCH.D91"), GameBytesOf(1, 3, 1, 1));
  EXPECT_EQ(FileBytes("BASEDEX.D91"), (Bytes{1, 0, 1, 0}));
}

TEST_F(ScheduleScenario, DamagedIndexIsRefusedBeforeAnythingIsWritten) {
  {
    std::ofstream index("BASEDEX.D91", std::ios::binary);
    index.write("\x01\x00\x02\x00\x05", 5);  // a half-written second record
  }
  ASSERT_TRUE(Build([](ScriptedBackend& b) { b.Key(kEnterKey); }));
  EXPECT_EQ(FileBytes("BASEDEX.D91").size(), 5u);
  EXPECT_FALSE(std::filesystem::exists("BASESCH.D91") &&
               std::filesystem::file_size("BASESCH.D91") > 0);
}

// The index is judged by the season's own files wherever the program runs: here the working
// folder has no index at all, and the season's holds a half-written second record.
TEST_F(ScheduleScenario, TornIndexOfTheSeasonFolderIsRefusedWhateverTheWorkingFolderHolds) {
  std::filesystem::create_directory("season");
  {
    std::ofstream index("season/BASEDEX.D91", std::ios::binary);
    index.write("\x01\x00\x02\x00\x05", 5);
  }
  ScriptedBackend backend;
  Console console(backend);
  console.MouseReset();
  App app{.console = console, .tables = FixedTables()};
  app.library = library_;
  app.season = Season("season");
  backend.Type("q").Key(kEnterKey);  // "Enter to return to Menu"
  EXPECT_THROW(RunSchedule(app), LeaveActivity);
  EXPECT_TRUE(backend.ScriptDone());
  const std::string line =
      "BASEDEX.D91 ends in a half-written record: no schedule can be built on it.";
  EXPECT_EQ(console.RowText(1).substr(0, line.size()), line);
  EXPECT_EQ(console.RowText(2).substr(0, 26), "Enter to return to Menu? q");
  EXPECT_EQ(backend.Bells(), 2) << "the alert";
  EXPECT_EQ(std::filesystem::file_size("season/BASEDEX.D91"), 5u);
  EXPECT_FALSE(std::filesystem::exists("season/BASESCH.D91"));
}

// A build stopped between a game and its index record leaves a game no date names; the next
// build would be written over it. The screen says so on the rows the line needs and writes
// nothing, with the index missing (not created) or naming the game before.
TEST_F(ScheduleScenario, GamesNoDateNamesAreRefusedBeforeAnythingIsWritten) {
  Bytes games = GameBytesOf(1, 3, 1, 1);
  const Bytes second = GameBytesOf(5, 7, 0, 1);
  games.insert(games.end(), second.begin(), second.end());
  for (const bool withIndex : {false, true}) {
    SCOPED_TRACE(withIndex ? "index names game 1" : "no index");
    std::filesystem::remove("BASEDEX.D91");
    std::ofstream("BASESCH.D91", std::ios::binary)
        .write(reinterpret_cast<const char*>(games.data()), static_cast<long>(games.size()));
    if (withIndex) std::ofstream("BASEDEX.D91", std::ios::binary).write("\x01\x00\x01\x00", 4);
    ScriptedBackend backend;
    Console console(backend);
    console.MouseReset();
    App app{.console = console, .tables = FixedTables()};
    app.library = library_;
    backend.Type("q").Key(kEnterKey);  // "Enter to return to Menu"
    EXPECT_THROW(RunSchedule(app), LeaveActivity);
    EXPECT_TRUE(backend.ScriptDone());
    const std::string named = withIndex ? "1" : "0";
    const std::string rows[] = {"BASESCH.D91 holds 2 games and BASEDEX.D91 names " + named + ":",
                                "'dugout check' lists them; 'dugout repair' indexes them,",
                                "'dugout repair --drop-unindexed' removes them."};
    for (int row = 1; row <= 3; ++row) {
      const std::string& text = rows[row - 1];
      EXPECT_EQ(console.RowText(row).substr(0, text.size() + 1), text + " ");
    }
    EXPECT_EQ(console.RowText(4).substr(0, 26), "Enter to return to Menu? q");
    EXPECT_EQ(FileBytes("BASESCH.D91"), games);
    EXPECT_EQ(std::filesystem::exists("BASEDEX.D91"), withIndex);
  }
}

TEST(IndexRefusal, Rules) {
  struct Case {
    std::vector<DateIndexRecord> index;
    bool whole;
    int games;  // the game file's whole records
    bool refused;
    const char* why;
  };
  const Case cases[] = {
      {{}, true, 0, false, "an empty season"},
      {{}, false, 0, true, "a torn first record"},
      {{}, true, 1, true, "a game and no date"},
      {{{1, 2}, {0, 0}, {3, 4}}, true, 6, false, "a skipped day between two dates"},
      {{{1, 2}, {0, 0}, {3, 4}}, true, 7, true, "one game past the last date's"},
      {{{1, 2}, {0, 0}}, true, 2, true, "last record unusable"},
      {{{1, 5}, {2, 1}}, true, 5, true, "would write over day 1's games"},
      {{{1, 3}, {2, 1}}, true, 3, true, "day 1's last game is the next free one"},
      {{{1, 3}, {4, 1}}, true, 4, false, "the next free game follows day 1's"},
      {{{1, 3}, {4, 2}}, true, 5, false, "the last game is the file's last"},
      {{{1, 3}, {4, 2}}, true, 4, true, "the last date's last game is missing"},
      {{{1, 3}, {4, 2}}, false, 5, true, "a torn record after the last date"},
      {{{1, 3}, {4, 2}, {0, 0}, {7, 1}}, true, 7, false, "a date after a skipped day"},
      {{{1, 3}, {4, 2}, {0, 0}, {7, 1}}, true, 8, true, "one past a date after a skipped day"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IndexRefusal(c.index, c.whole, c.games).has_value(), c.refused) << c.why;
  }
}

// Games past the last one a date names are told with both counts and the commands that mend
// them.
TEST(IndexRefusal, GamesNoDateNamesAreCountedAndTheWayOutGiven) {
  const std::string unindexed =
      "BASESCH.D91 holds 6 games and BASEDEX.D91 names 5: 'dugout check' lists them; 'dugout "
      "repair' indexes them, 'dugout repair --drop-unindexed' removes them.";
  EXPECT_EQ(IndexRefusal({{1, 3}, {4, 2}}, true, 6), unindexed);
  EXPECT_EQ(IndexRefusal({{1, 5}, {0, 0}, {6, 0}}, true, 5),
            "BASEDEX.D91: the last date's record is damaged: no schedule can be built on it.")
      << "the index's own damage is told first";
  EXPECT_EQ(IndexRefusal({}, true, 2130),
            "BASESCH.D91 holds 2130 games and BASEDEX.D91 names 0: 'dugout check' lists them; "
            "'dugout repair' indexes them, 'dugout repair --drop-unindexed' removes them.");
}

// A refusal is one line on the screen: a longer one wraps and pushes its prompt down. The line
// of games no date names is the exception, broken before each command it names.
TEST(IndexRefusal, EachLineFitsItsRows) {
  const std::optional<std::string> refusals[] = {
      IndexRefusal({}, false, 0),
      IndexRefusal({{1, 2}, {0, 0}}, true, 2),
      IndexRefusal({{1, 3}, {4, 2}}, true, 4),
      IndexRefusal({{1, 5}, {2, 1}}, true, 5),
  };
  for (const auto& refusal : refusals) {
    ASSERT_TRUE(refusal);
    EXPECT_LE(refusal->size(), 80u) << *refusal;
  }
  const auto widest = IndexRefusal({{32767 - 40, 40}}, true, 32767);
  ASSERT_TRUE(widest);
  EXPECT_EQ(RefusalRows(*widest),
            (std::vector<std::string>{"BASESCH.D91 holds 32767 games and BASEDEX.D91 names 32766:",
                                      "'dugout check' lists them; 'dugout repair' indexes them,",
                                      "'dugout repair --drop-unindexed' removes them."}));
  EXPECT_EQ(RefusalRows(*refusals[0]), std::vector<std::string>{*refusals[0]});
}

TEST(DateListItems, BuildAndPickModes) {
  auto empty = BuildModeItems(0);
  ASSERT_EQ(empty.size(), 15u);
  EXPECT_EQ(empty[0], "Mon    04-08-1991");
  EXPECT_EQ(empty[13], "Sun    04-21-1991");
  EXPECT_EQ(empty[14], " * * New date * * ");
  EXPECT_EQ(BuildModeItems(10)[0], "Thu    04-18-1991");
  auto nearTheEnd = BuildModeItems(220);  // no day after 11-19-1991 (day 226)
  ASSERT_EQ(nearTheEnd.size(), 7u);
  EXPECT_EQ(nearTheEnd[5], "Tue    11-19-1991");
  EXPECT_EQ(BuildModeItems(226).size(), 1u);
  EXPECT_EQ(BuildModeItems(INT_MAX).size(), 1u);
  auto picks = PickModeItems(4);
  ASSERT_EQ(picks.size(), 4u);
  EXPECT_EQ(picks[3], "Thu    04-11-1991");
  EXPECT_TRUE(PickModeItems(0).empty());
}

}  // namespace
}  // namespace dugout

namespace dugout {
namespace {

class NewDateEntry : public ScheduleScenario {
 protected:
  // A season whose last built date is 04-17-1991 (day 10).
  void BuildTenDays() {
    std::ofstream index("BASEDEX.D91", std::ios::binary);
    Bytes records(40, 0);
    records[36] = 1;
    records[38] = 1;
    index.write(reinterpret_cast<const char*>(records.data()), 40);
  }
  DateChoice Choose(Console& console) {
    App app{.console = console, .tables = FixedTables()};
    app.library = library_;
    return SeasonDateList(app, DateListMode::kBuild);
  }
};

TEST_F(NewDateEntry, TypedDateIsCheckedAndHandedOnInItsCanonicalForm) {
  BuildTenDays();
  ScriptedBackend backend;
  Console console(backend);
  backend.Scan(scan::kUp).Key(kEnterKey);     // Up from item 1 wraps to the new-date entry
  backend.Type("04-08-1991").Key(kEnterKey);  // before the typed range: the signal, again
  backend.Type("11-20-1991").Key(kEnterKey);  // after it: again
  backend.Type("04/19/91").Key(kEnterKey);
  DateChoice choice = Choose(console);
  EXPECT_EQ(choice.item, 15);
  EXPECT_EQ(choice.dateText, "04-19-1991");
  EXPECT_EQ(backend.Bells(), 4);
}

TEST_F(NewDateEntry, DateOnOrBeforeTheLastBuiltOneIsRefused) {
  BuildTenDays();
  ScriptedBackend backend;
  Console console(backend);
  backend.Scan(scan::kUp).Key(kEnterKey);
  backend.Type("04-17-1991").Key(kEnterKey);
  backend.Key(kEnterKey);  // "Enter to return to Menu"
  EXPECT_THROW(Choose(console), LeaveActivity);
  EXPECT_EQ(console.RowText(1).substr(0, 35), "Error you can not build a schedule ");
  EXPECT_EQ(console.RowText(2).substr(0, 28), "of a day before last entered");
  EXPECT_EQ(console.RowText(4).substr(0, 25), "Enter to return to Menu? ");
  EXPECT_EQ(CellAttr(console.At(1, 1)), 2) << "green on black";
}

TEST_F(NewDateEntry, EscapeAtTheDateLeavesAndWritesNothing) {
  BuildTenDays();
  ScriptedBackend backend;
  Console console(backend);
  backend.Scan(scan::kUp).Key(kEnterKey);
  backend.Type("04-2").Key(kEscapeKey);
  EXPECT_THROW(Choose(console), LeaveActivity);
  EXPECT_EQ(backend.Bells(), 0);
  EXPECT_EQ(FileBytes("BASEDEX.D91").size(), 40u);
  EXPECT_FALSE(std::filesystem::exists("BASESCH.D91"));
}

// What runs past the well would land on the frame and the date list's screen, and outlive the
// window that is painted again after a refused date.
TEST_F(NewDateEntry, TypedDateStaysInsideTheWindowAndGoesWithARefusal) {
  BuildTenDays();
  ScriptedBackend backend;
  Console console(backend);
  backend.Scan(scan::kUp).Key(kEnterKey);
  backend.Type("11-20-1991 is after the last day").Key(kEnterKey);  // out of range: asked again
  backend.Key(kEscapeKey);
  App app{.console = console, .tables = FixedTables()};
  app.library = library_;
  ASSERT_EQ(ShowLibraryScreen(console, app.library, "over16"), 0);
  ASSERT_EQ(ShowLibraryScreen(console, app.library, "over17"), 0);
  const std::vector<Cell> window = console.Cells();
  EXPECT_THROW(Choose(console), LeaveActivity);
  // The frame the Escape was read on: the window as drawn, its well blank after the prompt.
  const std::vector<Cell>& shown = backend.LastFrame();
  EXPECT_EQ(CellChar(shown[11 * 80 + 50]), '?');
  for (int c = 53; c <= 80; ++c) {
    const auto at = static_cast<std::size_t>(11 * 80 + c - 1);
    EXPECT_EQ(shown[at], window[at]) << "column " << c;
  }
  EXPECT_EQ(backend.Bells(), 2 + 9);  // the two-note signal, and a bell for each key past column 75
}

TEST_F(NewDateEntry, FullSeasonSaysSoAndOffersNothing) {
  {
    std::ofstream index("BASEDEX.D91", std::ios::binary);
    Bytes records(4 * 226, 0);
    records[4 * 225] = 1;
    records[4 * 225 + 2] = 1;
    index.write(reinterpret_cast<const char*>(records.data()),
                static_cast<std::streamsize>(records.size()));
  }
  ScriptedBackend backend;
  Console console(backend);
  backend.Key(kEnterKey);  // "Enter to return to Menu"
  EXPECT_THROW(Choose(console), LeaveActivity);
  EXPECT_EQ(console.RowText(1).substr(0, 77),
            "The season is built to its last day, 11-19-1991: no later date can be built. ");
  EXPECT_EQ(console.RowText(2).substr(0, 25), "Enter to return to Menu? ");
  EXPECT_EQ(FileBytes("BASEDEX.D91").size(), 4u * 226);
}

// The largest pick-mode list (a season long enough to scroll) and the well under it, over each
// screen that picks a built date: whatever that screen draws outside the box keeps its look.
TEST_F(NewDateEntry, PickModeListKeepsItsShadowOffTheActivityScreen) {
  {
    std::ofstream index("BASEDEX.D91", std::ios::binary);
    for (int day = 1; day <= 25; ++day) {
      const char record[4] = {static_cast<char>(day), 0, 1, 0};
      index.write(record, 4);
    }
  }
  for (const char* screen : {"over20", "over23", "over27"}) {
    ScriptedBackend backend;
    Console console(backend);
    App app{.console = console, .tables = FixedTables()};
    app.library = library_;
    ASSERT_EQ(ShowLibraryScreen(console, app.library, screen), 0) << screen;
    const std::vector<Cell> activity = console.Cells();
    backend.Key(KeyText(1, kEscape));
    EXPECT_THROW(SeasonDateList(app, DateListMode::kPick), LeaveActivity);
    // The frame the list read its key on; the box takes rows 2-22, columns 2-23.
    const std::vector<Cell>& shown = backend.LastFrame();
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) {
        const auto at = static_cast<std::size_t>((r - 1) * 80 + c - 1);
        if ((r >= 2 && r <= 22 && c >= 2 && c <= 23) || CellChar(activity[at]) == ' ') continue;
        ASSERT_EQ(shown[at], activity[at]) << screen << " row " << r << " column " << c;
      }
    }
  }
}

TEST_F(NewDateEntry, EmptySeasonInPickModeShowsTheNoDataLineAndLeavesOnAKey) {
  ScriptedBackend backend;
  Console console(backend);
  App app{.console = console, .tables = FixedTables()};
  app.library = library_;
  backend.Type("q");
  EXPECT_THROW(SeasonDateList(app, DateListMode::kPick), LeaveActivity);
  EXPECT_EQ(console.RowText(1).substr(0, 35), "Season begining  has no data as yet");
}

}  // namespace
}  // namespace dugout
