/*
 * Draws a boxed month into the console and leaves it there with the cursor hidden. CALENDAR takes
 * both the weekday of the first and the length of the month from CalendarDayCount, then walks the
 * days left to right, Sunday first. CalendarHighlight supplies the colours of the chosen day.
 */
#include "ui/CALENDAR.h"

#include <array>
#include <cmath>
#include <string>

#include "logic/NumberForms.h"

namespace dugout {

namespace {

constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

constexpr const char* kWeekdayHeading = " Su Mo Tu We Th Fr Sa";
constexpr int kInnerWidth = 22;

std::string Repeat(const char* glyph, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += glyph;
  return text;
}

}  // namespace

int CalendarDayCount(int month, int year) {
  // January and February count as months 14 and 15 of the year before, which puts a leap day at
  // the end of the counted year. Month 13 also gives m = 14, so December's length needs no special
  // case. January 2000 gives 730134 - 693975 + 428 = 36587.
  int m = month > 2 ? month + 1 : month + 13;
  int y = month > 2 ? year : year - 1;
  // The month factor is the single-precision 30.6, a shade above 30.6; both products are exact
  // in double precision, so the floors are exactly those of the stored values.
  const double monthFactor = static_cast<double>(30.6f);
  return static_cast<int>(std::floor(365.25 * y)) - 693975 +
         static_cast<int>(std::floor(monthFactor * m));
}

int CalendarHighlight(int textAttr) {
  // Attribute 31 gives 1 + 240 = 241, which the mask cuts to 113; unmasked, a bright foreground
  // would set the blink bit.
  return (((textAttr & 0x70) / 16) + ((textAttr & 0x0F) * 16)) & 0x7F;
}

void CALENDAR(Console& console, int month, int day, int year, int top, int left, int frameAttr,
              int textAttr) {
  const int savedRow = console.CursorRow();
  const int savedColumn = console.CursorColumn();

  const std::string rule = Repeat("\xCD", kInnerWidth);
  const std::string blanks(kInnerWidth, ' ');
  console.PrintAt("\xC9" + rule + "\xBB", top, left, frameAttr);
  for (int r : {1, 3}) console.PrintAt("\xBA" + blanks + "\xBA", top + r, left, frameAttr);
  for (int r : {2, 4}) console.PrintAt("\xCC" + rule + "\xB9", top + r, left, frameAttr);
  for (int r = 5; r <= 10; ++r) console.PrintAt("\xBA" + blanks + "\xBA", top + r, left, frameAttr);
  console.PrintAt("\xC8" + rule + "\xBC", top + 11, left, frameAttr);

  std::string name =
      month >= 1 && month <= 12 ? kMonthNames[static_cast<std::size_t>(month - 1)] : "";
  name.resize(10, ' ');
  console.PrintAt(" " + name + NumberText(static_cast<float>(year)) + "    ", top + 1, left + 3,
                  textAttr);
  console.PrintAt(kWeekdayHeading, top + 3, left + 1, textAttr);

  const int first = CalendarDayCount(month, year);
  // The second remainder keeps a negative count in range. For January 2000, 36587 leaves 5, hence
  // weekday 6.
  int weekday = ((first % 7) + 7) % 7 + 1;  // 1 Monday .. 6 Saturday, 7 Sunday
  int row = top + 5;
  int column = left + 1;
  if (weekday != 7) {
    console.PrintAt(Blanks(3 * weekday), row, column, frameAttr);
    column += 3 * weekday;
  }
  const int days = CalendarDayCount(month + 1, year) - first;
  const int highlight = CalendarHighlight(textAttr);
  for (int d = 1; d <= days; ++d) {
    console.PrintAt(" ", row, column, textAttr);
    console.PrintAt(PictureNumber(d, "##"), row, column + 1, d == day ? highlight : textAttr);
    column += 3;
    // weekday runs on past 7, so a multiple of 7 means the next day is a Sunday.
    if (++weekday % 7 == 0) {
      ++row;
      column = left + 1;
    }
  }

  console.PlaceCursor(savedRow, savedColumn);
  console.HideCursor();
}

}  // namespace dugout
