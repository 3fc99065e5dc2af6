// What the team stat review and the team match-up share: where the statistics files are read
// from, the team pick both show, and the colours they print their figures in.
#pragma once

#include <cstdint>
#include <string>

#include "shell/App.h"
#include "stats/TeamStats.h"
#include "ui/Keys.h"
#include "ui/VERTMENU.h"

namespace dugout {

// The shipped files where this run finds them (the current folder first, then DUGOUT_DATA, then
// the installed data folder), looked for afresh at each computation so that a file put in place
// while the program runs is seen at the next one.
StatisticsPaths FindStatisticsFiles();

// The 26 full names in team-number order, in the list at row 2, column 9; the chosen item is the
// team number. Enter or Escape ends it: the caller decides what Escape means.
PickResult PickStatTeam(App& app);

// Foreground on background as the screens give them: a background keeps its three low bits, a
// foreground of 16 or more blinks.
constexpr std::uint8_t Colours(int foreground, int background) {
  return static_cast<std::uint8_t>((foreground & 0x0F) | ((foreground & 0x10) ? 0x80 : 0) |
                                   ((background & 0x07) << 4));
}

// Waits for Enter or Escape, ignoring every other key; true for Enter.
bool WaitEnterOrEscape(Console& console);

}  // namespace dugout
