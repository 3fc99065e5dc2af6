#include "activities/Predictions.h"

#include "activities/SeasonDateList.h"
#include "logic/NumberForms.h"
#include "ui/Flow.h"
#include "ui/MenuPointer.h"
#include "ui/Printer.h"
#include "ui/ReadLine.h"
#include "ui/Refusal.h"
#include "ui/ScreenNames.h"

namespace dugout {

namespace {

enum class Output { kScreen = 1, kPrinter = 2 };
constexpr int kGamesPerPause = 14;
constexpr const char* kReportName = "play sheet";

// The menu of the output, drawn on a cleared screen.
constexpr int kMenuColumn = 25, kScreenItemRow = 5, kPrinterItemRow = 7, kReturnItemRow = 9;
constexpr int kFrameTop = 4, kFrameLeft = 23, kFrameBottom = 11, kFrameRight = 54;
constexpr int kDoubleLines = 2;
constexpr int kChoiceRow = 13, kChoiceColumn = 29;

Output AskOutput(Console& console) {
  while (true) {
    console.SetTextAttribute(attr::kGreen);
    console.ClearScreen();
    console.PrintAt("1) Predict on screen", kScreenItemRow, kMenuColumn, console.TextAttribute());
    console.PrintAt("2) Print out predictions ", kPrinterItemRow, kMenuColumn,
                    console.TextAttribute());
    console.PrintAt("3) Return to menu ", kReturnItemRow, kMenuColumn, console.TextAttribute());
    console.DrawFrame(kFrameTop, kFrameLeft, kFrameBottom, kFrameRight, kDoubleLines, kKeepColours);
    console.PlaceCursor(kChoiceRow, kChoiceColumn);
    // Escape leaves as choice 3 does; Enter on nothing, like any number but the three, asks again.
    KeyedItems items(console, "123");
    const WholeNumberReply choice = ReadLineWholeNumberOrNot(console, "Enter selection", items);
    if (choice.end == LineEnd::kEscape) throw LeaveActivity{};
    if (choice.end == LineEnd::kNothing) continue;
    if (choice.number == 1) return Output::kScreen;
    if (choice.number == 2) return Output::kPrinter;
    if (choice.number == 3) throw LeaveActivity{};
  }
}

}  // namespace

void RunPredictions(App& app) {
  Console& console = app.console;
  const Output output = AskOutput(console);
  const bool printing = output == Output::kPrinter;
  if (printing) AwaitPrinter(console, app.seasonFiles);

  console.ClearScreen();
  app.season.OpenDateIndex();
  if (app.season.ReadSeasonEnd().LastDay == 0) ShowNoSeasonData(console);
  app.season.OpenGameFile();
  console.ClearScreen();
  ShowLibraryScreen(console, app.library, screen::kPredictionDates);
  const std::string date = SeasonDateList(app, DateListMode::kPick).dateText;

  PrintedReport sheet;
  console.ClearScreen();
  if (printing) {
    WritePlaySheetTitle(sheet, date);
  } else {
    console.PrintLine("              BASEBALL PLAYS OF  " + date + " ");
    console.PrintLine("");
    console.PrintLine(app.tables.ruleLine);
  }

  std::vector<DateGame> games;
  try {
    games = GamesOfDate(app, date);
  } catch (const LeaveActivity&) {
    // The title line has gone to the printer already.
    if (printing && DeliverReport(console, sheet, kReportName, app.seasonFiles)) {
      ShowNotice(console, {PrintedWhereLine(kReportName, kScreenColumns)});
    }
    throw;
  }

  const std::string rule(79, '=');
  int shownSincePause = 0;
  for (DateGame& entry : games) {
    GameRecord& game = entry.game;
    if (IsTeamNumber(game.AwayTeam) && IsTeamNumber(game.HomeTeam)) {
      const Plays plays = PlaysOf(game, app.tables);
      game.TotalPlay = plays.TotalPlay;
      game.SidePlay = plays.SidePlay;
      app.season.WriteGame(entry.record, game);
      WritePlayLine(console, kScreenPlayColumns, game, app.tables);
      if (printing) WritePlaySheetGame(sheet, game, app.tables);
    }
    if (!printing && ++shownSincePause == kGamesPerPause) {
      ReadLineText(console, "Enter for next game");
      shownSincePause = 0;
    }
  }

  console.PrintLine(rule);
  console.PrintLine("");
  bool gamesInView = true;
  if (printing) {
    WritePlaySheetEnd(sheet);
    sheet.FormFeed();
    // The games stay on the screen while the sheet goes out, and until the user has read them;
    // a print that fails says so on a screen of its own.
    console.Present();
    gamesInView = DeliverReport(console, sheet, kReportName, app.seasonFiles);
    // Below the games, until the key that leaves them.
    if (gamesInView) console.PrintLine(PrintedWhereLine(kReportName, kScreenColumns));
  }
  if (gamesInView) ReadLineText(console, " Enter to return to menu");
  app.season.CloseAll();
}

}  // namespace dugout
