// The season's plays for money broken down by month, by the price taken, or by the side backed:
// the same plays and prices as the units board (Units.h), in the units table's columns. Pure.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "logic/Grading.h"
#include "logic/PrintPositions.h"
#include "logic/SeasonFiles.h"
#include "logic/Units.h"

namespace dugout {

enum class BreakdownBy { kMonth, kPrice, kSide };

// The band of the price a play was taken at, in the order the report lists them. Favourites by 25
// cents: a band opens at its edge, so -125 is in -125 to -149 and -124.5 in -100 to -124; -100
// itself is a favourite's price (the first band), +100 an underdog's. Every underdog is one band,
// every total (at -110) another.
enum class PriceBand : int {
  kFavourite100,
  kFavourite125,
  kFavourite150,
  kFavourite175,
  kFavourite200,
  kFavourite225,  // -225 and beyond
  kUnderdog,
  kTotal,
};
inline constexpr int kPriceBands = 8;
PriceBand PriceBandOf(const CategoryPlay& play, float price);
// "Favourite -125 to -149", "Underdog", "Total".
const char* PriceBandName(PriceBand band);

struct BreakdownRow {
  std::string name;
  UnitsTally tally;
};

// The rows of one breakdown, and every play counted in them together. The price and side rows are
// all there from the start, in their order (a band without plays still shows); a month is a row
// once it has a play, in date order.
struct Breakdown {
  BreakdownBy by = BreakdownBy::kMonth;
  std::vector<BreakdownRow> rows;
  UnitsTally all;
};
Breakdown EmptyBreakdown(BreakdownBy by);

// Counts one date's games, dates given in day order.
void CountBreakdownDate(Breakdown& breakdown, int day, std::span<const GameRecord> games,
                        Selection selection);

// A line a row in the units table's columns, then all its plays together, and what the rows mean.
void WriteBreakdownReport(CursorWriter& out, const Breakdown& breakdown, const std::string& title);

}  // namespace dugout
