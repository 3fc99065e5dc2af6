// Reading games from CSV text, one row a game, and every check a new date must pass before a
// single record is written. Pure: text and the season's end in, dates or error lines out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "season/SeasonFiles.h"
#include "shell/Tables.h"

namespace dugout {

// The columns in their order; the first four are required, the rest may be left out from the end.
inline constexpr const char* kImportColumns[] = {"date", "away",  "home",       "daynight",
                                                 "line", "total", "away_score", "home_score"};
inline constexpr int kRequiredImportColumns = 4;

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

// The rows of text after the season's end. fileName starts every error line.
ImportRows ReadImportRows(std::string_view text, const std::string& fileName, const SeasonEnd& end,
                          const Tables& tables);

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
