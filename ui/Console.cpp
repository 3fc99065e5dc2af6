/*
 * Keeps the screen as a grid of cells that drawing changes in memory; Present hands it to the
 * backend, and the calls that wait for a key or for time do so first. Input comes the other way:
 * PumpAvailable and the waits pass backend events to Dispatch, which queues keys, feeds the
 * pointer or throws ProgramEnd, so a quit surfaces as an exception from calls that look for input.
 * Cursor printing wraps and scrolls, while direct cell output leaves row_ and column_ alone. Ticks
 * are worked out from the backend's clock, counted from construction.
 */
#include "ui/Console.h"

#include <algorithm>

#include "ui/Flow.h"

namespace dugout {

namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
// 18.2 ticks a second, kept in integers: ticks = micros * 182 / 10'000'000.
constexpr std::int64_t kTickNumerator = 182;
constexpr std::int64_t kTickDenominator = 10 * kMicrosPerSecond;

// Nominal turns of the delay loop in one tick; a short-delay unit is a 44th of a tick.
constexpr int kDelayTurnsPerTick = 44 * 1000;

// The two notes of the alert last a thirty-second note each at the usual tempo of 120.
constexpr std::int64_t kAlertNoteMicros = 62'500;

struct FrameChars {
  std::uint8_t horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight;
};

FrameChars FrameStyle(int style) {
  switch (style) {
    case 1:
      return {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9};
    case 2:
      return {0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC};
    case 3:
      return {0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE};
    case 4:
      return {0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD};
    default: {
      auto ch = static_cast<std::uint8_t>(style & 0xFF);
      return {ch, ch, ch, ch, ch, ch};
    }
  }
}

}  // namespace

// cells_ is sized from rows_, which holds its default of 25 by then because it is declared earlier
// in the class; the order of those two members matters.
Console::Console(Backend& backend)
    : backend_(backend),
      cells_(static_cast<std::size_t>(kScreenColumns * rows_), MakeCell(' ', attr::kNormal)),
      epochMicros_(backend.NowMicros()),
      ticksAtStart_(backend.TicksAtStart()) {}

// --- Standard console operations -------------------------------------------------------------

void Console::ClearScreen() {
  std::fill(cells_.begin(), cells_.end(), MakeCell(' ', textAttr_));
  row_ = 1;
  column_ = 1;
}

void Console::SetColour(int fg, int bg) {
  // Bit 4 of fg moves to the blink bit: SetColour(31, 3) gives 15 + 128 + 48 = 191.
  int attr = (fg & 0x0F) | ((fg & 0x10) ? 0x80 : 0) | ((bg & 0x07) << 4);
  textAttr_ = static_cast<std::uint8_t>(attr);
}

void Console::PlaceCursor(int row, int column) {
  // Values past the edge are pulled back to it. Giving a column ends a pending wrap, while column
  // 0 leaves it pending.
  if (row > 0) row_ = std::min(row, rows_);
  if (column > 0) column_ = std::min(column, kScreenColumns);
}

void Console::PrintText(std::string_view text) {
  for (char ch : text) {
    // The wrap waits for the next character: 80 characters from column 1 leave column_ at 81 on
    // the same row, and only an 81st moves down, scrolling if that was the bottom row.
    if (column_ > kScreenColumns) {
      NewRow();
      column_ = 1;
    }
    PutChar(Index(row_, column_), static_cast<std::uint8_t>(ch), textAttr_);
    ++column_;
  }
}

void Console::EndLine() {
  NewRow();
  column_ = 1;
}

void Console::NewRow() {
  if (row_ < rows_) {
    ++row_;
    return;
  }
  // Scrolling at the bottom brings in a blank row in the current colours.
  std::copy(cells_.begin() + kScreenColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kScreenColumns, cells_.end(), MakeCell(' ', textAttr_));
}

