// What if, on the screen: the rule tables changed a rule at a time, and the whole season graded
// again at once beside the tables as they stand. The stored plays are only read.
#pragma once

#include "activities/App.h"
#include "logic/Grading.h"
#include "logic/StoredSeason.h"

namespace dugout {

// From the rule page, over the season it counted; Escape goes back to it, the variant forgotten.
void RunWhatIf(App& app, StoredSeason& season, Selection selection);

}  // namespace dugout
