// The column menu: items laid out in columns, moved over with the cursor keys, ended by any other
// key. The pointer works it too (ui/MenuPointer.h): a click on an item highlights it, and a
// second click on it, or a double click, ends the menu on it as Enter would.
#pragma once

#include <span>
#include <string>
#include <vector>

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

// The boxed menu in the middle of the screen (the main menu, the change menu of a correction): one
// column of up to ten items from row 8, column 26.
inline constexpr MenuLayout kBoxedMenuLayout{
    .first = 1,
    .normalAttr = attr::kBright,
    .highlightAttr = attr::kHighlight,
    .rowsPerColumn = 10,
    .columns = 1,
    .gap = 0,
    .topRow = 8,
    .leftColumn = 26,
};
// Its items: each text after six blanks, filled out to 30 so the highlight spans the box.
std::vector<std::string> BoxedMenuItems(std::span<const std::string> texts);

}  // namespace dugout
