// The season scoreboard, its money pages and the match-up history read the whole game file once
// and count in memory; on a full-size file (32,767 records, the most record numbers reach) their
// cost should stay within twice that of one read of the file into records.
#include "bench/ReviewBench.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "bench/FullSeason.h"
#include "bench/Timing.h"
#include "logic/Grading.h"
#include "logic/HistoryCount.h"
#include "logic/SeasonFiles.h"
#include "logic/Tables.h"
#include "logic/Units.h"

using dugout::bench::MedianMillis;

void ReviewFigures() {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("dugout-bench-review-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  WriteFullSeason(folder);
  dugout::Season season(folder);
  const dugout::Tables& tables = dugout::FixedTables();
  std::size_t sink = 0;

  const dugout::RecordFile file(folder / dugout::kGameFileName, dugout::kGameRecordLength,
                                dugout::RecordAccess::kReadOnly);
  const double bytes = MedianMillis([&] { sink += file.ReadAll().records.bytes.size(); });
  const double bulkRead =
      MedianMillis([&] { sink += season.ReadGames(1, season.GameRecordCount()).size(); });
  const double scoreboard = MedianMillis([&] {
    const auto games = season.ReadGames(1, season.GameRecordCount());
    sink +=
        static_cast<std::size_t>(dugout::CountScoreboard(games, dugout::Selection::kAll).wins[0]);
  });
  const double history = MedianMillis([&] {
    const auto games = season.ReadGames(1, season.GameRecordCount());
    sink += static_cast<std::size_t>(dugout::CountHistory(games, 2, 3, tables).found);
  });
  // The money pages count from the records the scoreboard read, when first paged to.
  const double units = MedianMillis([&] {
    const auto games = season.ReadGames(1, season.GameRecordCount());
    for (const auto& tally : dugout::CountUnitsBoard(games, dugout::Selection::kAll)) {
      sink += dugout::TenthsText(tally.ReturnPercent()).size();
    }
  });
  const double rules = MedianMillis([&] {
    const auto games = season.ReadGames(1, season.GameRecordCount());
    for (const auto& tally : dugout::CountRules(games, dugout::Selection::kAll, tables).plays) {
      sink += dugout::TenthsText(tally.ReturnPercent()).size();
    }
  });
  // Against the read every activity uses (all records in one read, decoded) and against the
  // file's bytes alone.
  auto report = [&](const char* what, double millis) {
    std::printf(
        "%s over %d game records: %.3f ms, %.2fx one read of the game file into records "
        "(%.3f ms), %.1fx its bytes alone (%.3f ms)\n",
        what, dugout::kMaxRecordNumber, millis, millis / bulkRead, bulkRead, millis / bytes, bytes);
  };
  report("season scoreboard", scoreboard);
  report("match-up history", history);
  report("scoreboard units page", units);
  report("rule figures", rules);
  if (sink == 0) std::printf("(nothing counted)\n");
  std::filesystem::remove_all(folder);
}
