// A small season built through the scripted screens (schedule building, line input, predictions,
// score update) and the same games imported from CSV rows give the same season files, byte for
// byte: import stores what the screens store, for games with and without lines, totals, scores.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "activities/App.h"
#include "activities/LineInput.h"
#include "activities/Predictions.h"
#include "activities/Schedule.h"
#include "activities/ScoreUpdate.h"
#include "app/Commands.h"
#include "tests/unit/FileTestSupport.h"
#include "tests/unit/TestSupport.h"
#include "ui/Flow.h"
#include "ui/ScriptedBackend.h"

namespace dugout {
namespace {

using Bytes = std::vector<std::uint8_t>;
const KeyText kEnterKey(1, kEnter), kEscapeKey(1, kEscape);

void Keys(ScriptedBackend& b, int scanCode, int times) {
  for (int i = 0; i < times; ++i) b.Scan(scanCode);
}

class ImportScenario : public InScratchFolder {
 protected:
  void Run(void (*activity)(App&), const std::function<void(ScriptedBackend&)>& keys) {
    ScriptedBackend backend;
    Console console(backend);
    console.MouseReset();
    keys(backend);
    App app{.console = console, .tables = FixedTables()};
    app.library = library_;
    try {
      activity(app);
    } catch (const LeaveActivity&) {
    }
    EXPECT_TRUE(backend.ScriptDone());
  }

  // 04-08-1991: ATL at CIN (day) and CHC at HOU (night); 04-09 skipped; 04-10: NYM at PHI (day),
  // never given a line.
  void BuildThroughTheScreens() {
    Run(RunSchedule, [](ScriptedBackend& b) {
      b.Key(kEnterKey);                           // 04-08-1991
      b.Key(kEnterKey);                           // away: ATL
      Keys(b, scan::kDown, 2), b.Key(kEnterKey);  // home: CIN
      b.Type("d").Key(kEnterKey);                 // day, stored
      Keys(b, scan::kUp, 1), b.Key(kEnterKey);    // away: CHC
      Keys(b, scan::kDown, 2), b.Key(kEnterKey);  // home: HOU
      b.Type("n").Key(kEnterKey);                 // night, stored
      b.Key(kEscapeKey);
    });
    Run(RunSchedule, [](ScriptedBackend& b) {
      Keys(b, scan::kDown, 1), b.Key(kEnterKey);  // 04-10-1991, the second day offered
      Keys(b, scan::kDown, 5), b.Key(kEnterKey);  // away: the list opens on item 2; NYM
      Keys(b, scan::kDown, 1), b.Key(kEnterKey);  // home: PHI
      b.Type("d").Key(kEnterKey);
      b.Key(kEscapeKey);
    });
    // Lines for 04-08 only: -110 and 7, then NO LINE and 8.5.
    Run(RunLineInput, [](ScriptedBackend& b) {
      Keys(b, scan::kUp, 2), b.Key(kEnterKey);    // the list opens on the last day
      Keys(b, scan::kDown, 1), b.Key(kEnterKey);  // -115 to -110
      Keys(b, scan::kUp, 3), b.Key(kEnterKey);    // 8.5 to 7
      b.Scan(scan::kEnd).Key(kEnterKey);          // NO LINE
      b.Key(kEnterKey);                           // 8.5
    });
    Run(RunPredictions, [](ScriptedBackend& b) {
      b.Type("1").Key(kEnterKey);
      Keys(b, scan::kUp, 2), b.Key(kEnterKey);
      b.Key(kEnterKey);
    });
    // Scores: 5-3, then the away runs left at nothing and 4 for the home team.
    Run(RunScoreUpdate, [](ScriptedBackend& b) {
      Keys(b, scan::kUp, 2), b.Key(kEnterKey);
      b.Type("5").Key(kEnterKey);
      b.Type("3").Key(kEnterKey);
      b.Key(kEnterKey);
      b.Type("4").Key(kEnterKey);
    });
  }

