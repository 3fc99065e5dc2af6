// The pointing device as the program sees it: a position in units of 8 per cell, buttons, press
// counts per button, a confinement rectangle and a visibility count. Fed with the backend's pointer
// events; pure, so the pick list's pointer rules can be tested in virtual time.
//
// The wheel is buttons 4 (a notch up) and 5 (a notch down), as X numbers them: a notch is a press
// that is never held, counted like the presses of the other buttons.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ui/Backend.h"

namespace dugout {

struct PointerState {
  int x = 0;
  int y = 0;
  int buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
};

struct PointerPresses {
  int status = 0;  // buttons down now
  int count = 0;   // presses of the button since the last query for it
  int x = 0;       // position of the last of those presses
  int y = 0;
};

// A cell the pointer is over, row and column 1-based.
struct PointerCell {
  int row = 0;
  int column = 0;
  friend bool operator==(const PointerCell&, const PointerCell&) = default;
};

// Clicks on the items of a chooser, in clock ticks: a click less than kDoubleClickTicks after the
// one before it makes a double click, which takes the item that first click left chosen.
class ItemClicks {
 public:
  static constexpr int kDoubleClickTicks = 10;

  // A click (its release) that leaves item chosen. Gives the item a double click takes, and
  // forgets it; else 0, and remembers this click as the first of one.
  int Click(int item, std::int64_t tick);
  // The item of the click remembered, 0 when there is none.
  int Last() const { return item_; }
  void Forget() { item_ = 0; }

 private:
  int item_ = 0;
  std::int64_t tick_ = 0;
};

class Pointer {
 public:
  static constexpr int kUnitsPerCell = 8;
  static constexpr int kWheelUpButton = 4;
  static constexpr int kWheelDownButton = 5;

  // -1 when a device is present (and it is reset, hidden), else 0.
  int Reset(bool present, int rows);
  bool Present() const { return present_; }

  void Show();
  void Hide();
  bool Visible() const { return present_ && visibility_ == 0; }

  void OnEvent(const PointerEvent& event);

  PointerState State() const;
  // button: 1 left, 2 right, 3 middle, 4 wheel up, 5 wheel down. Resets that button's press
  // count.
  PointerPresses Presses(int button);
  // Drops every button's count, the wheel's too, without a query. Releases are not counted: they
  // are read from the buttons held, and only act on a press that was counted.
  void ForgetPresses() {
    data_.pressCount.fill(0);
    notches_ = {};
  }
  void Range(int top, int left, int bottom, int right);

  int StateSize() const;
  // 0 on success, -1 when there is no device or the buffer is too small.
  int SaveState(std::string& buffer) const;
  int RestoreState(const std::string& buffer);

 private:
  struct Data {
    int x = 0;
    int y = 0;
    int buttons = 0;
    std::array<int, 3> pressCount{};
    std::array<int, 3> pressX{};
    std::array<int, 3> pressY{};
    int top = 1, left = 1, bottom = 25, right = 80;
  };
  // Notches up and down since the last query for each. Not part of the saved state: a notch is
  // taken once, and a state put back must not bring back one already taken.
  struct Notches {
    std::array<int, 2> count{};
    std::array<int, 2> x{};
    std::array<int, 2> y{};
  };
  void MoveTo(int row, int column);

  bool present_ = false;
  int visibility_ = -1;
  Data data_;
  Notches notches_;
};

// The cell under a position in pointer units.
inline PointerCell CellAt(int x, int y) {
  return {y / Pointer::kUnitsPerCell + 1, x / Pointer::kUnitsPerCell + 1};
}

}  // namespace dugout
