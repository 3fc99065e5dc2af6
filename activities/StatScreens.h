// What the team stat review and the team match-up share: the statistics notice, the team pick
// both show, and the colours they print their figures in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "activities/App.h"
#include "logic/TeamStats.h"
#include "ui/Keys.h"
#include "ui/VERTMENU.h"

namespace dugout {

// The widest notice a framed screen has room for: its row inside the frame, less a blank on
// either side.
inline constexpr std::size_t kNoticeWidth = 76;

// The one line a screen of figures from these files carries when any of them is damaged: the
// first damaged file named by its path as found (by its bare name when the path leaves no room)
// with what is wrong with it, then the names of the others; cut to width if it is still too
// long. Empty when every file is sound. Worked out once with the figures, so that a screen
// shown again tells of the files its figures came from.
std::string StatisticsNotice(const std::vector<std::string>& files,
                             std::size_t width = kNoticeWidth);

// The notice in the warning colours at the given row of a framed screen, inside its frame;
// nothing for an empty one.
void ShowStatisticsNotice(Console& console, const std::string& notice, int row);

// The 26 full names in team-number order, in the list at row 2, column 9; the chosen item is the
// team number. Enter or Escape ends it: the caller decides what Escape means.
PickResult PickStatTeam(App& app);

// Waits for Enter or Escape, ignoring every other key; true for Enter.
bool WaitEnterOrEscape(Console& console);

}  // namespace dugout
