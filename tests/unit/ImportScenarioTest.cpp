// A small season built through the scripted screens (schedule building, line input, predictions,
// score update) and the same games imported from CSV rows give the same season files, byte for
// byte: import stores what the screens store, for games with and without lines, totals, scores.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "cli/Commands.h"
#include "plays/Predictions.h"
#include "season/LineInput.h"
#include "season/Schedule.h"
#include "season/ScoreUpdate.h"
#include "shell/App.h"
#include "tests/unit/TestSupport.h"
#include "ui/Flow.h"
#include "ui/ScriptedBackend.h"

namespace dugout {
namespace {

using Bytes = std::vector<std::uint8_t>;
const KeyText kEnterKey(1, kEnter), kEscapeKey(1, kEscape);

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

  static Bytes Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
};

void Keys(ScriptedBackend& b, int scanCode, int times) {
  for (int i = 0; i < times; ++i) b.Scan(scanCode);
}

TEST_F(ImportScenario, ScreensAndImportStoreTheSameBytes) {
  // 04-08-1991: ATL at CIN (day) and CHC at HOU (night); 04-09 skipped; 04-10: NYM at PHI (day).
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
  const Bytes games = Contents(kGameFileName), index = Contents(kDateIndexFileName);
  ASSERT_EQ(games.size(), 3 * kGameRecordLength);
  EXPECT_NE(games[16] | games[17] | games[18] | games[19], 0) << "predictions stored plays";

  std::filesystem::create_directory("imported");
  std::filesystem::current_path("imported");
  std::ostringstream out, err;
  std::istringstream rows(
      "date,away,home,daynight,line,total,away_score,home_score\n"
      "04-08-1991,ATL,CIN,D,-110,7,5,3\n"
      "04-08-1991,CHC,HOU,N,,8.5,,4\n"
      "04-10-1991,NYM,PHI,D\n");
  ASSERT_EQ(RunCommand(std::vector<std::string>{"import", "-"}, out, err, rows), kDone)
      << err.str();
  EXPECT_EQ(Contents(kGameFileName), games);
  EXPECT_EQ(Contents(kDateIndexFileName), index);
}

}  // namespace
}  // namespace dugout
