// A framed month calendar, 12 rows by 24 columns, with one day in reverse colours. A display
// only: it takes no keys and is left on the screen until the activity paints over it.
#pragma once

#include "ui/Console.h"

namespace dugout {

// Day count of the first of a month, in the calendar's own arithmetic (32 bits: the count
// exceeds 16). Month 13 is January of the next year.
int CalendarDayCount(int month, int year);

// Text attribute with foreground and background exchanged, limited to seven bits.
int CalendarHighlight(int textAttr);

void CALENDAR(Console& console, int month, int day, int year, int top, int left, int frameAttr,
              int textAttr);

}  // namespace dugout
