#include "logic/DATE2DAY.h"

#include <array>
#include <cstddef>

namespace dugout {

namespace {

// Days of a common year before the first of each month; the 365 closes the table so that the
// length of December comes out of the same subtraction as every other month.
constexpr std::array<int, 13> kDaysBeforeMonth = {0,   31,  59,  90,  120, 151, 181,
                                                  212, 243, 273, 304, 334, 365};

constexpr int kFirstSerial = -29219;     // 01-01-1900
constexpr int kLastConvertible = 31368;  // 11-17-2065: the serials above it do not convert back
constexpr int kDaysPerFourYears = 1461;  // a leap year and three common years, 1900 first
constexpr std::string_view kWeekdayNames = "SunMonTueWedThuFriSat";

bool IsLeapYear(int year) {
  return year % 4 == 0;
}

int DaysInMonth(int month, int year) {
  const auto m = static_cast<std::size_t>(month);
  return kDaysBeforeMonth[m] - kDaysBeforeMonth[m - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

// Writes the value's last `width` decimal digits, leading zeros included, at `at`.
void PutDigits(std::string& text, std::size_t at, std::size_t width, int value) {
  for (std::size_t i = width; i-- > 0; value /= 10)
    text[at + i] = static_cast<char>('0' + value % 10);
}

// Reads the date's digits from the left. It never looks past the end of the text, and it keeps
// count of what remains because the year's width is decided by whether the text ends after two
// digits.
class DigitReader {
 public:
  explicit DigitReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return next_ >= text_.size(); }

  // The value of the next digit, or -1 when the text ends first or the character where the digit
  // belongs is not one: a colon must not pass for the digit after 9.
  int Digit() {
    int c = Take();
    if (c == '/' || c == '-') c = Take();
    if (c == '.') c = Take();
    return c >= '0' && c <= '9' ? c - '0' : -1;
  }

 private:
  int Take() { return AtEnd() ? -1 : static_cast<unsigned char>(text_[next_++]); }

  std::string_view text_;
  std::size_t next_ = 0;
};

// Takes a serial wider than int, so a day number added to the season's base cannot overflow on
// the way in.
std::string DateOfSerial(std::int64_t serial) {
  if (serial < kFirstSerial || serial > kLastConvertible) return std::string(10, '%');
  const int sinceFirst = static_cast<int>(serial - kFirstSerial);
  const int withinCycle = sinceFirst % kDaysPerFourYears;
  int year = 1900 + 4 * (sinceFirst / kDaysPerFourYears);
  int dayOfYear = withinCycle;  // counted from 0
  if (withinCycle >= 366) {
    year += 1 + (withinCycle - 366) / 365;
    dayOfYear = (withinCycle - 366) % 365;
  }
  int month = 12;
  auto monthStart = [&](int m) {
    return kDaysBeforeMonth[static_cast<std::size_t>(m - 1)] + (IsLeapYear(year) && m > 2 ? 1 : 0);
  };
  while (monthStart(month) > dayOfYear) --month;
  const int day = dayOfYear - monthStart(month) + 1;

  std::string text = "MM-DD-YYYY";
  PutDigits(text, 0, 2, month);
  PutDigits(text, 3, 2, day);
  PutDigits(text, 6, 4, year);
  return text;
}

}  // namespace

std::int16_t DateToSerial(std::string_view text) {
  constexpr auto kError = static_cast<std::int16_t>(kErrorSerial);
  if (text.empty()) return kError;
  DigitReader reader(text);

  const int m1 = reader.Digit();
  if (m1 < 0 || reader.AtEnd()) return kError;
  const int m2 = reader.Digit();
  if (m2 < 0 || reader.AtEnd()) return kError;
  const int month = 10 * m1 + m2;
  if (month < 1 || month > 12) return kError;

  const int d1 = reader.Digit();
  if (d1 < 0 || reader.AtEnd()) return kError;
  const int d2 = reader.Digit();
  if (d2 < 0) return kError;
  const int day = 10 * d1 + d2;
  if (day < 1 || day > 31) return kError;

  const int y1 = reader.Digit();
  if (y1 < 0) return kError;
  const int y2 = reader.Digit();
  if (y2 < 0) return kError;
  int year = 1900 + 10 * y1 + y2;
  if (!reader.AtEnd()) {
    const int y3 = reader.Digit();
    if (y3 < 0 || reader.AtEnd()) return kError;
    const int y4 = reader.Digit();
    if (y4 < 0) return kError;
    year = 1000 * y1 + 100 * y2 + 10 * y3 + y4;
    if (year < 1900 || year > 2065) return kError;
  }
  // Rolling 04-31 over into 05-01 would file a mistyped date's games under another day.
  if (day > DaysInMonth(month, year)) return kError;

  const int y = year - 1900;
  // Leap days between 1980 and the year, truncated toward zero on both sides of 1980.
  const int leapDays = y >= 80 ? (y - 77) / 4 : (y - 80) / 4;
  int serial =
      365 * (y - 80) + leapDays + kDaysBeforeMonth[static_cast<std::size_t>(month - 1)] + day;
  if (IsLeapYear(year) && month > 2) ++serial;
  // Every accepted text is all digits, so the serial lies in -29219..31412 and fits 16 bits.
  return static_cast<std::int16_t>(serial);
}

std::string SerialToDate(int serial) {
  return DateOfSerial(serial);
}

int SerialWeekday(int serial) {
  // The 16-bit steps are kept so that the error serial (and any wrapped value) lands on the same
  // weekday it always has; for valid serials this is ((serial + 1) mod 7) + 1. A serial is a
  // 16-bit value, so an int beyond that range counts as its low 16 bits, the way a 16-bit field
  // would hold it; the subtraction is done there, where it cannot overflow.
  const auto before = static_cast<std::int16_t>(static_cast<std::uint16_t>(serial) - 1);
  const int shifted = before >= 0 ? before + 2 : before;
  return static_cast<std::uint16_t>(shifted) % 7 + 1;
}

std::string WeekdayName(int n) {
  if (n < 1 || n > 7) return {};
  return std::string(kWeekdayNames.substr(static_cast<std::size_t>(3 * (n - 1)), 3));
}

int DATE2DAY(std::string_view text) {
  return SerialWeekday(DateToSerial(text));
}

int SeasonDayNumber(std::string_view text) {
  const int serial = DateToSerial(text);
  if (serial == kErrorSerial) return kErrorSerial;
  const int day = serial - kSeasonBaseSerial;
  return day > kErrorSerial ? day : kErrorSerial;
}

std::string SeasonDayDate(int day) {
  return DateOfSerial(std::int64_t{kSeasonBaseSerial} + day);
}

}  // namespace dugout
