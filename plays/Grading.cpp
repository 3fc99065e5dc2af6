/*
 * Settles stored plays against the scores and turns the results into counts and percentages. A
 * listing caller checks HasFinalScore and then takes grades and counts from GradeForListing. The
 * scoreboard path filters games by day or night and by complete data, lets ScoreboardPlays give
 * each play a category, and tallies those in CountOnScoreboard. Both paths share SideWon and
 * TotalWon but treat a push differently: the listing counts it by the direction of the play, the
 * scoreboard as a loss.
 */
#include "plays/Grading.h"

#include <cmath>

#include "shell/Tables.h"

namespace dugout {

const char* GradeText(Grade grade) {
  switch (grade) {
    case Grade::kWin:
      return " W";
    case Grade::kLoss:
      return " L";
    case Grade::kPush:
      return " P";
    case Grade::kNone:
      break;
  }
  return "";
}

bool HasFinalScore(const GameRecord& game) {
  // A tie is taken as not decided, which also covers 0-0, while 3-0 passes because one score above
  // zero is enough.
  return (game.AwayScore > 0 || game.HomeScore > 0) && game.AwayScore != game.HomeScore;
}

namespace {

int Runs(const GameRecord& game) {
  return game.AwayScore + game.HomeScore;
}

// The side play backs the visitor when negative, the home team when positive.
bool SideWon(const GameRecord& game) {
  // Both comparisons are strict, so a tied score would lose for either side; callers rule ties out
  // first.
  return game.SidePlay < 0 ? game.AwayScore > game.HomeScore : game.HomeScore > game.AwayScore;
}

// Returns false when the runs equal the total, so callers must test for a push before they read
// false as a loss.
bool TotalWon(const GameRecord& game) {
  const float runs = static_cast<float>(Runs(game));
  return game.TotalPlay < 0 ? runs < game.Total : runs > game.Total;
}

}  // namespace

// Does not check that the game is decided; the caller does that with HasFinalScore. A play of 0
// leaves its grade and the counts alone, so one game adds at most two results.
ListingGrades GradeForListing(const GameRecord& game) {
  ListingGrades grades;
  if (game.SidePlay != 0) {
    const bool won = SideWon(game);
    grades.side = won ? Grade::kWin : Grade::kLoss;
    (won ? grades.wins : grades.losses) += 1;
  }
  if (game.TotalPlay != 0) {
    const bool over = game.TotalPlay > 0;
    // A push is graded P yet still counted: with a total of 8 and a 5-3 score, an over play adds a
    // win and an under play adds a loss.
    if (static_cast<float>(Runs(game)) == game.Total) {
      grades.total = Grade::kPush;
      (over ? grades.wins : grades.losses) += 1;
    } else {
      const bool won = TotalWon(game);
      grades.total = won ? Grade::kWin : Grade::kLoss;
      (won ? grades.wins : grades.losses) += 1;
    }
  }
  return grades;
}

float ListingPercent(int wins, int losses) {
  // Also keeps 0 wins and 0 losses from dividing by zero.
  if (wins <= 0) return 0;
  const float share = static_cast<float>(wins) / static_cast<float>(wins + losses);
  const float thousandths = share * 1000.0f;
  // Cuts to tenths instead of rounding: 2 wins and 1 loss give 666.67 thousandths, then 666, then
  // 66.6.
  return static_cast<float>(std::trunc(thousandths)) / 10.0f;
}

namespace {

// A game's categories within its league (the American League's are numbered six on from the
// National's): under 1, strong under 2, over 3, strong over 4, then the side on the visitor 5 and
// on the home team 6. 0 for no play.
int TotalCategory(int totalPlay) {
  if (totalPlay == -1) return 1;
  if (totalPlay <= -2) return 2;
  if (totalPlay == 1) return 3;
  if (totalPlay >= 2) return 4;
  return 0;
}
int SideCategory(int sidePlay) {
  if (sidePlay < 0) return 5;
  if (sidePlay > 0) return 6;
  return 0;
}
constexpr int kAmericanCategoryOffset = 6;

// Home teams numbered up to this one use categories 1 to 6, higher ones 7 to 12.
constexpr int kLastNationalHomeTeam = 12;

// A DayGame value other than 0 or 1 is left out of both the day and the night selection and is
// seen only by kAll.
bool Selected(const GameRecord& game, Selection selection) {
  switch (selection) {
    case Selection::kDay:
      return game.DayGame == 1;
    case Selection::kNight:
      return game.DayGame == 0;
    case Selection::kAll:
      break;
  }
  return true;
}

bool Counted(const GameRecord& game) {
  return IsTeamNumber(game.AwayTeam) && IsTeamNumber(game.HomeTeam) &&
         game.AwayScore != game.HomeScore && game.AwayScore >= 0 && game.HomeScore >= 0 &&
         (game.TotalPlay != 0 || game.SidePlay != 0) && game.Total != kNoLine &&
         game.MoneyLine != kNoLine;
}

}  // namespace

// Returns at most two entries, the total play before the side play, and none for a game that is
// filtered out. The last value in an entry is true for the side play.
CategoryPlays ScoreboardPlays(const GameRecord& game, Selection selection) {
  CategoryPlays result;
  if (!Selected(game, selection) || !Counted(game)) return result;
  const int offset = game.HomeTeam <= kLastNationalHomeTeam ? 0 : kAmericanCategoryOffset;
  if (const int category = TotalCategory(game.TotalPlay); category != 0) {
    // The money counts a push as one; the won-lost counters make it a loss.
    const Grade grade = static_cast<float>(Runs(game)) == game.Total ? Grade::kPush
                        : TotalWon(game)                             ? Grade::kWin
                                                                     : Grade::kLoss;
    result.plays[static_cast<std::size_t>(result.count++)] = {offset + category, grade, false};
  }
  if (const int category = SideCategory(game.SidePlay); category != 0) {
    const Grade grade = SideWon(game) ? Grade::kWin : Grade::kLoss;
    result.plays[static_cast<std::size_t>(result.count++)] = {offset + category, grade, true};
  }
  return result;
}

void CountOnScoreboard(Scoreboard& board, const GameRecord& game, Selection selection) {
  const CategoryPlays counted = ScoreboardPlays(game, selection);
  for (int i = 0; i < counted.count; ++i) {
    const CategoryPlay& play = counted.plays[static_cast<std::size_t>(i)];
    // Categories start at 1 and the arrays at 0, so category 7 is counted in slot 6.
    const auto k = static_cast<std::size_t>(play.category - 1);
    // The scoreboard's own rule: a push is a loss.
    (play.grade == Grade::kWin ? board.wins[k] : board.losses[k]) += 1;
  }
}

Scoreboard CountScoreboard(std::span<const GameRecord> games, Selection selection) {
  Scoreboard board;
  for (const GameRecord& game : games) CountOnScoreboard(board, game, selection);
  return board;
}

int ScoreboardTenths(int wins, int losses) {
  if (wins <= 0) return 0;
  // Multiplies in long long before dividing, so large win counts do not overflow; 2 wins and 1
  // loss give 666, meaning 66.6 percent.
  return static_cast<int>(static_cast<long long>(wins) * 1000 / (wins + losses));
}

}  // namespace dugout
