/*
 * Keeps a season in two files of fixed-length records, a date index and a game file, whose fields
 * are 16-bit numbers stored low byte first. A write through Season encodes the record, which
 * checks each field's range, and then hands the bytes to RecordFile::Write; a read takes the bytes
 * from RecordFile::Read and decodes them. Each index record gives the first game number and the
 * game count of one day, and so points into the game file. Season opens each file at its first use
 * and remembers the next free game number from the index record last read at the season's end or
 * last written. SeasonLock stands apart: Season takes no lock itself, so whoever uses it must hold
 * one.
 */
#include "season/SeasonFiles.h"

#include "ui/NumberForms.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace dugout {

namespace {

// MoneyLine and Total are stored in tenths: 7.5 becomes 75 and -110 becomes -1100. The largest
// value a field can hold is therefore 3276.7.
constexpr float kStoredScale = 10.0f;

std::string ErrorText(int error) {
  return std::strerror(error);
}

std::string ValueText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// The range is tested before narrowing, so 32768 throws instead of being stored as -32768.
// Season's write methods turn the exception into a SeasonFileError that names the file and the
// record.
std::int16_t CheckedField(long long value, const char* field) {
  if (value < INT16_MIN || value > INT16_MAX) {
    throw std::out_of_range(std::string(field) + " " + std::to_string(value) +
                            " does not fit a 16-bit field");
  }
  return static_cast<std::int16_t>(value);
}

std::int16_t ScaledField(float value, const char* field) {
  // NaN would pass the range test below, as every comparison with it is false, and converting it
  // to an integer is undefined.
  if (!std::isfinite(value)) {
    throw std::out_of_range(std::string(field) + " is not a number");
  }
  // The product is formed in single precision, as every other figure of the program is.
  const double scaled = RoundHalfEven(static_cast<double>(value * kStoredScale));
  // Tested after rounding, on the number that would be stored: 3276.7 gives 32767 and fits, 3276.8
  // gives 32768 and is refused.
  if (scaled < INT16_MIN || scaled > INT16_MAX) {
    throw std::out_of_range(std::string(field) + " " + ValueText(value) +
                            " does not fit a 16-bit field");
  }
  return static_cast<std::int16_t>(scaled);
}

// The field argument counts 16-bit fields, not bytes. Shifting fixes the byte order whatever the
// machine's own: -2 is stored as FE FF.
void Put(std::span<std::uint8_t> bytes, std::size_t field, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  bytes[2 * field] = static_cast<std::uint8_t>(bits & 0xFF);
  bytes[2 * field + 1] = static_cast<std::uint8_t>(bits >> 8);
}

// The way back through int16_t restores the sign: FE FF gives 65534 unsigned and -2 as returned.
int Get(std::span<const std::uint8_t> bytes, std::size_t field) {
  const auto bits = static_cast<std::uint16_t>(bytes[2 * field] | (bytes[2 * field + 1] << 8));
  return static_cast<std::int16_t>(bits);
}

void CheckLength(std::span<const std::uint8_t> bytes, std::size_t length, const char* what) {
  if (bytes.size() != length) {
    throw std::invalid_argument(std::string(what) + " takes " + std::to_string(length) +
                                " bytes, not " + std::to_string(bytes.size()));
  }
}

}  // namespace

DateIndexBytes EncodeDateIndex(const DateIndexRecord& record) {
  DateIndexBytes bytes{};
  Put(bytes, 0, CheckedField(record.FirstGame, "FirstGame"));
  Put(bytes, 1, CheckedField(record.GameCount, "GameCount"));
  return bytes;
}

DateIndexRecord DecodeDateIndex(std::span<const std::uint8_t> bytes) {
  CheckLength(bytes, kDateIndexRecordLength, "a date index record");
  return {Get(bytes, 0), Get(bytes, 1)};
}

// The field numbers are the file's layout, and nothing in the bytes names them, so a change here
// needs the same change in DecodeGame or stored games are misread.
GameBytes EncodeGame(const GameRecord& record) {
  GameBytes bytes{};
  Put(bytes, 0, CheckedField(record.AwayTeam, "AwayTeam"));
  Put(bytes, 1, CheckedField(record.AwayScore, "AwayScore"));
  Put(bytes, 2, CheckedField(record.HomeTeam, "HomeTeam"));
  Put(bytes, 3, CheckedField(record.HomeScore, "HomeScore"));
  Put(bytes, 4, ScaledField(record.MoneyLine, "MoneyLine"));
  Put(bytes, 5, ScaledField(record.Total, "Total"));
  Put(bytes, 6, CheckedField(record.DayGame, "DayGame"));
  Put(bytes, 7, CheckedField(record.DayNumber, "DayNumber"));
  Put(bytes, 8, CheckedField(record.TotalPlay, "TotalPlay"));
  Put(bytes, 9, CheckedField(record.SidePlay, "SidePlay"));
  Put(bytes, 10, CheckedField(record.Reserved, "Reserved"));
  return bytes;
}