  // Exports the season in the current folder, imports the export into an empty folder of its
  // own, and expects the same bytes in both season files there.
  void ExpectRoundTrip(const std::string& name) {
    const Bytes games = FileBytes(kGameFileName), index = FileBytes(kDateIndexFileName);
    std::ostringstream csv, err;
    std::istringstream none;
    ASSERT_EQ(RunCommand(std::vector<std::string>{"export"}, csv, err, none), kDone) << err.str();
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::create_directory(folder_ / name);
    std::filesystem::current_path(folder_ / name);
    std::ostringstream out;
    std::istringstream rows(csv.str());
    EXPECT_EQ(RunCommand(std::vector<std::string>{"import", "-"}, out, err, rows), kDone)
        << err.str();
    const std::string shown = csv.str().size() < 2000 ? csv.str() : "";
    EXPECT_EQ(FileBytes(kGameFileName), games) << shown;
    EXPECT_EQ(FileBytes(kDateIndexFileName), index) << shown;
    std::filesystem::current_path(here);
  }
};

TEST_F(ImportScenario, ScreensAndImportStoreTheSameBytes) {
  BuildThroughTheScreens();
  const Bytes games = FileBytes(kGameFileName), index = FileBytes(kDateIndexFileName);
  ASSERT_EQ(games.size(), 3 * kGameRecordLength);
  EXPECT_NE(games[16] | games[17] | games[18] | games[19], 0) << "predictions stored plays";

  std::filesystem::create_directory("imported");
  std::filesystem::current_path("imported");
  std::ostringstream out, err;
  std::istringstream rows(
      "date,away,home,daynight,line,total,away_score,home_score\n"
      "04-08-1991,ATL,CIN,D,-110,7,5,3\n"
      "04-08-1991,CHC,HOU,N,,8.5,0,4\n"
      "04-10-1991,NYM,PHI,D\n");
  ASSERT_EQ(RunCommand(std::vector<std::string>{"import", "-"}, out, err, rows), kDone)
      << err.str();
  EXPECT_EQ(FileBytes(kGameFileName), games);
  EXPECT_EQ(FileBytes(kDateIndexFileName), index);
}

// Every stored form the screens make comes back from its export: a line and total, NO LINE with a
// total, a game never given a line (0 and 0 stored), a line with No total, plays, a score left at
// nothing.
TEST_F(ImportScenario, WhatTheScreensStoreRoundTripsThroughExportAndImport) {
  BuildThroughTheScreens();
  ExpectRoundTrip("first");
  // 04-10-1991's game given the list's default line and No total, and its plays (import computes
  // the plays of every game with a line, as predictions would store them).
  Run(RunLineInput, [](ScriptedBackend& b) {
    b.Key(kEnterKey);
    b.Key(kEnterKey);
    b.Scan(scan::kEnd).Key(kEnterKey);
  });
  Run(RunPredictions,
      [](ScriptedBackend& b) { b.Type("1").Key(kEnterKey).Key(kEnterKey).Key(kEnterKey); });
  const Bytes games = FileBytes(kGameFileName);
  ASSERT_EQ(games.size(), 3 * kGameRecordLength);
  EXPECT_EQ(games[2 * kGameRecordLength + 10] | games[2 * kGameRecordLength + 11] << 8, 990)
      << "No total stored as 99, in tenths";
  ExpectRoundTrip("second");
  // A demo season: every game of it, with scores, plays and both kinds of day.
  std::ostringstream out, err;
  std::istringstream none;
  ASSERT_EQ(RunCommand(std::vector<std::string>{"demo", "demo"}, out, err, none), kDone)
      << err.str();
  std::filesystem::current_path("demo");
  ASSERT_EQ(FileBytes(kGameFileName).size(), 2096 * kGameRecordLength);
  ExpectRoundTrip("demo-again");
}

}  // namespace
}  // namespace dugout
