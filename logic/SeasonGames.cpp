/*
 * Judges date index records against the number of whole game records and picks out the days that
 * have games. DatesOfIndex passes each day through DateRecordFault, then checks the dates that
 * remain against each other for shared game records. Faults come back as text, not exceptions;
 * StoredSeason throws them as SeasonDamage. Nothing here reads a file or keeps state between
 * calls.
 */
#include "logic/SeasonGames.h"

#include <algorithm>
#include <cstdint>

#include "logic/DATE2DAY.h"

namespace dugout {

namespace {

std::string RecordText(int day, const DateIndexRecord& record) {
  return std::string(kDateIndexFileName) + ": the record of " + SeasonDayDate(day) +
         " (first game " + std::to_string(record.FirstGame) + ", " +
         std::to_string(record.GameCount) + " games)";
}

// Inclusive: first game 101 with 12 games ends at 112. Widening before the addition keeps the sum
// from overflowing int.
std::int64_t LastGame(const DateIndexRecord& record) {
  return static_cast<std::int64_t>(record.FirstGame) + record.GameCount - 1;
}

}  // namespace

std::optional<std::string> DateRecordFault(int day, const DateIndexRecord& record,
                                           int wholeGameRecords) {
  // Must come before the usability test, which {0, 0} would fail.
  if (record == DateIndexRecord{}) return std::nullopt;
  if (!IsUsableIndexRecord(record)) return RecordText(day, record) + " is damaged";
  // With 500 whole records, 6 games from 495 end at 500 and pass; 7 end at 501 and are refused.
  if (LastGame(record) > wholeGameRecords) {
    return RecordText(day, record) + " names games that are not in " + kGameFileName;
  }
  return std::nullopt;
}

std::string TornIndexFault() {
  return std::string(kDateIndexFileName) + ": the file ends in part of a record";
}

SeasonDates DatesOfIndex(std::span<const DateIndexRecord> index, int wholeGameRecords, int firstDay,
                         int lastDay) {
  SeasonDates result;
  const int last = std::min(lastDay, static_cast<int>(index.size()));
  for (int day = std::max(firstDay, 1); day <= last; ++day) {
    const DateIndexRecord& record = index[static_cast<std::size_t>(day - 1)];
    if (auto fault = DateRecordFault(day, record, wholeGameRecords)) {
      result.dates.clear();
      result.fault = *fault;
      return result;
    }
    if (record != DateIndexRecord{}) result.dates.push_back({day, record});
  }
  // In the order of their games, each date must start after the one before it ends; the first
  // that does not shares a record with it.
  std::vector<IndexedDate> byGame = result.dates;
  // Sorts a copy, so that result.dates stays in day order.
  std::stable_sort(byGame.begin(), byGame.end(), [](const IndexedDate& a, const IndexedDate& b) {
    return a.record.FirstGame < b.record.FirstGame;
  });
  // Neighbours are enough: every count here is at least 1, so if no neighbours overlap, no dates
  // further apart can.
  for (std::size_t i = 1; i < byGame.size(); ++i) {
    const IndexedDate& before = byGame[i - 1];
    const IndexedDate& after = byGame[i];
    if (after.record.FirstGame <= LastGame(before.record)) {
      const bool afterIsLater = after.day > before.day;
      const IndexedDate& later = afterIsLater ? after : before;
      const IndexedDate& earlier = afterIsLater ? before : after;
      result.fault = RecordText(later.day, later.record) + " names games of " +
                     SeasonDayDate(earlier.day) + " too";
      result.dates.clear();
      return result;
    }
  }
  return result;
}

}  // namespace dugout
