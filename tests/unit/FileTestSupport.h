// Shared by the tests of files: a file's whole contents, the line a failure gives, and a check run
// without root's power to override file permissions.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "season/RecordFile.h"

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
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(77);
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
