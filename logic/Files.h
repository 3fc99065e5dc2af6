#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "logic/RecordFile.h"

namespace dugout {

// -1 when a file (not a directory) of that name exists, else 0.
int FileExists(const std::string& name);
// The file's size in bytes, or -1 when there is no such file.
std::int32_t FileSize(const std::string& name);

// "NAME: what: the system's reason", the form every file failure is told in.
RecordFileError FileFailure(const std::filesystem::path& path, const std::string& what, int error);

// Replaces the file by one holding bytes, durably: a kill or a power cut leaves the old file or
// the new one whole, never a mixture (the bytes go to NAME.new, synced, renamed over it, and the
// folder synced). The new file keeps the old one's permissions. A FileFailure when it cannot.
void ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace dugout
