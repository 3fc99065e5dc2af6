#include "ui/TermInput.h"

#include <vector>

#include "logic/Cp437.h"

namespace dugout {
namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr std::size_t kMaxParams = 32;  // far beyond any report we understand
constexpr int kShiftTabScan = 15;

// Parameters separated by ';' (or ':', which some terminals use for sub-parameters); an empty
// field is 0. Values are capped so hostile input cannot overflow.
std::vector<int> Numbers(std::string_view params) {
  std::vector<int> out(1, 0);
  for (char c : params) {
    if (c == ';' || c == ':') {
      out.push_back(0);
    } else if (c >= '0' && c <= '9') {
      if (out.back() < 100000) out.back() = out.back() * 10 + (c - '0');
    }
  }
  return out;
}

// The number before '~' in ESC [ n ~.
int TildeScanCode(int n) {
  switch (n) {
    case 1:
    case 7:
      return scan::kHome;
    case 2:
      return scan::kInsert;
    case 3:
      return scan::kDelete;
    case 4:
    case 8:
      return scan::kEnd;
    case 5:
      return scan::kPgUp;
    case 6:
      return scan::kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return scan::kF1 + (n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return scan::kF1 + 5 + (n - 17);
    case 23:
      return scan::kF11;
    case 24:
      return scan::kF12;
    default:
      return 0;
  }
}

// The final letter of ESC [ x and ESC O x that names a cursor or function key.
int LetterScanCode(unsigned char final) {
  switch (final) {
    case 'A':
      return scan::kUp;
    case 'B':
      return scan::kDown;
    case 'C':
      return scan::kRight;
    case 'D':
      return scan::kLeft;
    case 'H':
      return scan::kHome;
    case 'F':
      return scan::kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return scan::kF1 + (final - 'P');
    default:
      return 0;
  }
}

bool IsParameterByte(unsigned char b) {
  return b >= 0x30 && b <= 0x3F;
}
bool IsIntermediateByte(unsigned char b) {
  return b >= 0x20 && b <= 0x2F;
}
bool IsFinalByte(unsigned char b) {
  return b >= 0x40 && b <= 0x7E;
}

}  // namespace

void TermInputParser::Feed(std::string_view bytes) {
  for (char c : bytes) Byte(static_cast<unsigned char>(c));
}

std::optional<InputEvent> TermInputParser::Next() {
  if (events_.empty()) return std::nullopt;
  InputEvent e = std::move(events_.front());
  events_.pop_front();
  return e;
}

void TermInputParser::FlushIncomplete() {
  if (state_ == State::kEscape) Key(kEscape);
  state_ = State::kGround;
}

void TermInputParser::StartSequence(State s) {
  state_ = s;
  params_.clear();
  malformed_ = false;
}

void TermInputParser::Byte(unsigned char b) {
  switch (state_) {
    case State::kGround:
      Ground(b);
      return;

    case State::kEscape:
      if (b == '[') {
        StartSequence(State::kCsi);
      } else if (b == 'O') {
        StartSequence(State::kSs3);
      } else {
        // Not a sequence we know the shape of: the Escape was typed on its own, followed quickly
        // by another key (or another Escape).
        Key(kEscape);
        state_ = State::kGround;
        Ground(b);
      }
      return;

    case State::kCsi:
    case State::kSs3:
      if (IsParameterByte(b)) {
        if (params_.size() < kMaxParams) {
          params_.push_back(static_cast<char>(b));
        } else {
          malformed_ = true;
        }
      } else if (IsIntermediateByte(b)) {
        malformed_ = true;
      } else if (IsFinalByte(b)) {
        State s = state_;
        state_ = State::kGround;
        if (malformed_) return;
        if (s == State::kCsi) {
          DispatchCsi(b);
        } else {
          DispatchSs3(b);
        }
      } else {
        // A sequence cut short: what interrupts it is input of its own.
        state_ = State::kGround;
        Ground(b);
      }
      return;

    case State::kLinuxFunction:
      // The Linux console's F1-F5: ESC [ [ A..E.
      state_ = State::kGround;
      if (b >= 'A' && b <= 'E') {
        Extended(scan::kF1 + (b - 'A'));
      } else if (!IsFinalByte(b)) {
        Ground(b);
      }
      return;

    case State::kX10Mouse:
      x10_[x10Seen_++] = b;
      if (x10Seen_ == 3) {
        state_ = State::kGround;
        X10Mouse();
      }
      return;

    case State::kUtf8:
      if ((b & 0xC0) == 0x80) {
        utf8Value_ = (utf8Value_ << 6) | (b & 0x3F);
        if (++utf8Seen_ == utf8Length_) {
          state_ = State::kGround;
          static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
          bool valid = utf8Value_ >= kLeast[utf8Length_] && utf8Value_ <= 0x10FFFF &&
                       !(utf8Value_ >= 0xD800 && utf8Value_ <= 0xDFFF);
          if (valid) Character(utf8Value_);
        }
      } else {
        state_ = State::kGround;
        Ground(b);
      }
      return;
  }
}

void TermInputParser::Ground(unsigned char b) {
  if (b == kEsc) {
    state_ = State::kEscape;
  } else if (b == '\r' || b == '\n') {
    Key(kEnter);
  } else if (b == 0x7F || b == 0x08) {
    Key(kBackspace);
  } else if (b == 0) {
    // Ctrl-Space: no key of its own here, and a one-byte NUL text would be mistaken for the start
    // of an extended key.
  } else if (b < 0x80) {
    Key(static_cast<char>(b));
  } else if (!utf8_) {
    Character(b);
  } else {
    int length = b >= 0xC2 && b <= 0xDF   ? 2
                 : b >= 0xE0 && b <= 0xEF ? 3
                 : b >= 0xF0 && b <= 0xF4 ? 4
                                          : 0;
    if (length == 0) return;  // a stray continuation byte or an impossible lead byte
    state_ = State::kUtf8;
    utf8Length_ = length;
    utf8Seen_ = 1;
    utf8Value_ = b & (0x7F >> length);
  }
}

void TermInputParser::DispatchCsi(unsigned char final) {
  if (!params_.empty() && params_[0] == '<') {
    if (final == 'M' || final == 'm') SgrMouse(final);
    return;
  }
  // Other private markers introduce reports (device attributes and the like), never keys.
  if (!params_.empty() && params_[0] >= '<') return;

  std::vector<int> n = Numbers(params_);
  if (final == '~') {
    if (int scanCode = TildeScanCode(n[0])) Extended(scanCode);
  } else if (int scanCode = LetterScanCode(final)) {
    Extended(scanCode);
  } else if (final == 'Z') {
    Extended(kShiftTabScan);
  } else if (params_.empty() && final == 'M') {
    state_ = State::kX10Mouse;
    x10Seen_ = 0;
  } else if (params_.empty() && final == '[') {
    state_ = State::kLinuxFunction;
  }
}

void TermInputParser::DispatchSs3(unsigned char final) {
  if (int scanCode = LetterScanCode(final)) {
    Extended(scanCode);
  } else if (final == 'M') {
    Key(kEnter);  // keypad Enter in application mode
  } else if (final >= 'j' && final <= 'y') {
    Key("*+,-./0123456789"[final - 'j']);  // the rest of the keypad in application mode
  } else if (final == 'X') {
    Key('=');
  }
}

void TermInputParser::SgrMouse(unsigned char final) {
  std::vector<int> n = Numbers(std::string_view(params_).substr(1));
  if (n.size() < 3) return;
  Pointer(n[0], final == 'm', n[1], n[2]);
}

void TermInputParser::X10Mouse() {
  int code = x10_[0] - 32;
  if (code < 0) return;
  bool release = (code & 3) == 3 && (code & (32 | 64)) == 0;
  if (release) code = (code & ~3) | x10Pressed_;
  Pointer(code, release, x10_[1] - 32, x10_[2] - 32);
}

void TermInputParser::Pointer(int code, bool release, int x, int y) {
  if (code & 128) return;                            // buttons beyond the wheel
  static constexpr int kButtonBit[] = {0, 2, 1, 0};  // reported left, middle, right, none
  static constexpr int kModifiers = 4 | 8 | 16;      // Shift, Meta, Control
  PointerEvent p;
  if (code & 64) {
    // The wheel: 64 a notch up, 65 down. A notch is its press alone: a release some terminal
    // might add would count it twice. Sideways notches (66, 67) and motion are no wheel of ours.
    const int wheel = code & ~kModifiers;
    if (release || (wheel != 64 && wheel != 65)) return;
    p.kind = PointerEvent::Kind::kPress;
    p.button = wheel == 64 ? PointerEvent::kWheelUp : PointerEvent::kWheelDown;
  } else {
    if (code & 32) {
      p.kind = PointerEvent::Kind::kMotion;
    } else {
      p.kind = release ? PointerEvent::Kind::kRelease : PointerEvent::Kind::kPress;
      if (!release) x10Pressed_ = code & 3;
    }
    p.button = kButtonBit[code & 3];
  }
  p.row = y;
  p.column = x;
  InputEvent e;
  e.kind = InputEvent::Kind::kPointer;
  e.pointer = p;
  events_.push_back(std::move(e));
}

void TermInputParser::Character(char32_t c) {
  std::optional<std::uint8_t> code = UnicodeToCp437(c);
  if (code && *code != 0) Key(static_cast<char>(*code));
}

void TermInputParser::Key(char c) {
  InputEvent e;
  e.key = KeyText(1, c);
  events_.push_back(std::move(e));
}

void TermInputParser::Extended(int scanCode) {
  InputEvent e;
  e.key = ExtendedKey(scanCode);
  events_.push_back(std::move(e));
}

}  // namespace dugout
