/*
 * Reviews one team after another in a loop. Each round picks a team, looks the statistics files up
 * afresh, computes the figures from them, lays those over the screen of the team's league and adds
 * a notice if a file is damaged. Nothing is carried between rounds but the shared pick choice, and
 * the loop ends only by an exception.
 */
#include "activities/StatReview.h"

#include <string>

#include "activities/StatScreens.h"
#include "logic/DataFiles.h"
#include "logic/NumberForms.h"
#include "logic/TeamStats.h"
#include "ui/Flow.h"
#include "ui/SCRNDISP.h"
#include "ui/ScreenNames.h"

namespace dugout {

namespace {

constexpr int kNameRow = 2, kNameColumn = 13;
constexpr int kLeagueRow = 3, kLeagueColumn = 13, kSurfaceColumn = 30;
constexpr int kTotalsFirstRow = 8, kRowStep = 2, kTotalsColumnStep = 5;
constexpr int kNationalTotalsColumn = 16, kAmericanTotalsColumn = 10;
// The free row between the team's heading and the totals.
constexpr int kNoticeRow = 4;
constexpr int kSituationFirstRow = 19, kSituationFirstColumn = 16, kSituationColumnStep = 10;

void ShowReview(App& app, int team, const ReviewFigures& figures) {
  Console& console = app.console;
  const bool national = IsNationalLeague(team);
  ShowLibraryScreen(console, app.library,
                    national ? screen::kNationalReview : screen::kAmericanReview);
  const Team& entry = app.tables.TeamNumber(team);
  console.PrintAt(entry.fullName, kNameRow, kNameColumn, attr::kBright);
  console.PrintAt(std::string(national ? "NL - " : "AL - ") +
                      app.tables.divisionNames[static_cast<std::size_t>(entry.division)],
                  kLeagueRow, kLeagueColumn, attr::kBright);
  console.PrintAt(app.tables.surfaceNames[static_cast<std::size_t>(entry.surface)], kLeagueRow,
                  kSurfaceColumn, attr::kBright);
  // American totals start six columns further left than National ones. Block b, opponent o lands
  // at row 8 + 2b, column firstColumn + 5o, so the third National opponent of the second block is
  // at row 10, column 26.
  const int firstColumn = national ? kNationalTotalsColumn : kAmericanTotalsColumn;
  for (std::size_t b = 0; b < figures.totals.size(); ++b) {
    // The count in figures.opponents bounds the columns, not the size of the row.
    for (int o = 0; o < figures.opponents; ++o) {
      console.PrintAt(TenthsField(figures.totals[b][static_cast<std::size_t>(o)]),
                      kTotalsFirstRow + kRowStep * static_cast<int>(b),
                      firstColumn + kTotalsColumnStep * o, attr::kHighlight);
    }
  }
  for (std::size_t b = 0; b < figures.situations.size(); ++b) {
    for (int c = 0; c < kSituationFields; ++c) {
      console.PrintAt(TenthsField(figures.situations[b][static_cast<std::size_t>(c)]),
                      kSituationFirstRow + kRowStep * static_cast<int>(b),
                      kSituationFirstColumn + kSituationColumnStep * c, attr::kRedPanel);
    }
  }
}

}  // namespace

void RunTeamStatReview(App& app) {
  for (;;) {
    app.console.ClearScreen();
    ShowLibraryScreen(app.console, app.library, screen::kReviewPick);
    // Escape in this list does not leave: it reviews the highlighted team, as Enter does.
    const int team = PickStatTeam(app).choice;
    // The same paths feed the figures and the notice, so the notice speaks of the files just used.
    const StatisticsPaths files = FindStatisticsFiles();
    ShowReview(app, team, ComputeReview(files, team));
    // Printed after ShowReview, which paints the whole screen anew.
    ShowStatisticsNotice(app.console, StatisticsNotice({files.situations, files.totals}),
                         kNoticeRow);
    // Enter goes round again, and the list then opens on the team just reviewed, because
    // PickShared left it in app.pickChoice.
    if (!WaitEnterOrEscape(app.console)) throw LeaveActivity{};
  }
}

}  // namespace dugout
