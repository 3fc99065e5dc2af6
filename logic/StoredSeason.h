// The season as the commands without a screen read it: the index in one read, the games in
// large runs, and every record checked, so that a damaged file is refused in one line rather
// than shown as games it does not hold.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "logic/SeasonFiles.h"
#include "logic/SeasonGames.h"

namespace dugout {

// A season file that cannot be read as a season, in one line naming the file.
struct SeasonDamage : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class StoredSeason {
 public:
  // Both files of the folder, read without creating them (a missing file reads as empty).
  // SeasonDamage when the index ends in part of a record; SeasonFileError when a file cannot be
  // read. The game file's whole records are its games.
  static StoredSeason Read(const std::filesystem::path& folder);
  // The same through files the caller has open (and keeps open for as long as this lives): what a
  // screen uses, so that its reads go through the files it holds. An empty index is read without
  // opening the game file, which opening would create.
  static StoredSeason ReadThrough(Season& season);

  int LastDay() const { return static_cast<int>(index_.size()); }
  int GameCount() const { return gameCount_; }

  // The index record of season day `day`: {0, 0} for a day without a schedule or past the last
  // day. SeasonDamage when the record is neither usable nor empty, or names games the game file
  // does not hold.
  DateIndexRecord DayRecord(int day) const;

  // Game records first..first + count - 1, all within the file. The span lasts until the next
  // call: the file is read a run of records at a time into the same memory, so a whole season
  // never sits in memory at once and a walk over it touches the same few pages throughout.
  std::span<const GameRecord> Games(int first, int count);
  // The dates of days firstDay..lastDay that have games, in day order (DatesOfIndex).
  // SeasonDamage as DayRecord, and when two of them name the same game record.
  std::vector<IndexedDate> Dates(int firstDay, int lastDay) const;

  // The games of each of those dates, visit(date, games) in day order: the season's games, and no
  // record no date names. Every date is judged before the first visit, so a damaged index gives
  // nothing at all rather than figures that look whole.
  template <typename Visit>
  void VisitDates(int firstDay, int lastDay, Visit&& visit) {
    for (const IndexedDate& date : Dates(firstDay, lastDay)) {
      visit(date, Games(date.record.FirstGame, date.record.GameCount));
    }
  }

  // Every game of the season, visit(game) in day order, as VisitDates gives them.
  template <typename Visit>
  void VisitGames(Visit&& visit) {
    VisitDates(1, LastDay(), [&](const IndexedDate&, std::span<const GameRecord> games) {
      for (const GameRecord& game : games) visit(game);
    });
  }

  std::span<const GameRecord> GamesOfDay(int day) {
    const DateIndexRecord record = DayRecord(day);
    return record.GameCount == 0 ? std::span<const GameRecord>()
                                 : Games(record.FirstGame, record.GameCount);
  }

 private:
  void ReadIndex(Season& season);
  // The files read through: the caller's, or those opened here (none when the folder has no
  // season files, and then there are no games to read).
  Season& Files() { return borrowed_ != nullptr ? *borrowed_ : *owned_; }

  std::optional<Season> owned_;
  Season* borrowed_ = nullptr;
  std::vector<DateIndexRecord> index_;  // day n at index n - 1
  int gameCount_ = 0;
  std::vector<GameRecord> window_;  // records windowFirst_ on
  int windowFirst_ = 1;
  RecordRun windowBytes_;
};

// The season day of a date text in any form the date entry takes, when it lies between opening
// day and the last day a schedule may be built for; 0 otherwise.
int SeasonDayOfText(std::string_view text);

}  // namespace dugout
