#include "logic/SeasonFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace dugout {

namespace {

constexpr float kStoredScale = 10.0f;

std::string ErrorText(int error) {
  return std::strerror(error);
}

// Locks fd without waiting, shared for a reader and alone for a writer: 0, or why not.
int LockWithoutWaiting(int fd, SeasonLock::Use use) {
  int result;
  do {
    result = ::flock(fd, (use == SeasonLock::Use::kRead ? LOCK_SH : LOCK_EX) | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

}  // namespace

DateIndexBytes EncodeDateIndex(const DateIndexRecord& record) {
  DateIndexBytes bytes{};
  PutField(bytes, 0, FitField(record.FirstGame, "FirstGame"));
  PutField(bytes, 1, FitField(record.GameCount, "GameCount"));
  return bytes;
}

DateIndexRecord DecodeDateIndex(std::span<const std::uint8_t> bytes) {
  CheckRecordLength(bytes, kDateIndexRecordLength, "a date index record");
  return {GetField(bytes, 0), GetField(bytes, 1)};
}

GameBytes EncodeGame(const GameRecord& record) {
  GameBytes bytes{};
  PutField(bytes, 0, FitField(record.AwayTeam, "AwayTeam"));
  PutField(bytes, 1, FitField(record.AwayScore, "AwayScore"));
  PutField(bytes, 2, FitField(record.HomeTeam, "HomeTeam"));
  PutField(bytes, 3, FitField(record.HomeScore, "HomeScore"));
  PutField(bytes, 4, FitScaledField(record.MoneyLine, kStoredScale, "MoneyLine"));
  PutField(bytes, 5, FitScaledField(record.Total, kStoredScale, "Total"));
  PutField(bytes, 6, FitField(record.DayGame, "DayGame"));
  PutField(bytes, 7, FitField(record.DayNumber, "DayNumber"));
  PutField(bytes, 8, FitField(record.TotalPlay, "TotalPlay"));
  PutField(bytes, 9, FitField(record.SidePlay, "SidePlay"));
  PutField(bytes, 10, FitField(record.Reserved, "Reserved"));
  return bytes;
}

namespace {

// Field i of the record at bytes, as GetField reads it; kept here, in line, since a season's worth
// of records goes through it on every scoreboard.
inline int FieldAt(const std::uint8_t* bytes, int field) {
  return static_cast<std::int16_t>(
      static_cast<std::uint16_t>(bytes[2 * field] | (bytes[2 * field + 1] << 8)));
}

inline void DecodeGameAt(const std::uint8_t* bytes, GameRecord& record) {
  record.AwayTeam = FieldAt(bytes, 0);
  record.AwayScore = FieldAt(bytes, 1);
  record.HomeTeam = FieldAt(bytes, 2);
  record.HomeScore = FieldAt(bytes, 3);
  record.MoneyLine = static_cast<float>(FieldAt(bytes, 4)) / kStoredScale;
  record.Total = static_cast<float>(FieldAt(bytes, 5)) / kStoredScale;
  record.DayGame = FieldAt(bytes, 6);
  record.DayNumber = FieldAt(bytes, 7);
  record.TotalPlay = FieldAt(bytes, 8);
  record.SidePlay = FieldAt(bytes, 9);
  record.Reserved = FieldAt(bytes, 10);
}

}  // namespace

GameRecord DecodeGame(std::span<const std::uint8_t> bytes) {
  CheckRecordLength(bytes, kGameRecordLength, "a game record");
  GameRecord record;
  DecodeGameAt(bytes.data(), record);
  return record;
}

void DecodeGames(std::span<const std::uint8_t> bytes, std::span<GameRecord> games) {
  if (bytes.size() != games.size() * kGameRecordLength) {
    throw std::invalid_argument(std::to_string(games.size()) + " game records take " +
                                std::to_string(games.size() * kGameRecordLength) + " bytes, not " +
                                std::to_string(bytes.size()));
  }
  const std::uint8_t* at = bytes.data();
  for (GameRecord& game : games) {
    DecodeGameAt(at, game);
    at += kGameRecordLength;
  }
}

bool IsUsableIndexRecord(const DateIndexRecord& record) {
  return record.FirstGame >= 1 && record.GameCount >= 1 && record.GameCount <= kMaxGamesPerDate;
}

bool SeasonFileThere(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
  // A name that is not there is told apart from one that cannot be looked at by the type, not by
  // the error, which the library may set for either.
  if (status.type() == std::filesystem::file_type::not_found) return false;
  return error || std::filesystem::exists(status);
}

// ---------------------------------------------------------------------------------------------

SeasonLock::SeasonLock(const std::filesystem::path& folder, Use use) {
  const std::filesystem::path path = folder / kSeasonLockFileName;
  int error = 0;
  const char* doing = "open";
  bool noLockFile = false;
  if (use == Use::kRead) {
    // A reader creates nothing, not even the lock file: it shares the lock file's lock where there
    // is one, and the folder's and the season files' always, all of which a writer holds alone.
    do {
      fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd_ < 0 && errno == EINTR);
    error = errno;
    noLockFile = fd_ < 0 && error == ENOENT;
    // A folder there is refused as a writer refuses it.
    struct stat status {};
    if (fd_ >= 0 && ::fstat(fd_, &status) == 0 && S_ISDIR(status.st_mode)) {
      Release();
      error = EISDIR;
    }
  } else {
    // The lock file is never removed: unlinking it would let a later copy lock a new file while
    // an earlier one still holds the old. A folder that cannot take a new file can still be
    // locked through an existing lock file opened for reading.
    do {
      fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    } while (fd_ < 0 && errno == EINTR);
    error = errno;
    if (fd_ < 0 && (error == EACCES || error == EROFS)) {
      fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      // With no lock file to fall back on, what stopped it is that the folder takes no new
      // file, not that the file is missing.
      noLockFile = fd_ < 0 && errno == ENOENT;
      if (noLockFile) doing = "create";
      if (fd_ < 0 && errno != ENOENT) error = errno;
    }
  }
  // A writer would soon create files where it cannot create the lock file; a reader without one
  // goes on under the season files' own locks, which keep a writer elsewhere out.
  if (fd_ < 0 && !(noLockFile && use == Use::kRead)) {
    // Named with its folder when that is not the one the program runs in (the demo's).
    std::error_code ignored;
    const std::string name = std::filesystem::equivalent(folder, ".", ignored)
                                 ? std::string(kSeasonLockFileName)
                                 : path.string();
    throw SeasonFileError(name + ": cannot " + doing +
                          " the season folder's lock file: " + ErrorText(error));
  }
  if (fd_ >= 0) {
    if (const int refused = LockWithoutWaiting(fd_, use); refused != 0) {
      Release();
      if (refused == EWOULDBLOCK) {
        throw SeasonFileError("Another dugout is working on this season folder.");
      }
      throw SeasonFileError(std::string(kSeasonLockFileName) +
                            ": cannot lock the season folder: " + ErrorText(refused));
    }
  }
  LockSeasonFiles(folder, use);
}

void SeasonLock::LockSeasonFiles(const std::filesystem::path& folder, Use use) {
  // The folder itself as well: a reader takes no lock file where there is none, and a writer
  // coming to the same folder (by any path) must then still be told it is this folder's season
  // that is in use, not a file reached through another. A folder that cannot be opened or locked
  // leaves the other locks to stand.
  int at;
  do {
    at = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (at < 0 && errno == EINTR);
  if (at >= 0) {
    files_.push_back(at);
    if (LockWithoutWaiting(at, use) == EWOULDBLOCK) {
      Release();
      throw SeasonFileError("Another dugout is working on this season folder.");
    }
  }
  // A writer never writes through a symbolic link (the season files refuse one), so it locks only
  // the folder's own files; a reader reads through one, and locks what it reads.
  const bool follow = use == Use::kRead;
  for (const char* name : {kDateIndexFileName, kGameFileName}) {
    const std::filesystem::path path = folder / name;
    // Only a regular file is opened: opening some devices already does something, and a pipe
    // would wait for a writer. Whatever else is there, or cannot be opened, is the season files'
    // own refusal to make when they open it.
    struct stat status {};
    if ((follow ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status)) != 0 ||
        !S_ISREG(status.st_mode)) {
      continue;
    }
    int fd;
    do {
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (follow ? 0 : O_NOFOLLOW));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) continue;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
      ::close(fd);
      continue;
    }
    files_.push_back(fd);
    if (LockWithoutWaiting(fd, use) == EWOULDBLOCK) {
      Release();
      throw SeasonFileError(std::string("Another dugout is working on ") + name +
                            " through another folder.");
    }
    // Any other failure (a file system without such locks) leaves the folder's own lock to stand.
  }
}

void SeasonLock::Release() {
  // Unlocked before closing: a child forked meanwhile would otherwise keep the lock alive.
  for (int fd : files_) {
    ::flock(fd, LOCK_UN);
    ::close(fd);
  }
  files_.clear();
  if (fd_ >= 0) {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
  fd_ = -1;
}

SeasonLock::~SeasonLock() {
  Release();
}

// ---------------------------------------------------------------------------------------------

Season::Season(std::filesystem::path folder, RecordAccess access)
    : folder_(std::move(folder)), access_(access) {}

void Season::OpenDateIndex() {
  dateIndex_.reset();
  dateIndex_.emplace(folder_ / kDateIndexFileName, kDateIndexRecordLength, access_);
}

void Season::OpenGameFile() {
  games_.reset();
  games_.emplace(folder_ / kGameFileName, kGameRecordLength, access_);
}

void Season::CloseAll() {
  dateIndex_.reset();
  games_.reset();
}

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

namespace {

// Record n's bytes; a value that does not fit is refused naming the record, before anything is
// written.
template <typename Record, typename Encode>
auto EncodeOrRefuse(const RecordFile& file, int n, const Record& record, Encode encode) {
  try {
    return encode(record);
  } catch (const std::out_of_range& e) {
    throw SeasonFileError(file.Name() + ": cannot write record " + std::to_string(n) + ": " +
                          e.what());
  }
}

}  // namespace

DateIndexRecord Season::WriteDateIndex(int day, const DateIndexRecord& record) {
  RecordFile& file = DateIndex();
  file.Write(day, EncodeOrRefuse(file, day, record, EncodeDateIndex));
  const DateIndexRecord stored = ReadDateIndex(day);
  nextFreeGame_ = stored.FirstGame + stored.GameCount;
  return stored;
}

GameRecord Season::ReadGame(int n) {
  return DecodeGame(Games().Read(n));
}

WholeDateIndex Season::ReadWholeDateIndex() {
  const WholeFile file = DateIndex().ReadAll();
  WholeDateIndex index;
  index.wholeRecords = file.WholeRecords();
  index.records.reserve(static_cast<std::size_t>(file.records.Count()));
  for (int n = 1; n <= file.records.Count(); ++n) {
    index.records.push_back(DecodeDateIndex(file.records.Record(n)));
  }
  return index;
}

std::vector<GameRecord> Season::ReadGames(int first, int count) {
  std::vector<GameRecord> games;
  RecordRun bytes;
  ReadGamesInto(first, count, games, bytes);
  return games;
}

void Season::ReadGamesInto(int first, int count, std::vector<GameRecord>& games, RecordRun& bytes) {
  Games().ReadRunInto(first, count, bytes);
  games.resize(static_cast<std::size_t>(bytes.Count()));
  DecodeGames(bytes.bytes, games);
}

int Season::GameRecordCount() {
  return Games().RecordCount();
}

int Season::WholeGameRecordCount() {
  const std::int64_t whole = Games().Length() / static_cast<std::int64_t>(kGameRecordLength);
  return whole > INT_MAX ? INT_MAX : static_cast<int>(whole);
}

bool Season::HoldsGamesOf(const DateIndexRecord& record) {
  return record.FirstGame >= 1 && record.GameCount >= 0 &&
         static_cast<std::int64_t>(record.FirstGame) + record.GameCount - 1 <=
             WholeGameRecordCount();
}

void Season::WriteGame(int n, const GameRecord& record) {
  RecordFile& file = Games();
  file.Write(n, EncodeOrRefuse(file, n, record, EncodeGame));
}

namespace {

// A run of records as one write's bytes, each refused as EncodeOrRefuse does.
template <typename Record, typename Encode>
std::vector<std::uint8_t> EncodeRun(const RecordFile& file, int first,
                                    std::span<const Record> records, std::size_t length,
                                    Encode encode) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(records.size() * length);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto one = EncodeOrRefuse(file, first + static_cast<int>(i), records[i], encode);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

}  // namespace

void Season::WriteGames(int first, std::span<const GameRecord> records) {
  if (records.empty()) return;
  RecordFile& file = Games();
  file.WriteRun(first, EncodeRun(file, first, records, kGameRecordLength, EncodeGame));
}

void Season::WriteDateIndexRun(int firstDay, std::span<const DateIndexRecord> records) {
  if (records.empty()) return;
  RecordFile& file = DateIndex();
  file.WriteRun(firstDay,
                EncodeRun(file, firstDay, records, kDateIndexRecordLength, EncodeDateIndex));
  const DateIndexRecord& last = records.back();
  nextFreeGame_ = last.FirstGame + last.GameCount;
}

void Season::AppendGamesAndIndex(int firstGame, std::span<const GameRecord> games, int firstDay,
                                 std::span<const DateIndexRecord> index) {
  // Whether each file was there, looked at before anything opens it, since opening creates it.
  const std::filesystem::path gamesPath = folder_ / kGameFileName;
  const std::filesystem::path indexPath = folder_ / kDateIndexFileName;
  const bool hadGames = SeasonFileThere(gamesPath);
  const bool hadIndex = SeasonFileThere(indexPath);
  std::int64_t gamesLength = 0;
  bool gamesWritten = false;
  try {
    gamesLength = Games().Length();
    WriteGames(firstGame, games);
    gamesWritten = true;
    WriteDateIndexRun(firstDay, index);
  } catch (const SeasonFileError& failure) {
    // A failed write has cut its own file back already; the games written before a failed index
    // write are cut off here, since no index record counts them.
    std::string left;
    auto remove = [&](std::optional<RecordFile>& file, const std::filesystem::path& path) {
      file.reset();
      std::error_code error;
      if (!std::filesystem::remove(path, error) && error) {
        left += "; " + path.filename().string() +
                ": cannot remove the file it created: " + error.message() + ": " +
                kMayHoldPartialRecord;
      }
    };
    if (!hadIndex) remove(dateIndex_, indexPath);
    if (!hadGames) {
      remove(games_, gamesPath);
    } else if (gamesWritten) {
      try {
        games_->CutBack(gamesLength);
      } catch (const SeasonFileError& cut) {
        left += std::string("; ") + cut.what();
      }
    }
    if (left.empty()) throw;
    throw SeasonFileError(failure.what() + left);
  }
}

}  // namespace dugout
