/*
 * Builds a full-size season on disk and times child processes that work on it. Every field is
 * worked out from the record number, so each call writes the same season. FreshProcessReads starts
 * this same executable again and parses the line ReadOnceCommand prints, so the two formats must
 * stay in step. InterleavedRuns times whole commands through RunInFolder, and StartAndRawRead adds
 * both sorts of timing into a bound.
 */
#include "bench/FullSeason.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "bench/Timing.h"
#include "logic/SeasonFiles.h"

namespace {

// Keeps the raw reads from being optimised away.
unsigned g_rawSink = 0;

// Every price of the line list, -220..-105 and 100..215 in steps of 5, so that the money pages sum
// wins over many prices, as a season's do.
float LineOf(int n) {
  // Steps 0 to 23 give -220 to -105 and 24 to 47 give 100 to 215, leaving out the prices between.
  // For n = 50 step is 2 and the line -210.
  const int step = n % 48;
  return static_cast<float>(step < 24 ? -220 + 5 * step : 100 + 5 * (step - 24));
}

}  // namespace

// 40 games a date on consecutive days until the record numbers run out, each date's index
// record naming its games: decided games over the line and total lists (one in nine with no line),
// day and night, every pair of teams, plays of every kind.
void WriteFullSeason(const std::filesystem::path& folder) {
  std::vector<char> games, index;
  auto append = [](std::vector<char>& to, const auto& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
  };
  for (int n = 1; n <= dugout::kMaxRecordNumber; ++n) {
    // Record 40 is the last of day 1 and record 41 the first of day 2; the index loop below must
    // split the records the same way.
    const int day = (n - 1) / dugout::kMaxGamesPerDate + 1;
    const int away = n % 26 + 1;
    // The gap between the teams grows by one every 26 records. At n = 650 both formulas give 1, so
    // HomeTeam moves on to 2 and no team meets itself.
    const int home = (n / 26 + n + 1) % 26 + 1;
    // DayGame and SidePlay both follow n % 3, so every day game has SidePlay -1, and so has every
    // game without a line, 9 being a multiple of 3.
    append(games, dugout::EncodeGame({.AwayTeam = away,
                                      .AwayScore = n % 11,
                                      .HomeTeam = home == away ? home % 26 + 1 : home,
                                      .HomeScore = n % 7 + 1,
                                      .MoneyLine = n % 9 == 0 ? dugout::kNoLine : LineOf(n),
                                      .Total = 5 + 0.5f * static_cast<float>(n % 19),
                                      .DayGame = n % 3 == 0 ? 1 : 0,
                                      .DayNumber = day,
                                      .TotalPlay = n % 5 - 2,
                                      .SidePlay = n % 3 - 1}));
  }
  const int days = (dugout::kMaxRecordNumber - 1) / dugout::kMaxGamesPerDate + 1;
  for (int day = 1; day <= days; ++day) {
    const int first = (day - 1) * dugout::kMaxGamesPerDate + 1;
    // The last date is short: 32,767 records make 820 days, day 820 starts at record 32,761, and
    // min leaves it 7 games.
    const int count = std::min(dugout::kMaxGamesPerDate, dugout::kMaxRecordNumber - first + 1);
    append(index, dugout::EncodeDateIndex({first, count}));
  }
  // The temporary stream closes at the end of the statement, so its buffer is flushed before a
  // reader opens the file.
  std::ofstream(folder / dugout::kGameFileName, std::ios::binary)
      .write(games.data(), static_cast<std::streamsize>(games.size()));
  std::ofstream(folder / dugout::kDateIndexFileName, std::ios::binary)
      .write(index.data(), static_cast<std::streamsize>(index.size()));
}

namespace {

// The bytes of one file, read as any program must at least: one open and reads into memory taken
// for them and not touched before. Nothing is decoded.
std::size_t ReadRawBytes(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat status {};
  std::size_t done = 0;
  if (::fstat(fd, &status) == 0 && status.st_size > 0) {
    const auto size = static_cast<std::size_t>(status.st_size);
    // malloc doesn't write to the memory, where a vector would zero it first, so the cost of first
    // touching the pages falls inside the timed read.
    auto* bytes = static_cast<char*>(std::malloc(size));
    while (bytes != nullptr && done < size) {
      // read may return less than asked, so the loop goes on from done; end of file or an error
      // ends it with what has arrived.
      const ssize_t got = ::read(fd, bytes + done, size - done);
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    if (bytes != nullptr && done > 0) g_rawSink += static_cast<unsigned char>(bytes[done - 1]);
    std::free(bytes);
  }
  ::close(fd);
  return done;
}

}  // namespace

int ReadOnceCommand(const std::filesystem::path& folder, ReadKind kind) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  std::size_t got = 0;
  if (kind == ReadKind::kRawBytes) {
    got += ReadRawBytes(folder / dugout::kDateIndexFileName);
    got += ReadRawBytes(folder / dugout::kGameFileName);
  } else {
    dugout::Season season(folder, dugout::RecordAccess::kReadOnly);
    got += season.ReadWholeDateIndex().records.size();
    got += season.ReadGames(1, season.GameRecordCount()).size();
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::printf("%.4f %zu\n", ms, got);
  return got > 0 ? 0 : 1;
}

std::vector<double> FreshProcessReads(const std::filesystem::path& folder, int runs,
                                      ReadKind kind) {
  std::vector<double> times;
  std::error_code error;
  // Names the running executable whatever the current folder is. On failure the list stays empty,
  // and StartAndRawRead falls back on the reads made in process.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error) return times;
  const std::string command = "'" + self + "' " +
                              (kind == ReadKind::kRawBytes ? "read-bytes-once" : "read-once") +
                              " '" + folder.string() + "'";
  for (int run = 0; run < runs; ++run) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) break;
    double ms = 0;
    std::size_t got = 0;
    // A child that failed or read nothing adds no time, so the list can be shorter than runs.
    if (std::fscanf(pipe, "%lf %zu", &ms, &got) == 2 && got > 0) times.push_back(ms);
    ::pclose(pipe);
  }
  return times;
}

bool RunInFolder(const std::filesystem::path& folder, const std::vector<std::string>& command,
                 const std::filesystem::path& output) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Opened before chdir, so a relative output path is taken from the caller's folder.
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0 || ::chdir(folder.c_str()) != 0) ::_exit(127);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  // A failed fork, a death by signal and a non-zero exit, 127 from the child's own steps included,
  // all come back as false.
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

std::vector<std::vector<double>> InterleavedRuns(
    const std::filesystem::path& folder, const std::vector<std::vector<std::string>>& commands,
    int rounds, bool& ok) {
  std::vector<std::vector<double>> runs(commands.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < commands.size(); ++i) {
      const auto times = dugout::bench::SampleMillis(
          [&] { ok = RunInFolder(folder, commands[i], "/dev/null") && ok; }, 1);
      if (round > 0) runs[i].push_back(times.front());
    }
  }
  return runs;
}

std::vector<double> StartAndRawRead(const std::vector<double>& versionRuns,
                                    const std::vector<double>& freshReads,
                                    const std::vector<double>& readRuns) {
  std::vector<double> floor;
  const std::vector<double>& reads = freshReads.empty() ? readRuns : freshReads;
  for (std::size_t i = 0; i < versionRuns.size() && !reads.empty(); ++i) {
    // Reads are used again from the start when there are fewer: with 4 of them, version run 4,
    // counting from 0, takes read 0.
    floor.push_back(versionRuns[i] + reads[i % reads.size()]);
  }
  return floor;
}
