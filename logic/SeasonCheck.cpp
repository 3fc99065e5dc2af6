/*
 * Turns the decoded records of a season's two files into lines of fault text, a list of games fit
 * to be judged, or a fresh date index. DayOfEachGame joins the files: it spreads the usable index
 * records over the game records, and GameProblems then judges a game's fields against the day it
 * was given. SeasonFaults puts the index's own faults first and adds the per-game and end-of-file
 * ones, while SoundDatedGames keeps the games the same test passes. RebuildIndex goes the other
 * way, from the games' day numbers to an index, and KeepsTheDatesOf compares such an index with
 * the stored one. Days and records are counted from 1, so their vector positions are one less.
 */
#include "logic/SeasonCheck.h"

#include <algorithm>

#include "logic/DATE2DAY.h"
#include "logic/NumberForms.h"

namespace dugout {

namespace {

// The day number doubles as the record number, so one argument gives both the record and its date.
std::string IndexRecordName(int day) {
  return std::string(kDateIndexFileName) + " record " + std::to_string(day) + " (" +
         SeasonDayDate(day) + ")";
}

std::string Range(int first, int last) {
  return first == last ? std::to_string(first)
                       : std::to_string(first) + " to " + std::to_string(last);
}

// Range with its noun: 5 and 5 give "record 5", 5 and 9 give "records 5 to 9".
std::string Records(int first, int last) {
  return (first == last ? "record " : "records ") + Range(first, last);
}

// whole is the count of complete records, which is also the number of the last one before the torn
// part.
std::string TornLine(const char* file, std::size_t whole) {
  return std::string(file) + " ends in part of a record after record " + std::to_string(whole) +
         ": a write was cut short.";
}

// A stored figure as the lists show it, without the blank a positive one starts with.
std::string Figure(float value) {
  std::string text = NumberText(value);
  return text.substr(text.find_first_not_of(' '));
}

bool InLineList(float line, const Tables& tables) {
  const auto& values = tables.moneyLineValues;
  // Exact float comparison is enough here: the list holds whole numbers, so a line with a fraction
  // matches none of them.
  return line == 0 || std::any_of(values.begin(), values.end(),
                                  [line](int value) { return static_cast<float>(value) == line; });
}

// The list's own texts (the last is the no-total item) say how many values it holds.
bool InTotalList(float total, const Tables& tables) {
  if (total == 0 || total == kNoLine) return true;
  // Writing k + 1 < size() rather than k < size() - 1 keeps an empty list from wrapping round to a
  // huge bound.
  for (std::size_t k = 0; k + 1 < tables.totalChoices.size(); ++k) {
    // The first text stands for 5, the second for 5.5, and so on in halves, which a float holds
    // exactly. With four texts the last is left out and 5, 5.5 and 6 are accepted.
    if (4.5f + 0.5f * static_cast<float>(k + 1) == total) return true;
  }
  return false;
}

// What a screen could not have stored in the game; day is its date's day number, 0 when no index
// record names it.
std::vector<std::string> GameProblems(const GameRecord& game, int day, const Tables& tables) {
  std::vector<std::string> problems;
  for (const auto& [team, side] : {std::pair{game.AwayTeam, "away"}, {game.HomeTeam, "home"}}) {
    if (!IsTeamNumber(team)) {
      problems.push_back(std::string(side) + " team " + std::to_string(team) + " is not a team");
    }
  }
  // Two equal numbers that are no team have been reported above, once for each side, so only a
  // real team is said to play itself.
  if (IsTeamNumber(game.AwayTeam) && game.AwayTeam == game.HomeTeam) {
    problems.push_back("team " + std::to_string(game.AwayTeam) + " plays itself");
  }
  for (const auto& [score, side] : {std::pair{game.AwayScore, "away"}, {game.HomeScore, "home"}}) {
    if (score < 0 || score > kMostRuns) {
      problems.push_back(std::string(side) + " score " + std::to_string(score) + " is not 0 to " +
                         std::to_string(kMostRuns));
    }
  }
  if (!InLineList(game.MoneyLine, tables)) {
    problems.push_back("money line " + Figure(game.MoneyLine) + " is not in the line list");
  }
  if (!InTotalList(game.Total, tables)) {
    problems.push_back("total " + Figure(game.Total) + " is not in the total list");
  }
  if (game.DayGame != 0 && game.DayGame != 1) {
    problems.push_back("day game " + std::to_string(game.DayGame) + " is not 0 or 1");
  }
  // A dated game must carry exactly its date's day number. Without a date there is nothing to
  // compare with, so any day from 1 to the last buildable one passes.
  if (day != 0 && game.DayNumber != day) {
    problems.push_back("day number " + std::to_string(game.DayNumber) + " is not its date's " +
                       std::to_string(day));
  } else if (day == 0 && (game.DayNumber < 1 || game.DayNumber > LastBuildableDay(tables))) {
    problems.push_back("day number " + std::to_string(game.DayNumber) + " is not a season day");
  }
  return problems;
}

// The day number of the date that names each game record, 0 for none (the last date that does,
// when dates overlap).
std::vector<int> DayOfEachGame(const SeasonContents& season) {
  const int games = static_cast<int>(season.games.size());
  std::vector<int> dayOf(season.games.size(), 0);
  for (int day = 1; day <= static_cast<int>(season.index.size()); ++day) {
    const DateIndexRecord& record = season.index[static_cast<std::size_t>(day - 1)];
    // A usable record starts at game 1 or later, which keeps n - 1 below from going negative; the
    // n <= games bound stops a range that runs past the file.
    if (!IsUsableIndexRecord(record)) continue;
    for (int n = record.FirstGame; n < record.FirstGame + record.GameCount && n <= games; ++n) {
      dayOf[static_cast<std::size_t>(n - 1)] = day;
    }
  }
  return dayOf;
}

}  // namespace

int LastIndexedGame(const std::vector<DateIndexRecord>& index) {
  int last = 0;
  for (const DateIndexRecord& record : index) {
    // The maximum is taken, not the last record's end, because the ranges of a faulty index may be
    // out of order.
    if (IsUsableIndexRecord(record)) last = std::max(last, record.FirstGame + record.GameCount - 1);
  }
  return last;
}

std::vector<std::string> IndexFaults(const SeasonContents& season) {
  std::vector<std::string> faults;
  const int games = static_cast<int>(season.games.size());
  // The date before, whose range the next one must follow.
  int previousDay = 0, previousFirst = 0, previousLast = 0;
  for (int day = 1; day <= static_cast<int>(season.index.size()); ++day) {
    const DateIndexRecord& record = season.index[static_cast<std::size_t>(day - 1)];
    // An empty record is a day without games: it is no fault here and leaves the previous range in
    // place for the next date.
    if (record == DateIndexRecord{}) continue;
    if (!IsUsableIndexRecord(record)) {
      faults.push_back(IndexRecordName(day) + ": first game " + std::to_string(record.FirstGame) +
                       ", " + std::to_string(record.GameCount) +
                       " games: not a usable record (first game 1 or more, 1 to 40 games)");
      continue;
    }
    const int first = record.FirstGame, last = first + record.GameCount - 1;
    const bool one = first == last;
    const std::string named = (one ? "game " : "games ") + Range(first, last);
    // With games 10 to 14 before it, a range 12 to 15 overlaps, while 3 to 5 ends before game 10
    // and so is said to run before them.
    if (previousDay != 0 && first <= previousLast) {
      faults.push_back(IndexRecordName(day) + ": " + named +
                       (last < previousFirst
                            ? (one ? " runs" : " run") + std::string(" before those of ")
                            : (one ? " overlaps" : " overlap") + std::string(" those of ")) +
                       IndexRecordName(previousDay) + ", " + Range(previousFirst, previousLast));
    } else if (first > previousLast + 1) {
      // previousLast starts at 0, so the first date is expected to begin at game 1. If it begins
      // at 4, records 1 to 3 are reported as lying before it.
      faults.push_back("no date names " + std::string(kGameFileName) + " " +
                       Records(previousLast + 1, first - 1) + " (" +
                       (previousDay == 0 ? std::string("before ")
                                         : "between " + IndexRecordName(previousDay) + " and ") +
                       IndexRecordName(day) + ")");
    }
    if (last > games) {
      faults.push_back(IndexRecordName(day) + ": " + named + (one ? " passes" : " pass") +
                       " the end of " + kGameFileName + ", which holds " + std::to_string(games) +
                       " games");
    }
    // Only a range reaching at least as far becomes the one to follow. After 10 to 14, a stray 3
    // to 5 is passed over, so a following 15 to 18 still fits; measured from 5 it would wrongly
    // report 6 to 14 as unnamed.
    if (last >= previousLast) {
      previousDay = day;
      previousFirst = first;
      previousLast = last;
    }
  }
  // Season::ReadSeasonEnd takes the next free game from the last record, and an empty one gives 0,
  // which is no game number.
  if (!season.index.empty() && season.index.back() == DateIndexRecord{}) {
    const int day = static_cast<int>(season.index.size());
    faults.push_back(IndexRecordName(day) + ", the last, is empty: no later date can follow it");
  }
  if (season.indexTorn) faults.push_back(TornLine(kDateIndexFileName, season.index.size()));
  return faults;
}

std::vector<std::string> SeasonFaults(const SeasonContents& season, const Tables& tables) {
  std::vector<std::string> faults = IndexFaults(season);
  const int games = static_cast<int>(season.games.size());
  const std::vector<int> dayOf = DayOfEachGame(season);
  for (int n = 1; n <= games; ++n) {
    const int day = dayOf[static_cast<std::size_t>(n - 1)];
    const std::vector<std::string> problems =
        GameProblems(season.games[static_cast<std::size_t>(n - 1)], day, tables);
    // A game's problems share one line, joined by semicolons, so a record appears at most once in
    // this part of the list.
    if (problems.empty()) continue;
    std::string line = std::string(kGameFileName) + " record " + std::to_string(n) + " (" +
                       (day == 0 ? std::string("no date") : SeasonDayDate(day)) + "): ";
    for (std::size_t k = 0; k < problems.size(); ++k) line += (k == 0 ? "" : "; ") + problems[k];
    faults.push_back(line);
  }
  const int lastIndexed = LastIndexedGame(season.index);
  // Only the tail is reported here, since IndexFaults has covered the gaps before and between
  // dates. With 120 games and 117 the last one named, it is records 118 to 120, 3 games.
  if (games > lastIndexed) {
    faults.push_back(std::string(kGameFileName) + " " + Records(lastIndexed + 1, games) + " (" +
                     std::to_string(games - lastIndexed) +
                     (games - lastIndexed == 1 ? " game) follows" : " games) follow") +
                     " the last game " + kDateIndexFileName + " names (" +
                     (lastIndexed == 0 ? std::string("it names none")
                                       : "record " + std::to_string(lastIndexed)) +
                     ")");
  }
  if (season.gamesTorn) faults.push_back(TornLine(kGameFileName, season.games.size()));
  return faults;
}

std::vector<DatedGame> SoundDatedGames(const SeasonContents& season, const Tables& tables) {
  const std::vector<int> dayOf = DayOfEachGame(season);
  std::vector<DatedGame> sound;
  for (int n = 1; n <= static_cast<int>(season.games.size()); ++n) {
    const int day = dayOf[static_cast<std::size_t>(n - 1)];
    // A game named by overlapping dates counts for the last of them, so it is kept only if its own
    // day number agrees with that date.
    if (day != 0 &&
        GameProblems(season.games[static_cast<std::size_t>(n - 1)], day, tables).empty()) {
      sound.push_back({n, day});
    }
  }
  return sound;
}

// Walks the games once, with the index's size serving as the day of the latest game placed. Day
// numbers 1, 1, 3 give {1, 2}, an empty record, then {3, 1}. A refusal leaves the optional without
// a value, whereas no games at all give an index that is present but has no records.
ImpliedIndex RebuildIndex(const std::vector<GameRecord>& games, const Tables& tables) {
  const int lastDay = LastBuildableDay(tables);
  std::vector<DateIndexRecord> index;
  for (int n = 1; n <= static_cast<int>(games.size()); ++n) {
    const int day = games[static_cast<std::size_t>(n - 1)].DayNumber;
    const std::string record = std::string(kGameFileName) + " record " + std::to_string(n);
    if (day < 1 || day > lastDay) {
      return {{},
              record + " has day number " + std::to_string(day) + ", not a season day (1 to " +
                  std::to_string(lastDay) + ")"};
    }
    const int size = static_cast<int>(index.size());
    if (day < size) {
      return {{},
              record + " has day number " + std::to_string(day) + " after record " +
                  std::to_string(n - 1) + "'s " + std::to_string(size) +
                  ": the records are not in date order"};
    }
    // A later day lengthens the index, the skipped days becoming empty records, and opens its own
    // with a count of 0 that the next step raises to 1. As day is at least 1, the first game
    // always passes through here, so back() below has a record to refer to.
    if (day > size) {
      index.resize(static_cast<std::size_t>(day));
      index.back() = {n, 0};
    }
    // The count is raised before the test, so n is the first game too many and the message's range
    // ends with it.
    if (++index.back().GameCount > kMaxGamesPerDate) {
      return {{},
              std::string(kGameFileName) + " records " + Range(index.back().FirstGame, n) +
                  " all have day number " + std::to_string(day) + " (" + SeasonDayDate(day) +
                  "): more than the " + std::to_string(kMaxGamesPerDate) + " games a date holds"};
    }
  }
  return {std::move(index), {}};
}

bool KeepsTheDatesOf(const std::vector<DateIndexRecord>& rebuilt,
                     const std::vector<DateIndexRecord>& index) {
  if (index.empty()) return true;
  // This must come before the comparison, which reads rebuilt as far as index's last position
  // without checking its length.
  if (rebuilt.size() < index.size()) return false;
  const std::size_t last = index.size() - 1;
  if (!std::equal(index.begin(), index.begin() + static_cast<long>(last), rebuilt.begin())) {
    return false;
  }
  // With {4, 2} as the last stored record, a rebuilt {4, 4} passes, and so do further dates after
  // it; {5, 2} or {4, 1} does not, since a game would then change or lose its date.
  return rebuilt[last].FirstGame == index[last].FirstGame &&
         rebuilt[last].GameCount >= index[last].GameCount;
}

}  // namespace dugout
