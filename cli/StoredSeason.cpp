/*
 * Reads the season's index and game file into memory and answers which games belong to a day.
 * ReadStoredSeason refuses files that end in part of a record, while an index record is checked
 * only when GamesOfDay is asked for its day, so damage on one day does not block the others. The
 * spans handed out view the games vector and must not outlive it or a change to it.
 */
#include "cli/StoredSeason.h"

#include <system_error>

#include "season/DATE2DAY.h"
#include "shell/Tables.h"

namespace dugout {

namespace {

[[noreturn]] void RefuseDay(int day, const DateIndexRecord& record, const char* why) {
  throw SeasonDamage(std::string(kDateIndexFileName) + ": the record of " + SeasonDayDate(day) +
                     " (first game " + std::to_string(record.FirstGame) + ", " +
                     std::to_string(record.GameCount) + " games) " + why);
}

// A check that fails counts as a file that is there, so an unreachable file is not quietly read as
// an empty season.
bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error) || error;
}

}  // namespace

std::span<const GameRecord> StoredSeason::GamesOfDay(int day) const {
  if (day < 1 || day > LastDay()) return {};
  const DateIndexRecord& record = index[static_cast<std::size_t>(day - 1)];
  // A record still at its default values stands for a day without a schedule, so it is let through
  // before the damage check.
  if (record == DateIndexRecord{}) return {};
  if (!IsUsableIndexRecord(record)) RefuseDay(day, record, "is damaged");
  const auto first = static_cast<std::size_t>(record.FirstGame - 1);
  const auto count = static_cast<std::size_t>(record.GameCount);
  // With 7 stored games, first game 5 and count 3 give 4 + 3 = 7, which fits; with 6 stored games
  // the record is refused.
  if (first + count > games.size()) {
    RefuseDay(day, record, ("names games that are not in " + std::string(kGameFileName)).c_str());
  }
  return std::span<const GameRecord>(games).subspan(first, count);
}

int StoredSeason::FirstGameOfDay(int day) const {
  // GamesOfDay goes first: a day out of range comes back empty, so the index is not touched for
  // it.
  return GamesOfDay(day).empty() ? 0 : index[static_cast<std::size_t>(day - 1)].FirstGame;
}

StoredSeason ReadStoredSeason(const std::filesystem::path& folder) {
  StoredSeason stored;
  // Opening a season file creates it; a command that only reads must leave a folder as it was.
  const bool hasIndex = Exists(folder / kDateIndexFileName);
  const bool hasGames = Exists(folder / kGameFileName);
  if (!hasIndex && !hasGames) return stored;
  Season season(folder);
  if (hasIndex) {
    WholeDateIndex index = season.ReadWholeDateIndex();
    if (!index.wholeRecords) {
      throw SeasonDamage(std::string(kDateIndexFileName) + ": the file ends in part of a record");
    }
    stored.index = std::move(index.records);
  }
  if (hasGames) {
    const int count = season.GameRecordCount();
    if (count != season.WholeGameRecordCount() ||
        std::filesystem::file_size(folder / kGameFileName) % kGameRecordLength != 0) {
      throw SeasonDamage(std::string(kGameFileName) + ": the file ends in part of a record");
    }
    if (count > 0) stored.games = season.ReadGames(1, count);
  }
  return stored;
}

int SeasonDayOfText(std::string_view text) {
  const Tables& tables = FixedTables();
  const int serial = DateToSerial(text);
  if (serial == kErrorSerial) return 0;
  // Day 1 is the day after the base serial.
  const int day = serial - kSeasonBaseSerial;
  const int lastDay = DateToSerial(tables.lastTypedDate) - kSeasonBaseSerial;
  return day >= 1 && day <= lastDay ? day : 0;
}

}  // namespace dugout
