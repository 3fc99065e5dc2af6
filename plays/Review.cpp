#include "plays/Review.h"

#include <string>

#include "plays/PlayRules.h"
#include "season/DATE2DAY.h"
#include "season/SeasonDateList.h"
#include "stats/MatchupHistory.h"
#include "ui/Flow.h"
#include "ui/Keys.h"
#include "ui/NumberForms.h"
#include "ui/ReadLine.h"
#include "ui/SCRNDISP.h"
#include "ui/ScreenNames.h"

namespace dugout {

namespace {

// Where each field of a listing line starts.
constexpr int kAwayColumn = 14, kAwayScoreColumn = 19, kHomeColumn = 25, kHomeScoreColumn = 30;
constexpr int kLineColumn = 36, kTotalColumn = 44, kSideColumn = 54;
constexpr int kSideGradeColumn = 59, kGradedPlayColumn = 65, kTotalGradeColumn = 72;
constexpr int kUngradedPlayColumn = 63, kDomeColumn = 73;
constexpr int kRuleLength = 78;

// The scoreboard's value columns, wins / losses / percent, for each half of the screen.
struct BoardColumns {
  int wins, losses, percent;
};
constexpr BoardColumns kAmericanColumns{17, 25, 33};
constexpr BoardColumns kNationalColumns{53, 60, 68};
// Row by row the category shown on the left (American League) and on the right (National).
struct BoardRow {
  int row, american, national;
};
constexpr BoardRow kBoardRows[] = {
    {9, 9, 3}, {11, 10, 4}, {13, 7, 1}, {15, 8, 2}, {17, 11, 5}, {19, 12, 6},
};
constexpr int kTitleRow = 21, kTitleColumn = 60;
constexpr int kDatesRow = 23, kStartDateColumn = 15, kEndDateColumn = 32;
constexpr const char* kOpeningDay = "04-08-1991";

void WriteListingHeads(Console& console, const std::string& date, int count) {
  console.ClearScreen();
  console.PrintLine("BASEBALL review  of  " + date + " " + PlainNumber(static_cast<float>(count)) +
                    " GAMES");
  console.PrintLine("");
  console.PrintText("RECORD #");
  PrintAtColumn(console, 14);
  console.PrintText("AWAY");
  PrintAtColumn(console, 25);
  console.PrintText("HOME");
  PrintAtColumn(console, 36);
  console.PrintText("LINE");
  PrintAtColumn(console, 44);
  console.PrintText("TOTAL");
  PrintAtColumn(console, 53);
  console.PrintText("PLAYS");
  PrintAtColumn(console, 62);
  console.PrintLine("OVER/UNDER");
  console.PrintLine(std::string(kRuleLength, '='));
}

void PrintBoardValues(Console& console, int row, const BoardColumns& columns, int wins,
                      int losses) {
  const int a = console.TextAttribute();
  console.PrintAt(PictureNumber(wins, "####"), row, columns.wins, a);
  console.PrintAt(PictureNumber(losses, "####"), row, columns.losses, a);
  console.PrintAt(PictureNumber(ScoreboardTenths(wins, losses) / 10.0, "###.#") + "%", row,
                  columns.percent, a);
}

}  // namespace

void WriteReviewLine(CursorWriter& out, int record, const GameRecord& game, const Tables& tables) {
  const Team& away = tables.TeamNumber(game.AwayTeam);
  const Team& home = tables.TeamNumber(game.HomeTeam);
  out.Put(game.DayGame == 1 ? "D" : "N");
  out.Put(" ");
  out.Put(PlainNumber(static_cast<float>(record)));
  PrintAtColumn(out, kAwayColumn);
  out.Put(away.abbreviation);
  PrintAtColumn(out, kAwayScoreColumn);
  out.Put(PlainNumber(static_cast<float>(game.AwayScore)));
  PrintAtColumn(out, kHomeColumn);
  out.Put(home.abbreviation);
  PrintAtColumn(out, kHomeScoreColumn);
  out.Put(PlainNumber(static_cast<float>(game.HomeScore)));
  PrintAtColumn(out, kLineColumn);
  out.Put(PlainNumber(game.MoneyLine));
  PrintAtColumn(out, kTotalColumn);
  out.Put(PlainNumber(game.Total));
  PrintAtColumn(out, kSideColumn);
  out.Put(SidePlayText(game.SidePlay, game.AwayTeam, game.HomeTeam, tables));
  if (HasFinalScore(game)) {
    const ListingGrades grades = GradeForListing(game);
    PrintAtColumn(out, kSideGradeColumn);
    out.Put(GradeText(grades.side));
    PrintAtColumn(out, kGradedPlayColumn);
    out.Put(TotalPlayText(game.TotalPlay));
    PrintAtColumn(out, kTotalGradeColumn);
    out.Put(GradeText(grades.total));
  } else {
    PrintAtColumn(out, kUngradedPlayColumn);
    out.Put(TotalPlayText(game.TotalPlay));
    PrintAtColumn(out, kDomeColumn);
    out.Put(home.dome);
  }
  out.EndLine();
}

void WriteTallyLine(CursorWriter& out, int wins, int losses) {
  out.Put(PlainNumber(static_cast<float>(wins)));
  out.Put(" Wins    ");
  out.Put(PlainNumber(static_cast<float>(losses)));
  out.Put(" Loses ");
  NextZone(out);
  out.Put(PlainNumber(ListingPercent(wins, losses)));
  out.Put(" Percent");
  out.EndLine();
}

void DateReview(App& app) {
  Console& console = app.console;
  console.ClearScreen();
  app.season.OpenDateIndex();
  if (app.season.ReadSeasonEnd().LastDay == 0) ShowNoSeasonData(console);
  ShowLibraryScreen(console, app.library, screen::kReviewDates);
  const std::string date = SeasonDateList(app, DateListMode::kPick).dateText;
  const std::vector<DateGame> games = GamesOfDate(app, date);

  WriteListingHeads(console, date, static_cast<int>(games.size()));
  int wins = 0, losses = 0;
  for (const DateGame& entry : games) {
    const GameRecord& game = entry.game;
    if (!IsTeamNumber(game.AwayTeam) || !IsTeamNumber(game.HomeTeam)) continue;
    WriteReviewLine(console, entry.record, game, app.tables);
    if (HasFinalScore(game)) {
      const ListingGrades grades = GradeForListing(game);
      wins += grades.wins;
      losses += grades.losses;
    }
  }
  console.PrintLine(std::string(kRuleLength, '='));
  console.PrintLine("");
  WriteTallyLine(console, wins, losses);
  console.PrintLine("");
  ReadLineText(console, "Enter for menu");
  app.season.CloseAll();
}

void SeasonScoreboard(App& app, Selection selection, const char* title) {
  Console& console = app.console;
  ShowLibraryScreen(console, app.library, screen::kCounting);
  console.Present();
  app.season.OpenGameFile();
  app.season.OpenDateIndex();
  const int seasonEnd = app.season.ReadSeasonEnd().LastDay;
  // One read of the whole file; the counting is arithmetic in memory.
  const std::vector<GameRecord> games = app.season.ReadGames(1, app.season.GameRecordCount());
  const Scoreboard board = CountScoreboard(games, selection);

  ShowLibraryScreen(console, app.library, screen::kScoreboard);
  console.SetTextAttribute(attr::kBright);
  for (const BoardRow& row : kBoardRows) {
    const auto american = static_cast<std::size_t>(row.american - 1);
    const auto national = static_cast<std::size_t>(row.national - 1);
    PrintBoardValues(console, row.row, kAmericanColumns, board.wins[american],
                     board.losses[american]);
    PrintBoardValues(console, row.row, kNationalColumns, board.wins[national],
                     board.losses[national]);
  }
  console.PrintAt(title, kTitleRow, kTitleColumn, console.TextAttribute());
  console.PrintAt(kOpeningDay, kDatesRow, kStartDateColumn, console.TextAttribute());
  console.PrintAt(SeasonDayDate(seasonEnd), kDatesRow, kEndDateColumn, console.TextAttribute());
  console.SetTextAttribute(attr::kNormal);
  while (true) {
    const KeyText key = console.WaitKeyText();
    if (key == KeyText(1, kEnter) || key == KeyText(1, kEscape)) break;
  }
  app.season.CloseAll();
}

void RunReview(App& app) {
  Console& console = app.console;
  console.SetTextAttribute(attr::kGreen);
  console.ClearScreen();
  app.season.OpenGameFile();
  console.ClearScreen();
  ShowLibraryScreen(console, app.library, screen::kReviewMenu);
  const KeyText key = console.WaitKeyText();
  switch (key.size() == 1 ? key[0] : '\0') {
    case '1':
      DateReview(app);
      break;
    case '2':
      RunMatchupHistory(app);
      break;
    case '3':
      SeasonScoreboard(app, Selection::kAll, " DAY & NIGHT ");
      break;
    case '4':
      SeasonScoreboard(app, Selection::kDay, " DAY GAMES ");
      break;
    case '5':
      SeasonScoreboard(app, Selection::kNight, " NIGHT GAMES ");
      break;
    default:
      break;
  }
}

}  // namespace dugout
