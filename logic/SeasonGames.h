// The season's games: those its date index names, date by date in day order. A game record no
// date names (one an import wrote before it was stopped or refused) is no game of the season, and
// no figure counts it; an index that cannot say which records are the season's is refused in one
// line, the same line on the screens and from the commands, rather than counted as far as it goes.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "logic/SeasonFiles.h"

namespace dugout {

// One season day that has games, with its index record.
struct IndexedDate {
  int day = 0;
  DateIndexRecord record;
  friend bool operator==(const IndexedDate&, const IndexedDate&) = default;
};

// Why one day's record gives no games to count, or nothing when it gives its games (or has none:
// {0, 0} is a day without a schedule): a record that is neither empty nor usable, or one naming
// games past the game file's wholeGameRecords whole records.
std::optional<std::string> DateRecordFault(int day, const DateIndexRecord& record,
                                           int wholeGameRecords);

// The line for an index that ends in part of a record.
std::string TornIndexFault();

// The dates firstDay..lastDay of the index (day n at index n - 1; days past its end have no
// games) that have games, in day order; or the fault of the first record that gives none (as
// DateRecordFault) or of two of these dates that name the same game record. A game counted under
// two dates would be counted twice, and an export of both would import as two games: which date
// the record belongs to is for the user to settle, so overlapping dates are refused, not guessed.
struct SeasonDates {
  std::vector<IndexedDate> dates;
  std::string fault;  // empty when the dates can be read
};
SeasonDates DatesOfIndex(std::span<const DateIndexRecord> index, int wholeGameRecords, int firstDay,
                         int lastDay);

// One game of a date and where it is stored.
struct DateGame {
  int record = 0;
  GameRecord game;
};

}  // namespace dugout
