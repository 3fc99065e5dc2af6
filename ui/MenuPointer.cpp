/*
 * Turns what the console reports of the mouse into highlights and starts of menu items.
 * MenuPointer::Next looks for a key first, then has Turn pass new presses and the button state to
 * MenuClicks, which decides what they mean; it sleeps only after a turn without a press or a
 * result. KeyedItems works on a screen already drawn: it finds the items in the text, paints the
 * one highlighted, and gives the key of the one started. Item numbers count from 1, and 0 stands
 * for none.
 */
#include "ui/MenuPointer.h"

#include <algorithm>
#include <optional>

#include "logic/Cp437.h"

namespace dugout {

namespace {

// Button number as MousePresses takes it, and its bit in the buttons held.
constexpr int kLeftButton = 1;
constexpr int kLeftBit = 1;

bool IsText(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code != ' ' && code != 0 && !IsCp437FrameLine(code);
}

// The 0-based columns of the first and the last character of a row's text, frame lines left out.
struct TextExtent {
  std::size_t first;
  std::size_t last;
};
std::optional<TextExtent> TextOf(const std::string& row) {
  const auto first = std::find_if(row.begin(), row.end(), IsText);
  if (first == row.end()) return std::nullopt;
  const auto last = std::find_if(row.rbegin(), row.rend(), IsText);
  // The reverse iterator is measured from rend: in a row of two blanks, "ab" and a blank, the b is
  // 4 short of it, which gives index 3.
  return TextExtent{static_cast<std::size_t>(first - row.begin()),
                    static_cast<std::size_t>(row.rend() - last - 1)};
}

ItemSpot KeyedItemSpot(const std::vector<std::string>& rows, char key) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::optional<TextExtent> text = TextOf(rows[r]);
    if (!text || rows[r][text->first] != key) continue;
    const std::size_t after = text->first + 1;
    const char next = after < rows[r].size() ? rows[r][after] : ' ';
    if (next != ' ' && next != ')') continue;
    ItemSpot spot{static_cast<int>(r) + 1, static_cast<int>(text->first) + 1,
                  static_cast<int>(r) + 1, static_cast<int>(text->last) + 1};
    for (std::size_t below = r + 1; below < rows.size(); ++below) {
      const std::optional<TextExtent> more = TextOf(rows[below]);
      // With the key in column 5, a row whose text begins in column 8 still belongs to the item; a
      // blank row or one beginning in column 5 ends it.
      if (!more || more->first <= text->first) break;
      spot.bottom = static_cast<int>(below) + 1;
      spot.right = std::max(spot.right, static_cast<int>(more->last) + 1);
    }
    return spot;
  }
  return {};
}

}  // namespace

// --- The rules -----------------------------------------------------------------------------------

void MenuClicks::SetSpots(std::vector<ItemSpot> spots) {
  spots_ = std::move(spots);
  clicks_.Forget();
  // A button still held from the old layout does nothing until it is pressed anew.
  captured_ = false;
}

int MenuClicks::ItemAt(PointerCell at) const {
  for (std::size_t k = 0; k < spots_.size(); ++k) {
    if (spots_[k].Holds(at.row, at.column)) return static_cast<int>(k) + 1;
  }
  return 0;
}

void MenuClicks::Press(PointerCell at) {
  const int item = ItemAt(at);
  if (item == 0) return;
  captured_ = true;
  highlighted_ = item;
}

void MenuClicks::Hold(PointerCell at) {
  if (!captured_) return;
  if (const int item = ItemAt(at); item != 0) highlighted_ = item;
}

// The item under the release counts, not the one pressed. A click on 3 at tick 100 only highlights
// it; 3 again at tick 150 starts it, being the last one clicked; 5 at tick 105 instead would start
// 3 and put the highlight back there.
int MenuClicks::Release(PointerCell at, std::int64_t tick) {
  if (!captured_) return 0;
  // Comes before the capture is dropped, as Hold does nothing without one.
  Hold(at);
  captured_ = false;
  if (ItemAt(at) == 0) return 0;
  // Read before Click, which replaces the remembered item.
  const int before = clicks_.Last();
  if (const int first = clicks_.Click(highlighted_, tick); first != 0) {
    highlighted_ = first;
    return first;
  }
  return before == highlighted_ ? highlighted_ : 0;
}

// --- From the console ----------------------------------------------------------------------------

MenuPointer::MenuPointer(Console& console, std::vector<ItemSpot> spots)
    : console_(console), clicks_(std::move(spots)) {
  console_.MouseForgetPresses();
}

