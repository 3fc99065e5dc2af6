// The screen library as start-up meets it: a file of any bytes loaded the way the program loads
// it, then every screen its directory names painted on a console over the scripted terminal (with
// its transition and shadow), and read back as source the way the screen tool decompiles it.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "tests/fuzz/FuzzSupport.h"
#include "ui/Console.h"
#include "ui/SCRNDISP.h"
#include "ui/ScreenSource.h"
#include "ui/ScriptedBackend.h"

using namespace dugout;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string file = (fuzz::ScratchFolder() / kLibraryFileName).string();
  fuzz::WriteFile(file, {data, size});

  const int words = LibraryWords(file);
  LibraryImage library(static_cast<std::size_t>(words) + 1, 0);
  if (LoadLibrary(file, library) != 0) return 0;

  ScriptedBackend backend;
  Console console(backend);
  std::set<std::string> shown;
  for (const ScreenEntry& entry : LibraryDirectory(library)) {
    // The program asks by name, and a name finds its first entry: later ones paint nothing new.
    if (shown.insert(entry.Name()).second) {
      try {
        ShowLibraryScreen(console, library, entry.Name());
      } catch (const MissingScreen&) {
      }
      FUZZ_CHECK(IsTextRows(console.Rows()));
    }
    // A screen is painted only if it fits the rows it was made for, and those are rows a display
    // can have: a damaged rows byte must not switch the display.
    if (auto record = DecodeScreen(library, entry)) {
      FUZZ_CHECK(IsTextRows(entry.rows) && record->bottom <= entry.rows);
    }
    if (auto screen = ScreenFromLibrary(library, entry)) {
      try {
        FormatScreenSource(*screen);
      } catch (const SourceError&) {
      }
    }
  }
  return 0;
}
