#include "activities/ScoreUpdate.h"

#include "activities/SeasonDateList.h"
#include "logic/NumberForms.h"
#include "ui/Flow.h"
#include "ui/ReadLine.h"
#include "ui/ScreenNames.h"

namespace dugout {

namespace {

// Where the game and its scores are shown on "over24".
constexpr int kDateRow = 7, kDateColumn = 55;
constexpr int kAwayRow = 10, kHomeRow = 12, kTeamColumn = 45, kTeamWidth = 25;
// The runs already stored, beside each team under the screen's "Stored" label.
constexpr int kStoredColumn = 73, kStoredWidth = 4;
constexpr int kScoreRow = 18, kScoreColumn = 40, kScoreWidth = 35;
constexpr int kMessageRow = 15;

// Right-aligned in its well; a damaged figure too wide for it shows as a star rather than running
// onto the frame.
std::string StoredRunsText(int runs) {
  return RightAlignedInField(std::to_string(runs), kStoredWidth, "*");
}

// A game that has a result shows it, so that Enter alone is seen to keep it; one without shows
// nothing there.
void ShowStoredScores(Console& console, const GameRecord& game) {
  const bool scored = game.AwayScore != 0 || game.HomeScore != 0;
  console.PrintAt(scored ? StoredRunsText(game.AwayScore) : Blanks(kStoredWidth), kAwayRow,
                  kStoredColumn, console.TextAttribute());
  console.PrintAt(scored ? StoredRunsText(game.HomeScore) : Blanks(kStoredWidth), kHomeRow,
                  kStoredColumn, console.TextAttribute());
}

// Asks for one team's runs until they are 0..30; a refusal rings the bell and asks again. Enter
// alone keeps the stored runs (0 for a game not yet scored), since the user meant to skip, and
// Escape leaves the activity with this game unwritten.
int ReadScore(Console& console, const std::string& teamName, int stored) {
  while (true) {
    console.PlaceCursor(kScoreRow, kScoreColumn);
    console.PrintText(teamName);
    // The answer keeps inside the cells cleared after each question, so none of it stays.
    const WholeNumberReply reply =
        ReadLineWholeNumberOrNot(console, "  SCORE ", kScoreColumn + kScoreWidth - 1);
    if (reply.end == LineEnd::kEscape) throw LeaveActivity{};
    const long runs = reply.end == LineEnd::kNothing ? stored : reply.number;
    if (reply.end == LineEnd::kNothing || (runs >= 0 && runs <= kMostRuns)) {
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
    ShowStoredScores(console, game);
    const int awayScore = ReadScore(console, away, game.AwayScore);
    const int homeScore = ReadScore(console, home, game.HomeScore);
    // Both kept: nothing to write.
    if (awayScore == game.AwayScore && homeScore == game.HomeScore) continue;
    game.AwayScore = awayScore;
    game.HomeScore = homeScore;
    app.season.WriteGame(entry.record, game);
  }
}

}  // namespace dugout
