// Start-up and the main menu: the hub every activity starts from and returns to.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "activities/App.h"
#include "logic/Tables.h"
#include "ui/ColourSet.h"
#include "ui/Console.h"
#include "ui/SCRNDISP.h"

namespace dugout {

inline constexpr int kEndChoice = 9;

// "/B" anywhere in the command line, in any letter case.
bool HasMonochromeSwitch(std::string_view commandLine);
bool IsColourDisplay(int displayKind);
ColourSet ChooseColourSet(int displayKind, bool monochromeSwitch);

// Paints "comp", runs the menu and gives the chosen item, 1-9.
int ShowMainMenu(App& app);

// The whole program on a console: start-up, the main loop, "END". Returns the exit status.
int RunDugout(Console& console, std::string_view commandLine);

}  // namespace dugout
