// The message box: a message of any length in a double-line box centred across the screen, drawn
// from the cursor's row downward with its drop shadow. It returns at once and leaves the box up.
#pragma once

#include <string_view>

#include "logic/MessageLines.h"
#include "ui/ColourSet.h"
#include "ui/Console.h"

namespace dugout {

// The cursor ends on the box's bottom row, at its left column.
void MessageBox(Console& console, std::string_view text, int width, const ColourSet& colours);

}  // namespace dugout
