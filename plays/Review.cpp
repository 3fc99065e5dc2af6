/*
 * Runs the review menu and the screens behind it. DateReview lists one date's games with their
 * plays, grades each decided game and ends with a won-lost tally. SeasonScoreboard reads the
 * season's games once, computes three sets of figures and then only redraws as the user pages
 * between them. Grading rules live in plays/Grading.h; the helpers here place the results in fixed
 * columns that have to agree with the headings and the library screens drawn beforehand.
 */
#include "plays/Review.h"

#include <string>

#include "plays/PlayRules.h"
#include "plays/Units.h"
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
// An undecided game has no grades to show, so its total play starts two columns further left and
// the dome text takes the space near the right edge.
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
// Categories are numbered from 1, and each American number is its National partner plus 6, so both
// halves of a row show the same kind of play.
constexpr BoardRow kBoardRows[] = {
    {9, 9, 3}, {11, 10, 4}, {13, 7, 1}, {15, 8, 2}, {17, 11, 5}, {19, 12, 6},
};
constexpr int kTitleRow = 21, kTitleColumn = 60;
constexpr int kDatesRow = 23, kStartDateColumn = 15, kEndDateColumn = 32;
constexpr const char* kOpeningDay = "04-08-1991";

// The units and rule pages: one value row a category or rule, the same columns on both.
struct FigureField {
  int column, width;
};
constexpr FigureField kCountField{24, 5}, kWonField{31, 5}, kLostField{37, 5}, kPushField{43, 5},
    kUnitsField{50, 9}, kReturnField{62, 9};
// Six categories fill rows 7 to 12 and 14 to 19, leaving row 13 free between the leagues.
constexpr int kAmericanUnitsFirstRow = 7, kNationalUnitsFirstRow = 14;
// Page order of the categories in each league, as on the first page: over, strong over, under,
// strong under, visitor side, home side.
constexpr int kCategoryOrder[] = {3, 4, 1, 2, 5, 6};
// Must stay equal to the offset ScoreboardPlays adds for American League home teams, or the page
// would show the wrong tallies.
constexpr int kAmericanOffset = 6;
constexpr int kFirstRuleRow = 6;
// Rule rows count down from row 6, so more than 15 of them would run into this line.
constexpr int kEvaluatedRow = 21;
constexpr FigureField kEvaluatedField{20, 5};

// Listed in paging order: Page Down moves towards kRules and Page Up back towards kWinsLosses.
enum class BoardPage { kWinsLosses, kUnits, kRules };

void WriteListingHeads(Console& console, const std::string& date, int count) {
  console.ClearScreen();
  // The count is the number of games found for the date, taken before any game with an invalid
  // team number is skipped.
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
  // ScoreboardTenths has already cut the value to whole tenths, so dividing by 10.0 only places
  // the decimal point: 666 prints as 66.6%.
  console.PrintAt(PictureNumber(ScoreboardTenths(wins, losses) / 10.0, "###.#") + "%", row,
                  columns.percent, a);
}

// Right-aligned in the field; a value too wide for it shows as stars rather than run into the
// next field.
void PrintField(Console& console, int row, const FigureField& field, const std::string& text) {
  const auto width = static_cast<std::size_t>(field.width);
  // In a field of width 5, "12" gets three blanks in front and a six-character text becomes five
  // stars. The size test also keeps the count passed to Blanks from going negative.
  const std::string shown = text.size() > width
                                ? std::string(width, '*')
                                : Blanks(field.width - static_cast<int>(text.size())) + text;
  console.PrintAt(shown, row, field.column, console.TextAttribute());
}

