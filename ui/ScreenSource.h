// The readable source of a library screen, one file per screen (screens/<name>.scr), and the
// writer that compiles such screens into a library file.
//
// A source file is UTF-8 text:
//
//   # Lines starting with '#' are comments; blank lines are ignored everywhere.
//   name: COMP                  up to 8 characters, no blanks; stored in capitals
//   rows: 25                    text rows the screen is made for: 25, 43 or 50
//   transition: 0               0..255; see the painter for what each code does
//   rect: 1 1 25 80             top left bottom right, inside 80 columns and `rows` rows
//   legend: . 7 white on black  one line per attribute: a key character, the attribute
//   legend: T 112 help band     (0..255), then any description
//   chars:
//   |╔══════ ... ══════╗|        one line per rectangle row: the row's cells as code page 437
//   ...                          glyphs, framed by '|' so that trailing blanks stay visible
//   attrs:
//   |......  ...  ......|        the same rows again, each cell as its attribute's legend key
//
// Every header line is required once, in any order (legend as often as needed, each key once).
// Both grids hold exactly bottom - top + 1 lines of exactly right - left + 1 cells between the
// two bars, so the character and attribute of a cell sit in the same place.
// Legend keys are single non-blank characters other than '|'. A character that the code page
// lacks, or a control character, is an error, as is anything else out of place; every error
// names the file and line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Cell.h"
#include "ui/SCRNDISP.h"

namespace dugout {

struct ScreenSource {
  std::string name;  // capitals, 1..8 characters
  int rows = 25;
  int transition = 0;
  int top = 1;
  int left = 1;
  int bottom = 25;
  int right = 80;
  CellImage cells;  // the rectangle row by row

  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  Cell At(int row, int column) const {
    return cells[static_cast<std::size_t>((row - top) * Width() + (column - left))];
  }
};

// what() reads "file:line: message" (no line part when the problem is not on one line).
struct SourceError : std::runtime_error {
  SourceError(const std::string& file, int line, const std::string& message);
  std::string file;
  int line;
};

// Parses source text; fileName only labels errors.
ScreenSource ParseScreenSource(std::string_view text, const std::string& fileName);
ScreenSource ReadScreenSource(const std::filesystem::path& file);

// The source text of a screen, with a legend made up for its attributes. Throws SourceError
// (labelled with the screen's name) when a cell's character has no glyph that reads back as it.
std::string FormatScreenSource(const ScreenSource& screen);

// Throws std::invalid_argument when a screen is malformed (name, rows, rectangle, cell count),
// two screens share a name, or the records do not fit in a library.
std::vector<std::uint8_t> BuildLibrary(const std::vector<ScreenSource>& screens);

// The library's screen as source, or nullopt when its record is damaged.
std::optional<ScreenSource> ScreenFromLibrary(const LibraryImage& library,
                                              const ScreenEntry& entry);

// "<foreground> on <background>", plus ", blinking" when bit 7 is set.
std::string AttributeName(std::uint8_t attribute);

}  // namespace dugout
