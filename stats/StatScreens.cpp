/*
 * Serves the statistics screens: it words and prints the warning about damaged files, finds those
 * files, and handles the team list and the Enter or Escape wait. StatisticsNotice builds the text
 * and ShowStatisticsNotice prints it, an empty text meaning that there is nothing to warn of.
 */
#include "stats/StatScreens.h"

#include <filesystem>
#include <string_view>
#include <vector>

#include "shell/DUGOUT.h"
#include "shell/SharedPick.h"

namespace dugout {

namespace {
constexpr int kTeamListRow = 2, kTeamListColumn = 9, kTeamListWidth = 22, kTeamListBottom = 23;
// The notice: one blank each side, inside the frame's two columns.
constexpr int kNoticeColumn = 2;
constexpr std::uint8_t kWarningColours = Colours(15, 4);
constexpr std::string_view kCutMark = "...";

struct Damaged {
  std::string path;
  std::vector<std::string> faults;
};

// Needs at least one entry. Only the first file's faults are told; the others are just named, as
// in "; also damaged: b, c".
std::string NoticeNaming(const std::vector<Damaged>& damaged, bool bareNames) {
  auto name = [&](const std::string& path) {
    return bareNames ? std::filesystem::path(path).filename().string() : path;
  };
  std::string line = StatisticsDamageLine(name(damaged[0].path), damaged[0].faults);
  for (std::size_t i = 1; i < damaged.size(); ++i) {
    line += (i == 1 ? "; also damaged: " : ", ") + name(damaged[i].path);
  }
  return line;
}
}  // namespace

std::string StatisticsNotice(const std::vector<std::string>& files, std::size_t width) {
  std::vector<Damaged> damaged;
  for (const std::string& path : files) {
    std::vector<std::string> faults = StatisticsFileFaults(path);
    if (!faults.empty()) damaged.push_back({path, std::move(faults)});
  }
  if (damaged.empty()) return {};
  std::string notice = NoticeNaming(damaged, false);
  // Full paths are tried first, then bare file names, and only then is the text cut. A cut notice
  // is exactly width characters long with its mark, so width must be at least the mark's 3.
  if (notice.size() > width) notice = NoticeNaming(damaged, true);
  if (notice.size() > width)
    notice = notice.substr(0, width - kCutMark.size()) + std::string(kCutMark);
  return notice;
}

void ShowStatisticsNotice(Console& console, const std::string& notice, int row) {
  if (notice.empty()) return;
  console.PrintAt(" " + notice + " ", row, kNoticeColumn, kWarningColours);
}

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
