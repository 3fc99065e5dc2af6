// The demo season is a fair league: each team hosts about half its games, and every pair of a
// league meets at both parks, so the match-up history shows both.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <sstream>
#include <string>

#include "logic/DemoSeason.h"
#include "tests/unit/TestSupport.h"

namespace dugout {
namespace {

TEST(DemoSeason, EveryTeamHostsAboutHalfItsGamesAndEveryPairMeetsAtBothParks) {
  const Tables& tables = FixedTables();
  std::map<std::string, int> number;
  for (int t = 1; t <= kTeamCount; ++t) number[tables.TeamNumber(t).abbreviation] = t;

  for (const std::uint64_t seed : {kDefaultDemoSeed, std::uint64_t{7}, std::uint64_t{12345}}) {
    SCOPED_TRACE(seed);
    std::array<int, kTeamCount + 1> played{}, hosted{};
    // atPark[home][away]: the games the two played at home's park.
    std::array<std::array<int, kTeamCount + 1>, kTeamCount + 1> atPark{};
    std::istringstream rows(DemoSeasonCsv(seed, tables));
    std::string row;
    std::getline(rows, row);  // the header
    while (std::getline(rows, row)) {
      std::istringstream fields(row);
      std::string date, away, home;
      std::getline(fields, date, ',');
      std::getline(fields, away, ',');
      std::getline(fields, home, ',');
      const auto a = static_cast<std::size_t>(number.at(away));
      const auto h = static_cast<std::size_t>(number.at(home));
      ++played[a];
      ++played[h];
      ++hosted[h];
      ++atPark[h][a];
    }
    for (int t = 1; t <= kTeamCount; ++t) {
      const auto u = static_cast<std::size_t>(t);
      // 45% of 162 games is 72.9, 55% is 89.1: between 73 and 89 home games of 162.
      EXPECT_GE(hosted[u] * 100, played[u] * 45) << t << ": " << hosted[u] << " of " << played[u];
      EXPECT_LE(hosted[u] * 100, played[u] * 55) << t << ": " << hosted[u] << " of " << played[u];
    }
    // Every pair of a league, at each of its two parks (a round-robin meets each pair three times
    // a season or more); no game crosses the leagues.
    for (int h = 1; h <= kTeamCount; ++h) {
      for (int a = 1; a <= kTeamCount; ++a) {
        const int games = atPark[static_cast<std::size_t>(h)][static_cast<std::size_t>(a)];
        if (h == a || IsNationalLeague(h) != IsNationalLeague(a)) {
          EXPECT_EQ(games, 0) << a << " at " << h;
        } else {
          EXPECT_GT(games, 0) << a << " at " << h;
        }
      }
    }
  }
}

}  // namespace
}  // namespace dugout
