// Figures of the review's counting over a full-size season, in process.
#pragma once

// Prints one line each: the scoreboard's, the history's, the units page's and the rule page's
// counting (one bulk read of the game file, then arithmetic in memory) as a ratio to that one read
// into records, and to a sequential read of the file's bytes alone.
void ReviewFigures();
