// Day serials and date text. A day serial is a signed 16-bit count of days with serial 1 on
// 01-01-1980; every year divisible by four is a leap year, 1900 included, over 1900..2065. The
// season files store season day numbers, serials counted from 04-07-1991.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dugout {

// Never a date: valid serials run from -29219 (01-01-1900) to 31412 (12-31-2065).
inline constexpr int kErrorSerial = -32768;

// 04-07-1991, a Sunday: season day d is serial kSeasonBaseSerial + d, so opening day is day 1.
inline constexpr int kSeasonBaseSerial = 4115;

// The serial of "MM-DD-YYYY", or kErrorSerial. A single "/" or "-", a ".", or both in that order
// may stand before any digit; a two-digit year is 19yy; characters after the year are ignored.
// A character other than a digit where a digit belongs, and a day past the end of its month, are
// errors.
std::int16_t DateToSerial(std::string_view text);

// "MM-DD-YYYY" for serials -29219..31368 (01-01-1900 to 11-17-2065), otherwise (any other int)
// ten "%".
std::string SerialToDate(int serial);

// 1 = Sunday .. 7 = Saturday; the error serial gives 3. Defined for every int: one beyond the
// 16-bit range counts as its low 16 bits, as a 16-bit field would store it.
int SerialWeekday(int serial);

// "Sun" .. "Sat" for 1..7, otherwise the empty text.
std::string WeekdayName(int n);

// The weekday number of a date text; 3 for a text that is not a date.
int DATE2DAY(std::string_view text);

// The season day number of a date text, or kErrorSerial when the text is not a date. Dates whose
// day number would be kErrorSerial or below (before mid-1901) give kErrorSerial too, so the
// answer is either a day that fits a 16-bit field or unmistakably no day.
int SeasonDayNumber(std::string_view text);

// The date text of a season day number (ten "%" when the serial is out of SerialToDate's range),
// for every int day number.
std::string SeasonDayDate(int day);

}  // namespace dugout
