// The two season files: the date index BASEDEX.D91 (4-byte records, one per season day) and the
// game file BASESCH.D91 (22-byte records, one per game). Both are headerless sequences of
// little-endian 16-bit fields, numbered from 1. Nothing here draws on the screen: the "no data"
// text and every refusal are the calling activity's business.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "logic/RecordFile.h"

namespace dugout {

inline constexpr const char* kDateIndexFileName = "BASEDEX.D91";
inline constexpr const char* kGameFileName = "BASESCH.D91";
inline constexpr const char* kSeasonLockFileName = ".dugout.lock";
inline constexpr std::size_t kDateIndexRecordLength = 4;
inline constexpr std::size_t kGameRecordLength = 22;
inline constexpr int kMaxGamesPerDate = 40;
// The in-memory money line and total that mean "no line" / "no total" (990 stored).
inline constexpr float kNoLine = 99.0f;

// A season file that cannot be opened, read or written, in one line naming the file. The
// statistics files fail the same way, so the main loop shows either alike.
using SeasonFileError = RecordFileError;

struct DateIndexRecord {
  int FirstGame = 0;
  int GameCount = 0;
  friend bool operator==(const DateIndexRecord&, const DateIndexRecord&) = default;
};

// MoneyLine and Total are in their own units (-130, 8.5; kNoLine when absent); the rest are the
// stored integers.
struct GameRecord {
  int AwayTeam = 0;
  int AwayScore = 0;
  int HomeTeam = 0;
  int HomeScore = 0;
  float MoneyLine = 0;
  float Total = 0;
  int DayGame = 0;
  int DayNumber = 0;
  int TotalPlay = 0;
  int SidePlay = 0;
  int Reserved = 0;
  friend bool operator==(const GameRecord&, const GameRecord&) = default;
};

using DateIndexBytes = std::array<std::uint8_t, kDateIndexRecordLength>;
using GameBytes = std::array<std::uint8_t, kGameRecordLength>;

// Codecs. Encoding throws std::out_of_range naming the field when a value does not fit 16 bits
// (the money line and total after x10 and rounding to nearest, halves to even): wrapping would
// store a different game. Decoding takes exactly one record's bytes (std::invalid_argument
// otherwise).
DateIndexBytes EncodeDateIndex(const DateIndexRecord& record);
DateIndexRecord DecodeDateIndex(std::span<const std::uint8_t> bytes);
GameBytes EncodeGame(const GameRecord& record);
GameRecord DecodeGame(std::span<const std::uint8_t> bytes);
// Whole game records, one after another, into games (as many as bytes holds records; the two must
// agree, std::invalid_argument otherwise): how a run of records is decoded in one pass.
void DecodeGames(std::span<const std::uint8_t> bytes, std::span<GameRecord> games);

// FirstGame >= 1 and 1 <= GameCount <= 40.
bool IsUsableIndexRecord(const DateIndexRecord& record);

// Whether something stands at a season file's name, looked at without opening it (opening for
// writing creates it): a file, a folder, a link even when it leads nowhere. A name that cannot be
// looked at counts as there: nothing is then created or removed over what may be a season, and
// the open that follows tells why it cannot be read rather than the folder passing for empty.
bool SeasonFileThere(const std::filesystem::path& path);

// Holds an exclusive advisory lock on the season folder for as long as it lives; a second holder,
// in this process or another, is refused with
// "Another dugout is working on this season folder.". The lock is flock on a lock file of its own
// in the folder, which the kernel drops when the holder exits however it ends, and on each season
// file there when the lock is taken, so that a file that is also another folder's (a hard link)
// is not written from both: a holder there refuses this one with
// "Another dugout is working on BASESCH.D91 through another folder.".
class SeasonLock {
 public:
  enum class Use {
    // Refused when the folder takes no lock file and has none.
    kWrite,
    // For what only reads the season: it creates no file, not even the lock file. It shares the
    // lock file's lock where there is one, and the season files' locks, with other readers, never
    // with a writer; a folder with no lock file (an archived season) is read under the season
    // files' locks alone.
    kRead,
  };
  explicit SeasonLock(const std::filesystem::path& folder, Use use = Use::kWrite);
  ~SeasonLock();
  SeasonLock(const SeasonLock&) = delete;
  SeasonLock& operator=(const SeasonLock&) = delete;

