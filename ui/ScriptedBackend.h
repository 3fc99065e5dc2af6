// A backend for tests: input comes from a script of keys, pointer events and clock advances; the
// clock is virtual, so transitions, auto-repeat and double clicks run instantly and always the
// same way. Every presented frame can be inspected.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ui/Backend.h"

namespace dugout {

// Thrown when the program waits for input the script does not hold: the test has run its course.
struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("script ended while the program waited for input") {}
};

class ScriptedBackend : public Backend {
 public:
  static constexpr std::int64_t kMicrosPerTick = 54'945;  // 1 / 18.2 s

  explicit ScriptedBackend(int displayKind = 7, bool pointer = true)
      : displayKind_(displayKind), pointer_(pointer) {}

  // Script building; steps run in order.
  ScriptedBackend& Type(std::string_view characters);  // one key per character
  ScriptedBackend& Key(const KeyText& key);
  ScriptedBackend& Scan(int scanCode) { return Key(ExtendedKey(scanCode)); }
  ScriptedBackend& Press(int row, int column, int button = 0);
  ScriptedBackend& Release(int row, int column, int button = 0);
  ScriptedBackend& Move(int row, int column);
  ScriptedBackend& Click(int row, int column, int button = 0) {
    return Press(row, column, button).Release(row, column, button);
  }
  ScriptedBackend& Advance(std::int64_t micros);
  ScriptedBackend& AdvanceTicks(std::int64_t ticks) { return Advance(ticks * kMicrosPerTick); }
  ScriptedBackend& Quit(int status);
  bool ScriptDone() const { return steps_.empty(); }

  // Inspection.
  const std::vector<Cell>& LastFrame() const { return frame_; }
  int LastFrameRows() const { return frameRows_; }
  int PresentCount() const { return presents_; }
  int Bells() const { return bells_; }
  std::vector<std::int64_t> BellTimes() const { return bellTimes_; }
  // Frames presented so far, when recording is on (transition tests).
  void RecordFrames(bool on) { record_ = on; }
  const std::vector<std::vector<Cell>>& Frames() const { return frames_; }
  const std::vector<std::int64_t>& FrameTimes() const { return frameTimes_; }

  // Backend
  void Present(const Frame& frame) override;
  std::optional<InputEvent> WaitInput(std::int64_t deadlineMicros) override;
  std::int64_t NowMicros() override { return now_; }
  std::uint32_t TicksAtStart() override { return 0; }
  void Bell() override;
  int DisplayKind() override { return displayKind_; }
  bool PointerPresent() override { return pointer_; }

 private:
  struct Advance_ {
    std::int64_t micros;
  };
  using Step = std::variant<InputEvent, Advance_>;

  int displayKind_;
  bool pointer_;
  std::deque<Step> steps_;
  std::int64_t now_ = 1'000'000;
  std::vector<Cell> frame_;
  int frameRows_ = 0;
  int presents_ = 0;
  int bells_ = 0;
  std::vector<std::int64_t> bellTimes_;
  bool record_ = false;
  std::vector<std::vector<Cell>> frames_;
  std::vector<std::int64_t> frameTimes_;
};

}  // namespace dugout
