// Results review: how the stored plays fared against the final scores, as a graded listing of one
// date and as a season scoreboard by play category.
#pragma once

#include "plays/Grading.h"
#include "shell/App.h"
#include "ui/PrintPositions.h"

namespace dugout {

// One game's line of the date listing, ended: the grade columns when the game is decided, the
// plays and the home park's dome text otherwise. The teams must be table numbers.
void WriteReviewLine(CursorWriter& out, int record, const GameRecord& game, const Tables& tables);

// The tally line under the listing.
void WriteTallyLine(CursorWriter& out, int wins, int losses);

void DateReview(App& app);
void SeasonScoreboard(App& app, Selection selection, const char* title);

// The review's menu screen; every way out leads to the main menu.
void RunReview(App& app);

}  // namespace dugout
