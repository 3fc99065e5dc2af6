#include "logic/StoredSeason.h"

#include <algorithm>
#include <system_error>

#include "logic/DATE2DAY.h"
#include "logic/Tables.h"

namespace dugout {

namespace {

// Records read at a time: enough that the reads are few, few enough that the memory is reused
// rather than freshly mapped for every season.
constexpr int kWindowRecords = 2048;

}  // namespace

StoredSeason StoredSeason::Read(const std::filesystem::path& folder) {
  StoredSeason stored;
  // Opening a season file creates it; a command that only reads must leave a folder as it was.
  const bool hasIndex = SeasonFileThere(folder / kDateIndexFileName);
  const bool hasGames = SeasonFileThere(folder / kGameFileName);
  if (!hasIndex && !hasGames) return stored;
  Season& season = stored.owned_.emplace(folder, RecordAccess::kReadOnly);
  if (hasIndex) stored.ReadIndex(season);
  // A record cut short at the end is what a write stopped part-way leaves (the games go in before
  // the index that names them): no date holds it, so it is not a game. A date that names it is
  // refused as naming games the file does not hold.
  if (hasGames) stored.gameCount_ = season.WholeGameRecordCount();
  return stored;
}

StoredSeason StoredSeason::ReadThrough(Season& season) {
  StoredSeason stored;
  stored.borrowed_ = &season;
  stored.ReadIndex(season);
  if (!stored.index_.empty()) stored.gameCount_ = season.WholeGameRecordCount();
  return stored;
}

void StoredSeason::ReadIndex(Season& season) {
  WholeDateIndex index = season.ReadWholeDateIndex();
  if (!index.wholeRecords) throw SeasonDamage(TornIndexFault());
  index_ = std::move(index.records);
}

DateIndexRecord StoredSeason::DayRecord(int day) const {
  if (day < 1 || day > LastDay()) return {};
  const DateIndexRecord& record = index_[static_cast<std::size_t>(day - 1)];
  if (auto fault = DateRecordFault(day, record, gameCount_)) throw SeasonDamage(*fault);
  return record;
}

std::vector<IndexedDate> StoredSeason::Dates(int firstDay, int lastDay) const {
  SeasonDates dates = DatesOfIndex(index_, gameCount_, firstDay, lastDay);
  if (!dates.fault.empty()) throw SeasonDamage(dates.fault);
  return std::move(dates.dates);
}

std::span<const GameRecord> StoredSeason::Games(int first, int count) {
  if (count <= 0) return {};
  const int windowEnd = windowFirst_ + static_cast<int>(window_.size());
  if (first < windowFirst_ || first + count > windowEnd) {
    windowFirst_ = first;
    const int wanted = std::max(count, std::min(kWindowRecords, gameCount_ - first + 1));
    Files().ReadGamesInto(first, wanted, window_, windowBytes_);
  }
  return std::span<const GameRecord>(window_).subspan(
      static_cast<std::size_t>(first - windowFirst_), static_cast<std::size_t>(count));
}

int SeasonDayOfText(std::string_view text) {
  const Tables& tables = FixedTables();
  const int serial = DateToSerial(text);
  if (serial == kErrorSerial) return 0;
  const int day = serial - kSeasonBaseSerial;
  return day >= 1 && day <= LastBuildableDay(tables) ? day : 0;
}

}  // namespace dugout
