#include "activities/SeasonDateList.h"

#include "activities/SharedPick.h"
#include "logic/DATE2DAY.h"
#include "logic/MessageLines.h"
#include "ui/Flow.h"
#include "ui/ReadLine.h"
#include "ui/Refusal.h"
#include "ui/ScreenNames.h"

namespace dugout {

namespace {

constexpr int kListRow = 2, kListColumn = 2, kListWidth = 18, kListBottom = 22;
// Where the new date is typed on "over17": after " ? ", up to the cell before the frame.
constexpr int kNewDateRow = 12, kNewDateColumn = 50, kNewDateLastColumn = 75;
constexpr int kBuildDays = 14;

int Serial(const std::string& dateText) {
  return DateToSerial(dateText);
}

// Typed dates are accepted from the day after opening day to the last day of the season.
bool InTypedRange(const Tables& tables, int serial) {
  return serial >= Serial(tables.firstTypedDate) && serial <= Serial(tables.lastTypedDate);
}

[[noreturn]] void RefuseEarlierDate(Console& console) {
  RefuseActivity(console,
                 {"Error you can not build a schedule ", "of a day before last entered", ""},
                 attr::kGreen);
}

// With the last day built there is nothing left to offer: not even a typed date could be taken.
[[noreturn]] void RefuseFullSeason(App& app) {
  const std::string line = "The season is built to its last day, " + app.tables.lastTypedDate +
                           ": no later date can be built.";
  RefuseActivity(app.console, {line});
}

// The typed text, once accepted, is handed on as the text of its serial: "04/12/91" becomes
// "04-12-1991", so everything after reads one form. Escape goes back to the menu.
std::string EnterNewDate(App& app, int seasonEnd) {
  Console& console = app.console;
  const int base = Serial(app.tables.seasonBaseDate);
  while (true) {
    ShowLibraryScreen(console, app.library, screen::kNewDate);
    console.PlaceCursor(kNewDateRow, kNewDateColumn);
    std::optional<std::string> typed = ReadLineTextOrEscape(console, " ", kNewDateLastColumn);
    if (!typed) throw LeaveActivity{};
    int serial = DateToSerial(*typed);
    // A refused date is asked for again on the window painted afresh, so nothing of it stays.
    if (!InTypedRange(app.tables, serial)) {
      console.AlertTone();
      continue;
    }
    if (serial - base <= seasonEnd) RefuseEarlierDate(console);
    return SerialToDate(serial);
  }
}

}  // namespace

std::string DateItem(int serial) {
  std::string date = SerialToDate(serial);
  return WeekdayName(DATE2DAY(date)) + "    " + date;
}

std::vector<std::string> BuildModeItems(int seasonEnd) {
  const Tables& tables = FixedTables();
  const int base = Serial(tables.seasonBaseDate);
  // Counted as days left, so no season end, however large, overflows the sum.
  const int daysLeft = LastBuildableDay(tables) - seasonEnd;
  std::vector<std::string> items;
  for (int k = 1; k <= kBuildDays && k <= daysLeft; ++k) {
    items.push_back(DateItem(base + seasonEnd + k));
  }
  items.push_back(kNewDateItem);
  return items;
}

std::vector<std::string> PickModeItems(int seasonEnd) {
  const int base = Serial(FixedTables().seasonBaseDate);
  std::vector<std::string> items;
  for (int k = 1; k <= seasonEnd; ++k) items.push_back(DateItem(base + k));
  return items;
}

std::string NoGamesLine(const std::string& dateText) {
  return dateText + " has no games: no schedule was built for that date.";
}

DateIndexRecord UsableDateRecord(App& app, const std::string& dateText) {
  app.season.OpenDateIndex();
  const DateIndexRecord record =
      app.season.ReadDateIndex(DateToSerial(dateText) - kSeasonBaseSerial);
  app.season.OpenGameFile();
  if (record == DateIndexRecord{}) RefuseActivity(app.console, {NoGamesLine(dateText)});
  if (!IsUsableIndexRecord(record) || !app.season.HoldsGamesOf(record)) {
    app.console.AlertTone();
    throw LeaveActivity{};
  }
  return record;
}

std::vector<DateGame> GamesOfDate(App& app, const std::string& dateText) {
  const DateIndexRecord index = UsableDateRecord(app, dateText);
  const std::vector<GameRecord> games = app.season.ReadGames(index.FirstGame, index.GameCount);
  std::vector<DateGame> dateGames;
  dateGames.reserve(games.size());
  for (std::size_t i = 0; i < games.size(); ++i) {
    dateGames.push_back({index.FirstGame + static_cast<int>(i), games[i]});
  }
  return dateGames;
}

void ShowNoSeasonData(Console& console) {
  console.ClearScreen();
  console.PrintText("Season begining ");
  console.PrintText(" has no data as yet");
}

DateChoice SeasonDateList(App& app, DateListMode mode) {
  Console& console = app.console;
  const bool build = mode == DateListMode::kBuild;

  ShowLibraryScreen(console, app.library, build ? screen::kBuildDates : screen::kPickDates);
  app.season.OpenDateIndex();
  const int seasonEnd = app.season.ReadSeasonEnd().LastDay;
  if (seasonEnd == 0) ShowNoSeasonData(console);
  if (build && seasonEnd >= LastBuildableDay(app.tables)) RefuseFullSeason(app);

  std::vector<std::string> items = build ? BuildModeItems(seasonEnd) : PickModeItems(seasonEnd);
  // An empty season offers nothing to pick: the no-data line stays readable, and a key goes
  // back to the menu.
  if (items.empty()) {
    console.WaitKeyText();
    throw LeaveActivity{};
  }
  app.pickChoice = build ? 1 : seasonEnd;
  PickResult picked = PickShared(app, items, kListRow, kListColumn, kListWidth, kListBottom);
  console.PlaceCursor(1, 1);

  if (picked.choice < 1) throw LeaveActivity{};

  DateChoice choice;
  choice.item = picked.choice;
  choice.key = picked.key;
  const std::string& item = items[static_cast<std::size_t>(picked.choice - 1)];
  const bool newDate = build && item == kNewDateItem;
  // Every date item ends with its date text.
  if (!newDate) choice.dateText = item.substr(item.size() - 10);
  if (newDate) choice.dateText = EnterNewDate(app, seasonEnd);
  // Escape is looked at only now, so Escape on the new-date item still asks for the date first.
  if (IsKey(picked.key, kEscape)) throw LeaveActivity{};
  return choice;
}

StoredSeason SeasonOrRefuse(App& app) {
  std::string fault;
  try {
    StoredSeason season = StoredSeason::ReadThrough(app.season);
    (void)season.Dates(1, season.LastDay());
    return season;
  } catch (const SeasonDamage& damage) {
    fault = damage.what();
  }
  // Broken between words, so that the file, the date and the records can be read whole; the
  // longest of these lines takes two rows.
  std::vector<std::string> lines = MessageLines(fault, kScreenColumns);
  while (lines.size() > 2) {
    lines[lines.size() - 2] += " " + lines.back();
    lines.pop_back();
  }
  RefuseActivity(app.console, {lines.front(), lines.size() > 1 ? lines.back() : ""});
}

}  // namespace dugout
