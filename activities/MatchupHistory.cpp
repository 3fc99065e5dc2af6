#include "activities/MatchupHistory.h"

#include <string>

#include "activities/SeasonDateList.h"
#include "activities/SharedPick.h"
#include "activities/StatScreens.h"
#include "logic/HistoryCount.h"
#include "ui/Flow.h"
#include "ui/MSGBOX.h"
#include "ui/ReadLine.h"
#include "ui/SCRNDISP.h"
#include "ui/ScreenNames.h"

namespace dugout {

namespace {

constexpr const char* kIntroduction =
    "Team match-up are reviews for  games played between any two teams this season,if you have "
    "updated your data.Enter to continue or ESCape to return to menu.";
constexpr int kIntroductionRow = 10, kIntroductionWidth = 36;
constexpr int kNoGamesRow = 4;
constexpr int kCountRow = 18, kContinueRow = 23, kContinueColumn = 30;
constexpr int kMoreGamesRow = 20;
constexpr int kListRow = 5, kListColumn = 1, kListWidth = 73, kListBottom = 15;
// The names of the list's columns, on the row above its box, over the items' text.
constexpr int kHeadingRow = kListRow - 1, kHeadingColumn = kListColumn + 2;

}  // namespace

void RunMatchupHistory(App& app) {
  Console& console = app.console;
  console.ClearScreen();
  console.PlaceCursor(kIntroductionRow, 1);
  MessageBox(console, kIntroduction, kIntroductionWidth, app.colours);
  if (!WaitEnterOrEscape(console)) throw LeaveActivity{};

  // Escape in either list takes the highlighted team, as the stat review's pick does.
  ShowLibraryScreen(console, app.library, screen::kHistoryFirstTeam);
  const int a = PickStatTeam(app).choice;
  ShowLibraryScreen(console, app.library, screen::kHistorySecondTeam);
  const int b = PickStatTeam(app).choice;

  ShowLibraryScreen(console, app.library, screen::kCounting);
  console.Present();
  app.season.OpenGameFile();
  // Counted as the season is read, a run of records at a time.
  StoredSeason season = SeasonOrRefuse(app);
  History history;
  season.VisitGames(
      [&](const GameRecord& game) { CountHistoryGame(history, game, a, b, app.tables); });
  const std::string pair = app.tables.FullName(a) + " vs " + app.tables.FullName(b);

  console.SetTextAttribute(attr::kNormal);
  console.ClearScreen();
  if (history.found == 0) {
    console.PlaceCursor(kNoGamesRow, 1);
    console.PrintText("No match-ups for " + pair + " Enter to continue");
    ReadLineNumber(console, "");
    return;
  }
  console.SetTextAttribute(attr::kGreen);
  console.PrintAt(HistorySummaryRow(pair, history.overs, history.unders, kScreenColumns), kCountRow,
                  1, console.TextAttribute());
  if (history.found > kMostHistoryLines) {
    console.PrintAt("Listed: the first " + std::to_string(kMostHistoryLines) + " of " +
                        std::to_string(history.found) + " games found",
                    kMoreGamesRow, 1, console.TextAttribute());
  }
  console.PrintAt("Enter to continue", kContinueRow, kContinueColumn, console.TextAttribute());
  console.SetTextAttribute(attr::kNormal);
  console.PrintAt(HistoryHeading(), kHeadingRow, kHeadingColumn, console.TextAttribute());
  // A history reads from the season's first game of the pair on.
  app.pickChoice = 1;
  PickShared(app, history.lines, kListRow, kListColumn, kListWidth, kListBottom);
  console.ClearScreen();
}

}  // namespace dugout
