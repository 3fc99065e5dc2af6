// The bytes a terminal sends, in any order and cut into pieces anywhere, through the input parser
// and into the pointer as the console takes its events. The first byte chooses the mode: bit 0
// UTF-8 or ISO 8859-1, bits 1-4 the size of the pieces less one, bit 5 whether the wait for more
// runs out after each piece (a lone Escape).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/FuzzSupport.h"
#include "ui/Keys.h"
#include "ui/Pointer.h"
#include "ui/TermInput.h"

using namespace dugout;

namespace {

void Take(TermInputParser& parser, Pointer& pointer) {
  while (auto event = parser.Next()) {
    switch (event->kind) {
      case InputEvent::Kind::kKey:
        // One character, or character 0 and a scan code: nothing else is a key text.
        FUZZ_CHECK(event->key.size() == 1 || IsExtendedKey(event->key));
        break;
      case InputEvent::Kind::kPointer:
        // A button (0 left, 1 right, 2 middle) or a notch of the wheel.
        FUZZ_CHECK(event->pointer.button >= 0 && event->pointer.button <= PointerEvent::kWheelDown);
        pointer.OnEvent(event->pointer);
        break;
      case InputEvent::Kind::kQuit:
        FUZZ_CHECK(false);
    }
  }
  pointer.State();
  for (int button = 1; button <= Pointer::kWheelDownButton; ++button) pointer.Presses(button);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  const std::size_t piece = 1 + ((mode >> 1) & 15);
  const bool waitRunsOut = (mode & 32) != 0;

  TermInputParser parser((mode & 1) != 0);
  Pointer pointer;
  pointer.Reset(true, 25);
  pointer.Show();
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    parser.Feed(bytes.substr(at, piece));
    if (waitRunsOut) parser.FlushIncomplete();
    Take(parser, pointer);
  }
  parser.FlushIncomplete();
  FUZZ_CHECK(!parser.HasIncomplete());
  Take(parser, pointer);
  return 0;
}
