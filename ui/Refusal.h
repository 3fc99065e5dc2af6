// The screen an activity gives up on when the user must read why: a season file that cannot be
// written, a damaged date index, a date that cannot be built, a report that was not printed, a
// screen missing from the library.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "ui/Cell.h"
#include "ui/Console.h"

namespace dugout {

// Clears the screen in normal colours, plays the alert, prints the lines in the given colours
// and waits at "Enter to return to Menu". The colours stay set afterwards.
void ShowRefusal(Console& console, std::initializer_list<std::string_view> lines,
                 std::uint8_t colours = attr::kNormal);

// ShowRefusal, then the activity is left (LeaveActivity).
[[noreturn]] void RefuseActivity(Console& console, std::initializer_list<std::string_view> lines,
                                 std::uint8_t colours = attr::kNormal);

}  // namespace dugout
