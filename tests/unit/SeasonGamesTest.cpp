// The season's games as its date index names them: the dates in day order, and the one line for an
// index that cannot say which game records are the season's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/SeasonGames.h"
#include "logic/StoredSeason.h"
#include "tests/unit/TestSupport.h"

namespace dugout {
namespace {

std::vector<int> Days(const SeasonDates& dates) {
  std::vector<int> days;
  for (const IndexedDate& date : dates.dates) days.push_back(date.day);
  return days;
}

TEST(SeasonDates, DatesWithGamesInDayOrderWithinTheRange) {
  // Day 2 has no schedule; day 4 starts right after day 3's last game; ten whole records.
  const std::vector<DateIndexRecord> index = {{1, 3}, {0, 0}, {4, 2}, {6, 5}};
  const struct {
    int first, last;
    std::vector<int> days;
  } cases[] = {
      {1, 4, {1, 3, 4}}, {2, 3, {3}}, {2, 2, {}}, {4, 9, {4}}, {5, 9, {}}, {0, 1, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
    const SeasonDates dates = DatesOfIndex(index, 10, c.first, c.last);
    EXPECT_EQ(dates.fault, "");
    EXPECT_EQ(Days(dates), c.days);
  }
  EXPECT_EQ(DatesOfIndex(index, 10, 1, 4).dates[2], (IndexedDate{4, {6, 5}}));
}

TEST(SeasonDates, AnIndexThatCannotSayWhichRecordsAreGamesIsRefused) {
  const struct {
    const char* what;
    std::vector<DateIndexRecord> index;
    int wholeRecords;
    std::string fault;  // empty: read
  } cases[] = {
      {"the last date's games end at the file's end", {{1, 3}, {4, 2}}, 5, ""},
      {"one game past it",
       {{1, 3}, {4, 2}},
       4,
       "BASEDEX.D91: the record of 04-09-1991 (first game 4, 2 games) names games that are not in "
       "BASESCH.D91"},
      {"41 games",
       {{1, 41}},
       50,
       "BASEDEX.D91: the record of 04-08-1991 (first game 1, 41 games) is damaged"},
      {"40 games", {{1, 40}}, 50, ""},
      {"no first game",
       {{0, 3}},
       50,
       "BASEDEX.D91: the record of 04-08-1991 (first game 0, 3 games) is damaged"},
      {"a first game and no games",
       {{1, 0}},
       50,
       "BASEDEX.D91: the record of 04-08-1991 (first game 1, 0 games) is damaged"},
      {"a date starting on the last game of the one before",
       {{1, 3}, {3, 2}},
       10,
       "BASEDEX.D91: the record of 04-09-1991 (first game 3, 2 games) names games of 04-08-1991 "
       "too"},
      // The later date in day order is the one named, whichever lies first in the file.
      {"a date inside an earlier one that ran backwards",
       {{5, 2}, {1, 3}, {2, 1}},
       10,
       "BASEDEX.D91: the record of 04-10-1991 (first game 2, 1 games) names games of 04-09-1991 "
       "too"},
      {"a date whose games start inside a later one's",
       {{5, 2}, {1, 6}},
       10,
       "BASEDEX.D91: the record of 04-09-1991 (first game 1, 6 games) names games of 04-08-1991 "
       "too"},
      // Apart in day order, with a date between them that overlaps neither.
      {"a date inside one two days before",
       {{1, 9}, {20, 2}, {7, 1}},
       30,
       "BASEDEX.D91: the record of 04-10-1991 (first game 7, 1 games) names games of 04-08-1991 "
       "too"},
      {"the same record twice",
       {{1, 3}, {0, 0}, {1, 3}},
       10,
       "BASEDEX.D91: the record of 04-10-1991 (first game 1, 3 games) names games of 04-08-1991 "
       "too"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SeasonDates dates =
        DatesOfIndex(c.index, c.wholeRecords, 1, static_cast<int>(c.index.size()));
    EXPECT_EQ(dates.fault, c.fault);
    if (!c.fault.empty()) {
      EXPECT_TRUE(dates.dates.empty());
    }
  }
}

class SeasonGamesFromFiles : public InScratchFolder {};

// The away scores of the season's games (each test's own numbering of them) as the screens read
// them, or the fault they are refused with.
struct Read {
  std::vector<int> aways;
  std::string fault;
};
Read ReadThrough(Season& season) {
  Read read;
  try {
    StoredSeason stored = StoredSeason::ReadThrough(season);
    stored.VisitGames([&](const GameRecord& game) { read.aways.push_back(game.AwayScore); });
  } catch (const SeasonDamage& damage) {
    read.aways.clear();
    read.fault = damage.what();
  }
  return read;
}

TEST_F(SeasonGamesFromFiles, RecordsNoDateNamesAreNoGames) {
  Season season(".");
  // Day 1: games 1-2; day 2: none; day 3: game 4; game 3 and games 5-6 (decided, with plays) no
  // date names.
  for (int n = 1; n <= 6; ++n) season.WriteGame(n, PlayedGame(n, n + 13, n, 0, -110, 8, 1, 1));
  season.WriteDateIndex(1, {1, 2});
  season.WriteDateIndex(3, {4, 1});
  EXPECT_EQ(ReadThrough(season).fault, "");
  EXPECT_EQ(ReadThrough(season).aways, (std::vector<int>{1, 2, 4}));

  season.WriteDateIndex(4, {4, 2});
  EXPECT_EQ(ReadThrough(season).fault,
            "BASEDEX.D91: the record of 04-11-1991 (first game 4, 2 games) names games of "
            "04-10-1991 too");
}

TEST_F(SeasonGamesFromFiles, AnEmptyOrTornIndexGivesNoGames) {
  Season season(".");
  season.WriteGame(1, PlayedGame(1, 14, 3, 2, -110, 8, 1, 1));
  EXPECT_EQ(ReadThrough(season).fault, "");
  EXPECT_TRUE(ReadThrough(season).aways.empty());
  season.WriteDateIndex(1, {1, 1});
  season.CloseAll();
  std::filesystem::resize_file(kDateIndexFileName, 6);
  Season reopened(".");
  EXPECT_EQ(ReadThrough(reopened).fault, "BASEDEX.D91: the file ends in part of a record");
}

TEST_F(SeasonGamesFromFiles, RunsReadIntoTheSameMemoryGiveEveryGameInDayOrder) {
  // More games than one run of records holds, over dates whose games lie out of day order in the
  // file, the last run ending at the file's end: each date's games, and nothing of a run before.
  Season season(".");
  constexpr int kGames = 5000;
  std::vector<GameRecord> games;
  for (int n = 1; n <= kGames; ++n)
    games.push_back(PlayedGame(n % 26 + 1, n % 7 + 1, n, 0, -110, 8, 1, 1));
  season.WriteGames(1, games);
  // Day 1 names the last 40 games, day 2 the first 4960 as 124 dates' worth would be named.
  std::vector<DateIndexRecord> index = {{kGames - 39, 40}};
  for (int first = 1; first <= kGames - 40; first += 40) index.push_back({first, 40});
  season.WriteDateIndexRun(1, index);
  std::vector<int> expected;
  for (const DateIndexRecord& record : index)
    for (int n = record.FirstGame; n < record.FirstGame + record.GameCount; ++n)
      expected.push_back(n);
  const Read read = ReadThrough(season);
  EXPECT_EQ(read.fault, "");
  EXPECT_EQ(read.aways, expected);
}

}  // namespace
}  // namespace dugout