 private:
  void LockSeasonFiles(const std::filesystem::path& folder, Use use);
  void Release();

  int fd_ = -1;
  // The season files' own descriptions: flock belongs to an open file description, so these are
  // opened for the lock alone, never shared with the files' readers and writers.
  std::vector<int> files_;
};

// What ReadSeasonEnd finds: LastDay is N, the number of index records (the day number of the
// last date built, 0 for none); FirstGame and GameCount are those of record N (1 and 0 when
// N = 0), and NextFreeGame is FirstGame + GameCount.
struct SeasonEnd {
  int LastDay = 0;
  int FirstGame = 1;
  int GameCount = 0;
  int NextFreeGame = 1;
  friend bool operator==(const SeasonEnd&, const SeasonEnd&) = default;
};

struct WholeDateIndex {
  std::vector<DateIndexRecord> records;  // record n at index n - 1
  bool wholeRecords = true;
};

// The season's two files in one folder. Each file is opened by its Open operation (reopening
// closes it first) and, for convenience, by the first operation that needs it.
class Season {
 public:
  // Read-only access never creates a file and needs no write permission: what the commands that
  // only read use, so an archived season can still be exported and reported.
  explicit Season(std::filesystem::path folder = ".",
                  RecordAccess access = RecordAccess::kReadWrite);

  void OpenDateIndex();
  SeasonEnd ReadSeasonEnd();
  DateIndexRecord ReadDateIndex(int day);
  // Writes the record at its day number, reads it back, and sets NextFreeGame from what was read.
  DateIndexRecord WriteDateIndex(int day, const DateIndexRecord& record);
  void OpenGameFile();
  GameRecord ReadGame(int n);
  void WriteGame(int n, const GameRecord& record);
  // Many records in one write and one sync each (games from game record first, index records from
  // day firstDay), for whatever stores a whole run at once.
  void WriteGames(int first, std::span<const GameRecord> records);
  void WriteDateIndexRun(int firstDay, std::span<const DateIndexRecord> records);
  // New games from game record firstGame, then the index records from day firstDay that count
  // them, each run durable before the next. When either write fails, both files are put back as
  // they were before the failure is thrown on: the game file cut back to its old length, and a
  // file this call created removed, so that a refused append leaves nothing behind.
  void AppendGamesAndIndex(int firstGame, std::span<const GameRecord> games, int firstDay,
                           std::span<const DateIndexRecord> index);
  void CloseAll();

  // Bulk reads, one read of the file each, for whatever reads a whole file or a run of records.
  //
  // Records 1..N of the index (N as ReadSeasonEnd counts it), and whether its length is whole
  // records: a torn last record rounds into N or out of it, and only the length tells.
  WholeDateIndex ReadWholeDateIndex();
  // Game records first..first + count - 1, as ReadGame gives each (zeros past the end).
  std::vector<GameRecord> ReadGames(int first, int count);
  // The same into games, read through bytes: both keep their memory from call to call, so that a
  // walk over the season a run at a time touches the same few pages for every run.
  void ReadGamesInto(int first, int count, std::vector<GameRecord>& games, RecordRun& bytes);
  // The number of game records: the game file's length / 22, rounded as the index's count is.
  int GameRecordCount();
  // The number of whole game records: a torn last record is not a game.
  int WholeGameRecordCount();
  // Whether games FirstGame..FirstGame + GameCount - 1 all lie wholly inside the game file: a
  // date whose games are not all there (its index reached the disk and its games did not, or a
  // damaged record) has nothing to show and nothing to write back.
  bool HoldsGamesOf(const DateIndexRecord& record);

  // The game record the next date built starts at, as last set by ReadSeasonEnd or
  // WriteDateIndex.
  int NextFreeGame() const { return nextFreeGame_; }
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  RecordFile& DateIndex();
  RecordFile& Games();

  std::filesystem::path folder_;
  RecordAccess access_;
  std::optional<RecordFile> dateIndex_;
  std::optional<RecordFile> games_;
  int nextFreeGame_ = 1;
};

}  // namespace dugout
