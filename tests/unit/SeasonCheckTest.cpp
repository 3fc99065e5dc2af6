// The faults of a season's two files, and the index its games' day numbers give, on a small
// season: 04-08-1991 (day 1) holds games 1 and 2, 04-09-1991 is skipped, 04-10-1991 (day 3) holds
// game 3.
#include <gtest/gtest.h>

#include <functional>

#include "logic/SeasonCheck.h"

namespace dugout {
namespace {

// Only the teams and the day vary. The fixed scores, line, total and day flag all pass the checks,
// so a case reports nothing but the damage it does itself.
GameRecord Game(int away, int home, int day) {
  return {.AwayTeam = away,
          .AwayScore = 4,
          .HomeTeam = home,
          .HomeScore = 2,
          .MoneyLine = -130,
          .Total = 8.5f,
          .DayGame = 1,
          .DayNumber = day};
}

// An index record holds the first game and the number of games, and its place gives the day: the
// third record, {3, 1}, says day 3 has one game, starting at game 3. Games count from 1, so game 3
// is games[2], and {0, 0} marks a day without games.
SeasonContents SmallSeason() {
  return {.index = {{1, 2}, {0, 0}, {3, 1}},
          .games = {Game(1, 2, 1), Game(3, 4, 1), Game(5, 6, 3)}};
}

// The damage edits a newly built small season, and faults is the whole list expected afterwards,
// in order; an empty list means the season is still sound.
struct FaultCase {
  const char* what;
  std::function<void(SeasonContents&)> damage;
  std::vector<std::string> faults;
};

TEST(SeasonFaults, EachFaultOfTheFilesInOneLine) {
  const std::vector<FaultCase> cases = {
      {"sound", [](SeasonContents&) {}, {}},
      {"no files at all", [](SeasonContents& s) { s = {}; }, {}},
      {"the last date's games end at the file's end",
       [](SeasonContents& s) {
         // The last game named is 3 + 1 - 1 = 3, equal to the three records in the file, so the
         // bound is inclusive.
         s.index[2] = {3, 1};
       },
       {}},
      {"a record neither usable nor empty",
       [](SeasonContents& s) {
         // With 41 games the record is over the limit of 40. It gets this one line only: its
         // range, which starts past the file's end, is not judged as well.
         s.index[1] = {5, 41};
       },
       {"BASEDEX.D91 record 2 (04-09-1991): first game 5, 41 games: not a usable record (first "
        "game 1 or more, 1 to 40 games)"}},
      {"a range one past the file's end",
       [](SeasonContents& s) {
         s.index[2] = {3, 2};
       },
       {"BASEDEX.D91 record 3 (04-10-1991): games 3 to 4 pass the end of BASESCH.D91, which holds "
        "3 games"}},
      {"a range overlapping the date before by one",
       [](SeasonContents& s) {
         // Games 2 to 3 share game 2 with day 1. The comparison passes over the empty record 2 and
         // goes back to record 1. Game 2 still carries day 1 while this date is day 3, hence the
         // second line.
         s.index[2] = {2, 2};
       },
       {"BASEDEX.D91 record 3 (04-10-1991): games 2 to 3 overlap those of BASEDEX.D91 record 1 "
        "(04-08-1991), 1 to 2",
        "BASESCH.D91 record 2 (04-10-1991): day number 1 is not its date's 3"}},
      {"a range before the date before's",
       [](SeasonContents& s) {
         // The games are reordered along with the index, so every day number still agrees with its
         // date and only the order is at fault. Game 1 is reported as unnamed when record 1 starts
         // at 2, although record 3 names it later.
         s.index = {{2, 2}, {0, 0}, {1, 1}};
         s.games = {Game(5, 6, 3), Game(1, 2, 1), Game(3, 4, 1)};
       },
       {"no date names BASESCH.D91 record 1 (before BASEDEX.D91 record 1 (04-08-1991))",
        "BASEDEX.D91 record 3 (04-10-1991): game 1 runs before those of BASEDEX.D91 record 1 "
        "(04-08-1991), 2 to 3"}},
      {"games between two dates",
       [](SeasonContents& s) {
         // Day 1 now ends at game 1 and day 3 starts at game 3, which leaves game 2 in the gap.
         // Its day number is not reported, as no date names it.
         s.index[0] = {1, 1};
       },
       {"no date names BASESCH.D91 record 2 (between BASEDEX.D91 record 1 (04-08-1991) and "
        "BASEDEX.D91 record 3 (04-10-1991))"}},
      {"an empty last record",
       [](SeasonContents& s) { s.index.push_back({}); },
       {"BASEDEX.D91 record 4 (04-11-1991), the last, is empty: no later date can follow it"}},
      {"one game past the last indexed",
       [](SeasonContents& s) { s.games.push_back(Game(7, 8, 3)); },
       {"BASESCH.D91 record 4 (1 game) follows the last game BASEDEX.D91 names (record 3)"}},
      {"no index",
       [](SeasonContents& s) { s.index.clear(); },
       {"BASESCH.D91 records 1 to 3 (3 games) follow the last game BASEDEX.D91 names (it names "
        "none)"}},
      {"torn ends",
       [](SeasonContents& s) {
         // The flags alone bring these lines; the whole records before the torn ends are still
         // sound and add none.
         s.indexTorn = true;
         s.gamesTorn = true;
       },
       {"BASEDEX.D91 ends in part of a record after record 3: a write was cut short.",
        "BASESCH.D91 ends in part of a record after record 3: a write was cut short."}},
  };
  for (const FaultCase& c : cases) {
    SeasonContents season = SmallSeason();
    c.damage(season);
    EXPECT_EQ(SeasonFaults(season, FixedTables()), c.faults) << c.what;
  }
}

// Each field of a game a screen could not have stored, at both sides of its bounds.
TEST(SeasonFaults, GameFieldsTheScreensCannotStore) {
  struct Case {
    std::function<void(GameRecord&)> change;
    std::string problem;  // empty when the game is sound
  };
  // The cases that pass and fail side by side give the bounds: teams up to 26, scores 0 to 30,
  // totals 5 to 14. A value inside the range can still fail, as 8.3 does, and 0 and 99 pass for
  // both the money line and the total.
  const std::vector<Case> cases = {
      {[](GameRecord& g) { g.AwayTeam = 0; }, "away team 0 is not a team"},
      {[](GameRecord& g) { g.HomeTeam = 27; }, "home team 27 is not a team"},
      {[](GameRecord& g) { g.HomeTeam = 26; }, ""},
      {[](GameRecord& g) { g.HomeTeam = 5; }, "team 5 plays itself"},
      {[](GameRecord& g) { g.AwayScore = 30; }, ""},
      {[](GameRecord& g) { g.AwayScore = 31; }, "away score 31 is not 0 to 30"},
      {[](GameRecord& g) { g.HomeScore = -1; }, "home score -1 is not 0 to 30"},
      {[](GameRecord& g) { g.AwayScore = g.HomeScore = 0; }, ""},
      {[](GameRecord& g) { g.MoneyLine = -220; }, ""},
      {[](GameRecord& g) { g.MoneyLine = -225; }, "money line -225 is not in the line list"},
      {[](GameRecord& g) { g.MoneyLine = 220; }, ""},
      {[](GameRecord& g) { g.MoneyLine = -100; }, "money line -100 is not in the line list"},
      {[](GameRecord& g) { g.MoneyLine = -117.5f; }, "money line -117.5 is not in the line list"},
      {[](GameRecord& g) { g.MoneyLine = 0; }, ""},
      {[](GameRecord& g) { g.MoneyLine = 99; }, ""},
      {[](GameRecord& g) { g.Total = 5; }, ""},
      {[](GameRecord& g) { g.Total = 14; }, ""},
      {[](GameRecord& g) { g.Total = 4.5f; }, "total 4.5 is not in the total list"},
      {[](GameRecord& g) { g.Total = 14.5f; }, "total 14.5 is not in the total list"},
      {[](GameRecord& g) { g.Total = 8.3f; }, "total 8.3 is not in the total list"},
      {[](GameRecord& g) { g.Total = 0; }, ""},
      {[](GameRecord& g) { g.Total = 99; }, ""},
      {[](GameRecord& g) { g.DayGame = 0; }, ""},
      {[](GameRecord& g) { g.DayGame = 2; }, "day game 2 is not 0 or 1"},
      {[](GameRecord& g) { g.DayNumber = 2; }, "day number 2 is not its date's 3"},
  };
  for (const Case& c : cases) {
    SeasonContents season = SmallSeason();
    // The third game is team 5 at team 6 on day 3, which is why a home team of 5 plays itself and
    // a day number of 2 is wrong.
    c.change(season.games[2]);
    const std::vector<std::string> faults = SeasonFaults(season, FixedTables());
    if (c.problem.empty()) {
      // The message is evaluated only when the check fails, so front() is never called on an empty
      // list.
      EXPECT_TRUE(faults.empty()) << faults.front();
    } else {
      EXPECT_EQ(faults,
                std::vector<std::string>{"BASESCH.D91 record 3 (04-10-1991): " + c.problem});
    }
  }
}

TEST(SeasonFaults, OneLinePerGameWithAllItsProblemsAndNoDateForAnUnindexedOne) {
  SeasonContents season = SmallSeason();
  // Zero is accepted for the scores, line, total and day flag, so only the teams and the day are
  // named. Two teams of 0 are not also reported as a team playing itself.
  season.games.push_back({});  // a zeroed record past the last date
  EXPECT_EQ(SeasonFaults(season, FixedTables()),
            (std::vector<std::string>{
                "BASESCH.D91 record 4 (no date): away team 0 is not a team; home team 0 is not a "
                "team; day number 0 is not a season day",
                "BASESCH.D91 record 4 (1 game) follows the last game BASEDEX.D91 names (record "
                "3)"}));
  // Only the games a date names, sound, have plays to judge.
  season.games[1].AwayScore = 40;
  // Game 2 drops out for its score of 40 and game 4 because no date names it, which leaves game 1
  // on day 1 and game 3 on day 3.
  EXPECT_EQ(SoundDatedGames(season, FixedTables()), (std::vector<DatedGame>{{1, 1}, {3, 3}}));
}

TEST(RebuildIndex, TheGamesDayNumbersGiveTheIndexWhenTheyAreUnambiguous) {
  EXPECT_EQ(RebuildIndex(SmallSeason().games, FixedTables()).index,
            (std::vector<DateIndexRecord>{{1, 2}, {0, 0}, {3, 1}}));
  // No games give an index that is present but empty, not a refusal.
  EXPECT_EQ(RebuildIndex({}, FixedTables()).index, std::vector<DateIndexRecord>{});

  // 11-19-1991, the last day a date may be built for, is day 226.
  EXPECT_EQ(RebuildIndex({Game(1, 2, 226)}, FixedTables()).index->size(), 226u);
  EXPECT_EQ(RebuildIndex({Game(1, 2, 227)}, FixedTables()).whyNot,
            "BASESCH.D91 record 1 has day number 227, not a season day (1 to 226)");
  EXPECT_EQ(RebuildIndex({Game(1, 2, 1), Game(3, 4, 0)}, FixedTables()).whyNot,
            "BASESCH.D91 record 2 has day number 0, not a season day (1 to 226)");
  // A day number may repeat, as day 1 does in the small season, but it may not fall. A refusal
  // leaves the index unset and puts the reason in whyNot.
  const ImpliedIndex backwards = RebuildIndex({Game(1, 2, 3), Game(3, 4, 2)}, FixedTables());
  EXPECT_FALSE(backwards.index);
  EXPECT_EQ(backwards.whyNot,
            "BASESCH.D91 record 2 has day number 2 after record 1's 3: the records are not in "
            "date order");

  // Forty games are the most one date can hold. The four days before day 5 get empty records, so
  // that a record's place still gives its day.
  std::vector<GameRecord> full(40, Game(1, 2, 5));
  EXPECT_EQ(RebuildIndex(full, FixedTables()).index,
            (std::vector<DateIndexRecord>{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 40}}));
  full.push_back(Game(1, 2, 5));
  const ImpliedIndex over = RebuildIndex(full, FixedTables());
  EXPECT_FALSE(over.index);
  EXPECT_EQ(over.whyNot,
            "BASESCH.D91 records 1 to 41 all have day number 5 (04-12-1991): more than the 40 "
            "games a date holds");
  // Moving the 41st game to day 6 makes the same records acceptable: day 5 keeps games 1 to 40,
  // and day 6 starts at game 41 with one game.
  full.back().DayNumber = 6;
  EXPECT_EQ(RebuildIndex(full, FixedTables()).index->back(), (DateIndexRecord{41, 1}));
}

// The rebuilt index comes first and the existing one second. Dates before the last must be
// unchanged, the last may gain games but not lose any, and new dates may only follow it.
TEST(KeepsTheDatesOf, ARebuiltIndexMayOnlyAddToASoundOne) {
  const std::vector<DateIndexRecord> index = {{1, 2}, {0, 0}, {3, 1}};
  EXPECT_TRUE(KeepsTheDatesOf(index, index));
  EXPECT_TRUE(KeepsTheDatesOf({{1, 2}, {0, 0}, {3, 2}}, index)) << "the last date's next game";
  EXPECT_TRUE(KeepsTheDatesOf({{1, 2}, {0, 0}, {3, 1}, {4, 1}}, index)) << "a date after";
  EXPECT_TRUE(KeepsTheDatesOf({{1, 2}}, {})) << "no index";
  EXPECT_FALSE(KeepsTheDatesOf({{1, 2}, {0, 0}, {3, 0}}, index)) << "the last date shrinks";
  EXPECT_FALSE(KeepsTheDatesOf({{1, 2}, {0, 0}, {0, 0}, {3, 1}}, index)) << "moved a day on";
  // Both indexes cover games 1 to 3, but game 2 has moved from day 1 to day 2, so equal coverage
  // is not enough.
  EXPECT_FALSE(KeepsTheDatesOf({{1, 1}, {2, 1}, {3, 1}}, index)) << "an earlier date changed";
  EXPECT_FALSE(KeepsTheDatesOf({{1, 2}, {0, 0}}, index)) << "a date lost";
}

TEST(LastIndexedGame, TheFurthestGameAUsableRecordNames) {
  EXPECT_EQ(LastIndexedGame({}), 0);
  EXPECT_EQ(LastIndexedGame({{1, 2}, {0, 0}, {3, 1}}), 3);
  // The first date reaches 1 + 5 - 1 = 5 and the second only 3, so the answer is the highest end
  // over all records, not the end of the last one.
  EXPECT_EQ(LastIndexedGame({{1, 5}, {3, 1}}), 5) << "an earlier date reaching further";
  EXPECT_EQ(LastIndexedGame({{1, 2}, {3, 41}}), 2) << "an unusable record names none";
}

}  // namespace
}  // namespace dugout
