// The fixed tables every activity reads. Filled once before the first screen; read-only after.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace dugout {

inline constexpr int kTeamCount = 26;
// Teams 1..12 are the National League's, 13..26 the American League's; a game is of its home
// team's league.
inline constexpr int kLastNationalTeam = 12;
// The most runs one team's score may be, typed or stored.
inline constexpr int kMostRuns = 30;

struct Team {
  std::string abbreviation;
  std::string fullName;
  int division;  // 1 West, 0 East
  int surface;   // 1 grass, 0 artificial
  std::string dome;
};

struct Tables {
  std::array<Team, kTeamCount> teams;  // team n at index n - 1
  std::array<std::string, 2> divisionNames;
  std::array<std::string, 2> surfaceNames;
  std::array<std::string, 20> totalChoices;
  std::array<int, 50> moneyLineValues;
  std::array<std::string, 9> menuTexts;
  std::array<std::string, 8> changeMenuTexts;
  std::string seasonBaseDate;  // the day before opening day; season days count from it
  std::string openingDay;
  std::string firstTypedDate;  // earliest new schedule date that may be typed
  std::string lastTypedDate;   // latest
  std::string ruleLine;        // under the play sheet's heading

  const Team& TeamNumber(int n) const { return teams.at(static_cast<std::size_t>(n - 1)); }
  // The full name, or the empty text for a number that is not a team's.
  std::string FullName(int n) const {
    return n >= 1 && n <= static_cast<int>(teams.size()) ? TeamNumber(n).fullName : std::string();
  }
  // The items of every team list: the full names in team-number order, each after the prefix, so
  // that the chosen item number is the team number.
  std::vector<std::string> TeamNames(const std::string& prefix = "") const {
    std::vector<std::string> names;
    for (const Team& team : teams) names.push_back(prefix + team.fullName);
    return names;
  }
};

// Built on first use, in the order start-up fills them.
const Tables& FixedTables();

// The season day of the last date a schedule may be built for (the last typed date).
int LastBuildableDay(const Tables& tables);

inline bool IsNationalLeague(int team) {
  return team >= 1 && team <= kLastNationalTeam;
}
inline bool IsTeamNumber(int team) {
  return team >= 1 && team <= kTeamCount;
}

}  // namespace dugout
