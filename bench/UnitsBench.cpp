// The units page and the rule figures read the whole game file once and count in memory; on a
// full-size file (32,767 records) their cost should stay within twice one read of the file.
#include "bench/UnitsBench.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench/Timing.h"
#include "plays/Units.h"
#include "season/SeasonFiles.h"
#include "shell/Tables.h"

namespace {

using dugout::bench::MedianMillis;

// Decided games over the line list's prices and the totals' range, every pair of teams, day and
// night, so that every rule fires somewhere and wins are spread over many prices.
void WriteSeason(const std::filesystem::path& path) {
  // The records are gathered in memory in number order, so the file goes out in one write and
  // record n lands in the nth place.
  std::vector<char> bytes;
  for (int n = 1; n <= dugout::kMaxRecordNumber; ++n) {
    // The home number is the away number moved on by n / 26 places, round the 26 teams. Game 27
    // has away 2 and home 3, game 53 has away 2 and home 4, so the pairings change every 26 games.
    const int away = n % 26 + 1;
    const int home = (n / 26 + n) % 26 + 1;
    const int step = n % 48;  // -220..-105 and 100..215 in steps of 5
    const float line = static_cast<float>(step < 24 ? -220 + 5 * step : 100 + 5 * (step - 24));
    // Totals run from 5 to 14 in halves. The home score is 1 to 7, so no record holds two zero
    // scores.
    const dugout::GameBytes record = dugout::EncodeGame({.AwayTeam = away,
                                                         .AwayScore = n % 11,
                                                         .HomeTeam = home,
                                                         .HomeScore = n % 7 + 1,
                                                         .MoneyLine = line,
                                                         .Total = 5 + 0.5f * (n % 19),
                                                         .DayGame = n % 3 == 0 ? 1 : 0,
                                                         .DayNumber = n / 13 + 1,
                                                         .TotalPlay = n % 5 - 2,
                                                         .SidePlay = n % 3 - 1});
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  // The stream is a temporary: it is flushed and closed at the end of this statement, so the file
  // is complete on disk before the caller opens the folder as a season.
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

void UnitsFigures() {
  // The process number in the name keeps two benchmarks running at once out of each other's
  // folder.
  const auto folder =
      std::filesystem::temp_directory_path() / ("dugout-bench-units-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  WriteSeason(folder / dugout::kGameFileName);
  dugout::Season season(folder);
  const dugout::Tables& tables = dugout::FixedTables();
  // Each timed call adds something from its result here, and the sum is tested at the end, so the
  // optimizer cannot drop the counting as unused work.
  std::size_t sink = 0;

  // The yardstick for the ratios below. MedianMillis makes 16 calls and times the last 15, and the
  // eighth smallest time is the median.
  const double bulkRead =
      MedianMillis([&] { sink += season.ReadGames(1, season.GameRecordCount()).size(); });
  // The read is timed along with the counting, so a ratio of 1.00 would mean that counting costs
  // nothing. With a read of 10 ms and a page of 14 ms the report says 1.40x.
  const double units = MedianMillis([&] {
    const auto games = season.ReadGames(1, season.GameRecordCount());
    const dugout::UnitsBoard board = dugout::CountUnitsBoard(games, dugout::Selection::kAll);
    for (const auto& tally : board) sink += dugout::TenthsText(tally.ReturnPercent()).size();
  });
  const double rules = MedianMillis([&] {
    const auto games = season.ReadGames(1, season.GameRecordCount());
    const dugout::RuleFigures figures = dugout::CountRules(games, dugout::Selection::kAll, tables);
    for (const auto& tally : figures.plays)
      sink += dugout::TenthsText(tally.ReturnPercent()).size();
  });
  // One read serves all three counts here, so this figure is not the sum of separately timed
  // pages.
  const double all = MedianMillis([&] {
    const auto games = season.ReadGames(1, season.GameRecordCount());
    sink +=
        static_cast<std::size_t>(dugout::CountScoreboard(games, dugout::Selection::kAll).wins[0]);
    for (const auto& tally : dugout::CountUnitsBoard(games, dugout::Selection::kAll))
      sink += dugout::TenthsText(tally.Won()).size();
    for (const auto& tally : dugout::CountRules(games, dugout::Selection::kAll, tables).plays)
      sink += dugout::TenthsText(tally.Won()).size();
  });
  auto report = [&](const char* what, double millis) {
    std::printf(
        "%s over %d game records: %.3f ms, %.2fx one read of the game file into records "
        "(%.3f ms)\n",
        what, dugout::kMaxRecordNumber, millis, millis / bulkRead, bulkRead);
  };
  report("scoreboard units page", units);
  report("rule figures", rules);
  report("scoreboard, all three pages", all);
  if (sink == 0) std::printf("(nothing counted)\n");
  std::filesystem::remove_all(folder);
}
