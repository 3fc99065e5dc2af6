// The seam between the console model and the outside world: a backend presents the cell grid,
// delivers keys and pointer events, and owns the monotonic clock. The curses backend drives a real
// terminal; the scripted backend runs tests in virtual time.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "ui/Cell.h"
#include "ui/Keys.h"

namespace dugout {

constexpr std::int64_t kForever = std::numeric_limits<std::int64_t>::max();

struct PointerEvent {
  enum class Kind { kPress, kRelease, kMotion };
  static constexpr int kWheelUp = 3;
  static constexpr int kWheelDown = 4;
  Kind kind = Kind::kMotion;
  // Bit number: 0 left, 1 right, 2 middle (ignored for motion); 3 and 4 are a notch of the wheel
  // up and down, which comes as a press alone.
  int button = 0;
  int row = 1;  // cell under the pointer, 1-based, in the 80-column screen's coordinates
  int column = 1;
};

struct InputEvent {
  enum class Kind { kKey, kPointer, kQuit };
  Kind kind = Kind::kKey;
  KeyText key;           // kKey
  PointerEvent pointer;  // kPointer
  int status = 0;        // kQuit: the exit status the program should end with
};

// What a backend shows: the whole grid of 80 x rows cells, row-major, plus the text cursor.
struct Frame {
  const Cell* cells = nullptr;
  int rows = 25;
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = false;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows the frame. Called before every wait, so the terminal always shows what the program
  // would show; a backend sends only what changed since the last frame.
  virtual void Present(const Frame& frame) = 0;

  // The next input event, waiting until the monotonic clock reaches deadlineMicros (kForever:
  // no limit). Returns nullopt when the deadline passes first. A deadline in the past polls.
  // Resizes are handled inside the backend and never come out of here.
  virtual std::optional<InputEvent> WaitInput(std::int64_t deadlineMicros) = 0;

  // Monotonic clock in microseconds; never jumps back, does not wrap at midnight.
  virtual std::int64_t NowMicros() = 0;

  // Clock ticks since midnight at the moment the clock started (only gives the tick count a
  // familiar origin; all waits use the monotonic clock).
  virtual std::uint32_t TicksAtStart() = 0;

  virtual void Bell() = 0;

  // Display kind code of the device: 7 for a colour terminal, 1 for a monochrome one.
  virtual int DisplayKind() = 0;

  virtual bool PointerPresent() = 0;

  // Whether the terminal shows the code page 437 code as its own glyph, not a likeness (a block
  // drawn as '#', half blocks as whole ones): a picture that needs the glyph asks first.
  virtual bool ShowsGlyph(std::uint8_t code) {
    (void)code;
    return true;
  }
};

}  // namespace dugout
