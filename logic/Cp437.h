// Code page 437, the character set the screens and data files are written in, and its
// representations on a terminal: Unicode glyphs in a UTF-8 locale, the terminal's line-drawing set
// plus ASCII stand-ins elsewhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dugout {

// The classic glyph of every code, control codes included (1 is a smiling face, not Ctrl-A).
// 0 is a blank, so callers can print the result directly.
char32_t Cp437ToUnicode(std::uint8_t code);

// The reverse; nullopt for characters the code page lacks. U+0000-U+001F and U+007F map to the
// code of the same number, so control characters keep their meaning.
std::optional<std::uint8_t> UnicodeToCp437(char32_t c);

// A printable ASCII character that reads like the code where the locale cannot show the glyph:
// accented letters lose their accents, arrows become ^ v < >, lines become - | +, blocks #,
// bullets *, and what has no likeness '?'.
char AsciiStandIn(std::uint8_t code);

// Codes as text for a terminal or a file: their glyphs in UTF-8, or the ASCII stand-ins where the
// locale has no UTF-8.
std::string Cp437Text(std::string_view codes, bool utf8);

// Whether the code is one of the single and double frame lines, corners and joins (0xB3..0xDA).
constexpr bool IsCp437FrameLine(std::uint8_t code) {
  return code >= 0xB3 && code <= 0xDA;
}

// The letter of the terminal's alternate (line-drawing) character set that draws the code, as
// curses indexes its ACS table ('q' horizontal line, 'l' upper left corner, ...), or 0 when the
// set has nothing like it. Double lines come out single: the set has only one weight.
char AcsLetter(std::uint8_t code);

}  // namespace dugout
