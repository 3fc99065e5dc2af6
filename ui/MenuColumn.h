// The keyboard column menu: items laid out in columns, moved over with the cursor keys, ended by
// any other key.
#pragma once

#include <span>
#include <string>

#include "ui/Console.h"

namespace dugout {

struct MenuLayout {
  int first = 1;
  int normalAttr = attr::kBright;
  int highlightAttr = attr::kHighlight;
  int rowsPerColumn = 10;
  int columns = 1;
  int gap = 0;
  int topRow = 1;
  int leftColumn = 1;
};

struct MenuResult {
  int item;  // the item highlighted when the menu ended
  int key;   // the character code of an ordinary key, minus the scan code of any other key
};

MenuResult MenuColumn(Console& console, std::span<const std::string> items,
                      const MenuLayout& layout);

}  // namespace dugout
