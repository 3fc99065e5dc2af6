// The match-up history's counting: the season's decided games between two teams, in either park,
// with how many went over and under their total. Pure.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "logic/SeasonFiles.h"
#include "logic/Tables.h"

namespace dugout {

// The list keeps this many lines; the counts go on over every game found.
inline constexpr int kMostHistoryLines = 300;

struct History {
  int found = 0;
  int overs = 0;
  int unders = 0;
  std::vector<std::string> lines;  // the first kMostHistoryLines games found, in file order
};

// A team name's column in a history line: the longest name (21 characters) and a blank.
inline constexpr int kHistoryNameWidth = 22;

// "Atlanta Braves           5  at  Cincinnati Reds          3 -150  8.5"; a nameWidth of 21 closes
// the columns up by one each, the score's field still leaving a blank after the longest name.
std::string HistoryLine(const GameRecord& game, const Tables& tables,
                        int nameWidth = kHistoryNameWidth);

// The row that names a history line's columns, each over its figures:
// "Visitor               Runs      Home team             Runs Line Total".
std::string HistoryHeading(int nameWidth = kHistoryNameWidth);

// The row under the history list, at most width characters: "1991 match-up of " and the pair,
// then the overs and unders from the next print zone. Where they would run past the row's end,
// they end at it instead, two blanks at least after the pair, closed up to "10 Over 4 Under" if
// they must be; only when even that leaves no room is the pair cut short.
std::string HistorySummaryRow(const std::string& pair, int overs, int unders, int width);

// Games of a and b in either order whose teams are table numbers, whose scores are 0 or more and
// differ. A total of 4.0..16.0 takes part in the over/under count; a sum equal to it counts for
// neither, as does a total outside that range (no total, or none entered).
History CountHistory(std::span<const GameRecord> games, int a, int b, const Tables& tables);
// One game more for history, as CountHistory counts each.
void CountHistoryGame(History& history, const GameRecord& game, int a, int b, const Tables& tables);

}  // namespace dugout
