#include "logic/CorrectionList.h"

#include "logic/HistoryCount.h"
#include "logic/NumberForms.h"

namespace dugout {

std::string CorrectionEntry(int record, const GameRecord& game, const Tables& tables) {
  if (!IsTeamNumber(game.AwayTeam) || !IsTeamNumber(game.HomeTeam)) return "?";
  // The game as the match-up history lists it, after its record number.
  return NumberText(static_cast<float>(record)) + "  " + HistoryLine(game, tables);
}

CorrectionList BuildCorrectionList(std::span<const DateGame> games, const Tables& tables) {
  CorrectionList list;
  for (const DateGame& entry : games) {
    const std::string text = CorrectionEntry(entry.record, entry.game, tables);
    list.items.push_back(text);
    list.records.push_back(text == "?" ? 0 : entry.record);
  }
  list.items.emplace_back("-");
  list.records.push_back(0);
  list.items.emplace_back(kNoCorrectionsEntry);
  list.records.push_back(0);
  return list;
}

}  // namespace dugout
