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
  return (game.AwayScore > 0 || game.HomeScore > 0) && game.AwayScore != game.HomeScore;
}

namespace {

int Runs(const GameRecord& game) {
  return game.AwayScore + game.HomeScore;
}

// The side play backs the visitor when negative, the home team when positive.
bool SideWon(const GameRecord& game) {
  return game.SidePlay < 0 ? game.AwayScore > game.HomeScore : game.HomeScore > game.AwayScore;
}

bool TotalWon(const GameRecord& game) {
  const float runs = static_cast<float>(Runs(game));
  return game.TotalPlay < 0 ? runs < game.Total : runs > game.Total;
}

}  // namespace

ListingGrades GradeForListing(const GameRecord& game) {
  ListingGrades grades;
  if (game.SidePlay != 0) {
    const bool won = SideWon(game);
    grades.side = won ? Grade::kWin : Grade::kLoss;
    (won ? grades.wins : grades.losses) += 1;
  }
  if (game.TotalPlay != 0) {
    const bool over = game.TotalPlay > 0;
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
  if (wins <= 0) return 0;
  const float share = static_cast<float>(wins) / static_cast<float>(wins + losses);
  const float thousandths = share * 1000.0f;
  return static_cast<float>(std::trunc(thousandths)) / 10.0f;
}

namespace {

enum class League { kNational, kAmerican };

// What the categories look at, taken once from a counted game.
struct GameFacts {
  League league;
  int totalPlay;
  int sidePlay;
  bool totalWon;  // a push is a loss on the scoreboard, for over and under alike
  bool sideWon;
};

struct Category {
  int number;
  bool (*holds)(const GameFacts&);
  bool (*won)(const GameFacts&);
};

bool Under(const GameFacts& f) {
  return f.totalPlay == -1;
}
bool StrongUnder(const GameFacts& f) {
  return f.totalPlay <= -2;
}
bool Over(const GameFacts& f) {
  return f.totalPlay == 1;
}
bool StrongOver(const GameFacts& f) {
  return f.totalPlay >= 2;
}
bool SideAway(const GameFacts& f) {
  return f.sidePlay < 0;
}
bool SideHome(const GameFacts& f) {
  return f.sidePlay > 0;
}
bool TotalCategoryWon(const GameFacts& f) {
  return f.totalWon;
}
bool SideCategoryWon(const GameFacts& f) {
  return f.sideWon;
}

// One league's six categories; the American League's are numbered six on from the National's.
constexpr Category kCategoryTable[] = {
    {1, Under, TotalCategoryWon},   {2, StrongUnder, TotalCategoryWon},
    {3, Over, TotalCategoryWon},    {4, StrongOver, TotalCategoryWon},
    {5, SideAway, SideCategoryWon}, {6, SideHome, SideCategoryWon},
};
constexpr int kAmericanCategoryOffset = 6;

constexpr int kLastNationalHomeTeam = 12;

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

CategoryPlays ScoreboardPlays(const GameRecord& game, Selection selection) {
  CategoryPlays result;
  if (!Selected(game, selection) || !Counted(game)) return result;
  const GameFacts facts{
      .league = game.HomeTeam <= kLastNationalHomeTeam ? League::kNational : League::kAmerican,
      .totalPlay = game.TotalPlay,
      .sidePlay = game.SidePlay,
      .totalWon = TotalWon(game),
      .sideWon = SideWon(game),
  };
  const bool totalPushed = static_cast<float>(Runs(game)) == game.Total;
  const int offset = facts.league == League::kAmerican ? kAmericanCategoryOffset : 0;
  for (const Category& category : kCategoryTable) {
    if (!category.holds(facts)) continue;
    const bool side = category.won == SideCategoryWon;
    Grade grade = category.won(facts) ? Grade::kWin : Grade::kLoss;
    if (!side && totalPushed) grade = Grade::kPush;
    result.plays[static_cast<std::size_t>(result.count++)] = {offset + category.number, grade,
                                                              side};
  }
  return result;
}

void CountOnScoreboard(Scoreboard& board, const GameRecord& game, Selection selection) {
  const CategoryPlays counted = ScoreboardPlays(game, selection);
  for (int i = 0; i < counted.count; ++i) {
    const CategoryPlay& play = counted.plays[static_cast<std::size_t>(i)];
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
  return static_cast<int>(static_cast<long long>(wins) * 1000 / (wins + losses));
}

}  // namespace dugout
