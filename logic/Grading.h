// How the stored plays fared: the grades of the date listing, its tally and percentage, and the
// season scoreboard's twelve categories. Pure; the screens only place what these give.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "logic/SeasonFiles.h"
#include "logic/Tables.h"

namespace dugout {

enum class Grade { kNone, kWin, kLoss, kPush };

// " W", " L", " P"; empty for no grade.
const char* GradeText(Grade grade);

// A game is decided when a score is above 0 and the two differ.
bool HasFinalScore(const GameRecord& game);

struct ListingGrades {
  Grade side = Grade::kNone;
  Grade total = Grade::kNone;
  int wins = 0;  // what the two grades add to the listing's tally
  int losses = 0;
};

// The listing's grades of a decided game: a push shows as such but counts as a win for an over
// play and as a loss for an under play.
ListingGrades GradeForListing(const GameRecord& game);

// The listing's percentage: the share rounded to a 32-bit real, times 1000 rounded again, cut to a
// whole number and divided by 10 (so 7-3 gives 70); 0 without a win.
float ListingPercent(int wins, int losses);

// The twelve categories, numbered 1..12 (index k - 1): each league counts the same six kinds of
// play, numbered 1..6 within it, the National League's as categories 1..6 and the American
// League's as 7..12. A game counts in its home team's league.
enum PlayKind : int {
  kUnderKind = 1,
  kStrongUnderKind,
  kOverKind,
  kStrongOverKind,
  kVisitorSideKind,
  kHomeSideKind,
};
inline constexpr int kKindsPerLeague = 6;
inline constexpr int kCategories = 2 * kKindsPerLeague;
enum class League { kNational, kAmerican };
constexpr League LeagueOfHomeTeam(int homeTeam) {
  return homeTeam <= kLastNationalTeam ? League::kNational : League::kAmerican;
}
constexpr int CategoryOf(League league, int kind) {
  return (league == League::kAmerican ? kKindsPerLeague : 0) + kind;
}
// The order the scoreboard, the units page and the units report list a league's kinds in.
inline constexpr int kKindListOrder[kKindsPerLeague] = {
    kOverKind, kStrongOverKind, kUnderKind, kStrongUnderKind, kVisitorSideKind, kHomeSideKind};
// The leagues in the order the screens and reports show them (the American League on the left),
// with the name the reports give.
struct LeagueName {
  League league;
  const char* name;
};
inline constexpr LeagueName kLeagueListOrder[] = {{League::kAmerican, "American League"},
                                                  {League::kNational, "National League"}};
// A kind's name as the screens and the reports give it: "Over", "Strong under", "Visitor side".
const char* KindName(int kind);

struct Scoreboard {
  std::array<int, kCategories> wins{};
  std::array<int, kCategories> losses{};
};

// 0 all games, 1 day games only, -1 night games only.
enum class Selection { kAll = 0, kDay = 1, kNight = -1 };
// The commands' word for a selection: "all", "day" or "night"; none for any other word.
std::optional<Selection> SelectionOfWord(std::string_view word);

// A play as the scoreboard sees it: its category (1..12) and its grade, a push told apart (the
// won-lost counters count it as a loss; the money it made is nothing).
struct CategoryPlay {
  int category = 0;
  Grade grade = Grade::kNone;
  bool side = false;  // a side play, priced from the line; otherwise a total play
};
struct CategoryPlays {
  std::array<CategoryPlay, 2> plays{};  // at most one total and one side play
  int count = 0;
};

// The plays of one game the scoreboard counts, under the same selection and leaving out the same
// games as CountOnScoreboard.
CategoryPlays ScoreboardPlays(const GameRecord& game, Selection selection);

// Counts one game; games the scoreboard leaves out (other time of day, teams not in the table,
// no result or a negative score, no play, no line or no total) change nothing.
void CountOnScoreboard(Scoreboard& board, const GameRecord& game, Selection selection);
Scoreboard CountScoreboard(std::span<const GameRecord> games, Selection selection);

// The category's percentage in tenths, cut down from the exact share: 7-3 gives 700, 2-1 666;
// 0 without a win.
int ScoreboardTenths(int wins, int losses);

}  // namespace dugout
