/*
 * Builds number text in two styles, free-form and fitted to a picture, plus the padding that lines
 * columns up. No function keeps state, and padding alone never shortens text, so an oversized
 * value widens its row.
 */
#include "logic/NumberForms.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace dugout {

namespace {

// Seven significant digits is what a single-precision value prints with; "%.7g" already drops
// trailing zeros and uses the shortest form.
std::string SevenDigits(float magnitude) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(magnitude));
  std::string text = buffer;
  if (auto e = text.find('e'); e != std::string::npos) text[e] = 'E';
  // "0.5" becomes ".5", while "10.5" and a lone "0" stay as they are.
  if (text.size() > 1 && text[0] == '0' && text[1] == '.') text.erase(0, 1);
  return text;
}

}  // namespace

double RoundHalfEven(double value) {
  // Flooring serves negatives too: -2.5 gives -3 and a fraction of 0.5, and since -3 is odd the
  // result is -2.
  const double below = std::floor(value);
  const double fraction = value - below;
  if (fraction > 0.5) return below + 1;
  if (fraction < 0.5) return below;
  return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

std::string NumberText(float value) {
  // NaN shares zero's text, and negative zero loses its sign here.
  if (value == 0.0f || std::isnan(value)) return " 0";
  std::string text(1, value < 0 ? '-' : ' ');
  text += SevenDigits(std::fabs(value));
  return text;
}

std::string PlainNumber(float value) {
  return NumberText(value) + " ";
}

std::string PictureNumber(double value, std::string_view picture) {
  auto point = picture.find('.');
  int decimals = point == std::string_view::npos ? 0 : static_cast<int>(picture.size() - point - 1);
  bool hasIntegerPosition = point == std::string_view::npos || point > 0;

  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text = buffer;
  bool negative = !text.empty() && text[0] == '-';
  if (negative && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);  // a value that rounds to zero prints without a sign
    negative = false;
  }
  // A picture such as ".##" has no place for a whole digit, so "0.25" becomes ".25"; 1.25 keeps
  // its 1 and comes out as "%1.25".
  if (!hasIntegerPosition) {
    auto zero = text.find("0.");
    if (zero == (negative ? 1u : 0u)) text.erase(zero, 1);
  }
  if (text.size() > picture.size()) return "%" + text;
  return std::string(picture.size() - text.size(), ' ') + text;
}

std::string TenthsField(float value) {
  return PictureNumber(value, "##.#");
}

std::string LeftAligned(std::string_view text, int width) {
  std::string aligned(text);
  // The comparison is by value across signedness, so a negative width adds nothing instead of
  // turning into a huge size.
  if (std::cmp_less(aligned.size(), width)) aligned.resize(static_cast<std::size_t>(width), ' ');
  return aligned;
}

std::string RightAligned(std::string_view text, int width) {
  if (!std::cmp_less(text.size(), width)) return std::string(text);
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + std::string(text);
}

std::string RightAlignedInField(std::string_view text, int width, std::string_view tooWide) {
  return RightAligned(std::cmp_greater(text.size(), width) ? tooWide : text, width);
}

}  // namespace dugout
