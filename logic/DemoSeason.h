// A sample season from a seed: the schedule, lines, totals and final scores of every game, as
// import rows. Pure and exact: integer arithmetic and a generator of its own, so the same seed
// gives the same rows on every machine and library.
#pragma once

#include <cstdint>
#include <string>

#include "logic/Tables.h"

namespace dugout {

inline constexpr std::uint64_t kDefaultDemoSeed = 1991;

// The rows as import reads them, header first.
std::string DemoSeasonCsv(std::uint64_t seed, const Tables& tables);

}  // namespace dugout
