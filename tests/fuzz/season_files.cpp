// The season files as any bytes: the first two (little-endian) give the length of the date index,
// the next that many are BASEDEX.D91 and the rest is BASESCH.D91. They are read through the
// season's operations, one record at a time and in bulk (which must agree), and every built date
// is asked for its games as an activity asks, which refuses a date it cannot use.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "activities/App.h"
#include "activities/SeasonDateList.h"
#include "logic/DATE2DAY.h"
#include "logic/SeasonFiles.h"
#include "logic/Tables.h"
#include "tests/fuzz/FuzzSupport.h"
#include "ui/Console.h"
#include "ui/Flow.h"
#include "ui/ScriptedBackend.h"

using namespace dugout;

namespace {

// What the bulk reads give must be what reading record by record gives.
void ReadEveryRecord(Season& season) {
  const SeasonEnd end = season.ReadSeasonEnd();
  const WholeDateIndex whole = season.ReadWholeDateIndex();
  FUZZ_CHECK(static_cast<int>(whole.records.size()) == end.LastDay);
  season.GameRecordCount();
  for (int day = 1; day <= end.LastDay; ++day) {
    const DateIndexRecord record = season.ReadDateIndex(day);
    FUZZ_CHECK(record == whole.records[static_cast<std::size_t>(day - 1)]);
    if (!IsUsableIndexRecord(record)) continue;
    try {
      const auto games = season.ReadGames(record.FirstGame, record.GameCount);
      FUZZ_CHECK(static_cast<int>(games.size()) == record.GameCount);
      for (int i = 0; i < record.GameCount; ++i) {
        FUZZ_CHECK(season.ReadGame(record.FirstGame + i) == games[static_cast<std::size_t>(i)]);
      }
    } catch (const SeasonFileError&) {
      // Games past the last record number a file can hold.
    }
  }
}

// A date is refused unless every one of its games lies wholly inside the game file: a game past
// its end would show blank teams and be written back far beyond it.
void AskForEveryDate(const std::filesystem::path& folder, int lastDay, std::size_t gamesLength) {
  ScriptedBackend backend;
  Console console(backend);
  App app{.console = console, .tables = FixedTables(), .season = Season(folder)};
  for (int day = 1; day <= lastDay; ++day) {
    try {
      for (const DateGame& game : GamesOfDate(app, SeasonDayDate(day))) {
        FUZZ_CHECK(game.record >= 1 &&
                   static_cast<std::size_t>(game.record) * kGameRecordLength <= gamesLength);
      }
    } catch (const LeaveActivity&) {
    } catch (const ScriptEnded&) {
      // A refusal waiting for its key.
    } catch (const SeasonFileError&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path& folder = fuzz::ScratchFolder();
  if (size < 2) return 0;
  const std::size_t indexLength = std::min<std::size_t>(data[0] | (data[1] << 8), size - 2);
  const std::span<const std::uint8_t> bytes(data + 2, size - 2);
  fuzz::WriteFile(folder / kDateIndexFileName, bytes.first(indexLength));
  fuzz::WriteFile(folder / kGameFileName, bytes.subspan(indexLength));

  int lastDay = 0;
  try {
    Season season(folder);
    ReadEveryRecord(season);
    lastDay = season.ReadSeasonEnd().LastDay;
  } catch (const SeasonFileError&) {
    return 0;
  }
  AskForEveryDate(folder, lastDay, bytes.size() - indexLength);
  return 0;
}
