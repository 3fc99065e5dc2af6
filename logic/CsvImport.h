// Reading games from CSV text, one row a game, and every check a new date must pass before a
// single record is written. Pure: the text (or a stream of it) in, each row read and checked on
// its own; then the season's end in, dates or error lines out.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logic/RecordFile.h"
#include "logic/SeasonFiles.h"
#include "logic/Tables.h"

namespace dugout {

// The columns the header may name, in any order among others; the first four are required.
inline constexpr const char* kImportColumns[] = {"date", "away",  "home",       "daynight",
                                                 "line", "total", "away_score", "home_score"};
inline constexpr int kRequiredImportColumns = 4;

// How a date written day and month before the year with slashes or dots (4/8/1991, 08.04.91) is
// read: in the order the file's own dates settle, or in the one the command line states.
enum class ImportDateOrder { kSettledByFile, kMonthFirst, kDayFirst };

// The most characters a row of import text may hold before the newline that ends it (a carriage
// return counts, and so does a line break inside a quoted cell). The longest row the import's own
// forms give is 134: a quoted date (12), two quoted full team names of at most 21 letters (46), a
// quoted "night" (7), "NO LINE" (9), "No total" (10), two quoted two-digit scores (8), an export's
// five further columns quoted ("Under *", an abbreviation, two grades, units such as "-10.00": 28),
// 12 commas and CRLF. Nearly four times that leaves room for blanks around every field.
inline constexpr std::size_t kLongestImportLine = 512;
// One row for every record a game file can hold, the header besides.
inline constexpr int kMostImportRows = kMaxRecordNumber;
// The header and those rows at their longest, each with its newline: text past this is only
// blank lines, more of them than any real file holds.
inline constexpr std::size_t kMostImportBytes =
    (kLongestImportLine + 1) * (static_cast<std::size_t>(kMostImportRows) + 1);

// One new date and its games in row order, as schedule building would have stored them (day
// number set; no plays yet).
struct ImportDate {
  int day = 0;
  std::vector<GameRecord> games;
};

struct ImportRows {
  std::vector<ImportDate> dates;
  // "FILE:LINE: reason", one for every failing row; any at all means nothing may be written.
  std::vector<std::string> errors;
  int GameCount() const;
};

// The rows as read, each checked on its own before the season is looked at: the game of every
// good row with the line it begins on, the reason of every bad one. The header's separator
// (comma, semicolon or tab) is the file's; a semicolon or tab file may write a decimal comma.
// A row of empty cells is skipped as an empty line is, and a quoted cell may hold line breaks.
// Reading stops at the first row that is not the header it must be, and at the first line past
// a bound, with the refusal ("FILE:LINE: reason") of a row longer than a row can be, a row past
// the most a game file holds, or more text than those bounds allow; a file whose slashed dates
// do not settle their order, or settle it both ways, is refused the same way. Memory stays
// within the rows' own size however long the line or endless the stream: no text is kept.
struct ImportInput {
  struct Row {
    int line = 0;
    GameRecord game;  // DayNumber set
  };
  std::vector<Row> rows;
  // "FILE:LINE: reason", with the line it is of, in line order.
  std::vector<std::pair<int, std::string>> errors;
  std::optional<std::string> refusal;
};
// Reads to the stream's end; whether the stream failed is the caller's to ask.
ImportInput ReadImportInput(std::istream& in, const std::string& fileName, const Tables& tables,
                            ImportDateOrder order = ImportDateOrder::kSettledByFile);
ImportInput ReadImportText(std::string_view text, const std::string& fileName, const Tables& tables,
                           ImportDateOrder order = ImportDateOrder::kSettledByFile);

// The rows read placed after the season's end: dates in order after the last built one, each
// date's rows together, no more games than a date and the game file hold. The errors are the
// rows' own and these, in line order.
ImportRows PlaceImportRows(const ImportInput& input, const std::string& fileName,
                           const SeasonEnd& end);

// What appending the dates writes: the games from record firstGame, then the index from day
// firstDay, with zero records for the days skipped since the season's end.
struct SeasonAppend {
  int firstGame = 1;
  std::vector<GameRecord> games;
  int firstDay = 1;
  std::vector<DateIndexRecord> index;
};
SeasonAppend PlanAppend(const SeasonEnd& end, const std::vector<ImportDate>& dates);

// The game record the next date starts at: 1 for an empty season.
inline int FirstFreeGame(const SeasonEnd& end) {
  return end.LastDay == 0 ? 1 : end.FirstGame + end.GameCount;
}

}  // namespace dugout
