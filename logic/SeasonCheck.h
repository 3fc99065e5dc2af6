// The soundness of a season's two files, judged from their records alone: what `dugout check`
// reports and what `dugout repair` may mend. Pure: the caller reads the files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "logic/SeasonFiles.h"
#include "logic/Tables.h"

namespace dugout {

// The two files as read: every whole record of each, and whether a part of a record follows.
struct SeasonContents {
  std::vector<DateIndexRecord> index;  // day n at index n - 1
  bool indexTorn = false;
  std::vector<GameRecord> games;  // game record n at index n - 1
  bool gamesTorn = false;
};

// The last game record a usable index record names; 0 when none does.
int LastIndexedGame(const std::vector<DateIndexRecord>& index);

// Faults of the index alone, each one line naming BASEDEX.D91 and the record: a torn end, a record
// neither usable nor empty, an empty last record (no date can follow it), a range that overlaps
// or runs before an earlier date's, games the game file does not hold, and game records that
// fall between two dates' ranges.
std::vector<std::string> IndexFaults(const SeasonContents& season);

// Every fault, in the order the files hold them: the index's, then each game record's fields a
// screen cannot store (one line per record), then the records past the last indexed game and a
// torn end of the game file. Empty when the season is sound.
std::vector<std::string> SeasonFaults(const SeasonContents& season, const Tables& tables);

// The games a usable index record names, in the file, whose fields could all come from the
// screens: those whose plays can be judged. day is their date's day number.
struct DatedGame {
  int record = 0;
  int day = 0;
  friend bool operator==(const DatedGame&, const DatedGame&) = default;
};
std::vector<DatedGame> SoundDatedGames(const SeasonContents& season, const Tables& tables);

// The index the games' own day numbers give: each date's run of records, a zero record for a day
// without games. It exists only when it is unambiguous; otherwise why not, in one line.
struct ImpliedIndex {
  std::optional<std::vector<DateIndexRecord>> index;
  std::string whyNot;
};
ImpliedIndex RebuildIndex(const std::vector<GameRecord>& games, const Tables& tables);

// Whether an index rebuilt from the day numbers keeps every date of the index as it is, the last
// one allowed more games (those of it written after its record): what it may add to a sound
// index without moving a game.
bool KeepsTheDatesOf(const std::vector<DateIndexRecord>& rebuilt,
                     const std::vector<DateIndexRecord>& index);

}  // namespace dugout
