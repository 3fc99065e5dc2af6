// Figures of the season files' bulk reads against one read per record.
#pragma once

// Prints one line each for a full-size date index and game file, then the figures of
// durable writes (bench/DurabilityBench.h).
void RecordFileFigures();
