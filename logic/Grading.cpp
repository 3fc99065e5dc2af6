/*
 * Grades a game's stored total and side plays against its score and tallies them under two
 * separate rules. GradeForListing works on one game for the date listing, while ScoreboardPlays
 * filters a game and turns its plays into categories and grades, which CountOnScoreboard adds to
 * the running board. Both paths share SideWon and TotalWon, so a change there moves the listing
 * and the scoreboard together. The sign of a play gives its direction, and 0 means no play.
 */
#include "logic/Grading.h"

#include <cmath>

#include "logic/Tables.h"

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
  // A score of 1-0 is decided; 0-0 and 4-4 are not.
  return (game.AwayScore > 0 || game.HomeScore > 0) && game.AwayScore != game.HomeScore;
}

namespace {

int Runs(const GameRecord& game) {
  return game.AwayScore + game.HomeScore;
}

// The side play backs the visitor when negative, the home team when positive.
bool SideWon(const GameRecord& game) {
  // A tie makes either side lose. Counted keeps ties off the scoreboard, but GradeForListing does
  // not test for them, so its caller must pass a decided game.
  return game.SidePlay < 0 ? game.AwayScore > game.HomeScore : game.HomeScore > game.AwayScore;
}

// False on a push for both directions, so a caller that tells pushes apart compares runs with the
// total first. Runs are whole, so a total of 8.5 cannot push.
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

std::optional<Selection> SelectionOfWord(std::string_view word) {
  if (word == "all") return Selection::kAll;
  if (word == "day") return Selection::kDay;
  if (word == "night") return Selection::kNight;
  return std::nullopt;
}

float ListingPercent(int wins, int losses) {
  // Also keeps 0-0 from dividing by zero.
  if (wins <= 0) return 0;
  const float share = static_cast<float>(wins) / static_cast<float>(wins + losses);
  // The product has to round to float. For 7-3 the stored share is slightly under 0.7, and its
  // exact product, 699.99999, would be cut to 699 instead of 700.
  const float thousandths = share * 1000.0f;
  return static_cast<float>(std::trunc(thousandths)) / 10.0f;
}

namespace {

// The kind of a game's plays; 0 for no play.
int TotalKind(int totalPlay) {
  // Size matters for totals: 1 either way is a plain play, 2 or more a strong one. SideKind looks
  // at the sign alone.
  if (totalPlay == -1) return kUnderKind;
  if (totalPlay <= -2) return kStrongUnderKind;
  if (totalPlay == 1) return kOverKind;
  if (totalPlay >= 2) return kStrongOverKind;
  return 0;
}
int SideKind(int sidePlay) {
  if (sidePlay < 0) return kVisitorSideKind;
  if (sidePlay > 0) return kHomeSideKind;
  return 0;
}

// A DayGame other than 0 or 1 matches neither day nor night and counts only under kAll.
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

// Both the total and the money line must be present, whichever play was made: a game with only a
// side play is still left out when it has no total.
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
  const League league = LeagueOfHomeTeam(game.HomeTeam);
  // A strong over in an American League park has kind 4 and becomes category 6 + 4 = 10.
  if (const int kind = TotalKind(game.TotalPlay); kind != 0) {
    // The money counts a push as one; the won-lost counters make it a loss.
    const Grade grade = static_cast<float>(Runs(game)) == game.Total ? Grade::kPush
                        : TotalWon(game)                             ? Grade::kWin
                                                                     : Grade::kLoss;
    // The count serves as the next free slot; one total and one side play at most fill the two
    // places.
    result.plays[static_cast<std::size_t>(result.count++)] = {CategoryOf(league, kind), grade,
                                                              false};
  }
  if (const int kind = SideKind(game.SidePlay); kind != 0) {
    const Grade grade = SideWon(game) ? Grade::kWin : Grade::kLoss;
    result.plays[static_cast<std::size_t>(result.count++)] = {CategoryOf(league, kind), grade,
                                                              true};
  }
  return result;
}

void CountOnScoreboard(Scoreboard& board, const GameRecord& game, Selection selection) {
  const CategoryPlays counted = ScoreboardPlays(game, selection);
  for (int i = 0; i < counted.count; ++i) {
    const CategoryPlay& play = counted.plays[static_cast<std::size_t>(i)];
    // Categories start at 1, so category 10 lands in slot 9. ScoreboardPlays drops kind 0, which
    // keeps the index within 0..11.
    const auto k = static_cast<std::size_t>(play.category - 1);
    // The scoreboard's own rule: a push is a loss.
    (play.grade == Grade::kWin ? board.wins[k] : board.losses[k]) += 1;
  }
}

// Starts from an empty board on each call; to add to an existing one, use CountOnScoreboard.
Scoreboard CountScoreboard(std::span<const GameRecord> games, Selection selection) {
  Scoreboard board;
  for (const GameRecord& game : games) CountOnScoreboard(board, game, selection);
  return board;
}

const char* KindName(int kind) {
  // The names follow the numbering of PlayKind, not kKindListOrder, so the two must change
  // together.
  static constexpr const char* kNames[kKindsPerLeague] = {
      "Under", "Strong under", "Over", "Strong over", "Visitor side", "Home side"};
  if (kind < 1 || kind > kKindsPerLeague) return "";
  return kNames[kind - 1];
}

int ScoreboardTenths(int wins, int losses) {
  if (wins <= 0) return 0;
  // Whole-number division does the cutting: 2-1 gives 2000 / 3 = 666. The product is widened first
  // because wins * 1000 would overflow an int above 2147483 wins.
  return static_cast<int>(static_cast<long long>(wins) * 1000 / (wins + losses));
}

}  // namespace dugout
