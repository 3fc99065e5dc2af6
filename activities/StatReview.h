// Team stat review: one team's situation percentages and the average totals of its league's
// teams at its park, block by block.
#pragma once

#include "activities/App.h"

namespace dugout {

// Picks a team and reviews it, again and again, until Escape on a review (LeaveActivity).
[[noreturn]] void RunTeamStatReview(App& app);

}  // namespace dugout