GameRecord DecodeGame(std::span<const std::uint8_t> bytes) {
  CheckLength(bytes, kGameRecordLength, "a game record");
  GameRecord record;
  record.AwayTeam = Get(bytes, 0);
  record.AwayScore = Get(bytes, 1);
  record.HomeTeam = Get(bytes, 2);
  record.HomeScore = Get(bytes, 3);
  // Dividing by the scale undoes ScaledField: -1600 reads as -160. A value written back unchanged
  // rounds to the same stored tenths.
  record.MoneyLine = static_cast<float>(Get(bytes, 4)) / kStoredScale;
  record.Total = static_cast<float>(Get(bytes, 5)) / kStoredScale;
  record.DayGame = Get(bytes, 6);
  record.DayNumber = Get(bytes, 7);
  record.TotalPlay = Get(bytes, 8);
  record.SidePlay = Get(bytes, 9);
  record.Reserved = Get(bytes, 10);
  return record;
}

// RecordFile::Read gives zeros past the end of the file, so a day that was never written decodes
// to 0 and 0 and fails here.
bool IsUsableIndexRecord(const DateIndexRecord& record) {
  return record.FirstGame >= 1 && record.GameCount >= 1 && record.GameCount <= kMaxGamesPerDate;
}

// ---------------------------------------------------------------------------------------------

