/*
 * Keeps the state of the mouse between the backend's events and the program's queries. OnEvent
 * records position, held buttons and presses; State reads without changing anything, while Presses
 * hands out a count and clears it. Reset comes first: without a device, events are ignored and
 * both queries give zeros. Event positions pass through MoveTo, which keeps them in the range.
 */
#include "ui/Pointer.h"

#include <algorithm>
#include <cstring>

namespace dugout {

int ItemClicks::Click(int item, std::int64_t tick) {
  // Clicks at ticks 100 and 109 make a double click; at 100 and 110 the second is a first one
  // again. A double click is forgotten at once, so a third click starts over.
  if (item_ != 0 && tick - tick_ < kDoubleClickTicks) {
    const int first = item_;
    item_ = 0;
    return first;
  }
  item_ = item;
  tick_ = tick;
  return 0;
}

int Pointer::Reset(bool present, int rows) {
  present_ = present;
  visibility_ = -1;
  data_ = Data{};
  notches_ = {};
  data_.bottom = rows;
  data_.x = 0;
  data_.y = 0;
  return present_ ? -1 : 0;
}

// The count stops at 0, the only visible value, and hides add up: from 0, two Hide calls need two
// Show calls.
void Pointer::Show() {
  if (present_ && visibility_ < 0) ++visibility_;
}

void Pointer::Hide() {
  if (present_) --visibility_;
}

void Pointer::MoveTo(int row, int column) {
  row = std::clamp(row, data_.top, data_.bottom);
  column = std::clamp(column, data_.left, data_.right);
  // Column 5 becomes x 32, and CellAt turns 32 back into column 5.
  data_.x = (column - 1) * kUnitsPerCell;
  data_.y = (row - 1) * kUnitsPerCell;
}

void Pointer::OnEvent(const PointerEvent& event) {
  if (!present_) return;
  MoveTo(event.row, event.column);
  if (event.kind == PointerEvent::Kind::kMotion) return;
  if (event.button == PointerEvent::kWheelUp || event.button == PointerEvent::kWheelDown) {
    // A notch never sets a held button, so its release has nothing to clear.
    if (event.kind != PointerEvent::Kind::kPress) return;
    auto index = static_cast<std::size_t>(event.button - PointerEvent::kWheelUp);
    ++notches_.count[index];
    notches_.x[index] = data_.x;
    notches_.y[index] = data_.y;
    return;
  }
  if (event.button < 0 || event.button > 2) return;
  int bit = 1 << event.button;
  if (event.kind == PointerEvent::Kind::kPress) {
    data_.buttons |= bit;
    ++data_.pressCount[static_cast<std::size_t>(event.button)];
    data_.pressX[static_cast<std::size_t>(event.button)] = data_.x;
    data_.pressY[static_cast<std::size_t>(event.button)] = data_.y;
  } else {
    data_.buttons &= ~bit;
  }
}

PointerState Pointer::State() const {
  if (!present_) return {};
  return {data_.x, data_.y, data_.buttons};
}

PointerPresses Pointer::Presses(int button) {
  if (!present_) return {};
  // The query numbers buttons 1 left, 2 right, 3 middle; bits are 0 left, 1 right, 2 middle.
  if (button == kWheelUpButton || button == kWheelDownButton) {
    auto index = static_cast<std::size_t>(button - kWheelUpButton);
    PointerPresses result{data_.buttons, notches_.count[index], notches_.x[index],
                          notches_.y[index]};
    notches_.count[index] = 0;
    return result;
  }
  if (button < 1 || button > 3) return {data_.buttons, 0, 0, 0};
  auto index = static_cast<std::size_t>(button - 1);
  PointerPresses result{data_.buttons, data_.pressCount[index], data_.pressX[index],
                        data_.pressY[index]};
  data_.pressCount[index] = 0;
  return result;
}

void Pointer::Range(int top, int left, int bottom, int right) {
  if (!present_) return;
  if (top > bottom) std::swap(top, bottom);
  if (left > right) std::swap(left, right);
  data_.top = top;
  data_.left = left;
  data_.bottom = bottom;
  data_.right = right;
  // Brings the pointer inside the new range: x 552 is column 70, and with right at 40 it becomes
  // 312.
  MoveTo(data_.y / kUnitsPerCell + 1, data_.x / kUnitsPerCell + 1);
}

int Pointer::StateSize() const {
  return static_cast<int>(sizeof(Data));
}

// The buffer must already have at least StateSize bytes, as it is not grown here. The visibility
// count stays out of it; the range, the held buttons and press counts not yet queried go in.
int Pointer::SaveState(std::string& buffer) const {
  if (!present_ || buffer.size() < sizeof(Data)) return -1;
  std::memcpy(buffer.data(), &data_, sizeof(Data));
  return 0;
}

int Pointer::RestoreState(const std::string& buffer) {
  if (!present_ || buffer.size() < sizeof(Data)) return -1;
  std::memcpy(&data_, buffer.data(), sizeof(Data));
  return 0;
}

}  // namespace dugout
