/*
 * Turns a date's games into list rows of text, with a parallel list of record numbers in which 0
 * marks a row that stands for no game.
 */
#include "plays/CorrectionList.h"

#include "ui/NumberForms.h"
#include "ui/PrintPositions.h"

namespace dugout {

namespace {

constexpr std::size_t kNameWidth = 22;
constexpr std::size_t kScoreWidth = 4;

// Only pads: a longer text is kept whole and pushes the columns after it to the right.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// At width 4, 7 gets three blanks before it; a number already 4 or more characters long gets none.
std::string RightAligned(int value, std::size_t width) {
  const std::string text = std::to_string(value);
  return text.size() < width ? Blanks(static_cast<int>(width - text.size())) + text : text;
}

}  // namespace

std::string CorrectionEntry(int record, const GameRecord& game, const Tables& tables) {
  // Checked first, so the name lookups below run only with valid team numbers.
  if (!IsTeamNumber(game.AwayTeam) || !IsTeamNumber(game.HomeTeam)) return "?";
  return NumberText(static_cast<float>(record)) + "  " +
         Padded(tables.FullName(game.AwayTeam), kNameWidth) +
         RightAligned(game.AwayScore, kScoreWidth) + "  at  " +
         Padded(tables.FullName(game.HomeTeam), kNameWidth) +
         RightAligned(game.HomeScore, kScoreWidth) + " " + NumberText(game.MoneyLine) + " " +
         NumberText(game.Total);
}

CorrectionList BuildCorrectionList(std::span<const DateGame> games, const Tables& tables) {
  CorrectionList list;
  for (const DateGame& entry : games) {
    const std::string text = CorrectionEntry(entry.record, entry.game, tables);
    list.items.push_back(text);
    // Pushed once per item even for "?", so an index into items finds its own record.
    list.records.push_back(text == "?" ? 0 : entry.record);
  }
  list.items.emplace_back("-");
  list.records.push_back(0);
  list.items.emplace_back(kNoCorrectionsEntry);
  list.records.push_back(0);
  return list;
}

}  // namespace dugout
