#pragma once

#include <cstdint>
#include <string>

namespace dugout {

// -1 when a file (not a directory) of that name exists, else 0.
int FileExists(const std::string& name);
// The file's size in bytes, or -1 when there is no such file.
std::int32_t FileSize(const std::string& name);

}  // namespace dugout
