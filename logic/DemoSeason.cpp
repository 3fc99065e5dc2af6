#include "logic/DemoSeason.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <vector>

#include "logic/DATE2DAY.h"

namespace dugout {

namespace {

constexpr int kSeasonGames = 162;
constexpr int kHomeAdvantage = 25;  // rating points
constexpr int kRatingSpread = 40;   // a team's rating is -40..40
constexpr int kRatingPerLineStep = 6;
constexpr int kTrials = 30;  // a team's runs are the successes of 30 trials, so never above 30

// splitmix64: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0..n - 1; the bias of the modulo is far below anything the model shows.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  bool Percent(int p) { return Below(100) < p; }

 private:
  std::uint64_t state_;
};

struct Game {
  int away = 0, home = 0;
  bool day = false;
};

// The league plays a round-robin over and over: in each cycle every team meets every other once,
// the rounds drawn by the circle method from a fresh order of the teams, and each pair plays a
// series of the round's length (one game fewer now and then, an off day), until every team has its
// season's games or a round finds no pair that can play more. Of the two teams of a series, the
// one that has hosted fewer of the pair's games hosts, then the one that has hosted fewer of its
// season's: every team hosts about half its games, and a pair that meets twice or more meets at
// both parks.
void ScheduleLeague(int firstTeam, int lastTeam, int lastDay, Random& random,
                    std::array<int, kTeamCount + 1>& played,
                    std::array<int, kTeamCount + 1>& hosted,
                    std::map<int, std::vector<Game>>& byDay) {
  std::vector<int> teams;
  for (int t = firstTeam; t <= lastTeam; ++t) teams.push_back(t);
  const std::size_t n = teams.size();  // an even count in each league
  // hostedOf[a][b]: the games a has hosted against b.
  std::array<std::array<int, kTeamCount + 1>, kTeamCount + 1> hostedOf{};
  constexpr std::array<int, 8> kRoundLengths{2, 3, 3, 3, 3, 4, 4, 3};
  int day = 1;
  while (true) {
    for (std::size_t i = n - 1; i > 0; --i) {
      std::swap(teams[i], teams[static_cast<std::size_t>(random.Below(static_cast<int>(i) + 1))]);
    }
    std::vector<int> circle = teams;
    for (std::size_t round = 0; round + 1 < n; ++round) {
      const int length = kRoundLengths[static_cast<std::size_t>(random.Below(8))];
      if (day + length - 1 > lastDay) return;
      bool any = false;
      for (std::size_t i = 0; i < n / 2; ++i) {
        int home = circle[i], away = circle[n - 1 - i];
        const auto h = static_cast<std::size_t>(home), v = static_cast<std::size_t>(away);
        int games = std::min(length, kSeasonGames - std::max(played[h], played[v]));
        if (games >= 3 && random.Percent(15)) --games;
        if (games <= 0) continue;
        any = true;
        const int pairEdge = hostedOf[h][v] - hostedOf[v][h];
        const int seasonEdge = hosted[h] - hosted[v];
        const bool swapParks = pairEdge != 0     ? pairEdge > 0
                               : seasonEdge != 0 ? seasonEdge > 0
                                                 : random.Percent(50);
        if (swapParks) std::swap(home, away);
        for (int g = 0; g < games; ++g) {
          const int weekday = SerialWeekday(kSeasonBaseSerial + day + g);
          const bool getaway = g == games - 1;
          const int dayChance = weekday == 1 ? 85 : weekday == 7 ? 35 : getaway ? 40 : 12;
          byDay[day + g].push_back({.away = away, .home = home, .day = random.Percent(dayChance)});
        }
        played[static_cast<std::size_t>(home)] += games;
        played[static_cast<std::size_t>(away)] += games;
        hosted[static_cast<std::size_t>(home)] += games;
        hostedOf[static_cast<std::size_t>(home)][static_cast<std::size_t>(away)] += games;
      }
      // The circle turns: the first team stays, the others move on one place.
      std::rotate(circle.begin() + 1, circle.end() - 1, circle.end());
      if (!any) return;
      day += length;
      if (random.Percent(15)) ++day;
    }
  }
}

int Runs(int meanTenths, Random& random) {
  int runs = 0;
  for (int k = 0; k < kTrials; ++k) runs += random.Below(kTrials * 10) < meanTenths ? 1 : 0;
  return runs;
}

std::string TotalText(int halves) {
  return std::to_string(halves / 2) + (halves % 2 == 1 ? ".5" : "");
}

}  // namespace

std::string DemoSeasonCsv(std::uint64_t seed, const Tables& tables) {
  Random random(seed);
  std::array<int, kTeamCount + 1> rating{}, park{};
  for (int t = 1; t <= kTeamCount; ++t) {
    rating[static_cast<std::size_t>(t)] = random.Below(2 * kRatingSpread + 1) - kRatingSpread;
    park[static_cast<std::size_t>(t)] = random.Below(3) - 1;  // half runs
  }
  const int lastDay = LastBuildableDay(tables);
  std::array<int, kTeamCount + 1> played{}, hosted{};
  std::map<int, std::vector<Game>> byDay;
  ScheduleLeague(1, kLastNationalTeam, lastDay, random, played, hosted, byDay);
  ScheduleLeague(kLastNationalTeam + 1, kTeamCount, lastDay, random, played, hosted, byDay);

  std::string csv = "date,away,home,daynight,line,total,away_score,home_score\n";
  for (const auto& [day, games] : byDay) {
    const std::string date = SeasonDayDate(day);
    for (const Game& game : games) {
      const auto home = static_cast<std::size_t>(game.home);
      const auto away = static_cast<std::size_t>(game.away);
      // The home team's price: a favourite by the rating edge, home advantage included.
      const int edge = rating[home] - rating[away] + kHomeAdvantage + random.Below(31) - 15;
      const int steps = std::abs(edge) / kRatingPerLineStep;
      const int line = edge >= 0 ? -std::min(105 + 5 * steps, 220) : std::min(100 + 5 * steps, 220);
      const int totalHalves =
          std::clamp(17 + park[home] + (game.day ? -1 : 0) + random.Below(5) - 2, 12, 22);
      // Each side's expected runs in tenths: half the total, moved by the edge.
      const int half = totalHalves * 5 / 2;
      const int shift = edge / 10;
      int homeRuns = Runs(std::max(half + shift, 10), random);
      int awayRuns = Runs(std::max(half - shift, 10), random);
      if (homeRuns == awayRuns) {
        // Extra innings, where batting last is worth a little.
        const bool homeWins = random.Percent(53);
        int& winner = homeWins ? homeRuns : awayRuns;
        int& loser = homeWins ? awayRuns : homeRuns;
        const int extra = random.Percent(25) ? 2 : 1;
        if (winner + extra <= kTrials) {
          winner += extra;
        } else {
          --loser;
        }
      }
      // Now and then a game goes off the board: no line, the total still posted.
      const bool offBoard = random.Percent(2);
      csv += date + "," + tables.TeamNumber(game.away).abbreviation + "," +
             tables.TeamNumber(game.home).abbreviation + "," + (game.day ? "D" : "N") + "," +
             (offBoard ? "" : std::to_string(line)) + "," + TotalText(totalHalves) + "," +
             std::to_string(awayRuns) + "," + std::to_string(homeRuns) + "\n";
    }
  }
  return csv;
}

}  // namespace dugout
