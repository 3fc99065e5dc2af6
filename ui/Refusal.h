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

// The prompt of a refusal after which the activity is left for the menu.
inline constexpr std::string_view kReturnToMenuPrompt = "Enter to return to Menu";

// Clears the screen in normal colours, plays the alert, prints the lines in the given colours
// and waits at the prompt, which names where Enter goes next. The colours stay set afterwards.
void ShowRefusal(Console& console, std::initializer_list<std::string_view> lines,
                 std::uint8_t colours = attr::kNormal,
                 std::string_view prompt = kReturnToMenuPrompt);

// The same screen without the alert, for news that is no refusal: a report that went out just
// before the activity gives up.
void ShowNotice(Console& console, std::initializer_list<std::string_view> lines,
                std::string_view prompt = kReturnToMenuPrompt);

// ShowRefusal, then the activity is left (LeaveActivity).
[[noreturn]] void RefuseActivity(Console& console, std::initializer_list<std::string_view> lines,
                                 std::uint8_t colours = attr::kNormal);

}  // namespace dugout
