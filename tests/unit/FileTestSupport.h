// Shared by the tests of files: a scratch folder of the test's own, a file's whole contents, files
// of records written from a rule, the line a failure gives, and a check run without root's power
// to override file permissions.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "logic/RecordFile.h"

namespace dugout {

// The whole file, empty when it cannot be read.
inline std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
inline std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// count records whose 16-bit field i of record n is given by fill(n, i), little-endian: the
// statistics files' form.
inline std::vector<std::uint8_t> StatsBytes(std::size_t recordLength, int count,
                                            const std::function<int(int, int)>& fill) {
  std::vector<std::uint8_t> bytes;
  for (int n = 1; n <= count; ++n) {
    for (std::size_t i = 0; i < recordLength / 2; ++i) {
      const auto value = static_cast<std::uint16_t>(fill(n, static_cast<int>(i)));
      bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    }
  }
  return bytes;
}
inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}
inline void WriteStatsFile(const std::filesystem::path& path, std::size_t recordLength, int count,
                           const std::function<int(int, int)>& fill) {
  WriteBytes(path, StatsBytes(recordLength, count, fill));
}

// A new empty folder named for the running test (and the process, so that runs side by side keep
// apart), reachable by an unprivileged child.
inline std::filesystem::path FreshScratchFolder() {
  namespace fs = std::filesystem;
  const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
  const fs::path folder = fs::temp_directory_path() / ("dugout-test-" + std::to_string(::getpid()) +
                                                       "-" + tests.current_test_suite()->name() +
                                                       "-" + tests.current_test_info()->name());
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec |
                              fs::perms::group_read | fs::perms::others_read);
  return folder;
}

// A test of files by path in a scratch folder of its own; the current folder stays.
class InScratchFiles : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = FreshScratchFolder(); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path File(const char* name) const { return folder_ / name; }
  std::vector<std::uint8_t> Contents(const char* name) const { return FileBytes(File(name)); }
  void Store(const char* name, const std::vector<std::uint8_t>& bytes) const {
    WriteBytes(File(name), bytes);
  }

  std::filesystem::path folder_;
};

// The what() of the RecordFileError the call throws, or a note that it threw none.
inline std::string FailureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const RecordFileError& e) {
    return e.what();
  }
  return "(no SeasonFileError)";
}

// Runs `check` in a child process that cannot override file permissions (root gives itself up
// to nobody there), and returns its exit status: 0 for success, 77 when privileges could not be
// dropped.
inline int RunUnprivileged(const std::function<bool()>& check) {
  const pid_t child = ::fork();
  if (child == 0) {
    // Root's supplementary groups go first: a child still in group root would be judged by a
    // root-owned folder's group bits, not as another user.
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(77);
    }
    bool passed = false;
    try {
      passed = check();
    } catch (...) {
    }
    ::_exit(passed ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace dugout
