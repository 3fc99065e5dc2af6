// How the cells of the pane look, read from a capture with its escapes: the modes and colours in
// force at each cell, as a terminal would show them.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/e2e/Tmux.h"

namespace dugout::e2e {

// The look of every cell of a screen captured with its escapes, row by row: the SGR modes in
// force there, then the foreground and background colours, as text (";1;7;|/" is bold reverse
// without colours, ";|37/40" white on black). A look goes on from one row into the next.
inline std::vector<std::vector<std::string>> CellLooks(const std::string& screen) {
  std::vector<int> modes;
  std::string fg, bg;
  std::vector<std::vector<std::string>> looks(1);
  auto look = [&] {
    std::vector<int> sorted = modes;
    std::sort(sorted.begin(), sorted.end());
    std::string text = ";";
    for (int m : sorted) text += std::to_string(m) + ";";
    return text + "|" + fg + "/" + bg;
  };
  for (std::size_t i = 0; i < screen.size();) {
    if (screen[i] == '\n') {
      looks.emplace_back();
      ++i;
      continue;
    }
    if (screen.compare(i, 2, "\x1b[") == 0) {
      std::size_t end = screen.find_first_not_of("0123456789;", i + 2);
      if (end == std::string::npos) break;
      std::vector<int> params{0};
      for (std::size_t k = i + 2; k < end; ++k) {
        if (screen[k] == ';') {
          params.push_back(0);
        } else {
          params.back() = params.back() * 10 + (screen[k] - '0');
        }
      }
      for (std::size_t k = 0; screen[end] == 'm' && k < params.size(); ++k) {
        int p = params[k];
        auto drop = [&](std::initializer_list<int> gone) {
          std::erase_if(
              modes, [&](int m) { return std::find(gone.begin(), gone.end(), m) != gone.end(); });
        };
        if (p == 0) {
          modes.clear();
          fg.clear();
          bg.clear();
        } else if (p == 1 || p == 2 || p == 4 || p == 5 || p == 7) {
          drop({p});
          modes.push_back(p);
        } else if (p == 22) {
          drop({1, 2});
        } else if (p >= 24 && p <= 27) {
          drop({p - 20});
        } else if ((p == 38 || p == 48) && k + 2 < params.size() && params[k + 1] == 5) {
          (p == 38 ? fg : bg) = "p" + std::to_string(params[k + 2]);
          k += 2;
        } else if (p == 39) {
          fg.clear();
        } else if (p == 49) {
          bg.clear();
        } else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) {
          fg = std::to_string(p);
        } else if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107)) {
          bg = std::to_string(p);
        }
      }
      i = end + 1;
      continue;
    }
    // The shifts in and out of the line-drawing set a capture keeps take no cell.
    const auto byte = static_cast<unsigned char>(screen[i]);
    if ((byte & 0xC0) != 0x80 && byte >= 0x20) looks.back().push_back(look());
    ++i;
  }
  return looks;
}

// The look of the first letter of text on the screen, empty when the text is not shown.
inline std::string LookOf(const TmuxSession& tmux, const std::string& text) {
  auto plain = tmux.Rows();
  auto coloured = CellLooks(tmux.ScreenWithColours());
  for (std::size_t r = 0; r < plain.size() && r < coloured.size(); ++r) {
    std::size_t at = plain[r].find(text);
    if (at == std::string::npos) continue;
    std::size_t column = 0;
    for (std::size_t i = 0; i < at; ++i) {
      if ((static_cast<unsigned char>(plain[r][i]) & 0xC0) != 0x80) ++column;
    }
    return column < coloured[r].size() ? coloured[r][column] : std::string();
  }
  return {};
}

// The look of the cell at a 1-based row and column; empty past what the capture holds.
inline std::string LookAt(const TmuxSession& tmux, int row, int column) {
  const auto looks = CellLooks(tmux.ScreenWithColours());
  if (row < 1 || row > static_cast<int>(looks.size())) return {};
  const auto& cells = looks[static_cast<std::size_t>(row - 1)];
  if (column < 1 || column > static_cast<int>(cells.size())) return {};
  return cells[static_cast<std::size_t>(column - 1)];
}

}  // namespace dugout::e2e
