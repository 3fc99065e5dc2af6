// The season scoreboard and the match-up history read the whole game file once and count in
// memory; on a full-size file (32,767 records, the most record numbers reach) their cost should
// stay within twice that of one read of the file into records.
#include "bench/ReviewBench.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "bench/Timing.h"
#include "plays/Grading.h"
#include "season/SeasonFiles.h"
#include "shell/Tables.h"
#include "stats/HistoryCount.h"

namespace {

using dugout::bench::MedianMillis;

// Decided games with lines, totals and plays, every pair of teams often, so every rule is taken.
// Written in one go: a durable write per record would measure the disk, not the review.
void WriteSeason(const std::filesystem::path& path) {
  std::vector<char> bytes;
  for (int n = 1; n <= dugout::kMaxRecordNumber; ++n) {
    const int away = n % 26 + 1;
    const int home = (n / 26 + n) % 26 + 1;
    const dugout::GameBytes record = dugout::EncodeGame({.AwayTeam = away,
                                                         .AwayScore = n % 11,
                                                         .HomeTeam = home,
                                                         .HomeScore = n % 7 + 1,
                                                         .MoneyLine = -110,
                                                         .Total = 8.5f,
                                                         .DayGame = n % 3 == 0 ? 1 : 0,
                                                         .DayNumber = n / 13 + 1,
                                                         .TotalPlay = n % 5 - 2,
                                                         .SidePlay = n % 3 - 1});
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

void ReviewFigures() {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("dugout-bench-review-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  WriteSeason(folder / dugout::kGameFileName);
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
  if (sink == 0) std::printf("(nothing counted)\n");
  std::filesystem::remove_all(folder);
}
