// A small model of the terminal the benchmark's pty stands for: enough of the ANSI sequences the
// program writes (cursor moves, SGR, erasing, the line-drawing set) to know what every cell shows,
// so that a frame's bytes can be set against the least bytes that would change the same cells.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace dugout::bench {

struct Pen {
  int fg = -1, bg = -1;  // -1: the terminal's default
  unsigned modes = 0;    // bit n: SGR n (1 bold, 2 dim, 4 underline, 5 blink, 7 reverse, 8 hidden)
  bool operator==(const Pen&) const = default;
};

struct ModelCell {
  std::string text = " ";  // the bytes that draw it
  bool lineDrawing = false;
  Pen pen;
  bool operator==(const ModelCell&) const = default;
};

class CellModel {
 public:
  CellModel(int rows, int columns);
  void Feed(const std::string& bytes);

  const ModelCell& At(int row, int column) const {
    return cells_[static_cast<std::size_t>(row * columns_ + column)];
  }
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }

  struct Change {
    int cells = 0;          // cells that show something else afterwards
    std::size_t bytes = 0;  // the least bytes found that paint them from the state before
  };
  // What it takes to bring this terminal (its cells, cursor and pen) to show what `after` shows.
  Change LeastBytesTo(const CellModel& after) const;

 private:
  void Put(const std::string& glyph);
  void Csi(const std::string& params, char final);
  void Erase(int row, int from, int to);

  int rows_, columns_;
  std::vector<ModelCell> cells_;
  int row_ = 0, column_ = 0;
  bool pendingWrap_ = false;
  Pen pen_;
  bool lineDrawing_ = false;
  // Parser state across Feed calls.
  enum class State { kText, kEscape, kCsi, kCharset, kString, kStringEscape } state_ = State::kText;
  std::string sequence_, utf8_;
  int utf8Left_ = 0;
};

// Bytes of the shortest SGR sequence found that turns pen `from` into pen `to` ("" when equal).
std::string LeastSgr(const Pen& from, const Pen& to);

}  // namespace dugout::bench
