// Score update: the final score of every game of a date, typed team by team (0 to 30 runs) and
// stored as soon as both are in.
#pragma once

#include "activities/App.h"

namespace dugout {

void RunScoreUpdate(App& app);

}  // namespace dugout
