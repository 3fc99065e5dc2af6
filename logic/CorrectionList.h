// The game list of corrections: one entry per game of the date, a separator and the exit entry,
// each beside the record it corrects (none for the separator, the exit and a "?" entry). Pure.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "logic/SeasonGames.h"
#include "logic/Tables.h"

namespace dugout {

inline constexpr const char* kNoCorrectionsEntry =
    "   *   *   *   *   *   *   *   NO CORRECTIONS   *   *   *   *   *   *   *   *";

// " 7  " + the away team's full name in 22, the away score in 4, "  at  ", the home team's in 22,
// the home score in 4, then the line and the total; "?" for a game whose teams are not both
// table numbers.
std::string CorrectionEntry(int record, const GameRecord& game, const Tables& tables);

struct CorrectionList {
  std::vector<std::string> items;
  std::vector<int> records;  // beside each item; 0 where there is nothing to correct
};

CorrectionList BuildCorrectionList(std::span<const DateGame> games, const Tables& tables);

}  // namespace dugout
