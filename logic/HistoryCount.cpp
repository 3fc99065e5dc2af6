#include "logic/HistoryCount.h"

#include "logic/NumberForms.h"

namespace dugout {

namespace {

constexpr int kNameWidth = 22;
constexpr int kScoreWidth = 4;
constexpr float kLowestTotal = 4.0f, kHighestTotal = 16.0f;

bool Counts(const GameRecord& game, int a, int b) {
  return IsTeamNumber(game.AwayTeam) && IsTeamNumber(game.HomeTeam) && game.AwayScore >= 0 &&
         game.HomeScore >= 0 && game.AwayScore != game.HomeScore &&
         ((game.AwayTeam == a && game.HomeTeam == b) || (game.AwayTeam == b && game.HomeTeam == a));
}

}  // namespace

std::string HistoryLine(const GameRecord& game, const Tables& tables) {
  return LeftAligned(tables.FullName(game.AwayTeam), kNameWidth) +
         RightAligned(std::to_string(game.AwayScore), kScoreWidth) + "  at  " +
         LeftAligned(tables.FullName(game.HomeTeam), kNameWidth) +
         RightAligned(std::to_string(game.HomeScore), kScoreWidth) + " " +
         NumberText(game.MoneyLine) + " " + NumberText(game.Total);
}

History CountHistory(std::span<const GameRecord> games, int a, int b, const Tables& tables) {
  History history;
  for (const GameRecord& game : games) CountHistoryGame(history, game, a, b, tables);
  return history;
}

void CountHistoryGame(History& history, const GameRecord& game, int a, int b,
                      const Tables& tables) {
  if (!Counts(game, a, b)) return;
  if (game.Total >= kLowestTotal && game.Total <= kHighestTotal) {
    const float runs = static_cast<float>(game.AwayScore + game.HomeScore);
    if (runs > game.Total) ++history.overs;
    if (runs < game.Total) ++history.unders;
  }
  ++history.found;
  if (static_cast<int>(history.lines.size()) < kMostHistoryLines) {
    history.lines.push_back(HistoryLine(game, tables));
  }
}

}  // namespace dugout
