/*
 * Draws month calendars on a scripted console and reads back characters and attributes, then
 * checks the day arithmetic against known month lengths and std::chrono. In the drawn box weeks
 * run from Sunday, three columns to a day, starting right after the left border.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "tests/unit/TestSupport.h"
#include "ui/CALENDAR.h"
#include "ui/ScriptedBackend.h"

namespace dugout {
namespace {

using CalendarTest = OnScriptedConsole;

TEST_F(CalendarTest, April1991AsScheduleBuildingShowsIt) {
  console.PlaceCursor(7, 33);
  CALENDAR(console, 4, 8, 1991, 1, 56, 2, 15);
  EXPECT_EQ(Text(1, 56, 24), "\xC9" + std::string(22, '\xCD') + "\xBB");
  EXPECT_EQ(Text(2, 56, 24), "\xBA   April      1991    \xBA");  // header from column 59
  EXPECT_EQ(Text(3, 56, 1), "\xCC");
  EXPECT_EQ(Text(4, 56, 24), "\xBA Su Mo Tu We Th Fr Sa \xBA");
  // April 1 is a Monday, so one blank cell comes first. Day 8 then takes columns 60 to 62 of row
  // 7, of which only 61 and 62 are reversed.
  EXPECT_EQ(Text(6, 57, 21), "     1  2  3  4  5  6");
  EXPECT_EQ(Text(7, 57, 21), "  7  8  9 10 11 12 13");
  EXPECT_EQ(Text(10, 57, 6), " 28 29");
  EXPECT_EQ(Text(11, 57, 21), std::string(21, ' '));
  EXPECT_EQ(Text(12, 56, 1), "\xC8");
  EXPECT_EQ(AttrAt(7, 61), 112) << "day 8 is in reverse colours";
  EXPECT_EQ(AttrAt(7, 62), 112);
  EXPECT_EQ(AttrAt(7, 60), 15);
  EXPECT_EQ(AttrAt(6, 57), 2) << "leading cells in the frame attribute";
  EXPECT_EQ(AttrAt(1, 56), 2);
  EXPECT_EQ(console.CursorRow(), 7);
  EXPECT_EQ(console.CursorColumn(), 33);
  EXPECT_FALSE(console.CursorVisible());
}

TEST_F(CalendarTest, December1991StartsOnSundayAndEndsWithThe31st) {
  CALENDAR(console, 12, 0, 1991, 1, 1, 2, 15);
  EXPECT_EQ(Text(6, 2, 21), "  1  2  3  4  5  6  7");
  EXPECT_EQ(Text(10, 2, 9), " 29 30 31");
  for (int r = 6; r <= 10; ++r) {
    for (int c = 2; c <= 22; ++c) ASSERT_NE(AttrAt(r, c), 112) << "day 0 highlights nothing";
  }
}

TEST_F(CalendarTest, SixWeekMonthUsesTheLastBlankRow) {
  CALENDAR(console, 3, 31, 1991, 1, 1, 2, 15);  // March 1991 begins on a Friday
  // Five blank cells put day 1 at column 2 + 5 * 3 = 17, and push day 31 into a sixth week.
  EXPECT_EQ(Text(6, 17, 6), "  1  2");
  EXPECT_EQ(Text(11, 2, 3), " 31");
  EXPECT_EQ(AttrAt(11, 3), 112);
}

TEST(CalendarArithmetic, MonthLengthsAndHighlight) {
  struct {
    int month, year, days;
  } cases[] = {{2, 1991, 28},  {2, 1992, 29}, {4, 1991, 30},
               {12, 1991, 31}, {2, 1900, 29}, {1, 2065, 31}};
  for (const auto& c : cases) {
    // December needs month 13 to count as the next January. February 1900 gets 29 days here, one
    // more than in the civil calendar.
    EXPECT_EQ(CalendarDayCount(c.month + 1, c.year) - CalendarDayCount(c.month, c.year), c.days)
        << c.month << "/" << c.year;
  }
  // 15 is 0x0F; with its halves swapped and the top bit cleared it becomes 0x70, which is 112.
  EXPECT_EQ(CalendarHighlight(15), 112);
  EXPECT_EQ(CalendarHighlight(31), 113 & 0x7F);
  EXPECT_GT(CalendarDayCount(12, 2065), 32767) << "the count needs 32 bits";
}

TEST(CalendarArithmetic, FirstWeekdaysAgreeWithTheCivilCalendarFrom1900To2065) {
  using namespace std::chrono;
  for (int y = 1900; y <= 2065; ++y) {
    // 1900 starts in March because the extra February day puts the months before it one weekday
    // early.
    for (int m = (y == 1900 ? 3 : 1); m <= 12; ++m) {
      int w = CalendarDayCount(m, y) % 7 + 1;  // 1 Monday .. 7 Sunday
      unsigned iso =
          weekday(sys_days(year(y) / month(static_cast<unsigned>(m)) / 1)).iso_encoding();
      ASSERT_EQ(static_cast<unsigned>(w), iso) << m << "/" << y;
    }
  }
}

}  // namespace
}  // namespace dugout
