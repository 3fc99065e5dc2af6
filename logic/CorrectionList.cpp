/*
 * Builds two parallel lists for a date's games, the text shown and the record it stands for, so a
 * chosen index leads straight to a record number. The names' width is settled over all the games
 * before any entry is kept.
 */
#include "logic/CorrectionList.h"

#include "logic/NumberForms.h"
#include "logic/PrintPositions.h"

namespace dugout {

namespace {

// The record number and the two blanks before the game.
std::string RecordText(int record) {
  return NumberText(static_cast<float>(record)) + "  ";
}

}  // namespace

std::string CorrectionEntry(int record, const GameRecord& game, const Tables& tables,
                            int nameWidth) {
  if (!IsTeamNumber(game.AwayTeam) || !IsTeamNumber(game.HomeTeam)) return "?";
  // The game as the match-up history lists it, after its record number.
  return RecordText(record) + HistoryLine(game, tables, nameWidth);
}

// Indented by the width of this record's own number text, so a longer number moves the heading
// further right.
std::string CorrectionHeading(int record, int nameWidth) {
  return Blanks(static_cast<int>(RecordText(record).size())) + HistoryHeading(nameWidth);
}

CorrectionList BuildCorrectionList(std::span<const DateGame> games, const Tables& tables,
                                   int room) {
  CorrectionList list;
  for (const DateGame& entry : games) {
    // Measured at the full name width; one entry too long narrows them all.
    if (CorrectionEntry(entry.record, entry.game, tables).size() > static_cast<std::size_t>(room)) {
      list.nameWidth = kHistoryNameWidth - 1;
    }
  }
  for (const DateGame& entry : games) {
    const std::string text = CorrectionEntry(entry.record, entry.game, tables, list.nameWidth);
    list.items.push_back(text);
    // A real entry starts with its record number, so "?" can only mean a refused game.
    list.records.push_back(text == "?" ? 0 : entry.record);
  }
  list.items.emplace_back("-");
  list.records.push_back(0);
  list.items.emplace_back(kNoCorrectionsEntry);
  list.records.push_back(0);
  return list;
}

}  // namespace dugout
