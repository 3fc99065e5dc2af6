#include "logic/Files.h"

#include <sys/stat.h>

#include <limits>

namespace dugout {

int FileExists(const std::string& name) {
  struct stat info {};
  if (name.empty() || ::stat(name.c_str(), &info) != 0) return 0;
  return S_ISDIR(info.st_mode) ? 0 : -1;
}

std::int32_t FileSize(const std::string& name) {
  struct stat info {};
  if (name.empty() || ::stat(name.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return -1;
  if (info.st_size > std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(info.st_size);
}

}  // namespace dugout
