// The match-up history: the season's decided games between two chosen teams, listed with their
// over/under count. Started from the results review; every way out leads to the main menu.
#pragma once

#include "activities/App.h"

namespace dugout {

void RunMatchupHistory(App& app);

}  // namespace dugout
