/*
 * Builds the program's fixed tables once and hands every caller the same read-only copy.
 * FixedTables runs BuildTables on its first call; LastBuildableDay derives the season's last day
 * number from a date text held in those tables. Inside BuildTables the team list has to be
 * assigned before the dome entries that index into it.
 */
#include "logic/Tables.h"

#include "logic/DATE2DAY.h"
#include "logic/NumberForms.h"

namespace dugout {

namespace {

Tables BuildTables() {
  Tables t;
  t.teams = {{
      {"ATL", "Atlanta Braves", 1, 1, ""},      {"CHC", "Chicago Cubs", 0, 1, ""},
      {"CIN", "Cincinnati Reds", 1, 0, ""},     {"HOU", "Houston Astros", 1, 0, ""},
      {"LAD", "Los Angeles Dodgers", 1, 1, ""}, {"MON", "Montreal Expos", 0, 0, ""},
      {"NYM", "New York Mets", 0, 1, ""},       {"PHI", "Philadelphia Phillies", 0, 0, ""},
      {"PIT", "Pittsburgh Pirates", 0, 0, ""},  {"STL", "St. Louis Cardinals", 0, 0, ""},
      {"SDP", "San Diego Padres", 1, 1, ""},    {"SFG", "San Francisco Giants", 1, 1, ""},
      {"BAL", "Baltimore Orioles", 0, 1, ""},   {"BOS", "Boston Red Sox", 0, 1, ""},
      {"CAL", "California Angels", 1, 1, ""},   {"CWS", "Chicago White Sox", 1, 1, ""},
      {"CLE", "Cleveland Indians", 0, 1, ""},   {"DET", "Detroit Tigers", 0, 1, ""},
      {"KCR", "Kansas City Royals", 1, 0, ""},  {"MIL", "Milwaukee Brewers", 0, 1, ""},
      {"MIN", "Minnesota Twins", 1, 0, ""},     {"NYY", "New York Yankees", 0, 1, ""},
      {"OAK", "Oakland Athletics", 1, 1, ""},   {"SEA", "Seattle Mariners", 1, 0, ""},
      {"TEX", "Texas Rangers", 1, 1, ""},       {"TOR", "Toronto Blue Jays", 0, 0, ""},
  }};
  t.menuTexts = {"Team Stat Review", "Team Match-ups", "Schedule",    "Line Input", "Predictions",
                 "Score Update",     "Review",         "Corrections", "END"};

  // Totals 5 to 14 in half runs, built by repeated addition as single-precision values.
  float total = 4.5f;
  // Starting half a step low makes the first entry 5 and the nineteenth 4.5 + 19 x 0.5 = 14.
  // Halves are exact in binary, so the repeated addition does not drift.
  for (std::size_t k = 0; k < 19; ++k) {
    total += 0.5f;
    t.totalChoices[k] = NumberText(total);
  }
  t.totalChoices[19] = "No total";

  t.divisionNames = {"East ", "West "};
  t.surfaceNames = {"Artificial ", "Grass "};
  // Positions count from 0 in the list above: 3 is HOU, 20 MIN, 23 SEA and 5 MON. Reordering the
  // teams means changing these too.
  t.teams[3].dome = "Dome";
  t.teams[20].dome = "Dome";
  t.teams[23].dome = "Dome";
  t.teams[5].dome = "Dome *";
  t.changeMenuTexts = {"  Change away team ", "  Change away score", "  Change home team",
                       "  Change home score", "  Change line",       "  Change total",
                       "  Change day/night",  "  NO CHANGES"};

  t.seasonBaseDate = "04-07-1991";
  t.openingDay = "04-08-1991";
  t.firstTypedDate = "04-09-1991";
  t.lastTypedDate = "11-19-1991";
  t.ruleLine = std::string(79, '=');

  // -220..-105 and 100..220 in steps of 5; there is no line between -105 and 100. 99 is the
  // no-line marker.
  std::size_t i = 0;
  // The index i runs on through both loops: 24 values fill 0 to 23, 25 more fill 24 to 48, and the
  // marker lands at 49.
  for (int line = -220; line <= -105; line += 5) t.moneyLineValues[i++] = line;
  for (int line = 100; line <= 220; line += 5) t.moneyLineValues[i++] = line;
  t.moneyLineValues[i] = 99;
  return t;
}

}  // namespace

const Tables& FixedTables() {
  // Initialized on the first call, with concurrent first callers made to wait; the reference stays
  // good until the program exits.
  static const Tables tables = BuildTables();
  return tables;
}

// An inclusive limit: SeasonDayOfText accepts this day itself and returns 0 for the next.
int LastBuildableDay(const Tables& tables) {
  return DateToSerial(tables.lastTypedDate) - kSeasonBaseSerial;
}

}  // namespace dugout