MenuInput MenuPointer::Next() {
  while (true) {
    KeyText key = console_.ReadKey();
    if (!key.empty()) return {.key = std::move(key), .highlight = 0, .started = 0};
    const int before = clicks_.Highlighted();
    const Turned turned = Turn();
    if (turned.started != 0) return {.key = {}, .highlight = 0, .started = turned.started};
    if (clicks_.Highlighted() != before) {
      return {.key = {}, .highlight = clicks_.Highlighted(), .started = 0};
    }
    // Keys may already wait in the console's buffer, so sleep only after a quiet turn.
    if (!turned.pressed) console_.WaitForInput(kForever);
  }
}

MenuPointer::Turned MenuPointer::Turn() {
  const PointerPresses left = console_.MousePresses(kLeftButton);
  const PointerState now = console_.MouseState();
  // One tick serves the whole turn, so clicks taken in together count as no time apart.
  const std::int64_t tick = console_.ElapsedTicks();
  Turned turned{.pressed = left.count > 0, .started = 0};
  if (left.count > 0) {
    const PointerCell press = CellAt(left.x, left.y);
    // Presses that came together with their releases: each one is a whole click at the spot of
    // the last, which is all the device tells.
    if (clicks_.Captured()) turned.started = clicks_.Release(press, tick);
    // Of 3 presses, the first two become clicks here; the last may still be held, so the button
    // state below decides it.
    for (int k = 1; k < left.count && turned.started == 0; ++k) {
      clicks_.Press(press);
      turned.started = clicks_.Release(press, tick);
    }
    if (turned.started != 0) return turned;
    clicks_.Press(press);
  }
  if (clicks_.Captured()) {
    const PointerCell at = CellAt(now.x, now.y);
    if ((now.buttons & kLeftBit) != 0) {
      clicks_.Hold(at);
    } else {
      turned.started = clicks_.Release(at, tick);
    }
  }
  return turned;
}

// --- Keyed items ---------------------------------------------------------------------------------

std::vector<ItemSpot> KeyedItemSpots(const std::vector<std::string>& rows, std::string_view keys) {
  std::vector<ItemSpot> spots;
  spots.reserve(keys.size());
  for (char key : keys) spots.push_back(KeyedItemSpot(rows, key));
  return spots;
}

namespace {

// Row 1 comes first, so index r is screen row r + 1, as KeyedItemSpot counts.
std::vector<std::string> ScreenRows(const Console& console) {
  std::vector<std::string> rows;
  for (int row = 1; row <= console.Rows(); ++row) rows.push_back(console.RowText(row));
  return rows;
}

}  // namespace

// The screen must be drawn before this runs, as the items are read from its text once.
KeyedItems::KeyedItems(Console& console, std::string_view keys)
    : console_(console), pointer_(console, {}) {
  const std::vector<ItemSpot> spots = KeyedItemSpots(ScreenRows(console), keys);
  for (std::size_t k = 0; k < spots.size(); ++k) {
    // Keys without an item are left out of both lists, so one item number indexes keys_ and spots_
    // alike.
    if (spots[k] == ItemSpot{}) continue;
    keys_.push_back(keys[k]);
    spots_.push_back(spots[k]);
  }
  pointer_.Clicks().SetSpots(spots_);
}

KeyedItems::~KeyedItems() {
  Paint(0);
}

KeyedItems::Input KeyedItems::Next() {
  while (true) {
    const MenuInput input = pointer_.Next();
    if (!input.key.empty()) return {input.key, false};
    if (input.started != 0) {
      Paint(input.started);
      return {KeyText(1, keys_[static_cast<std::size_t>(input.started - 1)]), true};
    }
    // A highlight is no answer for the caller, so the wait goes on.
    Paint(input.highlight);
  }
}

void KeyedItems::Paint(int item) {
  // Painting the same item twice would save the highlighted cells as the ones to put back.
  if (item == painted_) return;
  if (painted_ != 0) {
    const ItemSpot& was = spots_[static_cast<std::size_t>(painted_ - 1)];
    console_.RestoreRect(was.top, was.left, was.bottom, was.right, under_);
  }
  painted_ = item;
  if (painted_ == 0) return;
  const ItemSpot& spot = spots_[static_cast<std::size_t>(painted_ - 1)];
  // There is room for one image only, so the old cells must be back on the screen before the new
  // ones are saved.
  under_ = console_.SaveRect(spot.top, spot.left, spot.bottom, spot.right);
  console_.PaintBox(spot.top, spot.left, spot.bottom, spot.right, attr::kHighlight);
}

}  // namespace dugout
