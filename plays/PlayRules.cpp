/*
 * Derives a game's total play and side play from its line, total, day flag and the two teams'
 * surface and division, and puts the results into words. The home team's league picks one of two
 * rule lists, and matching rules adjust a running number in the order written, so they can
 * strengthen or cancel each other. The sign gives the direction, and for totals a size of two or
 * more marks a strong play.
 */
#include "plays/PlayRules.h"

#include <cmath>

namespace dugout {

namespace {

// Under the default rounding mode std::nearbyint sends halves to the even neighbour: 2.5 becomes 2
// and 3.5 becomes 4.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

constexpr int kGrass = 1;

}  // namespace

// The result is always even, so the step depends on the start: 0 goes to 1.5 and then 2, but 1
// goes to 2.5 and also ends at 2.
int HalfStepUp(int totalPlay) { return RoundHalfEven(totalPlay + 1.5); }
int HalfStepDown(int totalPlay) { return RoundHalfEven(totalPlay - 1.5); }

bool IsEvaluable(float line, float total) {
  // The bounds are inclusive, and a NaN in either value fails the test.
  return total >= 5 && total <= 99 && line >= -250 && line <= 250;
}

Plays ComputePlays(float line, float total, int dayGame, int awayTeam, int homeTeam,
                   const Tables& tables) {
  const Team& away = tables.TeamNumber(awayTeam);
  const Team& home = tables.TeamNumber(homeTeam);
  // Any flag but 1 and 0 matches neither the day nor the night rules.
  const bool day = dayGame == 1;
  const bool night = dayGame == 0;
  // The game is played on the home team's surface; awayParkGrass describes the visitor's own park.
  const bool grass = home.surface == kGrass;
  const bool artificial = !grass;
  const bool awayParkGrass = away.surface == kGrass;
  const bool divisionsDiffer = away.division != home.division;

  Plays p;
  if (IsNationalLeague(homeTeam)) {
    if (day && grass && divisionsDiffer && line > -150 && (total == 7 || total == 7.5f)) {
      p.TotalPlay = -1;  // N1
    }
    if (day && artificial && line < -100 && total < 7.5f) p.TotalPlay = HalfStepUp(p.TotalPlay);
    if (night && artificial && line < -140 && line > -175 && (total == 6.5f || total == 7.5f)) {
      // Must run before N5: from 0 this gives -2 and N5 makes it -3, while the reverse order would
      // give -1 and then -2.
      p.TotalPlay = HalfStepDown(p.TotalPlay);  // N3
    }
    if (night && grass && line < -150 && line > -175 && (total == 6 || total == 6.5f)) {
      p.TotalPlay += 1;  // N4
    }
    if (night && artificial && awayParkGrass && line < -145 && line > -175) {
      p.TotalPlay -= 1;  // N5
      p.SidePlay -= 1;
    }
    if (day && artificial && awayParkGrass && total == 7) p.TotalPlay += 1;  // N6
    if (day && artificial && awayParkGrass && line > -125) p.SidePlay += 1;  // N7
    return p;
  }
  if (night && artificial && line > -145 && (total == 8 || total == 8.5f)) p.TotalPlay -= 1;  // A1
  if (night && artificial && line > -170 && line < -140 && total > 8.5f) {
    p.TotalPlay = HalfStepUp(p.TotalPlay);  // A2
  }
  if (night && artificial && line > 100) p.TotalPlay = HalfStepDown(p.TotalPlay);  // A3
  if (night && artificial && line > 100 && total == 8.5f) {
    p.TotalPlay = HalfStepDown(p.TotalPlay);  // A4
  }
  if (night && artificial && line > -145 && divisionsDiffer) {
    // Can cancel A2: at line -142, total 9 and different divisions, 0 goes up to 2, then 0.5
    // rounds to 0 and no play is left.
    p.TotalPlay = HalfStepDown(p.TotalPlay);  // A5
  }
  if (night && artificial && line > 100) p.TotalPlay = HalfStepDown(p.TotalPlay);  // A6
  if (day && grass && (total == 8.5f || total == 9.5f)) p.TotalPlay -= 1;           // A7
  if (day && grass && (total == 8.5f || total == 9.5f) && divisionsDiffer) {
    // Turns the -1 from A7 into -2.5, rounded to -2, so different divisions make the under a
    // strong one.
    p.TotalPlay = HalfStepDown(p.TotalPlay);  // A8
  }
  return p;
}

std::string TotalPlayText(int totalPlay) {
  if (totalPlay == 0) return {};
  std::string text = totalPlay < 0 ? "Under" : "Over";
  // The star starts at the same size of two where the scoreboard switches to its strong
  // categories.
  if (totalPlay >= 2 || totalPlay <= -2) text += " *";
  return text;
}

std::string SidePlayText(int sidePlay, int awayTeam, int homeTeam, const Tables& tables) {
  if (sidePlay == 0) return {};
  return tables.TeamNumber(sidePlay < 0 ? awayTeam : homeTeam).abbreviation;
}

}  // namespace dugout
