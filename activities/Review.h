// Results review: how the stored plays fared against the final scores, as a graded listing of one
// date and as a season scoreboard by play category.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "activities/App.h"
#include "logic/ReviewLines.h"

namespace dugout {

void DateReview(App& app);
void SeasonScoreboard(App& app, Selection selection);

// The review's menu screen; every way out leads to the main menu.
void RunReview(App& app);

}  // namespace dugout
