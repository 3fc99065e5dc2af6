// The cost of a durable stored game: schedule building writes the game record and syncs it, then
// the date's index record and syncs that, for every game confirmed. Timed here through the season
// files as the activity uses them, dates of 40 games one after another, against the same two
// writes without the syncs.
#include "bench/DurabilityBench.h"

#include <fcntl.h>
#include <sys/statfs.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "logic/SeasonFiles.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDates = 5;  // 200 games

// A type not listed comes back as its number in hex, so DurabilityFigures can still tell two such
// file systems apart.
std::string FileSystemName(const std::filesystem::path& folder) {
  struct statfs info {};
  if (::statfs(folder.c_str(), &info) != 0) return "unknown file system";
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53:
      return "ext2/3/4";
    case 0x01021994:
      return "tmpfs";
    case 0x58465342:
      return "xfs";
    case 0x9123683E:
      return "btrfs";
    case 0x794C7630:
      return "overlayfs";
    default: {
      char hex[32];
      std::snprintf(hex, sizeof hex, "file system 0x%lx", static_cast<unsigned long>(info.f_type));
      return hex;
    }
  }
}

struct Figures {
  double medianMicros = 0, meanMicros = 0, worstMicros = 0;
};

// Needs at least one time. The vector is taken by value, so sorting leaves the caller's order
// alone. With an even count the median is the upper of the two middle values: for 200 times, the
// 101st smallest.
Figures Summary(std::vector<double> micros) {
  std::sort(micros.begin(), micros.end());
  return {micros[micros.size() / 2],
          std::accumulate(micros.begin(), micros.end(), 0.0) / static_cast<double>(micros.size()),
          micros.back()};
}

// Each stored game as schedule building stores it: the game record, then the index record.
std::vector<double> DurableGames(const std::filesystem::path& folder) {
  // Opened before the clock starts, so opening is not part of any game's time.
  dugout::Season season(folder);
  std::vector<double> micros;
  int next = 1;
  for (int day = 1; day <= kDates; ++day) {
    // Game numbers run on across dates while `stored` starts again at 1. The fifth game of day 2
    // is game 45, and its index record holds first game 41 and count 5.
    const int first = next;
    for (int stored = 1; stored <= dugout::kMaxGamesPerDate; ++stored) {
      const dugout::GameRecord game{.AwayTeam = 1, .HomeTeam = 2, .DayGame = 1, .DayNumber = day};
      const auto start = Clock::now();
      season.WriteGame(next++, game);
      // The date's record is written again after each game with the count so far, so one timed
      // step covers both writes.
      season.WriteDateIndex(day, {first, stored});
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
  }
  return micros;
}

// The same bytes at the same places with plain pwrite and no sync.
std::vector<double> UnsyncedGames(const std::filesystem::path& folder) {
  // Existing contents are not cut off here; Measure removes the files first so that this run
  // starts with new ones.
  const int games = ::open((folder / dugout::kGameFileName).c_str(), O_RDWR | O_CREAT, 0666);
  const int index = ::open((folder / dugout::kDateIndexFileName).c_str(), O_RDWR | O_CREAT, 0666);
  std::vector<double> micros;
  int next = 1;
  for (int day = 1; day <= kDates; ++day) {
    const int first = next;
    for (int stored = 1; stored <= dugout::kMaxGamesPerDate; ++stored) {
      // Encoding is done before the clock starts, leaving just the two pwrite calls in the time.
      const dugout::GameBytes game = dugout::EncodeGame({.AwayTeam = 1, .HomeTeam = 2});
      const dugout::DateIndexBytes record = dugout::EncodeDateIndex({first, stored});
      const auto start = Clock::now();
      // Records have fixed places counted from 1: game 45 starts at byte 44 * 22 = 968 and day 2
      // at byte 4. A short write counts as failed.
      bool written =
          ::pwrite(games, game.data(), game.size(), static_cast<off_t>(next - 1) * 22) == 22;
      // With &= the index write is made even when the game write failed, so both calls are always
      // timed.
      written &=
          ::pwrite(index, record.data(), record.size(), static_cast<off_t>(day - 1) * 4) == 4;
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      if (!written) std::fprintf(stderr, "a write without sync failed\n");
      ++next;
    }
  }
  ::close(games);
  ::close(index);
  return micros;
}

void Measure(const std::filesystem::path& where) {
  // The process id keeps benchmarks running at the same time out of each other's files.
  const auto folder = where / ("dugout-bench-durability-" + std::to_string(::getpid()));
  // With an error code, a place that can't be written is reported and skipped instead of ending
  // the benchmark with an exception.
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::printf("durable stored game: cannot use %s (%s)\n", where.c_str(),
                error.message().c_str());
    return;
  }
  const Figures durable = Summary(DurableGames(folder));
  // The Season was destroyed when DurableGames returned. Without these removals the unsynced run
  // would overwrite existing records instead of extending empty files as the first run did.
  std::filesystem::remove(folder / dugout::kGameFileName);
  std::filesystem::remove(folder / dugout::kDateIndexFileName);
  const Figures plain = Summary(UnsyncedGames(folder));
  std::filesystem::remove_all(folder);
  // Times are kept in microseconds. The durable ones are divided by 1000 for milliseconds, the
  // unsynced one is printed as it is, so mind the units when comparing them.
  std::printf(
      "durable stored game (game record + fdatasync, index record + fdatasync) on %s (%s), %d "
      "games: median %.3f ms, mean %.3f ms, worst %.3f ms; the two writes without sync: median "
      "%.1f us\n",
      FileSystemName(where).c_str(), std::filesystem::absolute(where).c_str(),
      kDates * dugout::kMaxGamesPerDate, durable.medianMicros / 1000, durable.meanMicros / 1000,
      durable.worstMicros / 1000, plain.medianMicros);
}

}  // namespace

// Measures the current folder, then shared memory as a second place if it exists and its file
// system has another name. When the current folder is itself on tmpfs, a second tmpfs run is left
// out.
void DurabilityFigures() {
  Measure(std::filesystem::current_path());
  const std::filesystem::path memory = "/dev/shm";
  if (std::filesystem::is_directory(memory) &&
      FileSystemName(memory) != FileSystemName(std::filesystem::current_path())) {
    Measure(memory);
  }
}
