/*
 * Checks the conversions between date text, day serials, weekdays and season day numbers. Tables
 * pin the limits and the refused inputs first. A sweep then turns each serial that has a date text
 * into that text and back, and a second sweep compares the results with the calendar of
 * std::chrono. Serial 1 is 01-01-1980, and a season day is a serial less kSeasonBaseSerial, so
 * 04-08-1991 is serial 4116 and day 1. Refused text gives kErrorSerial, and a serial without a
 * date gives ten percent signs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include "logic/DATE2DAY.h"

namespace dugout {
namespace {

struct TextCase {
  const char* text;
  int serial;
};

TEST(DateToSerialTest, AcceptedFormsLimitsAndErrors) {
  // One separator may stand between any two digits, or none at all. A year of two digits counts
  // only when the text ends there: "04-07-91" is 1991, while "04-07-91 " is refused. After four
  // year digits the rest is ignored. Every fourth year is a leap year here, 1900 included, so
  // 02-29-1900 is 59 days after 01-01-1900: -29219 + 59 = -29160.
  const std::vector<TextCase> cases = {
      {"04-07-1991", 4115},
      {"04-08-1991", 4116},
      {"01-01-1980", 1},
      {"12-31-1979", 0},
      {"04/07/1991", 4115},
      {"04.07.1991", 4115},
      {"04071991", 4115},
      {"04-07-91", 4115},
      {"040791", 4115},
      {"0-4-0-7-1-9-9-1", 4115},
      {"04-./07-./1991", kErrorSerial},  // "/" or "-" may come before ".", not after
      {"04-.07-.1991", 4115},
      {"04-07-1991 and more", 4115},
      {"04-07-19", -22183},  // two year digits and the end: 1919
      {"4-7-1991", kErrorSerial},
      {"04--07-1991", kErrorSerial},
      {"13-01-1991", kErrorSerial},
      {"00-05-1991", kErrorSerial},
      {"01-00-1991", kErrorSerial},
      {"01-32-1991", kErrorSerial},
      {"01-01-1899", kErrorSerial},
      {"01-01-2066", kErrorSerial},
      {"01-01-199", kErrorSerial},
      {"04-07", kErrorSerial},
      {"04-07-", kErrorSerial},
      {"04-07-1", kErrorSerial},
      {"04-0", kErrorSerial},
      {"0", kErrorSerial},
      {"", kErrorSerial},
      {"01-01-00", -29219},
      {"12-31-99", 7305},
      {"02-29-1900", -29160},
      {"12-31-2065", 31412},
      // Characters that are not digits where digits belong.
      {"0:-01-1991", kErrorSerial},
      {"04-07-19x1", kErrorSerial},
      {"O4-07-1991", kErrorSerial},
      {"04-07-91 ", kErrorSerial},
      // Days past the end of their month.
      {"04-31-1991", kErrorSerial},
      {"02-31-1991", kErrorSerial},
      {"02-29-1991", kErrorSerial},
      {"02-30-1992", kErrorSerial},
      {"02-29-1992", 4443},
      {"02-29-00", -29160},
      {"12-31-1991", 4383},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateToSerial(c.text), c.serial) << '"' << c.text << '"';
  }
}

TEST(SerialToDateTest, LimitsAndExamples) {
  // The range is narrower than what DateToSerial accepts: 12-31-2065 parses to 31412, but the last
  // serial with a text is 31368.
  const std::vector<std::pair<int, std::string>> cases = {
      {4115, "04-07-1991"},         {1, "01-01-1980"},      {0, "12-31-1979"},
      {-29219, "01-01-1900"},       {-29160, "02-29-1900"}, {-29159, "03-01-1900"},
      {7305, "12-31-1999"},         {7306, "01-01-2000"},   {31368, "11-17-2065"},
      {31369, "%%%%%%%%%%"},        {31412, "%%%%%%%%%%"},  {-29220, "%%%%%%%%%%"},
      {kErrorSerial, "%%%%%%%%%%"}, {100000, "%%%%%%%%%%"},
  };
  for (const auto& [serial, text] : cases) EXPECT_EQ(SerialToDate(serial), text) << serial;
}

TEST(WeekdayTest, NumbersNamesAndTheErrorSerial) {
  EXPECT_EQ(SerialWeekday(4115), 1);
  EXPECT_EQ(SerialWeekday(1), 3);
  EXPECT_EQ(SerialWeekday(0), 2);
  // The error serial gets the same number as a Tuesday, so a weekday never shows that a date was
  // refused; the serial has to be tested for that. The two refused texts given to DATE2DAY below
  // come out as 3 for this reason.
  EXPECT_EQ(SerialWeekday(kErrorSerial), 3);
  const std::vector<std::pair<int, std::string>> names = {
      {0, ""},    {1, "Sun"}, {2, "Mon"}, {3, "Tue"}, {4, "Wed"},
      {5, "Thu"}, {6, "Fri"}, {7, "Sat"}, {8, ""},    {-1, ""}};
  for (const auto& [n, name] : names) EXPECT_EQ(WeekdayName(n), name) << n;
  EXPECT_EQ(DATE2DAY("04-07-1991"), 1);
  EXPECT_EQ(DATE2DAY("01-01-1980"), 3);
  EXPECT_EQ(DATE2DAY("13-01-1991"), 3);
  EXPECT_EQ(DATE2DAY("04-31-1991"), 3);
}

TEST(SeasonDayTest, DayNumbersOfTheSeasonAndBack) {
  // Day 0 is the base date itself: 04-21-1991 is serial 4129, and 4129 - 4115 = 14.
  const std::vector<std::pair<std::string, int>> cases = {
      {"04-07-1991", 0}, {"04-08-1991", 1}, {"04-21-1991", 14}, {"11-19-1991", 226}};
  for (const auto& [text, day] : cases) {
    EXPECT_EQ(SeasonDayNumber(text), day) << text;
    EXPECT_EQ(SeasonDayDate(day), text) << day;
  }
  EXPECT_EQ(SeasonDayNumber("04-31-1991"), kErrorSerial);
  // The one date whose day number equals the error value must not pass for a day.
  EXPECT_EQ(SeasonDayNumber(SerialToDate(kSeasonBaseSerial + kErrorSerial)), kErrorSerial);
  // One day later the number is an ordinary one again and must come through unchanged.
  EXPECT_EQ(SeasonDayNumber(SerialToDate(kSeasonBaseSerial + kErrorSerial + 1)), kErrorSerial + 1);
}

// Serials come from files and arithmetic on them, so no int may overflow inside the conversions.
TEST(DateSerialTest, EveryIntSerialHasAnAnswer) {
  struct Case {
    int serial;
    int weekday;  // the 16-bit rule, on the serial's low 16 bits beyond the 16-bit range
    const char* date;
  };
  const std::vector<Case> cases = {
      {INT_MIN, 2, "%%%%%%%%%%"},      // low 16 bits 0: serial 0, a Monday
      {INT_MIN + 1, 3, "%%%%%%%%%%"},  // serial 1
      {INT_MAX, 1, "%%%%%%%%%%"},      // low 16 bits all ones: serial -1, a Sunday
      {INT_MAX - 1, 7, "%%%%%%%%%%"},  // serial -2
      {-1, 1, "12-30-1979"},
      {0, 2, "12-31-1979"},
      {-29219, 1, "01-01-1900"},
      {-29220, 7, "%%%%%%%%%%"},
      {31368, 3, "11-17-2065"},
      {31369, 4, "%%%%%%%%%%"},
      {31412, 5, "%%%%%%%%%%"},
      {kErrorSerial, 3, "%%%%%%%%%%"},
      {kErrorSerial - 1, 2, "%%%%%%%%%%"},  // as 32767
      {32767, 2, "%%%%%%%%%%"},
      {65536 + 4115, 1, "%%%%%%%%%%"},  // wraps onto 04-07-1991, a Sunday
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SerialWeekday(c.serial), c.weekday) << c.serial;
    EXPECT_EQ(SerialToDate(c.serial), c.date) << c.serial;
  }
  // The base is added to the day, so INT_MAX - kSeasonBaseSerial + 1 is the smallest day whose sum
  // no longer fits an int. At the low end -33335 + 4115 = -29220, one day before the first date.
  for (int day : {INT_MIN, INT_MIN + 1, -33335, INT_MAX - kSeasonBaseSerial + 1, INT_MAX}) {
    EXPECT_EQ(SeasonDayDate(day), "%%%%%%%%%%") << day;
  }
  EXPECT_EQ(SeasonDayDate(-33334), "01-01-1900");
  for (int n : {INT_MIN, INT_MAX}) EXPECT_EQ(WeekdayName(n), "") << n;
}

TEST(DateSerialSweepTest, ConversionsAreInversesOverTheWholeRange) {
  // The bounds are the first and last serials that have a text. ASSERT stops at the first mismatch
  // instead of reporting thousands.
  for (int serial = -29219; serial <= 31368; ++serial) {
    const std::string text = SerialToDate(serial);
    ASSERT_EQ(DateToSerial(text), serial) << text;
  }
}

// Expects a month and day of at most two digits, since each is built from n / 10 and n % 10: 7
// becomes "07". The year is not padded.
std::string DateText(int month, int day, int year) {
  auto two = [](int n) {
    return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
  };
  return two(month) + "-" + two(day) + "-" + std::to_string(year);
}

// 1901-2065 is where the Gregorian calendar and the every-fourth-year rule agree, so the
// standard library's calendar checks serials, weekdays and month lengths independently.
TEST(DateSerialSweepTest, AgreesWithTheCivilCalendar1901To2065) {
  using namespace std::chrono;
  const sys_days epoch = sys_days{year{1980} / January / 1} - days{1};  // serial 0
  const sys_days last = sys_days{year{2065} / December / 31};
  for (sys_days d = sys_days{year{1901} / January / 1}; d <= last; d += days{1}) {
    const year_month_day ymd{d};
    const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
    const int dd = static_cast<int>(static_cast<unsigned>(ymd.day()));
    const int y = static_cast<int>(ymd.year());
    const std::string text = DateText(m, dd, y);
    const int serial = static_cast<int>((d - epoch).count());
    ASSERT_EQ(DateToSerial(text), serial) << text;
    // c_encoding counts from Sunday as 0, the serial weekday from Sunday as 1.
    ASSERT_EQ(SerialWeekday(serial), static_cast<int>(weekday{d}.c_encoding()) + 1) << text;
    // The last 44 days of 2065 are checked for parsing and weekday only, as they have no text to
    // convert back to.
    if (serial <= 31368) {
      ASSERT_EQ(SerialToDate(serial), text);
    }

    // If tomorrow is the 1st, today ends its month, so the next day number must be refused: after
    // 02-28-1991 comes 02-29-1991. Months of 31 days are left out.
    if (year_month_day{d + days{1}}.day() == day{1} && dd < 31) {
      const std::string pastEnd = DateText(m, dd + 1, y);
      ASSERT_EQ(DateToSerial(pastEnd), kErrorSerial) << pastEnd << " is past the end of its month";
    }
  }
}

}  // namespace
}  // namespace dugout
