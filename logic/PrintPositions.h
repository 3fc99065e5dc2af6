// Cursor printing with print positions, shared by the screen and by printed reports so that a
// column means the same on both.
#pragma once

#include <string>
#include <string_view>

namespace dugout {

// n blanks (none for n below 1): what a move to a column writes and what clears a field.
inline std::string Blanks(int n) {
  return std::string(n > 0 ? static_cast<std::size_t>(n) : 0, ' ');
}

class CursorWriter {
 public:
  virtual ~CursorWriter() = default;
  virtual void Put(std::string_view text) = 0;
  // 1-based column where the next character goes.
  virtual int Column() const = 0;
  virtual void EndLine() = 0;
};

// Moves right to column n writing blanks; when the cursor already stands beyond n, the line is
// ended first and the blanks go on the next line.
void PrintAtColumn(CursorWriter& out, int n);

// Print zones are 14 columns wide and begin at columns 1, 15, 29, 43, 57 and 71.
void NextZone(CursorWriter& out);

}  // namespace dugout