// The count is passed separately because the two pages mean different things by it: plays in a
// category on the units page, times a rule fired on the rules page.
void PrintTally(Console& console, int row, int count, const UnitsTally& tally) {
  PrintField(console, row, kCountField, std::to_string(count));
  PrintField(console, row, kWonField, std::to_string(tally.wins));
  PrintField(console, row, kLostField, std::to_string(tally.losses));
  PrintField(console, row, kPushField, std::to_string(tally.pushes));
  PrintField(console, row, kUnitsField, TenthsText(tally.Won()));
  // The percent sign is part of the text being aligned, so it uses one of the field's nine cells.
  PrintField(console, row, kReturnField, TenthsText(tally.ReturnPercent()) + "%");
}

void ShowWinsLosses(Console& console, const Scoreboard& board) {
  for (const BoardRow& row : kBoardRows) {
    const auto american = static_cast<std::size_t>(row.american - 1);
    // Turns the category numbers, which start at 1, into array positions; category 9 reads slot 8.
    const auto national = static_cast<std::size_t>(row.national - 1);
    PrintBoardValues(console, row.row, kAmericanColumns, board.wins[american],
                     board.losses[american]);
    PrintBoardValues(console, row.row, kNationalColumns, board.wins[national],
                     board.losses[national]);
  }
}

// Both leagues are walked in the same page order: the first row, category 3, reads slot 8 for the
// American League and slot 2 for the National.
void ShowUnits(Console& console, const UnitsBoard& board) {
  for (int i = 0; i < static_cast<int>(std::size(kCategoryOrder)); ++i) {
    const UnitsTally& american =
        board[static_cast<std::size_t>(kAmericanOffset + kCategoryOrder[i] - 1)];
    const UnitsTally& national = board[static_cast<std::size_t>(kCategoryOrder[i] - 1)];
    PrintTally(console, kAmericanUnitsFirstRow + i, american.Plays(), american);
    PrintTally(console, kNationalUnitsFirstRow + i, national.Plays(), national);
  }
}

void ShowRules(Console& console, const RuleFigures& figures) {
  for (int rule = 0; rule < kRuleCount; ++rule) {
    const auto r = static_cast<std::size_t>(rule);
    // The rule's position in the figures also fixes its row, so the order of the figures must
    // match the order of the texts on the screen.
    PrintTally(console, kFirstRuleRow + rule, figures.fired[r], figures.plays[r]);
  }
  PrintField(console, kEvaluatedRow, kEvaluatedField, std::to_string(figures.gamesEvaluated));
}

}  // namespace

void WriteReviewLine(CursorWriter& out, int record, const GameRecord& game, const Tables& tables) {
  const Team& away = tables.TeamNumber(game.AwayTeam);
  const Team& home = tables.TeamNumber(game.HomeTeam);
  // Any DayGame value other than 1 is shown as N.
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
  // Gives an empty text when there is no side play, so the column stays blank and the next field
  // still starts at its own position.
  out.Put(SidePlayText(game.SidePlay, game.AwayTeam, game.HomeTeam, tables));
  // Grading has to wait for this test, because GradeForListing would grade a tied or unplayed game
  // as though it were finished.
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
  // Uses the listing's own percentage, whose wins and losses include pushes counted by direction;
  // the scoreboard's figure for the same games can differ.
  out.Put(PlainNumber(ListingPercent(wins, losses)));
  out.Put(" Percent");
  out.EndLine();
}

// Asks for a date, prints its games and adds up the results of the decided ones. The date index is
// opened first because the season-end check reads from it.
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
    // WriteReviewLine looks both teams up in the table and needs valid numbers, so such a record
    // is left out of the listing and the tally.
    if (!IsTeamNumber(game.AwayTeam) || !IsTeamNumber(game.HomeTeam)) continue;
    WriteReviewLine(console, entry.record, game, app.tables);
    if (HasFinalScore(game)) {
      // Grades the game again with the function WriteReviewLine used, so the tally agrees with the
      // letters on the lines; a P adds a win for an over play and a loss for an under play.
      const ListingGrades grades = GradeForListing(game);
      wins += grades.wins;
      losses += grades.losses;
    }
  }
  console.PrintLine(std::string(kRuleLength, '='));
  console.PrintLine("");
  WriteTallyLine(console, wins, losses);
  console.PrintLine("");
  // Holds the finished listing on the screen until the user answers; the files are closed after
  // that.
  ReadLineText(console, "Enter for menu");
  app.season.CloseAll();
}

