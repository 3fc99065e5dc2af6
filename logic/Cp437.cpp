#include "logic/Cp437.h"

#include <unordered_map>

namespace dugout {
namespace {

// Sixteen codes a line.
constexpr char32_t kGlyphs[257] =
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼"  // 0x00: the control codes as the display adapter drew them
    U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    U" !\"#$%&'()*+,-./"  // 0x20
    U"0123456789:;<=>?"
    U"@ABCDEFGHIJKLMNO"
    U"PQRSTUVWXYZ[\\]^_"
    U"`abcdefghijklmno"
    U"pqrstuvwxyz{|}~⌂"
    U"ÇüéâäàåçêëèïîìÄÅ"  // 0x80
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    U"áíóúñÑªº¿⌐¬½¼¡«»"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩"
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

// Indexed by code; 32-126 are themselves. (\? keeps runs of question marks from being read as
// trigraphs.)
constexpr char kLowStandIns[33] = " \?\?\?*\?\?*#o#\?\?\?\?*><|!\?\?-|^v><+-^v";
constexpr char kHighStandIns[129] =
    "CueaaaaceeeiiiAA"      // 0x80
    "EaAooouuyOUcLYPf"      // 0x90
    "aiounNao\?--\?\?!<>"   // 0xA0
    "###|++++++|+++++"      // 0xB0
    "++++-++++++++-++"      // 0xC0
    "+++++++++++#####"      // 0xD0
    "aBGpSsutFTOd\?fen"     // 0xE0
    "=+><\?\?/~o**\?n2# ";  // 0xF0

struct AcsRange {
  std::uint8_t first, last;
  const char* letters;
};

// The set's letters: q - x | l m k j corners, t u w v tees, n cross, a h 0 shades and block.
constexpr AcsRange kAcsRanges[] = {
    {4, 4, "`"},       // ♦
    {7, 7, "~"},       // •
    {16, 17, "+,"},    // ► ◄
    {24, 27, "-.+,"},  // ↑ ↓ → ←
    {30, 31, "-."},    // ▲ ▼
    {156, 156, "}"},   // £
    {176, 191,
     "haaxuuuk"
     "kuxkjjjk"},
    {192, 207,
     "mvwtqntt"
     "mlvwtqnv"},
    {208, 223,
     "vwwmmlln"
     "nj"
     "l00000"},
    {227, 227, "{"},    // π
    {241, 243, "gzy"},  // ± ≥ ≤
    {248, 250, "f~~"},  // ° ∙ ·
    {254, 254, "0"},    // ■
};

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) {
  return kGlyphs[code];
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t c) {
  static const std::unordered_map<char32_t, std::uint8_t> reverse = [] {
    std::unordered_map<char32_t, std::uint8_t> m;
    for (int code = 1; code < 256; ++code)
      m.emplace(kGlyphs[code], static_cast<std::uint8_t>(code));
    m[U' '] = 32;  // code 0 is drawn as a space too; a typed space is 32
    for (char32_t control = 0; control < 32; ++control)
      m[control] = static_cast<std::uint8_t>(control);
    m[0x7F] = 127;
    // Glyphs that Unicode encodes twice, as a letter and as a symbol: keyboards produce either.
    m[U'β'] = 225;
    m[U'μ'] = 230;
    m[U'Ω'] = 234;  // U+2126 OHM SIGN
    m[U'∑'] = 228;
    return m;
  }();
  auto it = reverse.find(c);
  if (it == reverse.end()) return std::nullopt;
  return it->second;
}

std::string Cp437Text(std::string_view codes, bool utf8) {
  std::string text;
  for (const char byte : codes) {
    const auto code = static_cast<std::uint8_t>(byte);
    if (!utf8) {
      text += AsciiStandIn(code);
      continue;
    }
    // Every glyph of the code page lies below U+10000: one to three bytes.
    const char32_t c = Cp437ToUnicode(code);
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (c < 0x800) {
      text += static_cast<char>(0xC0 | (c >> 6));
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      text += static_cast<char>(0xE0 | (c >> 12));
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text;
}

char AsciiStandIn(std::uint8_t code) {
  if (code < 32) return kLowStandIns[code];
  if (code < 127) return static_cast<char>(code);
  if (code == 127) return '?';
  return kHighStandIns[code - 128];
}

char AcsLetter(std::uint8_t code) {
  for (const AcsRange& r : kAcsRanges) {
    if (code >= r.first && code <= r.last) return r.letters[code - r.first];
  }
  return 0;
}

}  // namespace dugout
