// The pointing device as the program sees it: a position in units of 8 per cell, buttons, press
// counts per button, a confinement rectangle and a visibility count. Fed with the backend's pointer
// events; pure, so the pick list's pointer rules can be tested in virtual time.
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

class Pointer {
 public:
  static constexpr int kUnitsPerCell = 8;

  // -1 when a device is present (and it is reset, hidden), else 0.
  int Reset(bool present, int rows);
  bool Present() const { return present_; }

  void Show();
  void Hide();
  bool Visible() const { return present_ && visibility_ == 0; }

  void OnEvent(const PointerEvent& event);

  PointerState State() const;
  // button: 1 left, 2 right, 3 middle. Resets that button's press count.
  PointerPresses Presses(int button);
  // Drops every button's count without a query. Releases are not counted: they are read from the
  // buttons held, and only act on a press that was counted.
  void ForgetPresses() { data_.pressCount.fill(0); }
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
  void MoveTo(int row, int column);

  bool present_ = false;
  int visibility_ = -1;
  Data data_;
};

}  // namespace dugout
