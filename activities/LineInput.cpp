/*
 * Asks for a money line and a total for each game of a chosen date and writes both into the game's
 * record. Items are numbered from 1, and the list texts, the item-to-value functions and the
 * start-item searches must keep one order, since an item number is all that passes between them.
 * RunLineInput draws the game, opens each list on the stored value and writes after the second
 * choice. PickMoneyLine and PickTotal offer the same lists singly, without the key that keeps a
 * game.
 */
#include "activities/LineInput.h"

#include <cmath>
#include <optional>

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
// Items 1 to 19 are totals in steps of a half; item 20 is the marker.
constexpr int kNoMarkerItemsTotal = 19;

// The chosen item; nothing when the keep key ended the list.
std::optional<int> PickFrom(App& app, std::vector<std::string> items, int startItem,
                            const KeyText& alsoEnds = {}) {
  app.pickChoice = startItem;
  PickResult picked =
      PickShared(app, items, kListRow, kListColumn, kListWidth, kListBottom, alsoEnds);
  // Tested before the keep key, so an ending without a valid item leaves the activity whichever
  // key caused it.
  if (IsKey(picked.key, kEscape) || picked.choice < 1) throw LeaveActivity{};
  // Nothing is returned only when a keep key was passed in.
  if (!alsoEnds.empty() && picked.key == alsoEnds) return std::nullopt;
  return picked.choice;
}

// Line and total compare in the tenths they are stored in.
long Tenths(float value) {
  // Rounding to a whole number keeps float noise out of the comparison: 8.5 becomes 85.
  return std::lround(static_cast<double>(value) * 10.0);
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

// Items count from 1 and the table from 0; at() throws for an item outside the table, 0 included.
float MoneyLineOfItem(const Tables& tables, int item) {
  return static_cast<float>(tables.moneyLineValues.at(static_cast<std::size_t>(item - 1)));
}

// Item 1 gives 5.0, item 8 gives 8.5 and item 19 gives 14.0.
float TotalOfItem(int item) {
  return item > kNoMarkerItemsTotal ? kNoLine : 4.5f + 0.5f * static_cast<float>(item);
}

int MoneyLineStartItem(const Tables& tables, float stored) {
  const auto& values = tables.moneyLineValues;
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (Tenths(static_cast<float>(values[k])) == Tenths(stored)) return static_cast<int>(k) + 1;
  }
  return kMoneyLineStartItem;
}

int TotalStartItem(float stored) {
  // Runs one past the numbered totals, so a game stored with the marker opens on the last item.
  for (int item = 1; item <= kNoMarkerItemsTotal + 1; ++item) {
    if (Tenths(TotalOfItem(item)) == Tenths(stored)) return item;
  }
  return kTotalStartItem;
}

float PickMoneyLine(App& app) {
  // Dereferencing is sound because no keep key is passed, so the list yields an item or throws.
  return MoneyLineOfItem(app.tables,
                         *PickFrom(app, MoneyLineItems(app.tables), kMoneyLineStartItem));
}

float PickTotal(App& app) {
  return TotalOfItem(*PickFrom(app, TotalItems(app.tables), kTotalStartItem));
}

void RunLineInput(App& app) {
  Console& console = app.console;
  console.ClearScreen();
  ShowLibraryScreen(console, app.library, screen::kLineInputDates);
  const std::string date = SeasonDateList(app, DateListMode::kPick).dateText;
  for (DateGame& entry : GamesOfDate(app, date)) {
    GameRecord& game = entry.game;
    ShowGame(app, screen::kMoneyLine, date, game);
    const std::optional<int> line =
        PickFrom(app, MoneyLineItems(app.tables), MoneyLineStartItem(app.tables, game.MoneyLine),
                 kKeepGameKey);
    // Nothing has been assigned yet, so skipping at either list drops a line already chosen for
    // this game; games written earlier stay written.
    if (!line) continue;
    ShowGame(app, screen::kTotal, date, game);
    const std::optional<int> total =
        PickFrom(app, TotalItems(app.tables), TotalStartItem(game.Total), kKeepGameKey);
    if (!total) continue;
    game.MoneyLine = MoneyLineOfItem(app.tables, *line);
    game.Total = TotalOfItem(*total);
    app.season.WriteGame(entry.record, game);
  }
}

}  // namespace dugout
