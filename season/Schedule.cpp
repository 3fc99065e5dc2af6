#include "season/Schedule.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "season/CALENDAR.h"
#include "season/DATE2DAY.h"
#include "season/SeasonDateList.h"
#include "shell/SharedPick.h"
#include "ui/Flow.h"
#include "ui/NumberForms.h"
#include "ui/ReadLine.h"

namespace dugout {

namespace {

constexpr int kTeamListWidth = 20;
constexpr int kTeamListBottom = 24;
constexpr int kPromptRow = 7, kPromptColumn = 33;
constexpr int kBlinkingBrightWhite = 31;
// The game-entry screen's help band: row 25 from column 27, clear of the team list's shadow.
constexpr int kHelpRow = 25, kHelpColumn = 27;
constexpr const char* kDayOrNightKeys = " D day  any other key night";
constexpr const char* kStoreKeys = " Enter store  N drop  Esc drop  any other key store";

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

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
  ShowLibraryScreen(app.console, app.library, "overl11");
  CALENDAR(app.console, DatePart(date, 0, 2), DatePart(date, 3, 2), DatePart(date, 6, 4), 1, 56,
           2, 15);
}

void Prompt(Console& console, const char* text) {
  console.PlaceCursor(kPromptRow, kPromptColumn);
  console.SetColour(kBlinkingBrightWhite, 0);
  console.PrintText(text);
}

void ClearPrompt(Console& console) {
  console.PrintAt(Blanks(17), kPromptRow, kPromptColumn, console.TextAttribute());
}

// The help band tells the keys of the question on screen, not those of the list before it.
void ShowKeys(Console& console, std::string keys) {
  keys.resize(static_cast<std::size_t>(kScreenColumns - kHelpColumn + 1), ' ');
  console.PrintAt(keys, kHelpRow, kHelpColumn, attr::kTitleBand);
}

// The team list at the top-left corner, opening on the item of the previous list.
PickResult PickTeam(App& app) {
  std::vector<std::string> names;
  for (const Team& team : app.tables.teams) names.push_back(team.fullName);
  return PickShared(app, names, 1, 1, kTeamListWidth, kTeamListBottom);
}

// Refuses a damaged index before anything is written.
void CheckIndex(App& app) {
  app.season.OpenDateIndex();
  int last = app.season.ReadSeasonEnd().LastDay;
  std::vector<DateIndexRecord> records;
  for (int day = 1; day <= last; ++day) records.push_back(app.season.ReadDateIndex(day));
  std::error_code error;
  auto length = std::filesystem::file_size(kDateIndexFileName, error);
  bool whole = error || length % kDateIndexRecordLength == 0;
  if (auto refusal = IndexRefusal(records, whole)) {
    Console& console = app.console;
    console.SetColour(7, 0);
    console.ClearScreen();
    console.PrintLine(*refusal);
    console.AlertTone();
    ReadLineText(console, "Enter to return to Menu");
    throw LeaveActivity{};
  }
}

}  // namespace

std::optional<std::string> IndexRefusal(const std::vector<DateIndexRecord>& records,
                                        bool wholeRecords) {
  if (!wholeRecords) {
    return std::string(kDateIndexFileName) +
           " ends in a half-written record: no schedule can be built on it.";
  }
  if (records.empty()) return std::nullopt;
  const DateIndexRecord& last = records.back();
  if (!IsUsableIndexRecord(last)) {
    return std::string(kDateIndexFileName) +
           ": the last date's record is damaged: no schedule can be built on it.";
  }
  const int nextFree = last.FirstGame + last.GameCount;
  for (const DateIndexRecord& record : records) {
    if (IsUsableIndexRecord(record) && record.FirstGame + record.GameCount > nextFree) {
      return std::string(kDateIndexFileName) +
             ": the last date's games overlap an earlier date's: no schedule can be built on it.";
    }
  }
  return std::nullopt;
}

