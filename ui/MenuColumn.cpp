/*
 * Runs a loop that draws the page, waits for a key or a click, and moves the highlight or returns.
 * Items are numbered from 1, and slots fill down each column before the next one starts. The page
 * start moves by whole columns, and the pointer's spots must be laid out anew when it does,
 * because clicks are matched to the same item numbers.
 */
#include "ui/MenuColumn.h"

#include <algorithm>

#include "logic/NumberForms.h"
#include "ui/MenuPointer.h"

namespace dugout {

namespace {

void DrawPage(Console& console, std::span<const std::string> items, const MenuLayout& layout,
              int pageStart, int highlighted) {
  // The first item sets the width of every slot: longer texts are cut to it, shorter ones filled
  // with blanks.
  const auto width = items.empty() ? std::size_t{0} : items[0].size();
  const int count = static_cast<int>(items.size());
  const int perPage = layout.rowsPerColumn * layout.columns;
  for (int k = 0; k < perPage; ++k) {
    int item = pageStart + k;
    int row = layout.topRow + k % layout.rowsPerColumn;
    int column =
        layout.leftColumn + (k / layout.rowsPerColumn) * (static_cast<int>(width) + layout.gap);
    // Slots past the last item are written as blanks, which wipes what an earlier page showed
    // there.
    std::string text = item <= count ? items[static_cast<std::size_t>(item - 1)] : std::string();
    text.resize(width, ' ');
    console.PrintAt(text, row, column,
                    item == highlighted ? layout.highlightAttr : layout.normalAttr);
  }
}

// Where the items of the shown page lie, for the pointer: item pageStart + k covers slot k; the
// items of other pages cover nothing.
std::vector<ItemSpot> PageSpots(const MenuLayout& layout, int width, int count, int pageStart) {
  std::vector<ItemSpot> spots(static_cast<std::size_t>(count));
  const int perPage = layout.rowsPerColumn * layout.columns;
  for (int k = 0; k < perPage && pageStart + k <= count; ++k) {
    const int row = layout.topRow + k % layout.rowsPerColumn;
    const int column = layout.leftColumn + (k / layout.rowsPerColumn) * (width + layout.gap);
    spots[static_cast<std::size_t>(pageStart + k - 1)] = {row, column, row, column + width - 1};
  }
  return spots;
}

}  // namespace

MenuResult MenuColumn(Console& console, std::span<const std::string> items,
                      const MenuLayout& layout) {
  const int count = static_cast<int>(items.size());
  // At least one row, since the slot arithmetic divides by it.
  const int rows = std::max(layout.rowsPerColumn, 1);
  MenuLayout shown = layout;
  shown.rowsPerColumn = rows;
  shown.columns = std::max(layout.columns, 1);
  const int perPage = rows * shown.columns;

  int highlighted = std::clamp(layout.first, 1, std::max(count, 1));
  // With 20 slots to a page, item 25 opens on the page that starts at 21: 25 - 24 % 20.
  int pageStart = highlighted - (highlighted - 1) % perPage;

  const int width = items.empty() ? 0 : static_cast<int>(items[0].size());
  MenuPointer pointer(console, PageSpots(shown, width, count, pageStart));
  int spotsStart = pageStart;
  while (true) {
    DrawPage(console, items, shown, pageStart, highlighted);
    if (pageStart != spotsStart) {
      pointer.Clicks().SetSpots(PageSpots(shown, width, count, pageStart));
      spotsStart = pageStart;
    }
    const MenuInput input = pointer.Next();
    if (input.started != 0) {
      // As Enter on the item the clicks chose.
      DrawPage(console, items, shown, pageStart, input.started);
      return {input.started, kEnter};
    }
    if (input.highlight != 0) {
      // Moved is not called here: it would forget the first click, and the second click would not
      // start the item.
      highlighted = input.highlight;
      continue;
    }
    const KeyText& key = input.key;
    // The cast keeps codes above 127 positive, apart from the negated scan codes.
    if (!IsExtendedKey(key)) return {highlighted, static_cast<unsigned char>(key[0])};
    const int before = highlighted;
    switch (ScanCode(key)) {
      case scan::kDown:
        if (highlighted < count) {
          ++highlighted;
          // One column is enough: with 10 rows and 2 columns, going from 20 to 21 moves the page
          // start from 1 to 11.
          if (highlighted >= pageStart + perPage) pageStart += rows;
        }
        break;
      case scan::kUp:
        if (highlighted > 1) {
          --highlighted;
          if (highlighted < pageStart) pageStart -= rows;
        }
        break;
      case scan::kLeft:
        // Within the first column the highlight goes to item 1: with 10 rows, 7 goes to 1, while
        // 14 goes to 4.
        if (highlighted <= rows) {
          highlighted = 1;
          pageStart = 1;
        } else {
          highlighted -= rows;
          if (highlighted < pageStart) pageStart -= rows;
        }
        break;
      case scan::kRight:
        highlighted = std::min(highlighted + rows, std::max(count, 1));
        if (highlighted >= pageStart + perPage) pageStart += rows;
        break;
      default:
        return {highlighted, -ScanCode(key)};
    }
    if (highlighted != before) pointer.Clicks().Moved(highlighted);
  }
}

// The items need one common length, as MenuColumn measures only the first.
std::vector<std::string> BoxedMenuItems(std::span<const std::string> texts) {
  constexpr int kItemWidth = 30;
  std::vector<std::string> items;
  items.reserve(texts.size());
  for (const std::string& text : texts) items.push_back(LeftAligned("      " + text, kItemWidth));
  return items;
}

}  // namespace dugout
