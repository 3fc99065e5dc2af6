// The handicapping rules: a total play and a side play for one game from its line, total,
// day/night flag and the two teams' divisions and home-park surfaces. Pure; nothing else counts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "logic/RuleTable.h"
#include "logic/Tables.h"

namespace dugout {

struct Plays {
  int TotalPlay = 0;  // below 0 under, above 0 over; 2 or more either way is a strong play
  int SidePlay = 0;   // -1 the away team, +1 the home team
  friend bool operator==(const Plays&, const Plays&) = default;
};

// TotalPlay + 1.5 and - 1.5, rounded to the nearest integer with halves to even.
int HalfStepUp(int totalPlay);
int HalfStepDown(int totalPlay);

// A game is evaluated only with a total of 5 to 99 and a line of -250 to 250, bounds included.
inline bool IsEvaluable(float line, float total) {
  return total >= 5 && total <= 99 && line >= -250 && line <= 250;
}

// "N1".."N7", "A1".."A8" (indexes as in RuleTable.h).
const char* RuleName(int rule);
// The games a rule of the tables as they stand applies to: "day, grass", "night, turf" (the home
// park).
const char* RuleKindText(int rule);

// What the rules did for one game, one bit per rule index. A rule fired when the game is of its
// kind (day or night, the home park's surface), switched on, and its conditions held; it changed a
// play when the play differs after it from before it (a rule may fire and leave a play as it was).
struct RuleTrace {
  std::uint16_t fired = 0;
  std::uint16_t changedTotal = 0;
  std::uint16_t changedSide = 0;
};

// What the rules look at in a game besides its line and total: its kind (RuleTable::KindIndex:
// the home team's league, day or night, and home park; -1 for a day/night flag other than 1 or
// 0, which is of no kind) and the two teams' flags. Teams must be table numbers.
struct GameFacts {
  int kind = -1;
  bool divisionsDiffer = false;
  bool awayParkGrass = false;
};
// Inline: the rule page and the backtest take it for every game of a season.
inline GameFacts FactsOf(int dayGame, int awayTeam, int homeTeam, const Tables& tables) {
  constexpr int kGrass = 1;
  const Team& away = tables.TeamNumber(awayTeam);
  const Team& home = tables.TeamNumber(homeTeam);
  GameFacts facts{-1, away.division != home.division, away.surface == kGrass};
  if (dayGame == 1 || dayGame == 0) {
    facts.kind =
        RuleTable::KindIndex(IsNationalLeague(homeTeam) ? League::kNational : League::kAmerican,
                             dayGame == 1 ? RuleWhen::kDay : RuleWhen::kNight,
                             home.surface == kGrass ? RulePark::kGrass : RulePark::kArtificial);
  }
  return facts;
}

// The rules of the home team's league, applied in order; each rule sees what the earlier ones
// left. With a trace, also says which rules fired and which changed the plays. Without a table,
// the tables as they stand.
Plays ComputePlays(const RuleTable& rules, float line, float total, const GameFacts& facts,
                   RuleTrace* trace = nullptr);
Plays ComputePlays(const RuleTable& rules, float line, float total, int dayGame, int awayTeam,
                   int homeTeam, const Tables& tables, RuleTrace* trace = nullptr);
Plays ComputePlays(float line, float total, int dayGame, int awayTeam, int homeTeam,
                   const Tables& tables, RuleTrace* trace = nullptr);

// "Under" or "Over", with " *" for a strong play; empty for no play.
std::string_view TotalPlayText(int totalPlay);
// The team the side play backs: the visitor for a negative play, the home team for a positive
// one; 0 for no play.
constexpr int SidePlayTeam(int sidePlay, int awayTeam, int homeTeam) {
  return sidePlay < 0 ? awayTeam : sidePlay > 0 ? homeTeam : 0;
}
// The abbreviation of the team the side play backs (the tables' own text); empty for no play.
std::string_view SidePlayText(int sidePlay, int awayTeam, int homeTeam, const Tables& tables);

}  // namespace dugout
