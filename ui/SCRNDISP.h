// The screen library: named screen images painted from one file loaded at start-up.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Cell.h"
#include "ui/Console.h"

namespace dugout {

// The file from byte 7 to its end, as 16-bit little-endian words, plus one spare word.
using LibraryImage = std::vector<std::uint16_t>;

inline constexpr const char* kLibraryFileName = "baseS91.TSL";

// W = (file length - 8) div 2 when the file exists and W > 0, else 0. A name without "." gets
// ".TSL" appended first.
int LibraryWords(std::string fileName);

// Loads the file into library, which the caller sized to at least W + 1 words. 0 when loaded,
// -1 when the file is missing, too small, the array too small, or its marker word is not 26.
int LoadLibrary(std::string fileName, LibraryImage& library);

// Paints the named screen with its transition and shadow. Status 0 shown, 1 not in the library
// (or its directory entry or record is damaged), 2 needs more rows than the display offers.
// name is normalised in place (trimmed, capitals); options returns the entry's bytes 4-5.
int ShowScreen(Console& console, std::string& name, const LibraryImage& library, int mode,
               int& options);

// A screen the program asked for that the library does not hold, or holds damaged: one line
// naming the library file and the screen. The main loop shows it and goes back to the menu.
struct MissingScreen : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The usual call, with options 0. A screen that is not in the library (status 1) is an error,
// MissingScreen, never a silent blank; gives 0 when shown, 2 when the display has too few rows.
int ShowLibraryScreen(Console& console, const LibraryImage& library, std::string name);

// --- The library's structure, for the writer, the tool and tests ---------------------------------
//
// Every word but the spare last one belongs to the image; callers size the array to
// LibraryWords() + 1, so anything a directory entry or record points at must lie below
// library.size() - 1.

inline constexpr std::uint16_t kLibraryMarker = 26;
inline constexpr int kEntryWords = 7;
inline constexpr std::uint8_t kRunMark = 7;

struct ScreenEntry {
  int index = 0;               // position in the directory, from 1
  std::uint16_t position = 0;  // word where the screen's record begins
  std::uint8_t transition = 0;
  std::uint8_t rows = 0;  // text rows the screen is made for
  std::array<std::uint8_t, 8> name{};

  // The name bytes up to the first zero.
  std::string Name() const;
};

// A record that decoded cleanly: its rectangle lies on an 80-column screen of the rows its entry
// names (25, 43 or 50) and cells holds the rectangle row by row.
struct ScreenRecord {
  int top = 1;
  int left = 1;
  int bottom = 1;
  int right = 1;
  CellImage cells;

  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

// The directory in file order; empty when it does not fit inside the image, since then none of it
// can be trusted.
std::vector<ScreenEntry> LibraryDirectory(const LibraryImage& library);

// The first entry the name matches under the library's comparison (the name is used as given;
// ShowScreen normalises it first).
std::optional<ScreenEntry> FindScreen(const LibraryImage& library, std::string_view name);

// The entry's record, or nullopt when it points outside the image, its rectangle lies off the
// screen, or the entry's rows are not 25, 43 or 50 or leave the rectangle's bottom below them.
std::optional<ScreenRecord> DecodeScreen(const LibraryImage& library, const ScreenEntry& entry);

// Writes the record into image, which stands for an 80-column screen of image.size() / 80 rows;
// cells falling outside it are dropped.
void PaintRecordInto(CellImage& image, const ScreenRecord& record);

}  // namespace dugout
