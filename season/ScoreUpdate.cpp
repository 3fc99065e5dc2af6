#include "season/ScoreUpdate.h"

#include "season/SeasonDateList.h"
#include "ui/NumberForms.h"
#include "ui/ReadLine.h"

namespace dugout {

namespace {

constexpr int kScoreRow = 18, kScoreColumn = 40;
constexpr int kMessageRow = 15;

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Asks for one team's runs until they are 0..30; a refusal rings the bell and asks again.
int ReadScore(Console& console, const std::string& teamName) {
  while (true) {
    console.PlaceCursor(kScoreRow, kScoreColumn);
    console.PrintText(teamName);
    long runs = ReadLineWholeNumber(console, "  SCORE ");
    if (runs >= 0 && runs <= kMostRuns) {
      console.PrintAt(Blanks(35), kScoreRow, kScoreColumn, console.TextAttribute());
      return static_cast<int>(runs);
    }
    console.Beep();
    console.PrintAt(Blanks(35), kMessageRow, kScoreColumn, console.TextAttribute());
    // The refused answer goes too, so the question is asked on a clean row.
    console.PrintAt(Blanks(35), kScoreRow, kScoreColumn, console.TextAttribute());
  }
}

}  // namespace

void RunScoreUpdate(App& app) {
  Console& console = app.console;
  console.ClearScreen();
  app.season.OpenDateIndex();
  if (app.season.ReadSeasonEnd().LastDay == 0) ShowNoSeasonData(console);
  console.ClearScreen();
  ShowLibraryScreen(console, app.library, "over27");
  const std::string date = SeasonDateList(app, DateListMode::kPick).dateText;
  const DateIndexRecord index = UsableDateRecord(app, date);
  app.season.OpenGameFile();
  ShowLibraryScreen(console, app.library, "over24");
  console.PrintAt(date, 7, 55, console.TextAttribute());

  for (int record = index.FirstGame; record < index.FirstGame + index.GameCount; ++record) {
    GameRecord game = app.season.ReadGame(record);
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
    console.PrintAt(Blanks(25), 10, 45, console.TextAttribute());
    console.PrintAt(Blanks(25), 12, 45, console.TextAttribute());
    console.PrintAt(away, 10, 45, console.TextAttribute());
    console.PrintAt(home, 12, 45, console.TextAttribute());
    game.AwayScore = ReadScore(console, away);
    game.HomeScore = ReadScore(console, home);
    app.season.WriteGame(record, game);
  }
}

}  // namespace dugout
