#include "logic/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "logic/NumberForms.h"

namespace dugout {

namespace {

std::string ErrorText(int error) {
  // The kernel's own words would suggest the file is at fault, when a limit set on the program
  // (ulimit -f) or the file system's largest file is what stops it.
  if (error == EFBIG) return "File size limit exceeded";
  return std::strerror(error);
}

int SyncData(int fd) {
#ifdef DUGOUT_UNSYNCED_SEAM
  // Compiled only into the benchmark's own programs, which measure the writes with and without
  // the wait for the disk; the installed program has no such switch, since a season written so is
  // not safe against a power cut.
  if (std::getenv("DUGOUT_UNSAFE_SKIP_SYNC") != nullptr) return 0;
#endif
  int result;
  do {
    result = ::fdatasync(fd);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

int SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int result;
  do {
    result = ::fsync(fd);
  } while (result != 0 && errno == EINTR);
  const int error = result == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

std::string ValueText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

}  // namespace

int GetField(std::span<const std::uint8_t> record, std::size_t field) {
  const auto bits = static_cast<std::uint16_t>(record[2 * field] | (record[2 * field + 1] << 8));
  return static_cast<std::int16_t>(bits);
}

void PutField(std::span<std::uint8_t> record, std::size_t field, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  record[2 * field] = static_cast<std::uint8_t>(bits & 0xFF);
  record[2 * field + 1] = static_cast<std::uint8_t>(bits >> 8);
}

std::int16_t FitField(long long value, const char* name) {
  if (value < INT16_MIN || value > INT16_MAX) {
    throw std::out_of_range(std::string(name) + " " + std::to_string(value) +
                            " does not fit a 16-bit field");
  }
  return static_cast<std::int16_t>(value);
}

std::int16_t FitScaledField(float value, float scale, const char* name) {
  if (!std::isfinite(value)) {
    throw std::out_of_range(std::string(name) + " is not a number");
  }
  const double scaled = RoundHalfEven(static_cast<double>(value * scale));
  if (scaled < INT16_MIN || scaled > INT16_MAX) {
    throw std::out_of_range(std::string(name) + " " + ValueText(value) +
                            " does not fit a 16-bit field");
  }
  return static_cast<std::int16_t>(scaled);
}

void CheckRecordLength(std::span<const std::uint8_t> bytes, std::size_t length, const char* what) {
  if (bytes.size() != length) {
    throw std::invalid_argument(std::string(what) + " takes " + std::to_string(length) +
                                " bytes, not " + std::to_string(bytes.size()));
  }
}

std::span<const std::uint8_t> RecordRun::Record(int n) const {
  if (n < first || n >= first + Count()) {
    throw std::out_of_range("record " + std::to_string(n) + " is not in this run");
  }
  return std::span<const std::uint8_t>(bytes).subspan(
      static_cast<std::size_t>(n - first) * recordLength, recordLength);
}

int TruncateFile(int fd, std::int64_t length) {
  int result;
  do {
    result = ::ftruncate(fd, static_cast<off_t>(length));
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

int RoundedRecordCount(std::int64_t length, std::size_t recordLength) {
  const auto size = static_cast<std::int64_t>(recordLength);
  std::int64_t count = length / size;
  const std::int64_t rest = length % size;
  if (2 * rest > size || (2 * rest == size && count % 2 != 0)) ++count;
  return count > INT_MAX ? INT_MAX : static_cast<int>(count);
}

// ---------------------------------------------------------------------------------------------

RecordFile::RecordFile(std::filesystem::path path, std::size_t recordLength, RecordAccess access)
    : name_(path.filename().empty() ? path.string() : path.filename().string()),
      recordLength_(recordLength),
      access_(access) {
  if (recordLength_ == 0) throw std::invalid_argument("a record file needs a record length");
  const bool readOnly = access_ == RecordAccess::kReadOnly;
  const char* opening =
      readOnly ? "cannot open for reading" : "cannot open for reading and writing";
  // A device, a pipe or a folder in a season file's place would swallow writes or hang a read,
  // so only a regular file is opened. Looked at before opening, since opening some devices
  // already does something, and again on what was opened. A file opened for writing is looked at
  // itself, not through a symbolic link, and opened so that a link put there meanwhile is refused.
  struct stat status {};
  const bool existed =
      (readOnly ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status)) == 0;
  if (existed) RefuseUnlessRegular(opening, status.st_mode);
  // Without O_NONBLOCK, opening a pipe for reading waits for a writer.
  const int flags = (readOnly ? O_RDONLY : O_RDWR | O_CREAT | O_NOFOLLOW) | O_CLOEXEC | O_NONBLOCK;
  do {
    fd_ = ::open(path.c_str(), flags, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0 && errno == ELOOP && !readOnly) RefuseUnlessRegular(opening, S_IFLNK);
  if (fd_ < 0) Fail(opening, errno);
  if (::fstat(fd_, &status) != 0) {
    const int error = errno;
    Close();
    Fail(opening, error);
  }
  try {
    RefuseUnlessRegular(opening, status.st_mode);
  } catch (...) {
    Close();
    throw;
  }
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  // A file created here outlives a power cut only once its folder's entry does.
  if (!existed && !readOnly) {
    const int error =
        SyncFolder(path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path());
    if (error != 0) {
      Close();
      Fail(opening, error);
    }
  }
}

void RecordFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void RecordFile::RefuseUnlessRegular(const char* opening, unsigned mode) const {
  if (S_ISREG(mode)) return;
  if (S_ISDIR(mode)) Fail(opening, EISDIR);
  const char* kind = S_ISCHR(mode) || S_ISBLK(mode) ? "a device, not a file"
                     : S_ISFIFO(mode)               ? "a pipe, not a file"
                     : S_ISSOCK(mode)               ? "a socket, not a file"
                     : S_ISLNK(mode)                ? "a symbolic link, not a file"
                                                    : "not a regular file";
  throw RecordFileError(name_ + ": " + opening + ": " + kind);
}

RecordFile::~RecordFile() {
  Close();
}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : name_(std::move(other.name_)),
      recordLength_(other.recordLength_),
      access_(other.access_),
      fd_(std::exchange(other.fd_, -1)) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    name_ = std::move(other.name_);
    recordLength_ = other.recordLength_;
    access_ = other.access_;
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void RecordFile::Fail(const std::string& what, int error) const {
  throw RecordFileError(name_ + ": " + what + ": " + ErrorText(error));
}

void RecordFile::CheckRecordNumber(int n, const char* doing) const {
  // Wrapping an out-of-range number to 16 bits would land on some other game's record.
  if (n < 1 || n > kMaxRecordNumber) {
    throw RecordFileError(name_ + ": cannot " + doing + " record " + std::to_string(n) +
                          ": record numbers run from 1 to " + std::to_string(kMaxRecordNumber));
  }
}

std::int64_t RecordFile::Length() const {
  struct stat status {};
  if (::fstat(fd_, &status) != 0) Fail("cannot read the file length", errno);
  return status.st_size;
}

void RecordFile::ReadInto(std::span<std::uint8_t> bytes, std::int64_t offset,
                          const std::string& what) const {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::pread(fd_, bytes.data() + done, bytes.size() - done,
                                static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail("cannot read " + what, errno);
    }
    if (got == 0) break;  // the end of the file: the rest stays zero
    done += static_cast<std::size_t>(got);
  }
}

std::vector<std::uint8_t> RecordFile::Read(int n) const {
  CheckRecordNumber(n, "read");
  std::vector<std::uint8_t> bytes(recordLength_, 0);
  ReadInto(bytes, static_cast<std::int64_t>(n - 1) * static_cast<std::int64_t>(recordLength_),
           "record " + std::to_string(n));
  return bytes;
}

RecordRun RecordFile::ReadRun(int first, int count) const {
  RecordRun run;
  ReadRunInto(first, count, run);
  return run;
}

void RecordFile::ReadRunInto(int first, int count, RecordRun& run) const {
  run.first = first;
  run.recordLength = recordLength_;
  run.bytes.clear();
  if (count <= 0) return;
  CheckRecordNumber(first, "read");
  // Checked without forming first + count - 1, which could overflow.
  if (count - 1 > kMaxRecordNumber - first) CheckRecordNumber(kMaxRecordNumber + 1, "read");
  // Zero-filled first (the memory is kept, not its bytes), so that what lies past the end of the
  // file reads as zeros, as a single read gives it.
  run.bytes.resize(static_cast<std::size_t>(count) * recordLength_);
  const int last = first + count - 1;
  ReadInto(run.bytes,
           static_cast<std::int64_t>(first - 1) * static_cast<std::int64_t>(recordLength_),
           count == 1 ? "record " + std::to_string(first)
                      : "records " + std::to_string(first) + " to " + std::to_string(last));
}

WholeFile RecordFile::ReadAll() const {
  WholeFile whole;
  whole.length = Length();
  const int count = RoundedRecordCount(whole.length, recordLength_);
  if (count > kMaxRecordNumber) CheckRecordNumber(kMaxRecordNumber + 1, "read");
  whole.records = ReadRun(1, count);
  return whole;
}

void RecordFile::Write(int n, std::span<const std::uint8_t> bytes) {
  CheckRecordLength(bytes, recordLength_, "a record of this file");
  WriteRun(n, bytes);
}

void RecordFile::WriteRun(int first, std::span<const std::uint8_t> bytes) {
  if (recordLength_ == 0 || bytes.empty() || bytes.size() % recordLength_ != 0) {
    throw std::invalid_argument("a run of whole records of this file");
  }
  const int count = static_cast<int>(bytes.size() / recordLength_);
  CheckRecordNumber(first, "write");
  if (count - 1 > kMaxRecordNumber - first) CheckRecordNumber(kMaxRecordNumber + 1, "write");
  const std::string what =
      count == 1 ? "record " + std::to_string(first)
                 : "records " + std::to_string(first) + " to " + std::to_string(first + count - 1);
  if (access_ == RecordAccess::kReadOnly) {
    throw RecordFileError(name_ + ": cannot write " + what + ": the file is open for reading only");
  }
  const std::int64_t oldLength = Length();
  // A record half-written past the old end would count as a record (the length rounds), and one
  // that cannot be made durable is not stored either, so a failure puts the file back to the
  // length it had; records already stored lie wholly before it.
  auto fail = [&](int error) {
    const int cut = CutTo(oldLength);
    if (cut == 0) Fail("cannot write " + what, error);
    throw RecordFileError(name_ + ": cannot write " + what + ": " + ErrorText(error) +
                          ", nor cut it back to " + std::to_string(oldLength) + " bytes (" +
                          ErrorText(cut) + "): " + kMayHoldPartialRecord);
  };
  const auto offset = static_cast<off_t>(first - 1) * static_cast<off_t>(recordLength_);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put =
        ::pwrite(fd_, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (put > 0) {
      done += static_cast<std::size_t>(put);
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    fail(put < 0 ? errno : ENOSPC);  // a write that takes nothing: the disk is full
  }
  // A confirmed record must outlive a power cut, and a caller that writes one record after
  // another (a game, then the index that counts it) relies on the first being on the disk before
  // the second is written.
  if (const int error = SyncData(fd_); error != 0) fail(error);
}

int RecordFile::CutTo(std::int64_t length) const {
  struct stat status {};
  if (::fstat(fd_, &status) != 0) return errno;
  return status.st_size > length ? TruncateFile(fd_, length) : 0;
}

void RecordFile::CutBack(std::int64_t length) {
  if (access_ == RecordAccess::kReadOnly) {
    throw RecordFileError(name_ + ": cannot cut the file back: the file is open for reading only");
  }
  int error = CutTo(length);
  if (error == 0) error = SyncData(fd_);
  if (error != 0) {
    throw RecordFileError(name_ + ": cannot cut the file back to " + std::to_string(length) +
                          " bytes: " + ErrorText(error) + ": " + kMayHoldPartialRecord);
  }
}

int RecordFile::RecordCount() const {
  return RoundedRecordCount(Length(), recordLength_);
}

}  // namespace dugout
