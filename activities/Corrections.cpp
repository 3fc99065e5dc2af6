#include "activities/Corrections.h"

#include <algorithm>
#include <string>

#include "activities/LineInput.h"
#include "activities/ScoreUpdate.h"
#include "activities/SeasonDateList.h"
#include "activities/SharedPick.h"
#include "logic/CorrectionList.h"
#include "ui/Flow.h"
#include "ui/MenuColumn.h"
#include "ui/ReadLine.h"
#include "ui/SCRNDISP.h"
#include "ui/ScreenNames.h"

namespace dugout {

namespace {

// The game list: box corner at row 5, column 1; 74 characters per entry keep the box at column
// 78 and its shadow at 79..80, on the screen. The list shows one character more of an entry, in
// the column before the scroll bar.
constexpr int kGameListRow = 5, kGameListColumn = 1, kGameListWidth = 74, kGameListBottom = 19;
constexpr int kGameListRoom = kGameListWidth + 1;
constexpr int kGameListHintRow = 24, kGameListHintColumn = 18;
constexpr int kChosenEntryRow = 24;

constexpr int kChangeHintRow = 23, kChangeHintColumn = 20;
// The game being corrected, above the change menu's frame where the game list showed it.
constexpr int kGameHeadingRow = 3, kGameRow = 4, kGameColumn = kGameListColumn + 2;
constexpr int kFrameTop = 7, kFrameLeft = 24, kFrameBottom = 18, kFrameRight = 57;
constexpr int kDoubleLines = 2;
// Where the questions of a change are asked, under the change menu's frame.
constexpr int kQuestionRow = 20, kQuestionColumn = 24;

constexpr int kTeamListRow = 1, kTeamListColumn = 1, kTeamListWidth = 25, kTeamListBottom = 22;
constexpr int kSelectTeamRow = 5, kSelectTeamColumn = 30;
constexpr int kMoreRow = 8, kMoreColumn = 22;

enum Change {
  kAwayTeam = 1,
  kAwayScore,
  kHomeTeam,
  kHomeScore,
  kLine,
  kTotal,
  kDayNight,
  kNoChanges
};

// The chosen game's entry under the names of its columns.
void ShowChosenGame(Console& console, const std::string& entry, const std::string& heading) {
  console.PrintAt(heading, kGameHeadingRow, kGameColumn, console.TextAttribute());
  console.PrintAt(entry, kGameRow, kGameColumn, attr::kBright);
}

int ChooseChange(App& app, const std::string& entry, const std::string& heading) {
  Console& console = app.console;
  console.SetTextAttribute(attr::kGreen);
  console.ClearScreen();
  console.PrintLine("");
  console.PrintLine("");
  ShowChosenGame(console, entry, heading);
  console.PrintAt("Highlight your selection then press enter", kChangeHintRow, kChangeHintColumn,
                  console.TextAttribute());
  console.DrawFrame(kFrameTop, kFrameLeft, kFrameBottom, kFrameRight, kDoubleLines, kKeepColours);
  return MenuColumn(console, BoxedMenuItems(app.tables.changeMenuTexts), kBoxedMenuLayout).item;
}

// The team list opens on the team the game has now. The team of the game's other side is refused
// with the bell and the list shown again, as Schedule refuses a team against itself: a club
// playing itself is no game, and it would count in the head-to-head figures. Escape writes
// nothing.
int PickTeam(App& app, int current, int otherSide) {
  Console& console = app.console;
  console.PrintAt("Select team", kSelectTeamRow, kSelectTeamColumn, console.TextAttribute());
  std::vector<std::string> names = app.tables.TeamNames(" ");
  app.pickChoice = current;
  while (true) {
    const PickResult picked =
        PickShared(app, names, kTeamListRow, kTeamListColumn, kTeamListWidth, kTeamListBottom);
    if (IsKey(picked.key, kEscape) || picked.choice < 1) throw LeaveActivity{};
    if (picked.choice != otherSide) return picked.choice;
    console.Beep();
  }
}

// 0..30, as score update takes them: anything else rings the bell and is asked again.
int AskScore(Console& console, const char* prompt) {
  while (true) {
    console.PrintAt(Blanks(kScreenColumns - kQuestionColumn + 1), kQuestionRow, kQuestionColumn,
                    console.TextAttribute());
    console.PlaceCursor(kQuestionRow, kQuestionColumn);
    const long runs = ReadLineWholeNumber(console, prompt);
    if (runs >= 0 && runs <= kMostRuns) return static_cast<int>(runs);
    console.Beep();
  }
}

int AskDayGame(Console& console) {
  console.PlaceCursor(kQuestionRow, kQuestionColumn);
  console.PrintLine("Consider twilight games night");
  console.PlaceCursor(kQuestionRow + 1, kQuestionColumn);
  const std::string answer = ReadLineText(console, "<D>ay or <N>ight ");
  return answer == "D" || answer == "d" ? 1 : 0;
}

// Changes one field of the game; false for "NO CHANGES".
bool ChangeField(App& app, int change, GameRecord& game) {
  switch (change) {
    case kAwayTeam:
      game.AwayTeam = PickTeam(app, game.AwayTeam, game.HomeTeam);
      return true;
    case kHomeTeam:
      game.HomeTeam = PickTeam(app, game.HomeTeam, game.AwayTeam);
      return true;
    case kAwayScore:
      game.AwayScore = AskScore(app.console, "NEW AWAY SCORE ");
      return true;
    case kHomeScore:
      game.HomeScore = AskScore(app.console, "NEW HOME SCORE ");
      return true;
    case kLine:
      game.MoneyLine = PickMoneyLine(app);
      return true;
    case kTotal:
      game.Total = PickTotal(app);
      return true;
    case kDayNight:
      game.DayGame = AskDayGame(app.console);
      return true;
    default:
      return false;
  }
}

// Enter for another correction, Escape for the menu; other keys are ignored.
bool WantsMore(Console& console) {
  console.SetTextAttribute(attr::kNormal);
  console.ClearScreen();
  console.PrintAt("ENTER for more corrections  or ESCape for Menu", kMoreRow, kMoreColumn,
                  console.TextAttribute());
  while (true) {
    const KeyText key = console.WaitKeyText();
    if (IsKey(key, kEnter)) return true;
    if (IsKey(key, kEscape)) return false;
  }
}

// One pass: false when the user is done with corrections.
bool CorrectOneGame(App& app) {
  Console& console = app.console;
  console.SetTextAttribute(attr::kNormal);
  console.ClearScreen();
  ShowLibraryScreen(console, app.library, screen::kCorrectionDates);
  const DateChoice date = SeasonDateList(app, DateListMode::kPick);
  // Refuses a date that is not usable or whose games are not all in the game file.
  const std::vector<DateGame> games = GamesOfDate(app, date.dateText);
  CorrectionList list = BuildCorrectionList(games, app.tables, kGameListRoom);

  console.PrintAt("Enter when game to correct is highlighted", kGameListHintRow,
                  kGameListHintColumn, console.TextAttribute());
  app.pickChoice = date.item;
  const PickResult picked =
      PickShared(app, list.items, kGameListRow, kGameListColumn, kGameListWidth, kGameListBottom);
  if (IsKey(picked.key, kEscape)) throw LeaveActivity{};
  const int position = picked.choice;
  if (position < 1 || position > static_cast<int>(list.items.size())) return false;
  const std::string& entry = list.items[static_cast<std::size_t>(position - 1)];
  console.PrintAt(entry, kChosenEntryRow, 1, console.TextAttribute());
  const int record = list.records[static_cast<std::size_t>(position - 1)];
  // The exit entry, the separator and a "?" entry have no record: nothing to correct.
  if (record == 0) return false;

  const int change = ChooseChange(app, entry, CorrectionHeading(record, list.nameWidth));
  GameRecord game = app.season.ReadGame(record);
  if (!ChangeField(app, change, game)) return false;
  app.season.WriteGame(record, game);
  return WantsMore(console);
}

}  // namespace

void RunCorrections(App& app) {
  while (CorrectOneGame(app)) {
  }
  app.season.CloseAll();
}

}  // namespace dugout
