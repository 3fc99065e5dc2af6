/*
 * Turns the text into lines, draws the box from the top border down, then darkens the cells to its
 * right and below, and leaves the cursor on the bottom border.
 */
#include "ui/MSGBOX.h"

#include <string>

#include "ui/Cell.h"

namespace dugout {

void MessageBox(Console& console, std::string_view text, int width, const ColourSet& colours) {
  const std::vector<std::string> lines = MessageLines(text, width);
  const int top = console.CursorRow();
  const int left = MessageBoxLeft(width);
  // Two borders and a blank inside each make the box width + 4 columns: width 30 at left 24 ends
  // at column 57.
  const int right = left + width + 3;
  const int k = static_cast<int>(lines.size());
  // Each border row whole, built in place: one write per row.
  const auto inner = static_cast<std::size_t>(width + 2);
  std::string topRow(inner + 2, '\xCD'), sideRow(inner + 2, ' '), bottomRow(inner + 2, '\xCD');
  topRow.front() = '\xC9';
  topRow.back() = '\xBB';
  sideRow.front() = sideRow.back() = '\xBA';
  bottomRow.front() = '\xC8';
  bottomRow.back() = '\xBC';

  console.PrintAt(topRow, top, left, colours.frame);
  for (int i = 0; i < k; ++i) {
    console.PrintAt(sideRow, top + 1 + i, left, colours.frame);
    // Goes over the blanks of the side row just written, so it must come second.
    console.PrintAt(lines[static_cast<std::size_t>(i)], top + 1 + i, left + 2, colours.text);
  }
  console.PrintAt(bottomRow, top + k + 1, left, colours.frame);
  console.PaintBox(top + 1, right + 1, top + k + 1, right + 2, attr::kShadow);
  console.PaintBox(top + k + 2, left + 2, top + k + 2, right + 2, attr::kShadow);
  console.PlaceCursor(top + k + 1, left);
}

}  // namespace dugout
