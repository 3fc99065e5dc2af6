#include "logic/IndexRefusal.h"

#include "logic/SeasonCheck.h"

namespace dugout {

std::optional<std::string> SeasonIndexRefusal(Season& season) {
  // Neither file is opened, which would create it, until it is known to be there: a refusal
  // leaves the folder as it was.
  const auto there = [&season](const char* name) {
    return SeasonFileThere(season.Folder() / name);
  };
  WholeDateIndex index;
  if (there(kDateIndexFileName)) {
    season.OpenDateIndex();
    index = season.ReadWholeDateIndex();
  }
  const int gameRecords = there(kGameFileName) ? season.WholeGameRecordCount() : 0;
  return IndexRefusal(index.records, index.wholeRecords, gameRecords);
}

std::optional<std::string> IndexRefusal(const std::vector<DateIndexRecord>& records,
                                        bool wholeRecords, int gameRecords) {
  if (!wholeRecords) {
    return std::string(kDateIndexFileName) +
           " ends in a half-written record: no schedule can be built on it.";
  }
  if (!records.empty() && !IsUsableIndexRecord(records.back())) {
    return std::string(kDateIndexFileName) +
           ": the last date's record is damaged: no schedule can be built on it.";
  }
  // Games no date names (a write stopped between a date's games and its index record, or an
  // index lost or cut short): the next date would be written over them, and only the user can
  // say whether they are the season's.
  const int lastNamed = LastIndexedGame(records);
  if (gameRecords > lastNamed) {
    return std::string(kGameFileName) + " holds " + std::to_string(gameRecords) + " games and " +
           kDateIndexFileName + " names " + std::to_string(lastNamed) +
           ": 'dugout check' lists them; 'dugout repair' indexes them, 'dugout repair "
           "--drop-unindexed' removes them.";
  }
  if (records.empty()) return std::nullopt;
  const DateIndexRecord& last = records.back();
  const int nextFree = last.FirstGame + last.GameCount;
  // Appending after games that are not there would leave a gap of empty games counted as the
  // last date's.
  if (nextFree - 1 > gameRecords) {
    return std::string(kGameFileName) +
           " lacks the last date's games: no schedule can be built on it.";
  }
  for (const DateIndexRecord& record : records) {
    if (IsUsableIndexRecord(record) && record.FirstGame + record.GameCount > nextFree) {
      return std::string(kDateIndexFileName) +
             ": the last date overlaps an earlier one: no schedule can be built.";
    }
  }
  return std::nullopt;
}

}  // namespace dugout
