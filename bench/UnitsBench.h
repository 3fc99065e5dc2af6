// Figures of the scoreboard's units and rule pages over a full-size game file.
#pragma once

// Prints one line each: the units counting, the rule figures and the whole scoreboard (one read,
// the three counts) as a ratio to one read of the game file into records in the same run.
void UnitsFigures();
