// A kill at any moment of a large import leaves a season the program reads: the season files as
// they were, as a whole import leaves them, or a run of whole appended records in between, which
// check names and repair mends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "tests/e2e/SeasonBytes.h"
#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

namespace fs = std::filesystem;
constexpr std::size_t kGameBytes = 22, kIndexBytes = 4;

int Field(const Bytes& bytes, std::size_t at) {
  return static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8);
}

bool StartsWith(const Bytes& bytes, const Bytes& prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Starts `dugout import rows` in folder, its output dropped.
pid_t StartImport(const fs::path& folder, const fs::path& rows) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) {
      ::_exit(127);
    }
    ::execl(DUGOUT_BINARY, DUGOUT_BINARY, "import", rows.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

void CopyFiles(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const char* name : {"BASESCH.D91", "BASEDEX.D91"}) {
    fs::copy_file(from / name, to / name, fs::copy_options::overwrite_existing);
  }
}

TEST(ImportKillE2E, AKillAtAnyMomentLeavesASeasonTheProgramReads) {
  const fs::path base =
      fs::temp_directory_path() / ("dugout-e2e-kill-" + std::to_string(::getpid()));
  fs::remove_all(base);
  fs::create_directories(base);
  const std::string binary = DUGOUT_BINARY;
  ASSERT_EQ(
      e2e::Run("cd " + Quote(base.string()) + " && " + binary +
               " demo demo >/dev/null && cd demo && " + binary + " export > ../all.csv; echo $?"),
      "0\n");

  // The first three dates go in whole; the rest of the season is the import that is killed.
  std::ifstream all(base / "all.csv");
  std::string header, line;
  std::getline(all, header);
  std::ostringstream first, rest;
  first << header << "\n";
  rest << header << "\n";
  std::set<std::string> dates;
  while (std::getline(all, line)) {
    dates.insert(line.substr(0, 10));
    (dates.size() <= 3 ? first : rest) << line << "\n";
  }
  std::ofstream(base / "first.csv") << first.str();
  std::ofstream(base / "rest.csv") << rest.str();
  fs::create_directories(base / "before");
  ASSERT_EQ(e2e::Run("cd " + Quote((base / "before").string()) + " && " + binary +
                     " import ../first.csv >/dev/null; echo $?"),
            "0\n");
  const Bytes gamesBefore = ReadFile(base / "before" / "BASESCH.D91");
  const Bytes indexBefore = ReadFile(base / "before" / "BASEDEX.D91");
  ASSERT_FALSE(gamesBefore.empty());

  // A whole import, timed: the kills are spread over its length.
  CopyFiles(base / "before", base / "after");
  const auto started = std::chrono::steady_clock::now();
  int status = 0;
  const pid_t whole = StartImport(base / "after", base / "rest.csv");
  ASSERT_EQ(::waitpid(whole, &status, 0), whole);
  const auto length = std::chrono::steady_clock::now() - started;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const Bytes gamesAfter = ReadFile(base / "after" / "BASESCH.D91");
  const Bytes indexAfter = ReadFile(base / "after" / "BASEDEX.D91");
  ASSERT_GT(gamesAfter.size(), gamesBefore.size());

  std::mt19937 random(20240611);
  const auto lengthMicros = std::chrono::duration_cast<std::chrono::microseconds>(length).count();
  std::uniform_int_distribution<long> delay(0, lengthMicros + lengthMicros / 4);
  int unchanged = 0, wholeImports = 0, between = 0, repaired = 0;
  for (int run = 0; run < 40; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const fs::path folder = base / ("run" + std::to_string(run));
    CopyFiles(base / "before", folder);
    const long micros = run < 3 ? 0 : delay(random);
    SCOPED_TRACE("killed after " + std::to_string(micros) + " us of " +
                 std::to_string(lengthMicros));
    const pid_t pid = StartImport(folder, base / "rest.csv");
    ASSERT_GT(pid, 0);
    if (micros > 0) std::this_thread::sleep_for(std::chrono::microseconds(micros));
    ::kill(pid, SIGKILL);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);

    const Bytes games = ReadFile(folder / "BASESCH.D91");
    const Bytes index = ReadFile(folder / "BASEDEX.D91");
    if (games == gamesBefore && index == indexBefore) {
      ++unchanged;
    } else if (games == gamesAfter && index == indexAfter) {
      ++wholeImports;
    } else {
      ++between;
      // The old dates' bytes stay as they were; what was added is the whole import's beginning.
      EXPECT_TRUE(StartsWith(games, gamesBefore) && StartsWith(gamesAfter, games));
      EXPECT_TRUE(StartsWith(index, indexBefore) && StartsWith(indexAfter, index));
      EXPECT_EQ(index.size() % kIndexBytes, 0u);
      const int records = static_cast<int>(games.size() / kGameBytes);
      for (std::size_t at = 0; at + kIndexBytes <= index.size(); at += kIndexBytes) {
        const int firstGame = Field(index, at), count = Field(index, at + 2);
        if (firstGame == 0 && count == 0) continue;
        EXPECT_TRUE(firstGame >= 1 && count >= 1 && count <= 40 && firstGame + count - 1 <= records)
            << "index record " << at / kIndexBytes + 1 << ": " << firstGame << ", " << count;
      }
    }
    // The program reads what the kill left, without refusal.
    EXPECT_EQ(
        e2e::Run("cd " + Quote(folder.string()) + " && " + binary + " export >/dev/null; echo $?"),
        "0\n");
    // Games written past the index are the next import's to refuse: check says the season is not
    // sound, and repair indexes their dates or (every other run, and for a torn record) drops
    // them, after which it is.
    int lastIndexed = 0;
    for (std::size_t at = 0; at + kIndexBytes <= index.size(); at += kIndexBytes) {
      const int count = Field(index, at + 2);
      if (count > 0) lastIndexed = std::max(lastIndexed, Field(index, at) + count - 1);
    }
    const bool torn = games.size() % kGameBytes != 0;
    const bool past = static_cast<int>(games.size() / kGameBytes) > lastIndexed || torn;
    const std::string inFolder = "cd " + Quote(folder.string()) + " && " + binary;
    EXPECT_EQ(e2e::Run(inFolder + " check >/dev/null; echo $?"), past ? "1\n" : "0\n");
    if (past) {
      ++repaired;
      const bool drop = run % 2 == 1 || torn;
      EXPECT_EQ(e2e::Run(inFolder + " repair" + (drop ? " --drop-unindexed" : "") +
                         " >/dev/null; echo $?"),
                "0\n")
          << (drop ? "repair --drop-unindexed" : "repair");
      const Bytes gamesNow = ReadFile(folder / "BASESCH.D91");
      const Bytes indexNow = ReadFile(folder / "BASEDEX.D91");
      if (drop) {
        EXPECT_EQ(gamesNow, Bytes(games.begin(), games.begin() + lastIndexed * 22));
        EXPECT_EQ(indexNow, index);
      } else {
        // Every date the import wrote whole is indexed as it would have indexed it; the last
        // date holds the games of it that reached the file.
        EXPECT_EQ(gamesNow, games);
        ASSERT_GE(indexNow.size(), kIndexBytes);
        const std::size_t lastAt = indexNow.size() - kIndexBytes;
        EXPECT_TRUE(StartsWith(indexAfter, Bytes(indexNow.begin(), indexNow.begin() + lastAt + 2)));
        EXPECT_LE(Field(indexNow, lastAt + 2), Field(indexAfter, lastAt + 2));
      }
      EXPECT_EQ(e2e::Run(inFolder + " check >/dev/null; echo $?"), "0\n");
    }
    fs::remove_all(folder);
  }
  std::printf(
      "kills: %d left the season as it was, %d after the whole import, %d in between, %d of "
      "them repaired (the import takes %ld us)\n",
      unchanged, wholeImports, between, repaired, static_cast<long>(lengthMicros));
  fs::remove_all(base);
}

}  // namespace
}  // namespace dugout::e2e
