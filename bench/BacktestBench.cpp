// The backtest reads both season files once and works out two rule tables' plays for every game;
// through the real binary its cost should stay within twice that of `dugout --version` plus one
// read of the two files in a process of its own.
#include "bench/BacktestBench.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "bench/FullSeason.h"
#include "bench/Summary.h"
#include "bench/Timing.h"
#include "cli/Backtest.h"
#include "logic/PlayRules.h"
#include "logic/SeasonFiles.h"

namespace {

using dugout::bench::AddSummaryRow;
using dugout::bench::Median;
using dugout::bench::SampleMillis;

// A variant that moves a bound, switches a rule off and changes the totals of another, so that
// the variant's plays are not the tables'.
constexpr const char* kVariant =
    "# the benchmark's variant\n"
    "N3 line -180 -140\n"
    "A3 off\n"
    "A7 totals 8 8.5 9\n";

}  // namespace

void BacktestBenchFigures(const std::string& binary) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("dugout-bench-backtest-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  WriteFullSeason(folder);
  std::ofstream(folder / "variant.txt") << kVariant;
  bool ok = true;

  const std::vector<std::vector<double>> runs =
      InterleavedRuns(folder,
                      {{"cat", dugout::kDateIndexFileName, dugout::kGameFileName},
                       {binary, "backtest", "variant.txt"},
                       {binary, "--version"}},
                      16, ok);
  const std::vector<double>&catRuns = runs[0], &backtestRuns = runs[1], &versionRuns = runs[2];
  const std::vector<double> freshReads = FreshProcessReads(folder, 15, ReadKind::kRawBytes);

  // In process: the whole backtest into memory, and the rules alone over the season's games.
  dugout::Season season(folder);
  const std::vector<dugout::GameRecord> games = season.ReadGames(1, season.GameRecordCount());
  std::size_t sink = 0;
  const std::vector<double> readRuns = SampleMillis([&] {
    sink += season.ReadWholeDateIndex().records.size();
    sink += season.ReadGames(1, season.GameRecordCount()).size();
  });
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  const std::vector<double> inProcessRuns = SampleMillis([&] {
    std::ostringstream out, err;
    const std::string args[] = {"variant.txt"};
    sink += static_cast<std::size_t>(dugout::RunBacktest(args, out, err)) + out.str().size();
  });
  std::filesystem::current_path(previous);
  const dugout::Tables& tables = dugout::FixedTables();
  const std::vector<double> rulesRuns = SampleMillis(
      [&] {
        for (const dugout::GameRecord& game : games) {
          if (!dugout::IsTeamNumber(game.AwayTeam) || !dugout::IsTeamNumber(game.HomeTeam) ||
              !dugout::IsEvaluable(game.MoneyLine, game.Total)) {
            continue;
          }
          dugout::RuleTrace trace;
          const dugout::Plays plays =
              dugout::ComputePlays(game.MoneyLine, game.Total, game.DayGame, game.AwayTeam,
                                   game.HomeTeam, tables, &trace);
          sink += static_cast<std::size_t>(plays.TotalPlay + plays.SidePlay + trace.fired);
        }
      },
      101);
  std::filesystem::remove_all(folder);

  const std::vector<double> floor = StartAndRawRead(versionRuns, freshReads, readRuns);
  std::printf(
      "backtest of %d game records through the binary: %.2f ms to /dev/null, %.2fx `dugout "
      "--version` plus a fresh raw read of the two season files (%.2f ms), %.2fx `cat` of them "
      "(%.2f ms)%s\n",
      dugout::kMaxRecordNumber, Median(backtestRuns), Median(backtestRuns) / Median(floor),
      Median(floor), Median(backtestRuns) / Median(catRuns), Median(catRuns),
      ok ? "" : ", A RUN FAILED");
  std::printf(
      "backtest in process: %.2f ms, %.2fx reading the two season files into records once "
      "(%.2f ms); the rules alone for its %zu games, with their trace: %.2f ms (%.1f ns a "
      "game)%s\n",
      Median(inProcessRuns), Median(inProcessRuns) / Median(readRuns), Median(readRuns),
      games.size(), Median(rulesRuns), Median(rulesRuns) * 1e6 / static_cast<double>(games.size()),
      sink == 0 ? " " : "");
  const std::string figure =
      std::string("`dugout backtest` of ") + std::to_string(dugout::kMaxRecordNumber) +
      " records, start to exit (output to /dev/null)" + (ok ? "" : ", A RUN FAILED");
  AddSummaryRow({figure, backtestRuns, "ms",
                 "`dugout --version` start to exit, plus a raw read of the two season files' "
                 "bytes (timed in a fresh process)",
                 floor, "2x"});
}
