// Schedule building: the games of one new date, team by team, each stored the moment it is
// confirmed. The only activity that creates game records and writes the date index.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "activities/App.h"
#include "logic/IndexRefusal.h"

namespace dugout {

// A refusal's rows on the screen: a line longer than a row breaks before each command it names
// (after ": " or ", "), so that no command is split between two rows. At most three rows.
std::vector<std::string> RefusalRows(const std::string& line);

// The line that ends a date once it holds the most games a date may have.
inline constexpr const char* kFullDateLine =
    "40 games is the most a date holds: the date is finished with its 40 games.";

void RunSchedule(App& app);

}  // namespace dugout
