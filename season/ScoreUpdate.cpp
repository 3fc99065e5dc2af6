#include "season/ScoreUpdate.h"

#include "season/SeasonDateList.h"
#include "ui/NumberForms.h"
#include "ui/ReadLine.h"
#include "ui/ScreenNames.h"

namespace dugout {

namespace {

// Where the game and its scores are shown on "over24".
constexpr int kDateRow = 7, kDateColumn = 55;
constexpr int kAwayRow = 10, kHomeRow = 12, kTeamColumn = 45, kTeamWidth = 25;
constexpr int kScoreRow = 18, kScoreColumn = 40, kScoreWidth = 35;
constexpr int kMessageRow = 15;

// Asks for one team's runs until they are 0..30; a refusal rings the bell and asks again.
int ReadScore(Console& console, const std::string& teamName) {
  while (true) {
    console.PlaceCursor(kScoreRow, kScoreColumn);
    console.PrintText(teamName);
    // The answer keeps inside the cells cleared after each question, so none of it stays.
    long runs = ReadLineWholeNumber(console, "  SCORE ", kScoreColumn + kScoreWidth - 1);
    if (runs >= 0 && runs <= kMostRuns) {
      console.PrintAt(Blanks(kScoreWidth), kScoreRow, kScoreColumn, console.TextAttribute());
      return static_cast<int>(runs);
    }
    console.Beep();
    console.PrintAt(Blanks(kScoreWidth), kMessageRow, kScoreColumn, console.TextAttribute());
    // The refused answer goes too, so the question is asked on a clean row.
    console.PrintAt(Blanks(kScoreWidth), kScoreRow, kScoreColumn, console.TextAttribute());
  }
}

}  // namespace

void RunScoreUpdate(App& app) {
  Console& console = app.console;
  console.ClearScreen();
  app.season.OpenDateIndex();
  if (app.season.ReadSeasonEnd().LastDay == 0) ShowNoSeasonData(console);
  console.ClearScreen();
  ShowLibraryScreen(console, app.library, screen::kScoreDates);
  const std::string date = SeasonDateList(app, DateListMode::kPick).dateText;
  std::vector<DateGame> games = GamesOfDate(app, date);
  ShowLibraryScreen(console, app.library, screen::kScores);
  console.PrintAt(date, kDateRow, kDateColumn, console.TextAttribute());

  for (DateGame& entry : games) {
    GameRecord& game = entry.game;
    if (!IsTeamNumber(game.AwayTeam)) {
      console.Beep();
      console.PrintLine("ERROR AT=" + NumberText(static_cast<float>(game.AwayTeam)));
      continue;
    }
    if (!IsTeamNumber(game.HomeTeam)) {
      console.Beep();
      console.PrintLine("ERROR HT=" + NumberText(static_cast<float>(game.HomeTeam)));
    }
    const std::string away = app.tables.FullName(game.AwayTeam);
    const std::string home = app.tables.FullName(game.HomeTeam);
    console.PrintAt(Blanks(kTeamWidth), kAwayRow, kTeamColumn, console.TextAttribute());
    console.PrintAt(Blanks(kTeamWidth), kHomeRow, kTeamColumn, console.TextAttribute());
    console.PrintAt(away, kAwayRow, kTeamColumn, console.TextAttribute());
    console.PrintAt(home, kHomeRow, kTeamColumn, console.TextAttribute());
    game.AwayScore = ReadScore(console, away);
    game.HomeScore = ReadScore(console, home);
    app.season.WriteGame(entry.record, game);
  }
}

}  // namespace dugout
