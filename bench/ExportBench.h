// Figures of `dugout export` over a full-size season.
#pragma once

#include <string>

// Prints the export of a 32,767-record game file, with an index that covers it, through the
// binary as a ratio to reading the two season files once, and the same in process.
void ExportFigures(const std::string& binary);
