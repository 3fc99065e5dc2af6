// Corrections: one field of one stored game changed per pass and the record written back whole,
// the plays left as they were.
#pragma once

#include "activities/App.h"

namespace dugout {

void RunCorrections(App& app);

}  // namespace dugout
