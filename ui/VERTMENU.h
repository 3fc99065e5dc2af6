// The pick list: a scrolling chooser in a double-line box with a drop shadow, worked with the
// cursor keys, typed letters, the pointer and its wheel. Every choice of team, line, total, date or
// game goes through it. While it runs it owns the keyboard and the pointer; when it ends, the
// screen under the box is as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/ColourSet.h"
#include "ui/Console.h"
#include "ui/Keys.h"

namespace dugout {

struct PickResult {
  int choice;   // the item highlighted at the end; 0 when the list had no items
  KeyText key;  // Enter or Escape, or the caller's own end key
};

// Where the box lies, rows and columns 1-based.
struct PickGeometry {
  int top;      // top border row (the cursor row at the call)
  int left;     // left border column (the cursor column at the call)
  int first;    // first item row
  int last;     // last item row; top when there are no items
  int right;    // right border column, the scroll bar's column when the list scrolls
  int visible;  // item rows
  int bottom;   // the lowest row the bottom border may use, once settled against the screen
  bool scrolls;
  friend bool operator==(const PickGeometry&, const PickGeometry&) = default;
};

// The number of the last non-empty item; empty items before it show as blank rows.
int ShownItemCount(const std::vector<std::string>& items);

// bottom 0 means the screen's last row minus 1, and no bottom lies lower than that.
PickGeometry ComputePickGeometry(int cursorRow, int cursorColumn, int itemCount, int width,
                                 int bottom, int screenRows);

// The frame attribute with foreground and background exchanged; the blink bit becomes the
// foreground's intensity.
std::uint8_t ScrollBarAttribute(std::uint8_t frame);

// The thumb's row for the given choice, or 0 when the bar has no room between its arrows (or the
// list does not scroll).
int ThumbRow(const PickGeometry& geometry, int itemCount, int choice);

// Shows items at the cursor, the box's top-left corner, with choice highlighted (out of range:
// item 1), and runs until Enter or Escape (the right button counts as Escape). Visible items "-"
// become lines in the caller's list when the box is first drawn. width is the item field's
// width. A notch of the wheel, wherever the pointer is, moves the highlight three items as the
// arrow keys would, but stops at the first and the last. Only pointer presses and notches made
// while the list shows act on it. The text cursor is hidden while it runs and stays hidden. An
// App-level wrapper would make this kit depend on the shell, so callers pass and keep the shared
// choice themselves. A caller with a way out of its own names the key (alsoEnds, none when empty)
// that ends the list as well.
PickResult PickList(Console& console, std::vector<std::string>& items, int choice, int width,
                    int bottom, const ColourSet& colours, const KeyText& alsoEnds = {});

}  // namespace dugout
