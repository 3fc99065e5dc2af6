// Key texts: one character for an ordinary key, or character 0 followed by the scan code for a
// cursor or function key.
#pragma once

#include <string>

namespace dugout {

using KeyText = std::string;

namespace scan {
constexpr int kF1 = 59;  // F1..F10 are 59..68
constexpr int kHome = 71;
constexpr int kUp = 72;
constexpr int kPgUp = 73;
constexpr int kLeft = 75;
constexpr int kRight = 77;
constexpr int kEnd = 79;
constexpr int kDown = 80;
constexpr int kPgDn = 81;
constexpr int kInsert = 82;
constexpr int kDelete = 83;
constexpr int kF11 = 133;
constexpr int kF12 = 134;
}  // namespace scan

constexpr char kEnter = 13;
constexpr char kEscape = 27;
constexpr char kBackspace = 8;

inline KeyText ExtendedKey(int scanCode) {
  return KeyText{'\0', static_cast<char>(scanCode)};
}
inline bool IsExtendedKey(const KeyText& k) {
  return k.size() == 2 && k[0] == '\0';
}
inline int ScanCode(const KeyText& k) {
  return IsExtendedKey(k) ? static_cast<unsigned char>(k[1]) : 0;
}
inline bool IsKey(const KeyText& k, char c) {
  return k.size() == 1 && k[0] == c;
}

}  // namespace dugout
