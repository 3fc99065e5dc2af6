// The full-size season the benchmark measures over: as many games as record numbers reach.
#pragma once

#include <filesystem>

// Writes the two season files into the folder: 32,767 decided games, 40 a date, with lines,
// totals and plays of every kind, and a date index whose records cover every game.
void WriteFullSeason(const std::filesystem::path& folder);
