/*
 * Plays a terminal's output into a grid of cells and prices the change from one grid to another.
 * Feed runs the bytes through a small state machine that hands finished glyphs to Put and finished
 * control sequences to Csi, which move the shared cursor, change the shared pen or write cells.
 * LeastBytesTo changes neither model: it walks both grids in reading order with its own copies of
 * cursor and pen, adding up the sizes of the moves, pen changes and glyphs needed. Cursor, pen and
 * parser state carry over from one Feed to the next, so output must be fed in the order it was
 * written.
 */
#include "bench/CellModel.h"

#include <algorithm>
#include <cstdlib>

namespace dugout::bench {
namespace {

// An empty parameter becomes -1, which lets callers tell it from a written 0: "5;;7" gives 5, -1,
// 7. The added ";" flushes the last number, so "" gives a single -1. A colon separates too, so
// "38:5:208" reads like "38;5;208".
std::vector<int> Numbers(const std::string& params) {
  std::vector<int> out;
  std::string digits;
  for (char c : params + ";") {
    if (c == ';' || c == ':') {
      out.push_back(digits.empty() ? -1 : std::atoi(digits.c_str()));
      digits.clear();
    } else if (c >= '0' && c <= '9') {
      digits += c;
    }
  }
  return out;
}

// Colours 0 to 7 have codes of their own, 8 to 15 the bright ones, and the rest need the indexed
// form: as foreground, 3 is "33", 12 is "94" and 208 is "38;5;208".
std::string ColourParam(int colour, bool background) {
  const int base = background ? 40 : 30;
  if (colour < 8) return std::to_string(base + colour);
  if (colour < 16) return std::to_string(base + 60 + colour - 8);
  return std::to_string(base + 8) + ";5;" + std::to_string(colour);
}

std::string Sgr(const std::vector<std::string>& params) {
  // No parameters must mean no bytes, because "\x1b[m" would reset the pen.
  if (params.empty()) return "";
  std::string out = "\x1b[";
  for (std::size_t i = 0; i < params.size(); ++i) out += (i ? ";" : "") + params[i];
  return out + "m";
}

// Rows and columns count from 0 in the model and from 1 on the wire.
std::string Cup(int row, int column) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

// The cheapest way found to move the cursor within a row, or to a row and column.
std::size_t MoveBytes(int fromRow, int fromColumn, int row, int column) {
  if (fromRow == row && fromColumn == column) return 0;
  std::size_t best = Cup(row, column).size();
  // Column 1 is the default and can be left out, as in "\x1b[7H".
  if (column == 0) best = std::min<std::size_t>(best, 2 + std::to_string(row + 1).size() + 1);
  if (fromRow == row && column > fromColumn) {
    const int n = column - fromColumn;
    // The count is left out when it is 1. From column 0 to 12 in the top row, "\x1b[12C" takes 5
    // bytes against 7 for "\x1b[1;13H".
    best = std::min<std::size_t>(best, n == 1 ? 3 : 3 + std::to_string(n).size());
  }
  return best;
}

}  // namespace

std::string LeastSgr(const Pen& from, const Pen& to) {
  if (from == to) return "";
  // Either the changes alone (modes turned off by their own codes) or a reset and the whole pen.
  std::vector<std::string> changes, reset = {"0"};
  for (int m = 1; m <= 9; ++m) {
    const bool was = (from.modes >> m) & 1u, is = (to.modes >> m) & 1u;
    if (is && !was) changes.push_back(std::to_string(m));
    if (was && !is) {
      // 22 turns off both bold and dim; the other one is turned on again above when wanted.
      changes.push_back(m == 1 || m == 2 ? "22" : std::to_string(20 + m));
      // Must follow the 22, which would otherwise clear the mode that stays. Bold and dim to dim
      // alone gives "22;2".
      if ((m == 1 || m == 2) && ((to.modes >> (3 - m)) & 1u))
        changes.push_back(std::to_string(3 - m));
    }
    if (is) reset.push_back(std::to_string(m));
  }
  if (from.fg != to.fg) changes.push_back(to.fg < 0 ? "39" : ColourParam(to.fg, false));
  if (from.bg != to.bg) changes.push_back(to.bg < 0 ? "49" : ColourParam(to.bg, true));
  if (to.fg >= 0) reset.push_back(ColourParam(to.fg, false));
  if (to.bg >= 0) reset.push_back(ColourParam(to.bg, true));
  if (reset.size() > 1) reset.erase(reset.begin());  // "\x1b[m" needs no 0; with others: "0;..."
  const std::string a = Sgr(changes);
  std::string b = to == Pen{} ? "\x1b[m" : "\x1b[0;" + Sgr(reset).substr(2);
  // Bold red to plain red takes "\x1b[22m", 5 bytes, against 7 for "\x1b[0;31m". Bold underlined
  // red to the default pen takes "\x1b[m" instead of "\x1b[22;24;39m". A tie goes to the changes.
  return a.size() <= b.size() ? a : b;
}

// Cells are stored row by row and start as spaces in the default pen.
CellModel::CellModel(int rows, int columns)
    : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns)) {}

