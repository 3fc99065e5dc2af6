#include "ui/Refusal.h"

#include "ui/Flow.h"
#include "ui/ReadLine.h"

namespace dugout {

void ShowRefusal(Console& console, std::initializer_list<std::string_view> lines,
                 std::uint8_t colours) {
  console.SetTextAttribute(attr::kNormal);
  console.ClearScreen();
  console.AlertTone();
  console.SetTextAttribute(colours);
  for (std::string_view line : lines) console.PrintLine(line);
  ReadLineText(console, "Enter to return to Menu");
}

void RefuseActivity(Console& console, std::initializer_list<std::string_view> lines,
                    std::uint8_t colours) {
  ShowRefusal(console, lines, colours);
  throw LeaveActivity{};
}

}  // namespace dugout
