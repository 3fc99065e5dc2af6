// The review's figures as text: the graded listing of a date, the same on the screen and in the
// printed report, and the scoreboard's number forms and title.
#pragma once

#include <span>
#include <string>

#include "logic/Grading.h"
#include "logic/PrintPositions.h"
#include "logic/SeasonFiles.h"
#include "logic/Tables.h"

namespace dugout {

// One game's line of the date listing, ended: the grade columns when the game is decided, the
// plays and the home park's dome text otherwise. The teams must be table numbers.
void WriteReviewLine(CursorWriter& out, int record, const GameRecord& game, const Tables& tables);

// The tally line under the listing.
void WriteTallyLine(CursorWriter& out, int wins, int losses);

// The whole listing of a date whose games are records firstRecord on: heads, a line for each
// game between two teams of the table, the rule and the tally, as the screen shows it.
void WriteDateListing(CursorWriter& out, const std::string& date, int firstRecord,
                      std::span<const GameRecord> games, const Tables& tables);

// The scoreboard's season always starts on opening day.
inline constexpr const char* kScoreboardFirstDate = "04-08-1991";

// A category's wins, losses and percent in the scoreboard's number forms.
struct BoardFigures {
  std::string wins, losses, percent;
};
BoardFigures BoardFiguresOf(int wins, int losses);

// " DAY & NIGHT ", " DAY GAMES ", " NIGHT GAMES ".
const char* ScoreboardTitle(Selection selection);

}  // namespace dugout
