// The season as the commands without a screen read it: both files in one read each, checked so
// that a damaged file is refused in one line rather than shown as games it does not hold.
#pragma once

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "season/SeasonFiles.h"

namespace dugout {

// A season file that cannot be read as a season, in one line naming the file.
struct SeasonDamage : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct StoredSeason {
  std::vector<DateIndexRecord> index;  // day n at index n - 1
  std::vector<GameRecord> games;       // record n at index n - 1, every whole record of the file

  int LastDay() const { return static_cast<int>(index.size()); }
  // The games of season day `day` (none for a day without a schedule or past the last day);
  // SeasonDamage when its index record is neither usable nor empty, or names games the game
  // file does not hold.
  std::span<const GameRecord> GamesOfDay(int day) const;
  // The record number of the first game of `day` (0 for a day without games).
  int FirstGameOfDay(int day) const;
};

// Reads both files of the folder without creating them (a missing file reads as empty).
// SeasonDamage when a file ends in part of a record; SeasonFileError when one cannot be read.
StoredSeason ReadStoredSeason(const std::filesystem::path& folder);

// The season day of a date text in any form the date entry takes, when it lies between opening
// day and the last day a schedule may be built for; 0 otherwise.
int SeasonDayOfText(std::string_view text);

}  // namespace dugout
