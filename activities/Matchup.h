// Team match-up analysis: a visitor and a home team of one league, a day or a night game, and
// the figures of three blocks of past play with an overall rating of each team; then a summary,
// printed on request.
#pragma once

#include "activities/App.h"
#include "logic/TeamStats.h"
#include "ui/Printer.h"

namespace dugout {

// Two teams may meet only within one league, and a team never meets itself.
bool IsAcceptedPair(int visitor, int home);

// "D" or "d", blanks around it dropped, is a day game; any other answer a night game.
bool IsDayAnswer(const std::string& answer);

struct MatchupTeams {
  int visitor = 0, home = 0;
  bool dayGame = false;
  bool grass = false;  // the home team's park
};

// The three printed lines of the summary.
PrintedReport MatchupSummary(const Tables& tables, const MatchupTeams& teams,
                             const MatchupFigures& figures);

// Runs match-ups until Escape takes the user to the menu (LeaveActivity) or to the team stat
// review from the first summary screen.
[[noreturn]] void RunTeamMatchup(App& app);

}  // namespace dugout
