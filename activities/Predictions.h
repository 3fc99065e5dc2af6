// Predictions: the plays of every game of a date, stored in the game records and listed on the
// screen or printed as a play sheet.
#pragma once

#include <string>

#include "activities/App.h"
#include "logic/PlaySheet.h"

namespace dugout {

void RunPredictions(App& app);

}  // namespace dugout
