#include "activities/Schedule.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "activities/SeasonDateList.h"
#include "activities/SharedPick.h"
#include "logic/DATE2DAY.h"
#include "logic/NumberForms.h"
#include "logic/SeasonCheck.h"
#include "ui/CALENDAR.h"
#include "ui/Flow.h"
#include "ui/HelpBand.h"
#include "ui/ReadLine.h"
#include "ui/Refusal.h"
#include "ui/ScreenNames.h"

namespace dugout {

namespace {

constexpr int kTeamListWidth = 20;
constexpr int kTeamListBottom = 24;
// The game-entry screen's help band: row 25 from column 27, clear of the team list's shadow.
constexpr int kHelpColumn = 27;
constexpr const char* kDayOrNightKeys = " D day  any other key night";
constexpr const char* kStoreKeys = " Y or Enter store  N or Esc drop";
// Escape at the home list takes the highlighted team, so the band must not promise a way out.
constexpr const char* kHomeListKeys = " Enter or Esc choose  \x18\x19 move  PgUp PgDn page";

// Where the game being entered is shown on "overl11".
constexpr int kPromptRow = 7, kPromptColumn = 33, kPromptWidth = 17;
constexpr int kAwayRow = 5, kAwayColumn = 31, kAwayWidth = 21;
constexpr int kHomeRow = 6, kHomeColumn = 28, kHomeWidth = 24;
constexpr int kGapRow = 15, kGapColumn = 45, kGapWidth = 8;
constexpr int kCounterRow = 19, kCounterColumn = 35, kCounterWidth = 13;
constexpr int kLastGameRow = 21, kLastGameColumn = 35, kLastGameWidth = 14;
constexpr int kCalendarRow = 1, kCalendarColumn = 56;
// The answer line of "overlay9": typed after "? ", up to the cell before the frame.
constexpr int kInterLeagueAnswerRow = 22, kInterLeagueAnswerColumn = 3;
constexpr int kInterLeagueAnswerLastColumn = 79;
// The game to confirm, on "over14".
constexpr int kConfirmAwayRow = 14, kConfirmAwayColumn = 3;
constexpr int kConfirmAtRow = 15, kConfirmAtColumn = 5;
constexpr int kConfirmHomeRow = 16, kConfirmHomeColumn = 3;
constexpr int kConfirmTimeRow = 18, kConfirmTimeColumn = 3;

// A number from the date text's digits, 0 when they are not digits (the calendar then shows no
// month rather than the program failing).
int DatePart(const std::string& date, std::size_t position, std::size_t length) {
  int value = 0;
  const char* first = date.data() + std::min(position, date.size());
  const char* last = date.data() + std::min(position + length, date.size());
  auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last ? value : 0;
}

void ShowEntryScreen(App& app, const std::string& date) {
  ShowLibraryScreen(app.console, app.library, screen::kScheduleEntry);
  CALENDAR(app.console, DatePart(date, 0, 2), DatePart(date, 3, 2), DatePart(date, 6, 4),
           kCalendarRow, kCalendarColumn, attr::kGreen, attr::kBright);
}

void Prompt(Console& console, const char* text) {
  console.PlaceCursor(kPromptRow, kPromptColumn);
  console.SetTextAttribute(attr::kPrompt);
  console.PrintText(text);
}

void ClearPrompt(Console& console) {
  console.PrintAt(Blanks(kPromptWidth), kPromptRow, kPromptColumn, console.TextAttribute());
}

// The help band tells the keys of the question on screen, not those of the list before it.
void ShowKeys(Console& console, const std::string& keys) {
  ShowHelpBand(console, keys, kHelpColumn);
}

// The team list at the top-left corner, opening on the item of the previous list.
PickResult PickTeam(App& app) {
  std::vector<std::string> names = app.tables.TeamNames();
  return PickShared(app, names, 1, 1, kTeamListWidth, kTeamListBottom);
}

// Each name fills its field, so that a dropped game's longer name leaves no tail behind it.
void ShowVisitor(App& app, int team) {
  app.console.PrintAt(LeftAligned(app.tables.TeamNumber(team).fullName, kAwayWidth), kAwayRow,
                      kAwayColumn, attr::kNormal);
}

void ShowHomeTeam(App& app, int team) {
  app.console.PrintAt(LeftAligned("at " + app.tables.TeamNumber(team).fullName, kHomeWidth),
                      kHomeRow, kHomeColumn, attr::kNormal);
}

// The count of games stored this date and the last of them, as the entry screen shows them.
void ShowStored(Console& console, int stored, const std::string& lastGame) {
  console.PrintAt(Blanks(kCounterWidth), kCounterRow, kCounterColumn, attr::kNormal);
  console.PrintAt(Blanks(kLastGameWidth), kLastGameRow, kLastGameColumn, attr::kNormal);
  console.PrintAt("GAME #" + PlainNumber(static_cast<float>(stored)), kCounterRow, kCounterColumn,
                  attr::kNormal);
  console.PrintAt(lastGame, kLastGameRow, kLastGameColumn, attr::kNormal);
}

// Refuses a damaged index before anything is written.
void CheckIndex(App& app) {
  if (auto refusal = SeasonIndexRefusal(app.season)) {
    const std::vector<std::string> rows = RefusalRows(*refusal);
    if (rows.size() == 1) RefuseActivity(app.console, {rows[0]});
    if (rows.size() == 2) RefuseActivity(app.console, {rows[0], rows[1]});
    RefuseActivity(app.console, {rows[0], rows[1], rows[2]});
  }
}

}  // namespace

std::vector<std::string> RefusalRows(const std::string& line) {
  if (static_cast<int>(line.size()) < kScreenColumns) return {line};
  std::vector<std::string> rows(1);
  for (std::size_t at = 0; at < line.size(); ++at) {
    rows.back() += line[at];
    if (line[at] == ' ' && at + 1 < line.size() && line[at + 1] == '\'' && at > 0 &&
        (line[at - 1] == ':' || line[at - 1] == ',')) {
      rows.back().pop_back();
      rows.emplace_back();
    }
  }
  return rows;
}

void RunSchedule(App& app) {
  Console& console = app.console;
  console.SetTextAttribute(attr::kNormal);
  CheckIndex(app);
  app.season.OpenGameFile();
  console.ClearScreen();

  const std::string date = SeasonDateList(app, DateListMode::kBuild).dateText;
  ShowEntryScreen(app, date);
  // The band as the entry screen has it, with the team list's keys, for each list after a question.
  const CellImage listKeys =
      console.SaveRect(kHelpBandRow, kHelpColumn, kHelpBandRow, kScreenColumns);

  const SeasonEnd end = app.season.ReadSeasonEnd();
  const int firstGame = end.LastDay == 0 ? 1 : end.FirstGame + end.GameCount;
  int lastGame = firstGame - 1;
  const int day = std::max(DateToSerial(date) - kSeasonBaseSerial, 1);
  int stored = 0;
  std::string lastStored;

  while (true) {
    GameRecord game;
    console.RestoreRect(kHelpBandRow, kHelpColumn, kHelpBandRow, kScreenColumns, listKeys);
    Prompt(console, "Select away team ");
    PickResult away = PickTeam(app);
    if (IsKey(away.key, kEscape)) break;
    game.AwayTeam = away.choice;

    ClearPrompt(console);
    console.SetTextAttribute(attr::kNormal);
    ShowVisitor(app, game.AwayTeam);

    Prompt(console, "Select home team ");
    ShowKeys(console, kHomeListKeys);
    console.SetTextAttribute(attr::kNormal);
    console.EndLine();
    // The key that ended this list is not looked at: Escape takes the highlighted team too.
    do {
      game.HomeTeam = PickTeam(app).choice;
      if (game.HomeTeam == game.AwayTeam) console.Beep();
    } while (game.HomeTeam == game.AwayTeam);

    ClearPrompt(console);
    ShowHomeTeam(app, game.HomeTeam);

    if (IsNationalLeague(game.AwayTeam) != IsNationalLeague(game.HomeTeam)) {
      console.Beep();
      console.AlertTone();
      ShowLibraryScreen(console, app.library, screen::kInterLeague);
      console.PlaceCursor(kInterLeagueAnswerRow, kInterLeagueAnswerColumn);
      console.SetTextAttribute(attr::kPanelAnswer);
      std::string answer = ReadLineText(console, "", kInterLeagueAnswerLastColumn);
      console.SetTextAttribute(attr::kNormal);
      ShowEntryScreen(app, date);
      // The screen painted afresh still tells what this date holds so far.
      if (stored >= 1) ShowStored(console, stored, lastStored);
      if (answer != "x" && answer != "X") continue;
      ShowVisitor(app, game.AwayTeam);
      ShowHomeTeam(app, game.HomeTeam);
    }

    // The day-or-night and store boxes go once the game is stored or dropped: the next game's
    // questions and warning must not be read against this game's box.
    const int rows = console.VideoState().rows;
    const CellImage beforeQuestions = console.SaveRect(1, 1, rows, kScreenColumns);
    ShowLibraryScreen(console, app.library, screen::kDayOrNight);
    ShowKeys(console, kDayOrNightKeys);
    KeyText dayOrNight = console.WaitKeyText();
    game.DayGame = IsKey(dayOrNight, 'D') || IsKey(dayOrNight, 'd') ? 1 : 0;

    console.SetTextAttribute(attr::kNormal);
    ShowLibraryScreen(console, app.library, screen::kConfirmGame);
    console.PrintAt(app.tables.TeamNumber(game.AwayTeam).fullName, kConfirmAwayRow,
                    kConfirmAwayColumn, attr::kNormal);
    console.PrintAt(" at ", kConfirmAtRow, kConfirmAtColumn, attr::kNormal);
    console.PrintAt(app.tables.TeamNumber(game.HomeTeam).fullName, kConfirmHomeRow,
                    kConfirmHomeColumn, attr::kNormal);
    console.PrintAt(std::string(game.DayGame == 1 ? "Day" : "Night") + " game", kConfirmTimeRow,
                    kConfirmTimeColumn, attr::kNormal);
    ShowKeys(console, kStoreKeys);

    KeyText confirm = console.WaitKeyText();
    console.RestoreRect(1, 1, rows, kScreenColumns, beforeQuestions);
    if (IsKey(confirm, 'N') || IsKey(confirm, 'n') || IsKey(confirm, kEscape)) continue;

    ++stored;
    ++lastGame;
    console.PrintAt(Blanks(kGapWidth), kGapRow, kGapColumn, attr::kNormal);
    game.DayNumber = day;
    app.season.WriteGame(lastGame, game);
    // The index record follows every stored game, so a program ended in the middle of a date
    // keeps the games already confirmed.
    app.season.WriteDateIndex(day, {firstGame, stored});

    lastStored = app.tables.TeamNumber(game.AwayTeam).abbreviation + " AT " +
                 app.tables.TeamNumber(game.HomeTeam).abbreviation;
    ShowStored(console, stored, lastStored);
    console.PrintAt(Blanks(kAwayWidth), kAwayRow, kAwayColumn, attr::kNormal);
    console.PrintAt(Blanks(kHomeWidth), kHomeRow, kHomeColumn, attr::kNormal);
    // One more would make the date's record unusable, and with it every later date.
    if (stored == kMaxGamesPerDate) break;
  }

  if (stored >= 1) app.season.WriteDateIndex(day, {firstGame, stored});
  if (stored == kMaxGamesPerDate) ShowRefusal(console, {kFullDateLine});
}

}  // namespace dugout
