#include "bench/ImportBench.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/Timing.h"
#include "logic/DemoSeason.h"
#include "logic/RecordFile.h"
#include "logic/SeasonFiles.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void Clear(const fs::path& folder) {
  fs::remove(folder / dugout::kGameFileName);
  fs::remove(folder / dugout::kDateIndexFileName);
}

// `binary import FILE` run in folder; false unless it exits 0.
bool Import(const char* binary, const fs::path& folder, const fs::path& rows,
            const char* command = "import") {
  // The child's stdout is replaced, which would flush a copy of anything still buffered.
  std::fflush(stdout);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    if (std::freopen("/dev/null", "w", stdout) == nullptr) ::_exit(127);
    if (std::string(command) == "--version") {
      ::execl(binary, binary, command, static_cast<char*>(nullptr));
    } else {
      ::execl(binary, binary, command, rows.c_str(), static_cast<char*>(nullptr));
    }
    ::_exit(127);
  }
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

void Figures(const char* binary, const fs::path& folder, const fs::path& rows, const Bytes& games,
             const Bytes& index, const char* how) {
  bool imported = true;
  const double importMs = dugout::bench::MedianMillis(
      [&] {
        Clear(folder);
        imported = Import(binary, folder, rows) && imported;
      },
      9);
  const double writeMs = dugout::bench::MedianMillis(
      [&] {
        Clear(folder);
        dugout::RecordFile gameFile(folder / dugout::kGameFileName, dugout::kGameRecordLength);
        gameFile.WriteRun(1, games);
        dugout::RecordFile indexFile(folder / dugout::kDateIndexFileName,
                                     dugout::kDateIndexRecordLength);
        indexFile.WriteRun(1, index);
      },
      9);
  const double startMs =
      dugout::bench::MedianMillis([&] { Import(binary, folder, rows, "--version"); }, 9);
  if (!imported) {
    std::printf("import %s: the binary refused the rows\n", how);
    return;
  }
  // The bound: what any program must pay to do this job as a command, its own start and one
  // write of the two files; against the write alone the ratio mostly measures the start.
  const double boundMs = startMs + writeMs;
  std::printf(
      "import of %zu games %s: %.2f ms through the binary; the binary's start (--version) %.2f ms "
      "plus writing the two files once %.2f ms = %.2f ms: %.2fx (%.2fx the write alone)\n",
      games.size() / dugout::kGameRecordLength, how, importMs, startMs, writeMs, boundMs,
      boundMs > 0 ? importMs / boundMs : 0.0, writeMs > 0 ? importMs / writeMs : 0.0);
}

}  // namespace

void ImportFigures(const char* binary) {
  const fs::path folder = fs::absolute("dugout-import-bench");
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path rows = folder / "demo.csv";
  std::ofstream(rows, std::ios::binary)
      << dugout::DemoSeasonCsv(dugout::kDefaultDemoSeed, dugout::FixedTables());
  if (!Import(binary, folder, rows)) {
    std::printf("import: %s refused the demo rows\n", binary);
    fs::remove_all(folder);
    return;
  }
  const Bytes games = Contents(folder / dugout::kGameFileName);
  const Bytes index = Contents(folder / dugout::kDateIndexFileName);
  Figures(binary, folder, rows, games, index, "with the syncs");
  // Only the benchmark's own build of the program can skip them; the installed one always syncs.
  ::setenv("DUGOUT_UNSAFE_SKIP_SYNC", "1", 1);
  Figures(DUGOUT_UNSYNCED_BINARY, folder, rows, games, index, "without the syncs");
  ::unsetenv("DUGOUT_UNSAFE_SKIP_SYNC");
  fs::remove_all(folder);
}
