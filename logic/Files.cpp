/*
 * Answers questions about files through return values and replaces a file's contents, throwing
 * when that fails. ReplaceFile writes a temporary file beside the target, syncs it, renames it
 * into place and has SyncFolder make the rename last. Each failure carries the system error saved
 * at the step that failed, worded by FileFailure.
 */
#include "logic/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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
  // Clamped, because a size past 2147483647 could turn negative in the cast and be taken for the
  // -1 of a missing file.
  if (info.st_size > std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(info.st_size);
}

RecordFileError FileFailure(const std::filesystem::path& path, const std::string& what, int error) {
  return RecordFileError(path.filename().string() + ": " + what + ": " + std::strerror(error));
}

namespace {

void SyncFolder(const std::filesystem::path& path) {
  const std::filesystem::path folder =
      path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw FileFailure(path, "its folder cannot be synced", errno);
  const int synced = ::fsync(fd);
  // Saved before close, which may overwrite errno.
  const int error = errno;
  ::close(fd);
  if (synced != 0) throw FileFailure(path, "its folder cannot be synced", error);
}

}  // namespace

void ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  struct stat old {};
  const mode_t mode = ::stat(path.c_str(), &old) == 0 ? old.st_mode & 07777 : 0666;
  std::filesystem::path temporary = path;
  // Staying in the target's folder keeps both names on one file system, which rename requires.
  temporary += ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) throw FileFailure(temporary, "cannot be created", errno);
  std::size_t done = 0;
  int error = 0;
  while (done < bytes.size() && error == 0) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    // An interrupted write is tried again, and a short one goes on from the bytes already done.
    if (put < 0 && errno != EINTR) error = errno;
    if (put > 0) done += static_cast<std::size_t>(put);
  }
  // The sync has to come before the rename, or a power cut could leave the new name on contents
  // that never reached the disk.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  // Closing can report a late write error; an earlier error is kept, as it is the cause.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    throw FileFailure(path, "cannot be written", error);
  }
  // If this throws, the new contents already stand under the name; only their lasting through a
  // power cut is in doubt.
  SyncFolder(path);
}

}  // namespace dugout
