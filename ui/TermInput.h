// Turns the bytes a terminal sends into key and pointer events. Pure: the caller reads the bytes
// and decides when a pending escape sequence has waited long enough to be a lone Escape.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "ui/Backend.h"

namespace dugout {

class TermInputParser {
 public:
  // utf8: bytes from 0x80 up are UTF-8; otherwise each is one ISO 8859-1 character.
  explicit TermInputParser(bool utf8 = true) : utf8_(utf8) {}

  void Feed(std::string_view bytes);

  // The oldest event not yet taken.
  std::optional<InputEvent> Next();

  // True while the last bytes could be the start of a longer sequence (an Escape that may begin a
  // cursor key, half a UTF-8 character).
  bool HasIncomplete() const { return state_ != State::kGround; }

  // No more bytes are coming soon: a pending Escape is the Escape key; a partial sequence is
  // dropped.
  void FlushIncomplete();

 private:
  enum class State { kGround, kEscape, kCsi, kSs3, kLinuxFunction, kX10Mouse, kUtf8 };

  void Byte(unsigned char b);
  void Ground(unsigned char b);
  void StartSequence(State s);
  void DispatchCsi(unsigned char final);
  void DispatchSs3(unsigned char final);
  void SgrMouse(unsigned char final);
  void X10Mouse();
  void Pointer(int code, bool release, int x, int y);
  void Character(char32_t c);
  void Key(char c);
  void Extended(int scanCode);

  bool utf8_;
  std::deque<InputEvent> events_;
  State state_ = State::kGround;
  std::string params_;      // parameter bytes of the sequence being read
  bool malformed_ = false;  // intermediate bytes, or too long to be anything we know
  char32_t utf8Value_ = 0;
  int utf8Length_ = 0;  // bytes the character takes
  int utf8Seen_ = 0;
  unsigned char x10_[3] = {};
  int x10Seen_ = 0;
  int x10Pressed_ = 0;  // the report of a release does not say which button
};

}  // namespace dugout
