#include "ui/Refusal.h"

#include "ui/Flow.h"
#include "ui/ReadLine.h"

namespace dugout {

namespace {

enum class Tone { kAlert, kNone };

void ShowLines(Console& console, std::initializer_list<std::string_view> lines,
               std::uint8_t colours, std::string_view prompt, Tone tone) {
  console.SetTextAttribute(attr::kNormal);
  console.ClearScreen();
  if (tone == Tone::kAlert) console.AlertTone();
  console.SetTextAttribute(colours);
  for (std::string_view line : lines) console.PrintLine(line);
  ReadLineText(console, prompt);
}

}  // namespace

void ShowRefusal(Console& console, std::initializer_list<std::string_view> lines,
                 std::uint8_t colours, std::string_view prompt) {
  ShowLines(console, lines, colours, prompt, Tone::kAlert);
}

void ShowNotice(Console& console, std::initializer_list<std::string_view> lines,
                std::string_view prompt) {
  ShowLines(console, lines, attr::kNormal, prompt, Tone::kNone);
}

void RefuseActivity(Console& console, std::initializer_list<std::string_view> lines,
                    std::uint8_t colours) {
  ShowRefusal(console, lines, colours);
  throw LeaveActivity{};
}

}  // namespace dugout
