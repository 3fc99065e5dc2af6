/*
 * Moves the cursor by writing blanks, ending the line when the target lies behind it or past the
 * last zone.
 */
#include "logic/PrintPositions.h"

#include <string>

namespace dugout {

void PrintAtColumn(CursorWriter& out, int n) {
  if (out.Column() > n) out.EndLine();
  int blanks = n - out.Column();
  if (blanks > 0) out.Put(Blanks(blanks));
}

void NextZone(CursorWriter& out) {
  constexpr int kZoneWidth = 14;
  constexpr int kLastZoneStart = 71;
  int column = out.Column();
  // Column 14 goes to 15, column 15 to 29.
  int next = ((column - 1) / kZoneWidth + 1) * kZoneWidth + 1;
  if (next > kLastZoneStart) {
    out.EndLine();
    return;
  }
  out.Put(Blanks(next - column));
}

}  // namespace dugout