KeyText Console::ReadKey() {
  Present();
  PumpAvailable();
  if (keys_.empty()) return {};
  KeyText key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

KeyText Console::WaitKeyText() {
  Present();
  PumpAvailable();
  // A pointer event also ends the backend's wait but adds no key, hence the loop.
  while (keys_.empty()) {
    if (auto event = backend_.WaitInput(kForever)) Dispatch(*event);
  }
  KeyText key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

bool Console::TakeWaitingKey(const KeyText& key) {
  // Takes in new input without presenting the grid; the search then covers keys typed ahead as
  // well as fresh ones.
  PumpAvailable();
  auto found = std::find(keys_.begin(), keys_.end(), key);
  if (found == keys_.end()) return false;
  keys_.erase(found);
  return true;
}

void Console::Beep() {
  Present();
  backend_.Bell();
}

void Console::AlertTone() {
  Present();
  backend_.Bell();
  // The second bell starts 125,000 microseconds after the first. Keys that arrive in between are
  // queued, not lost.
  SleepUntil(NowMicros() + 2 * kAlertNoteMicros);
  backend_.Bell();
}

// --- Direct cell output -------------------------------------------------------------------------

void Console::PutCell(long index, Cell cell) {
  if (index < 0 || index >= static_cast<long>(cells_.size())) return;
  cells_[static_cast<std::size_t>(index)] = cell;
}

void Console::PutChar(long index, std::uint8_t ch, int attr) {
  // Only the running index is checked, not the column, so an index past the end of a row lands in
  // the next one. Callers that must stay within a row test that themselves.
  if (index < 0 || index >= static_cast<long>(cells_.size())) return;
  Cell& cell = cells_[static_cast<std::size_t>(index)];
  std::uint8_t keep = CellAttr(cell);
  cell = MakeCell(ch, IsKeepColours(attr) ? keep : static_cast<std::uint8_t>(attr));
}

void Console::PrintAtCursor(std::string_view text, int attr) {
  // With a wrap pending, column 81 indexes the first cell of the next row, so the text starts
  // there although the cursor stays put.
  long start = Index(row_, column_);
  for (std::size_t i = 0; i < text.size(); ++i) {
    PutChar(start + static_cast<long>(i), static_cast<std::uint8_t>(text[i]), attr);
  }
}

void Console::PrintAt(std::string_view text, int row, int column, int attr) {
  // Row 0 has to be refused here: with column 81 its index would be 0, the top left cell.
  if (row < 1) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int c = column + static_cast<int>(i);
    // Characters left of column 1 are dropped, as their index would fall in the row above. Those
    // past column 80 carry on into the row below.
    if (c < 1) continue;
    PutChar(Index(row, 1) + (c - 1), static_cast<std::uint8_t>(text[i]), attr);
  }
}

void Console::PrintList(std::span<const std::string> items, int firstChar, int width, int attr) {
  if (width <= 0) return;
  auto from = static_cast<std::size_t>(std::max(firstChar, 1) - 1);
  int row = row_;
  for (const std::string& item : items) {
    std::string field =
        from < item.size() ? item.substr(from, static_cast<std::size_t>(width)) : std::string();
    // Padding wipes what a longer item left behind. "ABCDE" from character 3 at width 4 becomes
    // "CDE" and a blank.
    field.resize(static_cast<std::size_t>(width), ' ');
    PrintAt(field, row++, column_, attr);
  }
}

void Console::PaintBox(int top, int left, int bottom, int right, int attr) {
  if (!ClipToGrid(top, left, bottom, right)) return;
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      Cell& cell = cells_[static_cast<std::size_t>(Index(r, c))];
      // The character stays and only the colours change. The attribute is stored as it comes, so
      // -1 does not mean keeping the colours here.
      cell = MakeCell(CellChar(cell), static_cast<std::uint8_t>(attr));
    }
  }
}

void Console::DrawFrame(int top, int left, int bottom, int right, int style, int attr) {
  FrameChars f = FrameStyle(style);
  auto put = [&](int r, int c, std::uint8_t ch) {
    // Each cell is tested by itself instead of clipping the rectangle, so a frame partly off the
    // screen loses those parts and gets no false border at the screen's edge.
    if (InGrid(r, c)) PutChar(Index(r, c), ch, attr);
  };
  for (int c = left + 1; c < right; ++c) {
    put(top, c, f.horizontal);
    put(bottom, c, f.horizontal);
  }
  for (int r = top + 1; r < bottom; ++r) {
    put(r, left, f.vertical);
    put(r, right, f.vertical);
  }
  // Corners go last, so they win where a frame of a single row or column makes the edges overlap.
  put(top, left, f.topLeft);
  put(top, right, f.topRight);
  put(bottom, left, f.bottomLeft);
  put(bottom, right, f.bottomRight);
}

CellImage Console::SaveRect(int top, int left, int bottom, int right) const {
  CellImage image;
  if (bottom < top || right < left) return image;
  image.reserve(static_cast<std::size_t>((bottom - top + 1) * (right - left + 1)));
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      // Cells off the grid are saved as blanks to keep the image at full size; RestoreRect finds
      // each cell by its offset and would shift the rows if any were left out.
      image.push_back(InGrid(r, c) ? cells_[static_cast<std::size_t>(Index(r, c))]
                                   : MakeCell(' ', attr::kNormal));
    }
  }
  return image;
}

