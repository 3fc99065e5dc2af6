#include "activities/Review.h"

#include <optional>
#include <string>
#include <vector>

#include "activities/MatchupHistory.h"
#include "activities/SeasonDateList.h"
#include "activities/WhatIf.h"
#include "logic/DATE2DAY.h"
#include "logic/MessageLines.h"
#include "logic/NumberForms.h"
#include "logic/PlayRules.h"
#include "logic/Risk.h"
#include "logic/SeasonGames.h"
#include "logic/Units.h"
#include "ui/Flow.h"
#include "ui/Keys.h"
#include "ui/MenuPointer.h"
#include "ui/ReadLine.h"
#include "ui/Refusal.h"
#include "ui/SCRNDISP.h"
#include "ui/ScreenNames.h"

namespace dugout {

namespace {

// The scoreboard's value columns, wins / losses / percent, for each half of the screen.
struct BoardColumns {
  int wins, losses, percent;
};
constexpr BoardColumns kAmericanColumns{17, 25, 33};
constexpr BoardColumns kNationalColumns{53, 60, 68};
// A count is right-aligned in the four columns from its column; a game file of 32,767 games needs
// a fifth, the column before, which the screen keeps blank, so a count still ends where four do.
constexpr int kCountColumns = 4, kWideCountColumns = 5;
// The row of the first scoreboard line; each next line is two rows down.
constexpr int kFirstBoardRow = 9, kBoardRowStep = 2;
constexpr int kTitleRow = 21, kTitleColumn = 60;
constexpr int kDatesRow = 23, kStartDateColumn = 15, kEndDateColumn = 32;
// The units and rule pages: one value row a category or rule, the same columns on both.
struct FigureField {
  int column, width;
};
constexpr FigureField kCountField{24, 5}, kWonField{31, 5}, kLostField{37, 5}, kPushField{43, 5},
    kUnitsField{50, 9}, kReturnField{62, 9};
constexpr int kAmericanUnitsFirstRow = 7, kNationalUnitsFirstRow = 14, kAllPlaysRow = 20;
constexpr int kFirstRuleRow = 6;
constexpr int kEvaluatedRow = 21;
constexpr FigureField kEvaluatedField{20, 5};

// The luck pages' columns, those of the text reports' "Is it real?" tables.
// A column short of the report's, so that the widest range keeps a blank before the frame.
constexpr FigureField kLuckPlaysField{30, 5}, kLuckShareField{36, 6}, kLuckBreakEvenField{43, 10},
    kLuckChanceField{54, 7}, kLuckZField{62, 6}, kLuckRangeField{69, 10};
constexpr int kAllPlaysLuckRow = 20, kStandsOutRow = 23, kNoteColumn = 3;
// The risk page: the chart, then its figures, from the note column.
constexpr int kRiskChartRow = 2, kRiskChartRows = 10, kRiskFiguresRow = 15;
constexpr int kRiskChartColumns = 77;

// In the order PgDn goes through them.
enum class BoardPage { kWinsLosses, kUnits, kRules, kLuckOfPlays, kLuckOfRules, kRisk };
constexpr BoardPage kFirstPage = BoardPage::kWinsLosses, kLastPage = BoardPage::kRisk;

BoardPage NextPage(BoardPage page, int step) {
  return static_cast<BoardPage>(static_cast<int>(page) + step);
}

const char* PageScreen(BoardPage page) {
  switch (page) {
    case BoardPage::kWinsLosses:
      return screen::kScoreboard;
    case BoardPage::kUnits:
      return screen::kScoreboardUnits;
    case BoardPage::kRules:
      return screen::kScoreboardRules;
    case BoardPage::kLuckOfPlays:
      return screen::kPlaysLuck;
    case BoardPage::kLuckOfRules:
      return screen::kRulesLuck;
    case BoardPage::kRisk:
      break;
  }
  return screen::kSeasonRisk;
}

// Right-aligned in the field; a value too wide for it shows as stars rather than run into the
// next field.
void PrintField(Console& console, int row, const FigureField& field, const std::string& text) {
  const std::string stars(static_cast<std::size_t>(field.width), '*');
  console.PrintAt(RightAlignedInField(text, field.width, stars), row, field.column,
                  console.TextAttribute());
}

FigureField CountField(int column) {
  return {column + kCountColumns - kWideCountColumns, kWideCountColumns};
}

void PrintBoardValues(Console& console, int row, const BoardColumns& columns, int wins,
                      int losses) {
  PrintField(console, row, CountField(columns.wins), std::to_string(wins));
  PrintField(console, row, CountField(columns.losses), std::to_string(losses));
  console.PrintAt(BoardFiguresOf(wins, losses).percent, row, columns.percent,
                  console.TextAttribute());
}

void PrintTally(Console& console, int row, int count, const UnitsTally& tally) {
  PrintField(console, row, kCountField, std::to_string(count));
  PrintField(console, row, kWonField, std::to_string(tally.wins));
  PrintField(console, row, kLostField, std::to_string(tally.losses));
  PrintField(console, row, kPushField, std::to_string(tally.pushes));
  PrintField(console, row, kUnitsField, TenthsText(tally.Won()));
  PrintField(console, row, kReturnField, TenthsText(tally.ReturnPercent()) + "%");
}

void ShowWinsLosses(Console& console, const Scoreboard& board) {
  int row = kFirstBoardRow;
  for (const int kind : kKindListOrder) {
    const auto american = static_cast<std::size_t>(CategoryOf(League::kAmerican, kind) - 1);
    const auto national = static_cast<std::size_t>(CategoryOf(League::kNational, kind) - 1);
    PrintBoardValues(console, row, kAmericanColumns, board.wins[american], board.losses[american]);
    PrintBoardValues(console, row, kNationalColumns, board.wins[national], board.losses[national]);
    row += kBoardRowStep;
  }
}

void ShowUnits(Console& console, const UnitsBoard& board) {
  for (int i = 0; i < kKindsPerLeague; ++i) {
    const int kind = kKindListOrder[i];
    const UnitsTally& american =
        board[static_cast<std::size_t>(CategoryOf(League::kAmerican, kind) - 1)];
    const UnitsTally& national =
        board[static_cast<std::size_t>(CategoryOf(League::kNational, kind) - 1)];
    PrintTally(console, kAmericanUnitsFirstRow + i, american.Plays(), american);
    PrintTally(console, kNationalUnitsFirstRow + i, national.Plays(), national);
  }
  PrintTally(console, kAllPlaysRow, board.allPlays.Plays(), board.allPlays);
}

void PrintLuck(Console& console, int row, const UnitsTally& tally) {
  const LuckCells cells = LuckCellsOf(tally);
  PrintField(console, row, kLuckPlaysField, cells.plays);
  PrintField(console, row, kLuckShareField, cells.winShare);
  PrintField(console, row, kLuckBreakEvenField, cells.breakEven);
  PrintField(console, row, kLuckChanceField, cells.chance);
  PrintField(console, row, kLuckZField, cells.z);
  PrintField(console, row, kLuckRangeField, cells.range);
}

void ShowLuckOfPlays(Console& console, const UnitsBoard& board) {
  for (int i = 0; i < kKindsPerLeague; ++i) {
    const int kind = kKindListOrder[i];
    PrintLuck(console, kAmericanUnitsFirstRow + i,
              board[static_cast<std::size_t>(CategoryOf(League::kAmerican, kind) - 1)]);
    PrintLuck(console, kNationalUnitsFirstRow + i,
              board[static_cast<std::size_t>(CategoryOf(League::kNational, kind) - 1)]);
  }
  PrintLuck(console, kAllPlaysLuckRow, board.allPlays);
}

void ShowLuckOfRules(Console& console, const RuleFigures& figures) {
  for (int rule = 0; rule < kRuleCount; ++rule) {
    PrintLuck(console, kFirstRuleRow + rule, figures.plays[static_cast<std::size_t>(rule)]);
  }
  console.PrintAt("With " + std::to_string(kRuleCount) +
                      " rules, each needs a chance below about " + StandsOutText() +
                      " to stand out.",
                  kStandsOutRow, kNoteColumn, console.TextAttribute());
}

// The chart in blocks where the terminal shows each of them, else in plain ASCII: a likeness of a
// half block drawn whole would show a bar half a row off.
bool ShowsChartBlocks(Console& console) {
  for (const unsigned char code : kRiskChartBlocks) {
    if (!console.Device().ShowsGlyph(code)) return false;
  }
  return true;
}

void ShowRisk(Console& console, const SeasonRisk& risk) {
  if (risk.dates.empty()) {
    console.PrintAt("No play of these games is graded yet.", kRiskChartRow, kNoteColumn,
                    console.TextAttribute());
    return;
  }
  int row = kRiskChartRow;
  for (const std::string& line :
       RiskChart(risk, kRiskChartColumns, kRiskChartRows, ShowsChartBlocks(console))) {
    console.PrintAt(line, row++, kNoteColumn, console.TextAttribute());
  }
  row = kRiskFiguresRow;
  for (const std::string& line : RiskFigureLines(risk)) {
    console.PrintAt(line, row++, kNoteColumn, console.TextAttribute());
  }
}

void ShowRules(Console& console, const RuleFigures& figures) {
  for (int rule = 0; rule < kRuleCount; ++rule) {
    const auto r = static_cast<std::size_t>(rule);
    PrintTally(console, kFirstRuleRow + rule, figures.fired[r], figures.plays[r]);
  }
  PrintField(console, kEvaluatedRow, kEvaluatedField, std::to_string(figures.gamesEvaluated));
}

}  // namespace

void DateReview(App& app) {
  Console& console = app.console;
  console.ClearScreen();
  app.season.OpenDateIndex();
  if (app.season.ReadSeasonEnd().LastDay == 0) ShowNoSeasonData(console);
  ShowLibraryScreen(console, app.library, screen::kReviewDates);
  const std::string date = SeasonDateList(app, DateListMode::kPick).dateText;
  const std::vector<DateGame> games = GamesOfDate(app, date);
  std::vector<GameRecord> records;
  records.reserve(games.size());
  for (const DateGame& entry : games) records.push_back(entry.game);

  console.ClearScreen();
  WriteDateListing(console, date, games.empty() ? 0 : games.front().record, records, app.tables);
  ReadLineText(console, "Enter for menu");
  app.season.CloseAll();
}

void SeasonScoreboard(App& app, Selection selection) {
  const char* title = ScoreboardTitle(selection);
  Console& console = app.console;
  ShowLibraryScreen(console, app.library, screen::kCounting);
  console.Present();
  app.season.OpenGameFile();
  app.season.OpenDateIndex();
  const int seasonEnd = app.season.ReadSeasonEnd().LastDay;
  // The season is counted as it is read, a run of records at a time, so that no copy of it is
  // made in memory.
  StoredSeason season = SeasonOrRefuse(app);
  Scoreboard board;
  season.VisitGames([&](const GameRecord& game) { CountOnScoreboard(board, game, selection); });
  // The money pages are counted when first asked for, reading the season again (the folder is
  // this program's while it runs), so the scoreboard itself costs what it did before they came.
  std::optional<UnitsBoard> units;
  std::optional<RuleFigures> rules;
  const std::string endDate = SeasonDayDate(seasonEnd);

  std::optional<SeasonRisk> risk;
  auto unitsBoard = [&]() -> const UnitsBoard& {
    if (!units) {
      units.emplace();
      season.VisitGames([&](const GameRecord& game) { CountUnits(*units, game, selection); });
    }
    return *units;
  };
  auto ruleFigures = [&]() -> const RuleFigures& {
    if (!rules) {
      rules.emplace();
      season.VisitGames(
          [&](const GameRecord& game) { CountRulesGame(*rules, game, selection, app.tables); });
    }
    return *rules;
  };

  BoardPage page = kFirstPage;
  while (true) {
    ShowLibraryScreen(console, app.library, PageScreen(page));
    console.SetTextAttribute(attr::kBright);
    switch (page) {
      case BoardPage::kWinsLosses:
        ShowWinsLosses(console, board);
        console.PrintAt(kScoreboardFirstDate, kDatesRow, kStartDateColumn, console.TextAttribute());
        console.PrintAt(endDate, kDatesRow, kEndDateColumn, console.TextAttribute());
        break;
      case BoardPage::kUnits:
        ShowUnits(console, unitsBoard());
        break;
      case BoardPage::kRules:
        ShowRules(console, ruleFigures());
        break;
      case BoardPage::kLuckOfPlays:
        ShowLuckOfPlays(console, unitsBoard());
        break;
      case BoardPage::kLuckOfRules:
        ShowLuckOfRules(console, ruleFigures());
        break;
      case BoardPage::kRisk:
        if (!risk) {
          risk.emplace();
          season.VisitDates(1, season.LastDay(),
                            [&](const IndexedDate& date, std::span<const GameRecord> games) {
                              CountRiskDate(*risk, date.day, games, selection);
                            });
        }
        ShowRisk(console, *risk);
        break;
    }
    console.PrintAt(title, kTitleRow, kTitleColumn, console.TextAttribute());
    console.SetTextAttribute(attr::kNormal);

    // Other keys leave the page as it is.
    const KeyText pageDown{'\0', static_cast<char>(scan::kPgDn)};
    const KeyText pageUp{'\0', static_cast<char>(scan::kPgUp)};
    const bool whatIf = page == BoardPage::kRules;
    KeyText key;
    do {
      key = console.WaitKeyText();
    } while (key != KeyText(1, kEnter) && key != KeyText(1, kEscape) &&
             !(key == pageDown && page != kLastPage) && !(key == pageUp && page != kFirstPage) &&
             !(whatIf && (key == "w" || key == "W")));
    if (key == "w" || key == "W") {
      RunWhatIf(app, season, selection);
    } else if (key == pageDown) {
      page = NextPage(page, 1);
    } else if (key == pageUp) {
      page = NextPage(page, -1);
    } else {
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
  const KeyText key = KeyedItems(console, "12345").WaitKey();
  switch (key.size() == 1 ? key[0] : '\0') {
    case '1':
      DateReview(app);
      break;
    case '2':
      RunMatchupHistory(app);
      break;
    case '3':
      SeasonScoreboard(app, Selection::kAll);
      break;
    case '4':
      SeasonScoreboard(app, Selection::kDay);
      break;
    case '5':
      SeasonScoreboard(app, Selection::kNight);
      break;
    default:
      break;
  }
}

}  // namespace dugout
