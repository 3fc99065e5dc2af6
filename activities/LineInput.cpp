#include "activities/LineInput.h"

#include "activities/SeasonDateList.h"
#include "activities/SharedPick.h"
#include "logic/NumberForms.h"
#include "ui/Flow.h"
#include "ui/ScreenNames.h"

namespace dugout {

namespace {

constexpr int kListRow = 2, kListColumn = 6, kListWidth = 8, kListBottom = 23;
// Where the game is shown on the money-line and total screens.
constexpr int kDateRow = 7, kDateColumn = 55;
constexpr int kAwayRow = 10, kHomeRow = 12, kTeamColumn = 45;
constexpr int kNoMarkerItemsMoney = 49;
constexpr int kNoMarkerItemsTotal = 19;

int PickFrom(App& app, std::vector<std::string> items, int startItem) {
  app.pickChoice = startItem;
  PickResult picked = PickShared(app, items, kListRow, kListColumn, kListWidth, kListBottom);
  if (IsKey(picked.key, kEscape) || picked.choice < 1) throw LeaveActivity{};
  return picked.choice;
}

void ShowGame(App& app, const char* screenName, const std::string& date, const GameRecord& game) {
  Console& console = app.console;
  ShowLibraryScreen(console, app.library, screenName);
  console.PrintAt(date, kDateRow, kDateColumn, console.TextAttribute());
  console.PrintAt(app.tables.FullName(game.AwayTeam), kAwayRow, kTeamColumn,
                  console.TextAttribute());
  console.PrintAt(app.tables.FullName(game.HomeTeam), kHomeRow, kTeamColumn,
                  console.TextAttribute());
}

}  // namespace

std::vector<std::string> MoneyLineItems(const Tables& tables) {
  std::vector<std::string> items;
  for (int i = 0; i < kNoMarkerItemsMoney; ++i) {
    items.push_back(
        "  " + NumberText(static_cast<float>(tables.moneyLineValues[static_cast<std::size_t>(i)])));
  }
  items.push_back("NO LINE");
  return items;
}

std::vector<std::string> TotalItems(const Tables& tables) {
  return {tables.totalChoices.begin(), tables.totalChoices.end()};
}

float MoneyLineOfItem(const Tables& tables, int item) {
  return static_cast<float>(tables.moneyLineValues.at(static_cast<std::size_t>(item - 1)));
}

float TotalOfItem(int item) {
  return item > kNoMarkerItemsTotal ? kNoLine : 4.5f + 0.5f * static_cast<float>(item);
}

float PickMoneyLine(App& app) {
  return MoneyLineOfItem(app.tables,
                         PickFrom(app, MoneyLineItems(app.tables), kMoneyLineStartItem));
}

float PickTotal(App& app) {
  return TotalOfItem(PickFrom(app, TotalItems(app.tables), kTotalStartItem));
}

void RunLineInput(App& app) {
  Console& console = app.console;
  console.ClearScreen();
  ShowLibraryScreen(console, app.library, screen::kLineInputDates);
  const std::string date = SeasonDateList(app, DateListMode::kPick).dateText;
  for (DateGame& entry : GamesOfDate(app, date)) {
    GameRecord& game = entry.game;
    ShowGame(app, screen::kMoneyLine, date, game);
    const float line = PickMoneyLine(app);
    ShowGame(app, screen::kTotal, date, game);
    const float total = PickTotal(app);
    game.MoneyLine = line;
    game.Total = total;
    app.season.WriteGame(entry.record, game);
  }
}

}  // namespace dugout
