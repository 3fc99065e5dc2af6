// The game list of corrections: one entry per game of the date, a separator and the exit entry,
// each beside the record it corrects (none for the separator, the exit and a "?" entry). Pure.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "logic/HistoryCount.h"
#include "logic/SeasonGames.h"
#include "logic/Tables.h"

namespace dugout {

inline constexpr const char* kNoCorrectionsEntry =
    "   *   *   *   *   *   *   *   NO CORRECTIONS   *   *   *   *   *   *   *   *";

// " 7  " + the away team's full name in 22, the away score in 4, "  at  ", the home team's in 22,
// the home score in 4, then the line and the total; "?" for a game whose teams are not both
// table numbers. A nameWidth of 21 closes the names' columns up, as HistoryLine does.
std::string CorrectionEntry(int record, const GameRecord& game, const Tables& tables,
                            int nameWidth = kHistoryNameWidth);

// The row that names an entry's columns, each over its figures; the record number has none.
std::string CorrectionHeading(int record, int nameWidth = kHistoryNameWidth);

struct CorrectionList {
  std::vector<std::string> items;
  std::vector<int> records;           // beside each item; 0 where there is nothing to correct
  int nameWidth = kHistoryNameWidth;  // the names' columns the game entries were written with
};

// The entries as wide as they come when every one fits in room characters, the field a list shows
// whole. A game entry that would not (a record number of four or five digits with a total of two)
// closes every entry's names up by one: the longest name still leaves the score's field its
// blanks, and the columns stay in line.
CorrectionList BuildCorrectionList(std::span<const DateGame> games, const Tables& tables, int room);

}  // namespace dugout
