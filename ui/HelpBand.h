// The help band on the screen's bottom row names the keys of what is on screen now; a question
// that follows a list writes its own keys over the list's.
#pragma once

#include <string>

#include "ui/Cell.h"
#include "ui/Console.h"

namespace dugout {

inline constexpr int kHelpBandRow = 25;

// The keys from the column to the right edge, in the band's colours, blank-filled.
inline void ShowHelpBand(Console& console, std::string keys, int fromColumn = 1) {
  keys.resize(static_cast<std::size_t>(kScreenColumns - fromColumn + 1), ' ');
  console.PrintAt(keys, kHelpBandRow, fromColumn, attr::kTitleBand);
}

}  // namespace dugout
