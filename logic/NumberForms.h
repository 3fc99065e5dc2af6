// The number forms every screen and printed report shares.
#pragma once

#include <string>
#include <string_view>

namespace dugout {

// The nearest integer, exact halves to the even one, whatever the floating-point rounding mode.
// Every real value that becomes a stored or shown integer goes through this.
double RoundHalfEven(double value);

// Decimal text of a 32-bit value: a blank (not negative) or "-", then the shortest form with at
// most 7 significant digits, no trailing zeros, no 0 before the point (0.5 gives " .5").
std::string NumberText(float value);

// The form a number takes among other printed items: NumberText followed by one blank.
std::string PlainNumber(float value);

// A picture of "#" positions with an optional ".": right-aligned in the picture's width, rounded to
// the picture's decimals; a value that does not fit is printed whole with "%" in front.
std::string PictureNumber(double value, std::string_view picture);

// The "##.#" picture.
std::string TenthsField(float value);

// A column's text: blanks after it (left-aligned) or before it (right-aligned) to the width; a
// longer text is kept whole.
std::string LeftAligned(std::string_view text, int width);
std::string RightAligned(std::string_view text, int width);
// Right-aligned in a field of the width; a text too wide for the field gives way to tooWide
// (aligned the same), so that nothing runs into the next field.
std::string RightAlignedInField(std::string_view text, int width, std::string_view tooWide);

}  // namespace dugout