// Clears columns from `from` up to but not including `to`, clipped to the row's width. The row is
// not clipped, so callers must pass one inside the grid.
void CellModel::Erase(int row, int from, int to) {
  ModelCell blank;
  blank.pen.bg = pen_.bg;  // erasing keeps the background, as xterm does
  for (int c = std::max(0, from); c < std::min(columns_, to); ++c)
    cells_[static_cast<std::size_t>(row * columns_ + c)] = blank;
}

void CellModel::Put(const std::string& glyph) {
  // A glyph in the last column leaves the cursor there, and the wrap waits for the next glyph, so
  // filling a row exactly doesn't move down. The model doesn't scroll: on the last row the wrap
  // goes back to column 0 of the same row.
  if (pendingWrap_) {
    pendingWrap_ = false;
    column_ = 0;
    if (row_ + 1 < rows_) ++row_;
  }
  ModelCell& cell = cells_[static_cast<std::size_t>(row_ * columns_ + column_)];
  cell.text = glyph;
  // The line-drawing set applies to single-byte glyphs; a UTF-8 glyph is the same in either set.
  cell.lineDrawing = lineDrawing_ && glyph.size() == 1;
  cell.pen = pen_;
  if (column_ + 1 < columns_) {
    ++column_;
  } else {
    pendingWrap_ = true;
  }
}

