// The message box's text broken into lines: pure, so the breaking is tested on its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dugout {

// Lines of at most width characters, each ending before a blank and holding no leading blanks;
// the blank a line ends at is dropped. A word longer than width is cut at width rather than
// lost or looped on.
std::vector<std::string> MessageLines(std::string_view text, int width);

// The box's left column, centred on the 80-column screen.
inline int MessageBoxLeft(int width) {
  return 40 - (width + 4) / 2;
}

}  // namespace dugout
