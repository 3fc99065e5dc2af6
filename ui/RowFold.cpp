#include "ui/RowFold.h"

#include <cstddef>
#include <cstdint>

#include "logic/Cp437.h"

namespace dugout {
namespace {

constexpr int kFoldedFrameRows = 25;
constexpr int kBorderRow = 24;  // the frame's bottom border, just above the help band
constexpr int kTitleRow = 1;
constexpr int kHelpRow = 25;

const Cell* RowCells(const Frame& frame, int row) {
  return frame.cells + static_cast<std::ptrdiff_t>(row - 1) * kScreenColumns;
}

bool HoldsOnlyLines(const Frame& frame, int row) {
  const Cell* cells = RowCells(frame, row);
  for (int c = 0; c < kScreenColumns; ++c) {
    if (CellShowsInk(cells[c]) && !IsCp437FrameLine(CellChar(cells[c]))) return false;
  }
  return true;
}

bool IsBlank(const Frame& frame, int row) {
  const Cell* cells = RowCells(frame, row);
  for (int c = 0; c < kScreenColumns; ++c) {
    if (CellShowsInk(cells[c])) return false;
  }
  return true;
}

}  // namespace

int LeastTerminalRows(int frameRows) {
  return frameRows == kFoldedFrameRows ? frameRows - 1 : frameRows;
}

bool CellShowsInk(Cell cell) {
  const std::uint8_t ch = CellChar(cell), a = CellAttr(cell);
  const bool inkIsPaper = (a & 15) == ((a >> 4) & 7);
  return ch != 0 && ch != ' ' && ch != 255 && !inkIsPaper;
}

RowFold ChooseRowFold(const Frame& frame, int terminalRows) {
  if (frame.cells == nullptr || terminalRows != LeastTerminalRows(frame.rows)) return {};
  const int cursorRow = frame.cursorVisible ? frame.cursorRow : 0;
  if (cursorRow != kBorderRow && HoldsOnlyLines(frame, kBorderRow)) return {kBorderRow};
  if (cursorRow == kHelpRow) return {kTitleRow};
  if (cursorRow == kTitleRow || IsBlank(frame, kHelpRow)) return {kHelpRow};
  return {kTitleRow};
}

}  // namespace dugout