void RunSchedule(App& app) {
  Console& console = app.console;
  console.SetColour(7, 0);
  CheckIndex(app);
  app.season.OpenGameFile();
  console.ClearScreen();

  const std::string date = SeasonDateList(app, DateListMode::kBuild).dateText;
  ShowEntryScreen(app, date);
  // The band as the entry screen has it, with the team list's keys, for each list after a question.
  const CellImage listKeys = console.SaveRect(kHelpRow, kHelpColumn, kHelpRow, kScreenColumns);

  const SeasonEnd end = app.season.ReadSeasonEnd();
  const int firstGame = end.LastDay == 0 ? 1 : end.FirstGame + end.GameCount;
  int lastGame = firstGame - 1;
  const int day = std::max(DateToSerial(date) - kSeasonBaseSerial, 1);
  int stored = 0;

  while (true) {
    GameRecord game;
    console.RestoreRect(kHelpRow, kHelpColumn, kHelpRow, kScreenColumns, listKeys);
    Prompt(console, "Select away team ");
    PickResult away = PickTeam(app);
    if (IsKey(away.key, kEscape)) break;
    game.AwayTeam = away.choice;

    ClearPrompt(console);
    console.SetColour(7, 0);
    console.PrintAt(app.tables.TeamNumber(game.AwayTeam).fullName, 5, 31, 7);

    Prompt(console, "Select home team ");
    console.SetColour(7, 0);
    console.EndLine();
    // The key that ended this list is not looked at: Escape takes the highlighted team too.
    do {
      game.HomeTeam = PickTeam(app).choice;
      if (game.HomeTeam == game.AwayTeam) console.Beep();
    } while (game.HomeTeam == game.AwayTeam);

    ClearPrompt(console);
    console.PrintAt("at " + app.tables.TeamNumber(game.HomeTeam).fullName, 6, 28, 7);

    if (IsNationalLeague(game.AwayTeam) != IsNationalLeague(game.HomeTeam)) {
      console.Beep();
      console.AlertTone();
      ShowLibraryScreen(console, app.library, "overlay9");
      console.PlaceCursor(22, 3);
      console.SetColour(7, 1);
      std::string answer = ReadLineText(console, "");
      console.SetColour(7, 0);
      ShowEntryScreen(app, date);
      if (answer != "x" && answer != "X") continue;
    }

    ShowLibraryScreen(console, app.library, "over12");
    ShowKeys(console, kDayOrNightKeys);
    KeyText dayOrNight = console.WaitKeyText();
    game.DayGame = IsKey(dayOrNight, 'D') || IsKey(dayOrNight, 'd') ? 1 : 0;

    console.SetColour(7, 0);
    ShowLibraryScreen(console, app.library, "over14");
    console.PrintAt(app.tables.TeamNumber(game.AwayTeam).fullName, 14, 3, 7);
    console.PrintAt(" at ", 15, 5, 7);
    console.PrintAt(app.tables.TeamNumber(game.HomeTeam).fullName, 16, 3, 7);
    console.PrintAt(std::string(game.DayGame == 1 ? "Day" : "Night") + " game", 18, 3, 7);
    ShowKeys(console, kStoreKeys);

    KeyText confirm = console.WaitKeyText();
    if (IsKey(confirm, 'N') || IsKey(confirm, 'n') || IsKey(confirm, kEscape)) continue;

    ++stored;
    ++lastGame;
    console.PrintAt(Blanks(8), 15, 45, 7);
    game.DayNumber = day;
    app.season.WriteGame(lastGame, game);
    // The index record follows every stored game, so a program ended in the middle of a date
    // keeps the games already confirmed.
    app.season.WriteDateIndex(day, {firstGame, stored});

    console.PrintAt(Blanks(13), 19, 35, 7);
    console.PrintAt(Blanks(14), 21, 35, 7);
    console.PrintAt("GAME #" + PlainNumber(static_cast<float>(stored)), 19, 35, 7);
    console.PrintAt(app.tables.TeamNumber(game.AwayTeam).abbreviation + " AT " +
                        app.tables.TeamNumber(game.HomeTeam).abbreviation,
                    21, 35, 7);
    console.PrintAt(Blanks(21), 5, 31, 7);
    console.PrintAt(Blanks(24), 6, 28, 7);
  }

  if (stored >= 1) app.season.WriteDateIndex(day, {firstGame, stored});
}

}  // namespace dugout