void CellModel::Csi(const std::string& params, char final) {
  // Private sequences such as "\x1b[?25l", which hides the cursor, are skipped before their
  // numbers could be taken for ordinary ones.
  if (!params.empty() && (params[0] == '?' || params[0] == '>' || params[0] == '<')) return;
  std::vector<int> n = Numbers(params);
  // Missing, empty and zero parameters all take the fallback, so "\x1b[C" and "\x1b[0C" both move
  // one column.
  auto arg = [&](std::size_t i, int fallback) {
    return i < n.size() && n[i] > 0 ? n[i] : fallback;
  };
  switch (final) {
    case 'H':
    case 'f':
      row_ = std::clamp(arg(0, 1) - 1, 0, rows_ - 1);
      column_ = std::clamp(arg(1, 1) - 1, 0, columns_ - 1);
      pendingWrap_ = false;
      break;
    case 'A':
      row_ = std::max(0, row_ - arg(0, 1));
      pendingWrap_ = false;
      break;
    case 'B':
      row_ = std::min(rows_ - 1, row_ + arg(0, 1));
      pendingWrap_ = false;
      break;
    case 'C':
      column_ = std::min(columns_ - 1, column_ + arg(0, 1));
      pendingWrap_ = false;
      break;
    case 'D':
      column_ = std::max(0, column_ - arg(0, 1));
      pendingWrap_ = false;
      break;
    case 'G':
      column_ = std::clamp(arg(0, 1) - 1, 0, columns_ - 1);
      pendingWrap_ = false;
      break;
    case 'd':
      row_ = std::clamp(arg(0, 1) - 1, 0, rows_ - 1);
      pendingWrap_ = false;
      break;
    case 'X':
      Erase(row_, column_, column_ + arg(0, 1));
      break;
    case 'K': {
      const int mode = n.empty() || n[0] < 0 ? 0 : n[0];
      // The cursor's own cell is erased in every mode. At column 10 of 80, mode 0 clears 10 to 79,
      // mode 1 clears 0 to 10 and mode 2 the whole row.
      Erase(row_, mode == 0 ? column_ : 0, mode == 1 ? column_ + 1 : columns_);
      break;
    }
    case 'J': {
      const int mode = n.empty() || n[0] < 0 ? 0 : n[0];
      for (int r = 0; r < rows_; ++r) {
        if (mode == 0 && r < row_) continue;
        if (mode == 1 && r > row_) continue;
        int from = 0, to = columns_;
        if (mode == 0 && r == row_) from = column_;
        if (mode == 1 && r == row_) to = column_ + 1;
        Erase(r, from, to);
      }
      break;
    }
    case 'm':
      if (n.empty()) n.push_back(0);
      for (std::size_t i = 0; i < n.size(); ++i) {
        // An empty parameter counts as 0, which makes "\x1b[m" a reset.
        const int p = n[i] < 0 ? 0 : n[i];
        if (p == 0) {
          pen_ = Pen{};
        } else if (p >= 1 && p <= 9) {
          pen_.modes |= 1u << p;
        } else if (p == 22) {
          pen_.modes &= ~((1u << 1) | (1u << 2));
        } else if (p >= 23 && p <= 29) {
          // The off code is 20 above the mode: 27 clears bit 7, reverse.
          pen_.modes &= ~(1u << (p - 20));
        } else if (p >= 30 && p <= 37) {
          pen_.fg = p - 30;
        } else if (p >= 40 && p <= 47) {
          pen_.bg = p - 40;
        } else if (p >= 90 && p <= 97) {
          pen_.fg = p - 90 + 8;
        } else if (p >= 100 && p <= 107) {
          pen_.bg = p - 100 + 8;
        } else if (p == 39) {
          pen_.fg = -1;
        } else if (p == 49) {
          pen_.bg = -1;
        } else if ((p == 38 || p == 48) && i + 2 < n.size() && n[i + 1] == 5) {
          (p == 38 ? pen_.fg : pen_.bg) = n[i + 2];
          // Steps over the colour's own parameters, or the 5 in "38;5;208" would next be read as
          // blink.
          i += 2;
        } else if ((p == 38 || p == 48) && i + 4 < n.size() && n[i + 1] == 2) {
          (p == 38 ? pen_.fg : pen_.bg) = 256 + (n[i + 2] << 16) + (n[i + 3] << 8) + n[i + 4];
          i += 4;
        }
      }
      break;
    default:
      break;
  }
}

void CellModel::Feed(const std::string& bytes) {
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    switch (state_) {
      case State::kText:
        // A glyph is put once its last continuation byte arrives, even if that comes in a later
        // Feed. A continuation byte with no glyph open is dropped.
        if (utf8Left_ > 0 && (c & 0xC0) == 0x80) {
          utf8_ += ch;
          if (--utf8Left_ == 0) Put(utf8_);
        } else if (c == 0x1b) {
          state_ = State::kEscape;
        } else if (c == '\r') {
          column_ = 0;
          pendingWrap_ = false;
        } else if (c == '\n') {
          // Line feed keeps the column; going to the start of the line takes a carriage return as
          // well.
          if (row_ + 1 < rows_) ++row_;
          pendingWrap_ = false;
        } else if (c == '\b') {
          column_ = std::max(0, column_ - 1);
          pendingWrap_ = false;
        } else if (c == 0x0e || c == 0x0f) {
          lineDrawing_ = c == 0x0e;
        } else if (c >= 0xC0) {
          utf8_ = std::string(1, ch);
          // The lead byte tells how many bytes follow: 0xE2 announces two.
          utf8Left_ = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        } else if (c >= 0x20 && c < 0x7f) {
          Put(std::string(1, ch));
        }
        break;
      case State::kEscape:
        if (ch == '[') {
          state_ = State::kCsi;
          sequence_.clear();
        } else if (ch == '(' || ch == ')') {
          state_ = State::kCharset;
        } else if (ch == ']' || ch == 'P' || ch == '_') {
          state_ = State::kString;
        } else {
          state_ = State::kText;  // ESC = and ESC > (keypad), ESC 7 and 8: nothing on the cells
        }
        break;
      case State::kCharset:
        lineDrawing_ = ch == '0';
        state_ = State::kText;
        break;
      case State::kCsi:
        // Bytes in this range end the sequence and name its action; those before it are kept as
        // parameters.
        if (c >= 0x40 && c <= 0x7e) {
          Csi(sequence_, ch);
          state_ = State::kText;
        } else {
          sequence_ += ch;
        }
        break;
      case State::kString:
        // The text of these strings never reaches the cells. It ends at BEL or at ESC and a
        // backslash; ESC before another byte goes on with the string.
        if (c == 0x07) state_ = State::kText;
        if (c == 0x1b) state_ = State::kStringEscape;
        break;
      case State::kStringEscape:
        state_ = ch == '\\' ? State::kText : State::kString;
        break;
    }
  }
}

