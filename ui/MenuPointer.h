// The pointer at a menu: a click on an item highlights it, and a second click on the same item,
// or a double click, starts it. The pick list's rules where they fit: a press on an item
// highlights it, the highlight follows the held button over the items, a release on an item is a
// click, and two clicks less than ten ticks apart start the item of the first. Keys work every
// menu as they always did; the pointer only adds to them, and a menu no click reaches writes
// exactly what it wrote before.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Console.h"
#include "ui/Pointer.h"

namespace dugout {

// The cells an item covers, rows and columns 1-based and inclusive.
struct ItemSpot {
  int top = 0;
  int left = 0;
  int bottom = -1;
  int right = -1;
  bool Holds(int row, int column) const {
    return row >= top && row <= bottom && column >= left && column <= right;
  }
  friend bool operator==(const ItemSpot&, const ItemSpot&) = default;
};

// The rules, pure: item k covers spots[k - 1]; the pointer's presses, holds and releases come as
// cells, releases with the clock's tick.
class MenuClicks {
 public:
  explicit MenuClicks(std::vector<ItemSpot> spots = {}) : spots_(std::move(spots)) {}

  // Items laid out anew (a menu's next page): clicks on the old ones are forgotten.
  void SetSpots(std::vector<ItemSpot> spots);
  int ItemAt(PointerCell at) const;

  // A press on an item captures the pointer and highlights the item; elsewhere it does nothing.
  void Press(PointerCell at);
  // While captured, the highlight follows the pointer over the items.
  void Hold(PointerCell at);
  // The release of a capture: on an item, a click. Gives the item it starts, else 0.
  int Release(PointerCell at, std::int64_t tick);
  // A key moved the highlight to item: the next click is a first one.
  void Moved(int item) {
    highlighted_ = item;
    clicks_.Forget();
  }

  bool Captured() const { return captured_; }
  // The item highlighted last, by the pointer or by a key; 0 before either did.
  int Highlighted() const { return highlighted_; }

 private:
  std::vector<ItemSpot> spots_;
  ItemClicks clicks_;
  bool captured_ = false;
  int highlighted_ = 0;
};

// What a menu hears next: a key, or the pointer highlighting or starting an item.
struct MenuInput {
  KeyText key;        // empty when the pointer acted
  int highlight = 0;  // the item the pointer highlighted
  int started = 0;    // the item a click started
};

// MenuClicks fed from the console. Presses made before the menu showed are not its own.
class MenuPointer {
 public:
  MenuPointer(Console& console, std::vector<ItemSpot> spots);

  // Waits for a key, or until the pointer highlights another item or starts one.
  MenuInput Next();
  MenuClicks& Clicks() { return clicks_; }

 private:
  struct Turned {
    bool pressed = false;  // presses were taken: look again before sleeping
    int started = 0;
  };
  // Takes in the presses and the buttons held since the last turn.
  Turned Turn();

  Console& console_;
  MenuClicks clicks_;
};

// Items that each begin with the key that chooses them, as a screen shows them:
// "1) Predict on screen", "3   Season scoreboard". An item begins where a row's text begins
// (after blanks and frame lines), with its key followed by a blank or ')'; the rows below it whose
// text begins further right belong to it. Spots come in the order of keys; a key no item begins
// with has an empty spot.
std::vector<ItemSpot> KeyedItemSpots(const std::vector<std::string>& rows, std::string_view keys);

// The keyed items of the screen the console shows, worked by the pointer: a click paints an item
// in the menu highlight, and the item a click starts gives its key, as if it were typed. The cells
// under the highlight are put back when it moves and when this ends.
class KeyedItems {
 public:
  KeyedItems(Console& console, std::string_view keys);
  ~KeyedItems();
  KeyedItems(const KeyedItems&) = delete;
  KeyedItems& operator=(const KeyedItems&) = delete;

  struct Input {
    KeyText key;
    bool started = false;  // the key is an item's, started by the pointer
  };
  Input Next();
  // The next key typed, or the key of the item the pointer starts.
  KeyText WaitKey() { return Next().key; }

 private:
  void Paint(int item);

  Console& console_;
  std::string keys_;  // of the items found, in the order of their spots
  std::vector<ItemSpot> spots_;
  MenuPointer pointer_;
  int painted_ = 0;
  CellImage under_;
};

}  // namespace dugout
