// A text cell as the screen buffer holds it: character in the low byte (code page 437), attribute
// in the high byte (bits 0-3 foreground, 4-6 background, 7 blink).
#pragma once

#include <cstdint>
#include <vector>

namespace dugout {

using Cell = std::uint16_t;
using CellImage = std::vector<Cell>;

constexpr Cell MakeCell(std::uint8_t ch, std::uint8_t attr) {
  return static_cast<Cell>(ch | (attr << 8));
}
constexpr std::uint8_t CellChar(Cell c) {
  return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t CellAttr(Cell c) {
  return static_cast<std::uint8_t>(c >> 8);
}

// An attribute argument whose low byte is 255 writes characters only; callers pass -1.
constexpr int kKeepColours = -1;
constexpr bool IsKeepColours(int attr) {
  return (attr & 0xFF) == 0xFF;
}

constexpr int kScreenColumns = 80;
// The text-row counts a display can be switched to; a screen made for any other is not one.
constexpr bool IsTextRows(int rows) {
  return rows == 25 || rows == 43 || rows == 50;
}

// Attributes the product uses by name.
namespace attr {
constexpr std::uint8_t kGreen = 2;         // green on black: plain-text menus, the calendar's frame
constexpr std::uint8_t kNormal = 7;        // white on black
constexpr std::uint8_t kShadow = 8;        // dark grey on black
constexpr std::uint8_t kBright = 15;       // bright white on black
constexpr std::uint8_t kPanelAnswer = 23;  // white on blue: an answer typed into a blue panel
constexpr std::uint8_t kPanel = 31;        // bright white on blue
constexpr std::uint8_t kListText = 48;     // black on cyan
constexpr std::uint8_t kListFrame = 49;    // blue on cyan
constexpr std::uint8_t kHighlight = 63;    // bright white on cyan
constexpr std::uint8_t kRedPanel = 79;     // bright white on red: a warning; figures set apart
constexpr std::uint8_t kTitleBand = 112;   // black on white
constexpr std::uint8_t kStrongFigure = 113;  // blue on white: a match-up mean above the strong mark
constexpr std::uint8_t kPrompt = 143;        // blinking bright white on black: a question asked
constexpr std::uint8_t kAwayPickTitle = 191;  // blinking bright white on cyan: a pick's title
constexpr std::uint8_t kHomePickTitle = 207;  // blinking bright white on red: a pick's title
}  // namespace attr

}  // namespace dugout
