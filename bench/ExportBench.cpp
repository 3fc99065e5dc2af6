// Export reads both season files once and formats rows in memory; through the real binary its
// cost should stay within three times that of reading the two files once in a process of their
// own, start-up included on both sides.
#include "bench/ExportBench.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "bench/Timing.h"
#include "cli/Export.h"
#include "season/SeasonFiles.h"

namespace {

using dugout::bench::MedianMillis;

// 40 games a date on consecutive days until the record numbers run out, each date's index
// record naming its games: decided games with lines, totals and plays of every kind.
void WriteSeason(const std::filesystem::path& folder) {
  std::vector<char> games, index;
  auto append = [](std::vector<char>& to, const auto& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
  };
  for (int n = 1; n <= dugout::kMaxRecordNumber; ++n) {
    const int day = (n - 1) / dugout::kMaxGamesPerDate + 1;
    const int away = n % 26 + 1;
    const int home = (n / 26 + n + 1) % 26 + 1;
    append(games,
           dugout::EncodeGame({.AwayTeam = away,
                               .AwayScore = n % 11,
                               .HomeTeam = home == away ? home % 26 + 1 : home,
                               .HomeScore = n % 7 + 1,
                               .MoneyLine = n % 9 == 0 ? dugout::kNoLine : -110.0f + n % 5 * 5,
                               .Total = 7.5f + static_cast<float>(n % 4) * 0.5f,
                               .DayGame = n % 3 == 0 ? 1 : 0,
                               .DayNumber = day,
                               .TotalPlay = n % 5 - 2,
                               .SidePlay = n % 3 - 1}));
  }
  const int days = (dugout::kMaxRecordNumber - 1) / dugout::kMaxGamesPerDate + 1;
  for (int day = 1; day <= days; ++day) {
    const int first = (day - 1) * dugout::kMaxGamesPerDate + 1;
    const int count = std::min(dugout::kMaxGamesPerDate, dugout::kMaxRecordNumber - first + 1);
    append(index, dugout::EncodeDateIndex({first, count}));
  }
  std::ofstream(folder / dugout::kGameFileName, std::ios::binary)
      .write(games.data(), static_cast<std::streamsize>(games.size()));
  std::ofstream(folder / dugout::kDateIndexFileName, std::ios::binary)
      .write(index.data(), static_cast<std::streamsize>(index.size()));
}

// Runs the command in the folder with its standard output to `output`; false when it fails.
bool RunIn(const std::filesystem::path& folder, const std::vector<std::string>& command,
           const std::filesystem::path& output) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0 || ::chdir(folder.c_str()) != 0) ::_exit(127);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

}  // namespace

void ExportFigures(const std::string& binary) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("dugout-bench-export-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  WriteSeason(folder);
  const auto csv = folder / "out.csv";
  bool ok = true;

  const double cat = MedianMillis([&] {
    ok = RunIn(folder, {"cat", dugout::kDateIndexFileName, dugout::kGameFileName}, "/dev/null") &&
         ok;
  });
  const double exportNull = MedianMillis([&] {
    ok = RunIn(folder, {binary, "export"}, "/dev/null") && ok;
  });
  const double exportFile = MedianMillis([&] {
    ok = RunIn(folder, {binary, "export"}, csv) && ok;
  });
  const auto rows = [&] {
    std::ifstream in(csv);
    long lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines - 1;
  }();

  // In process: the two bulk reads, and the whole export into memory.
  dugout::Season season(folder);
  std::size_t sink = 0;
  const double read = MedianMillis([&] {
    sink += season.ReadWholeDateIndex().records.size();
    sink += season.ReadGames(1, season.GameRecordCount()).size();
  });
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  // Into a stream that keeps nothing, so the figure is the export's and not a growing string's.
  struct Discard : std::streambuf {
    std::size_t bytes = 0;
    std::streamsize xsputn(const char*, std::streamsize n) override {
      bytes += static_cast<std::size_t>(n);
      return n;
    }
    int overflow(int c) override {
      ++bytes;
      return c;
    }
  } discard;
  const double inProcess = MedianMillis([&] {
    std::ostream out(&discard);
    std::ostringstream err;
    sink += static_cast<std::size_t>(dugout::RunExport({}, out, err));
  });
  sink += discard.bytes;
  std::filesystem::current_path(previous);

  std::printf(
      "export of %d game records (%ld rows%s) through the binary: %.2f ms to /dev/null, %.2fx "
      "`cat` of the two season files (%.2f ms); %.2f ms to a file\n",
      dugout::kMaxRecordNumber, rows, ok ? "" : ", A RUN FAILED", exportNull, exportNull / cat, cat,
      exportFile);
  std::printf(
      "export in process: %.2f ms, %.2fx reading the two season files into records once "
      "(%.2f ms)%s\n",
      inProcess, inProcess / read, read, sink == 0 ? " " : "");
  std::filesystem::remove_all(folder);
}