// Expects `after` to have at least this model's rows and columns. The gap choices are made one at
// a time, so the sum is the least found, not a proven minimum. Bringing cursor and pen to where
// `after` left them is not counted.
CellModel::Change CellModel::LeastBytesTo(const CellModel& after) const {
  Change change;
  // With a wrap pending, -1 matches no column, so the first move is never taken as free.
  int atRow = row_, atColumn = pendingWrap_ ? -1 : column_;
  Pen pen = pen_;
  bool lineDrawing = lineDrawing_;
  for (int r = 0; r < rows_; ++r) {
    std::vector<int> changed;
    for (int c = 0; c < columns_; ++c)
      if (!(At(r, c) == after.At(r, c))) changed.push_back(c);
    // Counts the differing cells only, not those repainted in gaps.
    change.cells += static_cast<int>(changed.size());
    for (std::size_t i = 0; i < changed.size();) {
      // A run of changed cells; a gap of unchanged ones is painted over when that is cheaper
      // than moving past it.
      int c = changed[i];
      change.bytes += MoveBytes(atRow, atColumn, r, c);
      std::size_t j = i;
      while (true) {
        const ModelCell& cell = after.At(r, changed[j]);
        const std::string sgr = LeastSgr(pen, cell.pen);
        change.bytes += sgr.size() + cell.text.size();
        if (cell.lineDrawing != lineDrawing) change.bytes += 1;  // SO or SI
        pen = cell.pen;
        lineDrawing = cell.lineDrawing;
        atRow = r;
        atColumn = changed[j] + 1;
        if (j + 1 >= changed.size()) break;
        // Repainting the unchanged gap (as it is) against a move over it, each with the pen
        // change the next changed cell then needs.
        const ModelCell& next = after.At(r, changed[j + 1]);
        std::size_t repaint = 0;
        Pen gapPen = pen;
        for (int g = changed[j] + 1; g < changed[j + 1]; ++g) {
          const ModelCell& same = after.At(r, g);
          repaint += LeastSgr(gapPen, same.pen).size() + same.text.size();
          gapPen = same.pen;
        }
        const std::size_t move = MoveBytes(r, changed[j] + 1, r, changed[j + 1]);
        // Strictly cheaper, so a tie moves. With plain one-byte cells in one pen, a gap of 3 is
        // repainted for 3 bytes against a 4-byte move, while a gap of 4 costs 4 either way and is
        // skipped.
        if (repaint + LeastSgr(gapPen, next.pen).size() < move + LeastSgr(pen, next.pen).size()) {
          change.bytes += repaint;
          pen = gapPen;
        } else {
          change.bytes += move;
        }
        atColumn = changed[j + 1];
        ++j;
      }
      // The inner loop ends only after the row's last changed cell, so this ends the row.
      i = j + 1;
    }
  }
  return change;
}

}  // namespace dugout::bench
