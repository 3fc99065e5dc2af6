/*
 * Condenses the faults of the statistics files into one line of limited width and prints it on a
 * framed screen; also holds the team list and the key wait that go with such screens. The line is
 * tried with full paths, then with bare names, and is cut only if both are too long.
 */
#include "activities/StatScreens.h"

#include <filesystem>
#include <string_view>
#include <vector>

#include "activities/SharedPick.h"

namespace dugout {

namespace {
constexpr int kTeamListRow = 2, kTeamListColumn = 9, kTeamListWidth = 22, kTeamListBottom = 23;
// The notice: one blank each side, inside the frame's two columns.
constexpr int kNoticeColumn = 2;
constexpr std::string_view kCutMark = "...";

struct Damaged {
  std::string path;
  std::vector<std::string> faults;
};

// The first damaged file's line, and the names of the others after it.
struct NoticeParts {
  // Kept apart so that the first can be shortened without touching the others.
  std::string first, others;
  std::size_t Size() const { return first.size() + others.size(); }
};

// Needs at least one damaged file, since damaged[0] is read unasked. With files a, b and c
// damaged, others becomes "; also damaged: b, c".
NoticeParts NoticeNaming(const std::vector<Damaged>& damaged, bool bareNames) {
  auto name = [&](const std::string& path) {
    return bareNames ? std::filesystem::path(path).filename().string() : path;
  };
  NoticeParts parts{StatisticsDamageLine(name(damaged[0].path), damaged[0].faults), ""};
  for (std::size_t i = 1; i < damaged.size(); ++i) {
    parts.others += (i == 1 ? "; also damaged: " : ", ") + name(damaged[i].path);
  }
  return parts;
}

}  // namespace

std::string StatisticsNotice(const std::vector<std::string>& files, std::size_t width) {
  std::vector<Damaged> damaged;
  for (const std::string& path : files) {
    std::vector<std::string> faults = StatisticsFileFaults(path);
    if (!faults.empty()) damaged.push_back({path, std::move(faults)});
  }
  if (damaged.empty()) return {};
  NoticeParts parts = NoticeNaming(damaged, false);
  if (parts.Size() > width) parts = NoticeNaming(damaged, true);
  if (parts.Size() <= width) return parts.first + parts.others;
  // The first file's faults give way before the names of the others.
  const std::string cut(kCutMark);
  // Strictly less, so at least one character of the first line survives. At width 76 with 30
  // characters of others, 43 are kept, and 43 + 3 + 30 fills the 76.
  if (parts.others.size() + cut.size() < width) {
    return parts.first.substr(0, width - parts.others.size() - cut.size()) + cut + parts.others;
  }
  // The other names alone leave no room, so the end of the whole line goes. The subtraction is
  // unsigned: width must be at least 3.
  return (parts.first + parts.others).substr(0, width - cut.size()) + cut;
}

void ShowStatisticsNotice(Console& console, const std::string& notice, int row) {
  // Without this, an empty notice would still paint its two blanks in the warning colour.
  if (notice.empty()) return;
  console.PrintAt(" " + notice + " ", row, kNoticeColumn, attr::kRedPanel);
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
