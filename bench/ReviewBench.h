// Figures of the season scoreboard and the match-up history over a full-size game file.
#pragma once

// Prints one line each: the scoreboard's and the history's counting (one bulk read of the game
// file, then arithmetic in memory) as a ratio to one sequential read of that file's bytes.
void ReviewFigures();
