#include "stats/StatScreens.h"

#include <vector>

#include "shell/DUGOUT.h"
#include "shell/SharedPick.h"

namespace dugout {

namespace {
constexpr int kTeamListRow = 2, kTeamListColumn = 9, kTeamListWidth = 22, kTeamListBottom = 23;
}  // namespace

StatisticsPaths FindStatisticsFiles() {
  return {FindDataFile(kSituationFileName), FindDataFile(kTotalsFileName),
          FindDataFile(kHeadToHeadFileName)};
}

PickResult PickStatTeam(App& app) {
  std::vector<std::string> names = app.tables.TeamNames();
  return PickShared(app, names, kTeamListRow, kTeamListColumn, kTeamListWidth, kTeamListBottom);
}

bool WaitEnterOrEscape(Console& console) {
  for (;;) {
    const KeyText key = console.WaitKeyText();
    if (IsKey(key, kEnter)) return true;
    if (IsKey(key, kEscape)) return false;
  }
}

}  // namespace dugout