RecordFile::RecordFile(std::filesystem::path path, std::size_t recordLength)
    : name_(path.filename().empty() ? path.string() : path.filename().string()),
      recordLength_(recordLength) {
  // RecordCount divides by the length, so zero is refused before anything is opened.
  if (recordLength_ == 0) throw std::invalid_argument("a record file needs a record length");
  do {
    // A missing file is created empty, while an existing one keeps its contents, as nothing
    // truncates it.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) Fail("cannot open for reading and writing", errno);
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so its destructor does not close the descriptor this object now
// owns.
RecordFile::RecordFile(RecordFile&& other) noexcept
    : name_(std::move(other.name_)),
      recordLength_(other.recordLength_),
      fd_(std::exchange(other.fd_, -1)) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  // Without this test, assigning an object to itself would close the descriptor it is about to
  // keep.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    name_ = std::move(other.name_);
    recordLength_ = other.recordLength_;
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

// Always throws. Callers count on that: Length, for one, uses the status only because a failed
// fstat never gets past this call.
void RecordFile::Fail(const std::string& what, int error) const {
  throw SeasonFileError(name_ + ": " + what + ": " + ErrorText(error));
}

void RecordFile::CheckRecordNumber(int n, const char* doing) const {
  // Wrapping an out-of-range number to 16 bits would land on some other game's record.
  if (n < 1 || n > kMaxRecordNumber) {
    throw SeasonFileError(name_ + ": cannot " + doing + " record " + std::to_string(n) +
                          ": record numbers run from 1 to " + std::to_string(kMaxRecordNumber));
  }
}

std::int64_t RecordFile::Length() const {
  struct stat status {};
  if (::fstat(fd_, &status) != 0) Fail("cannot read the file length", errno);
  return status.st_size;
}

// Record numbers start at 1: with 4-byte records, record 3 begins at byte 8. A record wholly or
// partly past the end is no error; its absent bytes are zero.
std::vector<std::uint8_t> RecordFile::Read(int n) const {
  CheckRecordNumber(n, "read");
  std::vector<std::uint8_t> bytes(recordLength_, 0);
  const auto offset = static_cast<off_t>(n - 1) * static_cast<off_t>(recordLength_);
  std::size_t done = 0;
  // pread may give fewer bytes than asked for, so each round goes on from what has arrived.
  while (done < recordLength_) {
    const ssize_t got =
        ::pread(fd_, bytes.data() + done, recordLength_ - done, offset + static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail("cannot read record " + std::to_string(n), errno);
    }
    if (got == 0) break;  // the end of the file: the rest stays zero
    done += static_cast<std::size_t>(got);
  }
  return bytes;
}

void RecordFile::Write(int n, std::span<const std::uint8_t> bytes) {
  CheckLength(bytes, recordLength_, "a record of this file");
  CheckRecordNumber(n, "write");
  // Taken before the first byte is written, since the failure path below needs to know how long
  // the file was.
  const std::int64_t oldLength = Length();
  const auto offset = static_cast<off_t>(n - 1) * static_cast<off_t>(recordLength_);
  std::size_t done = 0;
  while (done < recordLength_) {
    const ssize_t put =
        ::pwrite(fd_, bytes.data() + done, recordLength_ - done, offset + static_cast<off_t>(done));
    if (put > 0) {
      done += static_cast<std::size_t>(put);
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    const int error = put < 0 ? errno : ENOSPC;  // a write that takes nothing: the disk is full
    // A record half-written past the old end would count as a record (the length rounds), so the
    // file goes back to the length it had; records already stored lie wholly before it.
    struct stat status {};
    if (::fstat(fd_, &status) == 0 && status.st_size > oldLength) {
      // The result is dropped on purpose: the write error saved above is the one to report.
      [[maybe_unused]] const int cut = ::ftruncate(fd_, static_cast<off_t>(oldLength));
    }
    Fail("cannot write record " + std::to_string(n), error);
  }
}

int RecordFile::RecordCount() const {
  const std::int64_t length = Length();
  const auto size = static_cast<std::int64_t>(recordLength_);
  std::int64_t count = length / size;
  const std::int64_t rest = length % size;
  // Rounds to the nearest whole record, an exact half going to the even count. With 4-byte
  // records, 10 bytes count as 2 records and 14 bytes as 4.
  if (2 * rest > size || (2 * rest == size && count % 2 != 0)) ++count;
  return count > INT_MAX ? INT_MAX : static_cast<int>(count);
}

// ---------------------------------------------------------------------------------------------

SeasonLock::SeasonLock(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / kSeasonLockFileName;
  // The lock file is never removed: unlinking it would let a later copy lock a new file while an
  // earlier one still holds the old. A folder that cannot take a new file can still be locked
  // through an existing lock file opened for reading.
  do {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0 && (errno == EACCES || errno == EROFS)) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd_ < 0) {
    throw SeasonFileError(std::string(kSeasonLockFileName) +
                          ": cannot open the season folder's lock file: " + ErrorText(errno));
  }
  int result;
  do {
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting for it.
    result = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // Saved first because close may change errno. The descriptor must be closed here, as a
    // constructor that throws never gets its destructor run.
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    if (error == EWOULDBLOCK) {
      throw SeasonFileError("Another dugout is working on this season folder.");
    }
    throw SeasonFileError(std::string(kSeasonLockFileName) +
                          ": cannot lock the season folder: " + ErrorText(error));
  }
}

SeasonLock::~SeasonLock() {
  if (fd_ < 0) return;
  // Unlocked before closing: a child forked meanwhile would otherwise keep the lock alive.
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

// ---------------------------------------------------------------------------------------------

Season::Season(std::filesystem::path folder) : folder_(std::move(folder)) {}

// If opening throws, dateIndex_ stays empty and the next DateIndex() tries again.
void Season::OpenDateIndex() {
  dateIndex_.reset();
  dateIndex_.emplace(folder_ / kDateIndexFileName, kDateIndexRecordLength);
}

void Season::OpenGameFile() {
  games_.reset();
  games_.emplace(folder_ / kGameFileName, kGameRecordLength);
}

// References obtained from DateIndex() or Games() dangle after this; the next call of either opens
// its file again.
void Season::CloseAll() {
  dateIndex_.reset();
  games_.reset();
}

// Opening creates a missing file, so even a first read leaves an empty index in the folder.
RecordFile& Season::DateIndex() {
  if (!dateIndex_) OpenDateIndex();
  return *dateIndex_;
}

RecordFile& Season::Games() {
  if (!games_) OpenGameFile();
  return *games_;
}

SeasonEnd Season::ReadSeasonEnd() {
  SeasonEnd end;
  end.LastDay = DateIndex().RecordCount();
  // With no records, end keeps its initial values. Otherwise the last day tells where the games
  // stop: first game 3 with 3 games makes 6 the next free number.
  if (end.LastDay > 0) {
    const DateIndexRecord last = ReadDateIndex(end.LastDay);
    end.FirstGame = last.FirstGame;
    end.GameCount = last.GameCount;
    end.NextFreeGame = last.FirstGame + last.GameCount;
  }
  nextFreeGame_ = end.NextFreeGame;
  return end;
}

DateIndexRecord Season::ReadDateIndex(int day) {
  return DecodeDateIndex(DateIndex().Read(day));
}

DateIndexRecord Season::WriteDateIndex(int day, const DateIndexRecord& record) {
  RecordFile& file = DateIndex();
  DateIndexBytes bytes;
  // Encoding comes before the write, so a field out of range leaves the file untouched.
  try {
    bytes = EncodeDateIndex(record);
  } catch (const std::out_of_range& e) {
    throw SeasonFileError(file.Name() + ": cannot write record " + std::to_string(day) + ": " +
                          e.what());
  }
  file.Write(day, bytes);
  // The record is read back, so both the result and nextFreeGame_ come from what the file now
  // holds.
  const DateIndexRecord stored = ReadDateIndex(day);
  nextFreeGame_ = stored.FirstGame + stored.GameCount;
  return stored;
}

GameRecord Season::ReadGame(int n) {
  return DecodeGame(Games().Read(n));
}

// Leaves nextFreeGame_ alone: a game counts towards the season's end only through an index record
// that covers it.
void Season::WriteGame(int n, const GameRecord& record) {
  RecordFile& file = Games();
  GameBytes bytes;
  try {
    bytes = EncodeGame(record);
  } catch (const std::out_of_range& e) {
    throw SeasonFileError(file.Name() + ": cannot write record " + std::to_string(n) + ": " +
                          e.what());
  }
  file.Write(n, bytes);
}

}  // namespace dugout
