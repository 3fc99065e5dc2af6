/*
 * Feeds a program scripted input under a virtual clock that only WaitInput moves. The building
 * calls append steps to a queue and return the object so they chain; WaitInput consumes the queue
 * from the front, while Present and Bell record what the program did.
 */
#include "ui/ScriptedBackend.h"

namespace dugout {

namespace {
// Waiting this long in virtual time with nothing left in the script means the program would
// hang: end the test instead.
constexpr std::int64_t kIdleLimitMicros = 3600LL * 1'000'000;
}  // namespace

ScriptedBackend& ScriptedBackend::Type(std::string_view characters) {
  for (char ch : characters) Key(KeyText(1, ch));
  return *this;
}

ScriptedBackend& ScriptedBackend::Key(const KeyText& key) {
  InputEvent event;
  event.kind = InputEvent::Kind::kKey;
  event.key = key;
  steps_.emplace_back(event);
  return *this;
}

namespace {
InputEvent PointerStep(PointerEvent::Kind kind, int row, int column, int button) {
  InputEvent event;
  event.kind = InputEvent::Kind::kPointer;
  // PointerEvent takes the button before row and column, unlike the parameters here.
  event.pointer = PointerEvent{kind, button, row, column};
  return event;
}
}  // namespace

ScriptedBackend& ScriptedBackend::Press(int row, int column, int button) {
  steps_.emplace_back(PointerStep(PointerEvent::Kind::kPress, row, column, button));
  return *this;
}

ScriptedBackend& ScriptedBackend::Release(int row, int column, int button) {
  steps_.emplace_back(PointerStep(PointerEvent::Kind::kRelease, row, column, button));
  return *this;
}

ScriptedBackend& ScriptedBackend::Move(int row, int column) {
  steps_.emplace_back(PointerStep(PointerEvent::Kind::kMotion, row, column, 0));
  return *this;
}

ScriptedBackend& ScriptedBackend::Advance(std::int64_t micros) {
  steps_.emplace_back(Advance_{micros});
  return *this;
}

ScriptedBackend& ScriptedBackend::Quit(int status) {
  InputEvent event;
  event.kind = InputEvent::Kind::kQuit;
  event.status = status;
  steps_.emplace_back(event);
  return *this;
}

void ScriptedBackend::Present(const Frame& frame) {
  // A copy, so LastFrame stays as presented when the program redraws its cells.
  frame_.assign(frame.cells, frame.cells + static_cast<std::ptrdiff_t>(80 * frame.rows));
  frameRows_ = frame.rows;
  ++presents_;
  if (record_) {
    frames_.push_back(frame_);
    frameTimes_.push_back(now_);
  }
}

std::optional<InputEvent> ScriptedBackend::WaitInput(std::int64_t deadlineMicros) {
  while (!steps_.empty()) {
    // An event at the front is delivered even if the deadline has passed.
    if (auto* event = std::get_if<InputEvent>(&steps_.front())) {
      InputEvent result = *event;
      steps_.pop_front();
      return result;
    }
    auto& advance = std::get<Advance_>(steps_.front());
    if (deadlineMicros <= now_) return std::nullopt;
    // An advance reaching past the deadline is split: from 1,000,000 with deadline 1,300,000, an
    // advance of 500,000 leaves 200,000 for the next call. One ending exactly on the deadline is
    // used up, and an event behind it is still delivered.
    if (deadlineMicros != kForever && now_ + advance.micros > deadlineMicros) {
      advance.micros -= deadlineMicros - now_;
      now_ = deadlineMicros;
      return std::nullopt;
    }
    now_ += advance.micros;
    steps_.pop_front();
  }
  if (deadlineMicros == kForever || deadlineMicros - now_ > kIdleLimitMicros) throw ScriptEnded();
  // With the script empty, a near deadline is met by jumping the clock to it.
  if (deadlineMicros > now_) now_ = deadlineMicros;
  return std::nullopt;
}

void ScriptedBackend::Bell() {
  ++bells_;
  bellTimes_.push_back(now_);
}

}  // namespace dugout