// Counts the selected games once and then loops over drawing a page and waiting for a key. The
// title is printed on all three pages to tell which selection is shown.
void SeasonScoreboard(App& app, Selection selection, const char* title) {
  Console& console = app.console;
  ShowLibraryScreen(console, app.library, screen::kCounting);
  // Puts the counting screen up before the long read starts, so the user sees it during the wait.
  console.Present();
  app.season.OpenGameFile();
  app.season.OpenDateIndex();
  const int seasonEnd = app.season.ReadSeasonEnd().LastDay;
  // One read of the whole file; the counting is arithmetic in memory.
  const std::vector<GameRecord> games = app.season.ReadGames(1, app.season.GameRecordCount());
  // The three sets of figures come from the same games and the same selection and stay fixed while
  // the user pages.
  const Scoreboard board = CountScoreboard(games, selection);
  const UnitsBoard units = CountUnitsBoard(games, selection);
  const RuleFigures rules = CountRules(games, selection, app.tables);
  const std::string endDate = SeasonDayDate(seasonEnd);

  BoardPage page = BoardPage::kWinsLosses;
  while (true) {
    // The page's background is drawn before its figures; in the reverse order the screen would be
    // laid over the numbers.
    switch (page) {
      case BoardPage::kWinsLosses:
        ShowLibraryScreen(console, app.library, screen::kScoreboard);
        break;
      case BoardPage::kUnits:
        ShowLibraryScreen(console, app.library, screen::kScoreboardUnits);
        break;
      case BoardPage::kRules:
        ShowLibraryScreen(console, app.library, screen::kScoreboardRules);
        break;
    }
    // The value helpers read the console's current attribute, so setting it here makes the figures
    // and the title bright without passing a colour through each call.
    console.SetTextAttribute(attr::kBright);
    switch (page) {
      case BoardPage::kWinsLosses:
        ShowWinsLosses(console, board);
        console.PrintAt(kOpeningDay, kDatesRow, kStartDateColumn, console.TextAttribute());
        console.PrintAt(endDate, kDatesRow, kEndDateColumn, console.TextAttribute());
        break;
      case BoardPage::kUnits:
        ShowUnits(console, units);
        break;
      case BoardPage::kRules:
        ShowRules(console, rules);
        break;
    }
    console.PrintAt(title, kTitleRow, kTitleColumn, console.TextAttribute());
    console.SetTextAttribute(attr::kNormal);

    // Other keys leave the page as it is.
    const KeyText pageDown{'\0', static_cast<char>(scan::kPgDn)};
    const KeyText pageUp{'\0', static_cast<char>(scan::kPgUp)};
    KeyText key;
    // Page Down is ignored on the last page and Page Up on the first, so the page changes below
    // never have to deal with stepping past either end.
    do {
      key = console.WaitKeyText();
    } while (key != KeyText(1, kEnter) && key != KeyText(1, kEscape) &&
             !(key == pageDown && page != BoardPage::kRules) &&
             !(key == pageUp && page != BoardPage::kWinsLosses));
    if (key == pageDown) {
      // The last page cannot get here with Page Down, so a page other than the first must be
      // kUnits and moves on to kRules.
      page = page == BoardPage::kWinsLosses ? BoardPage::kUnits : BoardPage::kRules;
    } else if (key == pageUp) {
      page = page == BoardPage::kRules ? BoardPage::kUnits : BoardPage::kWinsLosses;
    } else {
      // Reached only with Enter or Escape; it leaves the page loop, and the files are closed next.
      break;
    }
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
  // A key text that is not exactly one character long, such as an extended key, becomes zero and
  // falls to the default, which returns without opening a review.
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
