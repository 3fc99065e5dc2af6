// The screen compiler's reader on any text: it either names the line it refuses or gives a screen
// that compiles into a library the program reads back cell for cell, and whose source, written
// out again, reads back the same.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tests/fuzz/FuzzSupport.h"
#include "ui/SCRNDISP.h"
#include "ui/ScreenSource.h"

using namespace dugout;

namespace {

bool SameScreen(const ScreenSource& a, const ScreenSource& b) {
  return a.name == b.name && a.rows == b.rows && a.transition == b.transition && a.top == b.top &&
         a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.cells == b.cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string file = (fuzz::ScratchFolder() / kLibraryFileName).string();
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  ScreenSource screen;
  try {
    screen = ParseScreenSource(text, "fuzz.scr");
  } catch (const SourceError& error) {
    FUZZ_CHECK(std::string_view(error.what()).starts_with("fuzz.scr"));
    return 0;
  }

  // A screen the reader accepts is one the writer takes.
  fuzz::WriteFile(file, BuildLibrary({screen}));
  LibraryImage library(static_cast<std::size_t>(LibraryWords(file)) + 1, 0);
  FUZZ_CHECK(LoadLibrary(file, library) == 0);
  const auto entry = FindScreen(library, screen.name);
  FUZZ_CHECK(entry.has_value());
  const auto compiled = ScreenFromLibrary(library, *entry);
  FUZZ_CHECK(compiled.has_value() && SameScreen(*compiled, screen));

  std::string source;
  try {
    source = FormatScreenSource(screen);
  } catch (const SourceError&) {
    // Only a cell whose character has no glyph of its own cannot be written out, and a parsed
    // screen's characters all came from glyphs.
    FUZZ_CHECK(false);
  }
  FUZZ_CHECK(SameScreen(ParseScreenSource(source, "formatted.scr"), screen));
  return 0;
}
