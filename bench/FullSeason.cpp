#include "bench/FullSeason.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "season/SeasonFiles.h"

// 40 games a date on consecutive days until the record numbers run out, each date's index
// record naming its games: decided games with lines, totals and plays of every kind.
void WriteFullSeason(const std::filesystem::path& folder) {
  std::vector<char> games, index;
  auto append = [](std::vector<char>& to, const auto& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
  };
  for (int n = 1; n <= dugout::kMaxRecordNumber; ++n) {
    const int day = (n - 1) / dugout::kMaxGamesPerDate + 1;
    const int away = n % 26 + 1;
    const int home = (n / 26 + n + 1) % 26 + 1;
    append(games,
           dugout::EncodeGame({.AwayTeam = away,
                               .AwayScore = n % 11,
                               .HomeTeam = home == away ? home % 26 + 1 : home,
                               .HomeScore = n % 7 + 1,
                               .MoneyLine = n % 9 == 0 ? dugout::kNoLine : -110.0f + n % 5 * 5,
                               .Total = 7.5f + static_cast<float>(n % 4) * 0.5f,
                               .DayGame = n % 3 == 0 ? 1 : 0,
                               .DayNumber = day,
                               .TotalPlay = n % 5 - 2,
                               .SidePlay = n % 3 - 1}));
  }
  const int days = (dugout::kMaxRecordNumber - 1) / dugout::kMaxGamesPerDate + 1;
  for (int day = 1; day <= days; ++day) {
    const int first = (day - 1) * dugout::kMaxGamesPerDate + 1;
    const int count = std::min(dugout::kMaxGamesPerDate, dugout::kMaxRecordNumber - first + 1);
    append(index, dugout::EncodeDateIndex({first, count}));
  }
  std::ofstream(folder / dugout::kGameFileName, std::ios::binary)
      .write(games.data(), static_cast<std::streamsize>(games.size()));
  std::ofstream(folder / dugout::kDateIndexFileName, std::ios::binary)
      .write(index.data(), static_cast<std::streamsize>(index.size()));
}
