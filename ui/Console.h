// The console: an in-memory grid of text cells with a text cursor and current colours, the
// keyboard buffer, the pointer and the clock. Every operation writes the grid; the backend shows
// it whenever the program waits for a key or for time, so screens appear at once and transitions
// animate frame by frame. Writes outside the grid are clipped.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "logic/PrintPositions.h"
#include "ui/Backend.h"
#include "ui/Cell.h"
#include "ui/Keys.h"
#include "ui/Pointer.h"

namespace dugout {

struct VideoStateInfo {
  int mode = 3;
  int page = 0;
  int bufferSize = 4000;
  int rows = 25;
  int columns = 80;
};

class Console : public CursorWriter {
 public:
  static constexpr double kTicksPerSecond = 18.2;

  explicit Console(Backend& backend);

  Backend& Device() { return backend_; }

  // --- Standard console operations -----------------------------------------------------------
  void ClearScreen();
  // fg 0..31 (16..31 blink), bg 0..7 (higher values keep their three low bits).
  void SetColour(int fg, int bg);
  // The same from an attribute byte, for the named attributes of ui/Cell.h: SetColour(fg, bg)
  // sets the attribute (fg & 15) | (fg & 16 ? 128 : 0) | (bg & 7) << 4.
  void SetTextAttribute(std::uint8_t attr) { textAttr_ = attr; }
  std::uint8_t TextAttribute() const { return textAttr_; }
  // 0 leaves that coordinate unchanged.
  void PlaceCursor(int row, int column);
  void ShowCursor() { cursorVisible_ = true; }
  void HideCursor() { cursorVisible_ = false; }
  bool CursorVisible() const { return cursorVisible_; }
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }

  // Cursor printing in the current colours: wraps at column 80 and scrolls the screen up at the
  // bottom row. A line that ends exactly at column 80 leaves the wrap pending, so ending the line
  // then moves down only once.
  void PrintText(std::string_view text);
  void PrintLine(std::string_view text) {
    PrintText(text);
    EndLine();
  }
  // CursorWriter
  void Put(std::string_view text) override { PrintText(text); }
  int Column() const override { return column_; }
  void EndLine() override;

  // The next key of the keyboard buffer, or the empty text at once when none is waiting.
  KeyText ReadKey();
  // Waits for one key (no echo).
  KeyText WaitKeyText();
  // Takes the first waiting key equal to the given one out of the keyboard buffer and leaves the
  // others in order; true when there was one. Lets a wait watch for its one key without eating
  // what was typed ahead for the questions after it.
  bool TakeWaitingKey(const KeyText& key);
  char WaitKey() { return WaitKeyText()[0]; }

  void Beep();
  // Two short distinct signals; played after a wrong entry.
  void AlertTone();

  // --- Direct cell output (cursor never moved, never scrolls) --------------------------------
  void PrintAtCursor(std::string_view text, int attr);
  void PrintAt(std::string_view text, int row, int column, int attr);
  // Writes items one per row from the cursor downward: from each, the characters from position
  // firstChar (1-based) onward, at most width of them, blank-filled to width.
  void PrintList(std::span<const std::string> items, int firstChar, int width, int attr);
  void PaintBox(int top, int left, int bottom, int right, int attr);
  // Styles 1-4 are the single/double line combinations; any other value is the character code
  // used for all six border characters.
  void DrawFrame(int top, int left, int bottom, int right, int style, int attr);
  CellImage SaveRect(int top, int left, int bottom, int right) const;
  void RestoreRect(int top, int left, int bottom, int right, const CellImage& buffer);
  // Each screen row receives width cells from source starting at start + k * stride.
  void PutCells(int top, int left, int bottom, int right, int stride, const CellImage& source,
                std::size_t start);
  void ScrollUp(int top, int left, int bottom, int right, int n);
  void ScrollDown(int top, int left, int bottom, int right, int n);
  void ScrollLeft(int top, int left, int bottom, int right, int n);
  void ScrollRight(int top, int left, int bottom, int right, int n);

  // --- Display queries -------------------------------------------------------------------------
  int DisplayKind();
  VideoStateInfo VideoState();
  int Rows() const { return rows_; }
  // 25, 43 or 50 rows; the screen is cleared.
  void SetTextRows(int rows);

  // --- Pointing device -------------------------------------------------------------------------
  int MouseReset();
  void MouseShow() { pointer_.Show(); }
  void MouseHide() { pointer_.Hide(); }
  PointerState MouseState();
  PointerPresses MousePresses(int button);
  // Forgets the presses taken in so far, without taking in more: what the terminal still holds
  // came after them.
  void MouseForgetPresses() { pointer_.ForgetPresses(); }
  void MouseRange(int top, int left, int bottom, int right) {
    pointer_.Range(top, left, bottom, right);
  }
  int MouseStateSize() const { return pointer_.Present() ? pointer_.StateSize() : 0; }
  int MouseSaveState(std::string& buffer) const { return pointer_.SaveState(buffer); }
  int MouseRestoreState(const std::string& buffer) { return pointer_.RestoreState(buffer); }
  bool PointerVisible() const { return pointer_.Visible(); }

  // --- Clock -----------------------------------------------------------------------------------
  std::uint32_t TickCount();
  void WaitTicks(int n);
  int CalibrateDelay();
  void ShortDelay(int n, int calibration);
  // Blocks until some input (key or pointer event) has arrived or the deadline passes; true when
  // input arrived. Lets polling loops sleep instead of spinning.
  bool WaitForInput(std::int64_t deadlineMicros);
  std::int64_t NowMicros() { return backend_.NowMicros(); }
  // Monotonic time at which the given number of ticks has passed since the console started.
  std::int64_t TickStartMicros(std::int64_t tick) const;
  // Whole ticks since the console started; tick k begins exactly at TickStartMicros(k).
  std::int64_t ElapsedTicks();

  // --- Presentation and inspection ------------------------------------------------------------
  void Present();
  Cell At(int row, int column) const;
  std::string RowText(int row) const;  // the row's characters (code page 437 bytes)
  const std::vector<Cell>& Cells() const { return cells_; }

 private:
  void PutCell(long index, Cell cell);
  void PutChar(long index, std::uint8_t ch, int attr);
  long Index(int row, int column) const {
    return static_cast<long>(row - 1) * kScreenColumns + (column - 1);
  }
  bool InGrid(int row, int column) const {
    return row >= 1 && row <= rows_ && column >= 1 && column <= kScreenColumns;
  }
  // Narrows the rectangle to the grid; false when nothing of it is left.
  bool ClipToGrid(int& top, int& left, int& bottom, int& right) const;
  void NewRow();
  void Dispatch(const InputEvent& event);
  void PumpAvailable();
  void SleepUntil(std::int64_t deadlineMicros);

  Backend& backend_;
  int rows_ = 25;
  std::vector<Cell> cells_;
  int row_ = 1;
  int column_ = 1;  // 81 while a wrap is pending
  std::uint8_t textAttr_ = 7;
  bool cursorVisible_ = false;
  std::deque<KeyText> keys_;
  Pointer pointer_;
  int displayKind_ = 0;
  std::int64_t epochMicros_ = 0;
  std::uint32_t ticksAtStart_ = 0;
};

}  // namespace dugout