void Console::RestoreRect(int top, int left, int bottom, int right, const CellImage& buffer) {
  PutCells(top, left, bottom, right, right - left + 1, buffer, 0);
}

void Console::PutCells(int top, int left, int bottom, int right, int stride,
                       const CellImage& source, std::size_t start) {
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      // With stride 24 and start 0, the cell two rows down and five columns in is source[53].
      // Offsets outside the source leave the screen cell as it was.
      long offset = static_cast<long>(start) + static_cast<long>(r - top) * stride + (c - left);
      if (offset < 0 || offset >= static_cast<long>(source.size()) || !InGrid(r, c)) continue;
      cells_[static_cast<std::size_t>(Index(r, c))] = source[static_cast<std::size_t>(offset)];
    }
  }
}

// Changes the caller's coordinates even when it returns false, so they are of no use after that.
bool Console::ClipToGrid(int& top, int& left, int& bottom, int& right) const {
  top = std::max(top, 1), left = std::max(left, 1);
  bottom = std::min(bottom, rows_), right = std::min(right, kScreenColumns);
  return top <= bottom && left <= right;
}

void Console::ScrollUp(int top, int left, int bottom, int right, int n) {
  if (n <= 0 || !ClipToGrid(top, left, bottom, right)) return;
  // Rows go top to bottom so that each is read before it is overwritten. For rows 5 to 10 and n =
  // 2, rows 5 to 8 take 7 to 10, and 9 and 10 become blank in their own colours. An n beyond the
  // height blanks the whole rectangle.
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      Cell& cell = cells_[static_cast<std::size_t>(Index(r, c))];
      cell = r + n <= bottom ? cells_[static_cast<std::size_t>(Index(r + n, c))]
                             : MakeCell(' ', CellAttr(cell));
    }
  }
}

void Console::ScrollDown(int top, int left, int bottom, int right, int n) {
  if (n <= 0 || !ClipToGrid(top, left, bottom, right)) return;
  // Runs from the bottom up, the reverse of ScrollUp, because the source rows lie above; the other
  // order would repeat the top rows down the rectangle.
  for (int r = bottom; r >= top; --r) {
    for (int c = left; c <= right; ++c) {
      Cell& cell = cells_[static_cast<std::size_t>(Index(r, c))];
      cell = r - n >= top ? cells_[static_cast<std::size_t>(Index(r - n, c))]
                          : MakeCell(' ', CellAttr(cell));
    }
  }
}

void Console::ScrollLeft(int top, int left, int bottom, int right, int n) {
  if (n <= 0 || !ClipToGrid(top, left, bottom, right)) return;
  for (int r = top; r <= bottom; ++r) {
    // Left to right, since the source lies to the right and must still be unchanged when it is
    // read.
    for (int c = left; c <= right; ++c) {
      Cell& cell = cells_[static_cast<std::size_t>(Index(r, c))];
      cell = c + n <= right ? cells_[static_cast<std::size_t>(Index(r, c + n))]
                            : MakeCell(' ', CellAttr(cell));
    }
  }
}

void Console::ScrollRight(int top, int left, int bottom, int right, int n) {
  if (n <= 0 || !ClipToGrid(top, left, bottom, right)) return;
  for (int r = top; r <= bottom; ++r) {
    // Right to left for the same reason: the source lies to the left.
    for (int c = right; c >= left; --c) {
      Cell& cell = cells_[static_cast<std::size_t>(Index(r, c))];
      cell = c - n >= left ? cells_[static_cast<std::size_t>(Index(r, c - n))]
                           : MakeCell(' ', CellAttr(cell));
    }
  }
}

// --- Display queries ----------------------------------------------------------------------------

int Console::DisplayKind() {
  // 0 stands for not asked yet; a nonzero answer from the backend is kept from then on.
  if (displayKind_ == 0) displayKind_ = backend_.DisplayKind();
  return displayKind_;
}

VideoStateInfo Console::VideoState() {
  bool monochrome = DisplayKind() == 1 || DisplayKind() == 2;
  // The buffer size counts two bytes a cell, so 25 rows give 4000.
  return {monochrome ? 7 : 3, 0, rows_ * kScreenColumns * 2, rows_, kScreenColumns};
}

