// How a 25-row frame is shown on a terminal of 24 rows, the size xterm, tmux and most terminal
// programs open at. The program keeps drawing its 25 rows; the terminal leaves out one of them:
//
// - Row 24 when it holds nothing but lines and blanks (the frame's bottom border, the bottom edge
//   of a box): the help band of row 25 takes its place, right under the screen's last row of
//   content. Most screens are shown so, every other row where the program put it.
// - Otherwise row 1 (the title and the frame's top edge), so that what stands on rows 24 and 25
//   (a question written into the bottom border, the last lines of a listing and the prompt under
//   them) is seen; unless row 25 is blank or the text cursor is on row 1, which leave out row 25.
//
// The row the text cursor is on, when it is shown, is never left out: what is typed is always
// seen. Which row is left out is worked out anew for every frame, from the frame alone, so a
// resize or a repaint needs no memory of earlier frames.
#pragma once

#include "ui/Backend.h"
#include "ui/Cell.h"

namespace dugout {

// The fewest terminal rows that show a frame of frameRows rows: 24 for the 25-row screen, all of
// them for the taller ones (which no terminal of the usual size could show anyway).
int LeastTerminalRows(int frameRows);

// False for a cell that shows no ink: a blank character (0, space, 255) or ink the colour of its
// paper.
bool CellShowsInk(Cell cell);

// The frame row a terminal does not show, and where each of the others is.
struct RowFold {
  int hidden =
      0;  // 1-based frame row left out; 0 when every row is on the terminal row of its number

  // The frame row shown on a 1-based terminal row.
  int FrameRow(int terminalRow) const {
    return hidden != 0 && terminalRow >= hidden ? terminalRow + 1 : terminalRow;
  }
  // The terminal row a frame row is shown on; 0 for the row left out.
  int TerminalRow(int frameRow) const {
    if (frameRow == hidden) return 0;
    return hidden != 0 && frameRow > hidden ? frameRow - 1 : frameRow;
  }
};

// The fold of this frame on a terminal of terminalRows rows (see the top of this file). A terminal
// with as many rows as the frame, or more, or fewer than LeastTerminalRows, leaves out nothing.
RowFold ChooseRowFold(const Frame& frame, int terminalRows);

}  // namespace dugout
