#include "ui/MSGBOX.h"

#include <string>

#include "ui/Cell.h"
#include "ui/PrintPositions.h"

namespace dugout {

void MessageBox(Console& console, std::string_view text, int width, const ColourSet& colours) {
  const std::vector<std::string> lines = MessageLines(text, width);
  const int top = console.CursorRow();
  const int left = MessageBoxLeft(width);
  const int right = left + width + 3;
  const int k = static_cast<int>(lines.size());
  const std::string rule(static_cast<std::size_t>(width + 2), '\xCD');

  console.PrintAt("\xC9" + rule + "\xBB", top, left, colours.frame);
  for (int i = 0; i < k; ++i) {
    console.PrintAt("\xBA" + Blanks(width + 2) + "\xBA", top + 1 + i, left, colours.frame);
    console.PrintAt(lines[static_cast<std::size_t>(i)], top + 1 + i, left + 2, colours.text);
  }
  console.PrintAt("\xC8" + rule + "\xBC", top + k + 1, left, colours.frame);
  console.PaintBox(top + 1, right + 1, top + k + 1, right + 2, attr::kShadow);
  console.PaintBox(top + k + 2, left + 2, top + k + 2, right + 2, attr::kShadow);
  console.PlaceCursor(top + k + 1, left);
}

}  // namespace dugout