void Console::SetTextRows(int rows) {
  if (!IsTextRows(rows)) return;
  rows_ = rows;
  // The old contents are dropped, not carried over. The pointer gets the new row count only
  // through MouseReset.
  cells_.assign(static_cast<std::size_t>(kScreenColumns * rows_), MakeCell(' ', textAttr_));
  row_ = 1;
  column_ = 1;
}

// --- Pointing device ----------------------------------------------------------------------------

int Console::MouseReset() {
  return pointer_.Reset(backend_.PointerPresent(), rows_);
}

PointerState Console::MouseState() {
  PumpAvailable();
  return pointer_.State();
}

PointerPresses Console::MousePresses(int button) {
  PumpAvailable();
  return pointer_.Presses(button);
}

// --- Clock --------------------------------------------------------------------------------------

std::int64_t Console::ElapsedTicks() {
  std::int64_t elapsed = std::max<std::int64_t>(NowMicros() - epochMicros_, 0);
  return elapsed * kTickNumerator / kTickDenominator;
}

std::int64_t Console::TickStartMicros(std::int64_t tick) const {
  // Rounds up so that ElapsedTicks already reports the tick at that moment. Tick 1 starts at
  // 54,946 microseconds: times 182 that just passes 10,000,000, while 54,945 falls short.
  return epochMicros_ + (tick * kTickDenominator + kTickNumerator - 1) / kTickNumerator;
}

std::uint32_t Console::TickCount() {
  return ticksAtStart_ + static_cast<std::uint32_t>(ElapsedTicks());
}

void Console::WaitTicks(int n) {
  if (n <= 0) return;
  // Waits for the nth tick boundary from now, so WaitTicks(1) can last anything up to a full tick.
  SleepUntil(TickStartMicros(ElapsedTicks() + n));
}

int Console::CalibrateDelay() {
  return kDelayTurnsPerTick;
}

void Console::ShortDelay(int n, int calibration) {
  if (n <= 0 || calibration <= 0) return;
  // With the value from CalibrateDelay one unit is 1000 turns, or 1248 microseconds, and 44 units
  // come to one tick. A calibration below 44 divides to zero and gives no delay.
  std::int64_t turns = static_cast<std::int64_t>(n) * (calibration / 44);
  std::int64_t micros = turns * kTickDenominator / (kTickNumerator * kDelayTurnsPerTick);
  SleepUntil(NowMicros() + micros);
}

bool Console::WaitForInput(std::int64_t deadlineMicros) {
  Present();
  // Keys already queued on entry do not count as an arrival, so a caller must look at the buffer
  // before it waits.
  std::size_t keysBefore = keys_.size();
  PumpAvailable();
  if (keys_.size() != keysBefore) return true;
  if (auto event = backend_.WaitInput(deadlineMicros)) {
    Dispatch(*event);
    return true;
  }
  return false;
}

void Console::SleepUntil(std::int64_t deadlineMicros) {
  Present();
  // Each event cuts the backend's wait short, so the loop goes back for the rest of the time; the
  // input is kept for later calls.
  while (NowMicros() < deadlineMicros) {
    if (auto event = backend_.WaitInput(deadlineMicros)) Dispatch(*event);
  }
}

void Console::Dispatch(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::kKey:
      keys_.push_back(event.key);
      break;
    case InputEvent::Kind::kPointer:
      pointer_.OnEvent(event.pointer);
      break;
    case InputEvent::Kind::kQuit:
      throw ProgramEnd{event.status};
  }
}

// A deadline of 0 has already passed, so the backend hands over what is there and does not block.
void Console::PumpAvailable() {
  while (auto event = backend_.WaitInput(0)) Dispatch(*event);
}

// --- Presentation and inspection ----------------------------------------------------------------

void Console::Present() {
  // A pending wrap at column 81 is shown as column 80. The frame points straight at cells_, not at
  // a copy.
  Frame frame{cells_.data(), rows_, row_, std::min(column_, kScreenColumns), cursorVisible_};
  backend_.Present(frame);
}

Cell Console::At(int row, int column) const {
  // Outside the grid the answer is character 0 with attribute 0, not a blank, so RowText of such a
  // row is 80 zero characters.
  return InGrid(row, column) ? cells_[static_cast<std::size_t>(Index(row, column))] : Cell{0};
}

std::string Console::RowText(int row) const {
  std::string text;
  for (int c = 1; c <= kScreenColumns; ++c) text.push_back(static_cast<char>(CellChar(At(row, c))));
  return text;
}

}  // namespace dugout
