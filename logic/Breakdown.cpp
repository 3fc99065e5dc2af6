/*
 * Sorts the season's plays into the rows of one table, adding each play it counts to its row's
 * tally and to a tally of all rows. EmptyBreakdown has to come first: for price and side it lays
 * out the rows that CountBreakdownDate then finds by index, while month rows are appended during
 * the count. CountBreakdownDate runs once a date, and WriteBreakdownReport prints what the tallies
 * hold by then.
 */
#include "logic/Breakdown.h"

#include <algorithm>
#include <cmath>

#include "logic/DATE2DAY.h"

namespace dugout {

namespace {

constexpr float kBandCents = 25;

constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};

// "April 1991" from "04-08-1991".
std::string MonthName(int day) {
  // "04-08-1991" gives 0 * 10 + 4 = 4, so kMonthNames[3], and the four characters from position 6
  // are the year.
  const std::string date = SeasonDayDate(day);
  const int month = (date[0] - '0') * 10 + (date[1] - '0');
  if (month < 1 || month > 12) return date;  // no date at all: the text says so
  return std::string(kMonthNames[month - 1]) + " " + date.substr(6, 4);
}

// The home side's row, then the visitor's.
constexpr int kHomeRow = 0, kVisitorRow = 1;

}  // namespace

PriceBand PriceBandOf(const CategoryPlay& play, float price) {
  // Totals are settled before the price is looked at: their -110 would otherwise fall in the first
  // favourite band.
  if (!play.side) return PriceBand::kTotal;
  if (price > -100) return PriceBand::kUnderdog;  // SidePrice gives even money as +100
  // -130 gives 30 / 25 = 1.2, floored to 1, the -125 band; -400 gives 12, which the clamp brings
  // back to 5, the open-ended last band. The cast needs the favourites to stay the enum's first
  // values, in rising order.
  const auto band = static_cast<int>(std::floor((-price - 100) / kBandCents));
  return static_cast<PriceBand>(std::clamp(band, 0, static_cast<int>(PriceBand::kFavourite225)));
}

const char* PriceBandName(PriceBand band) {
  // Indexed by the enum's value, so a band added or moved in PriceBand must be added or moved here
  // too.
  static constexpr const char* kNames[kPriceBands] = {"Favourite -100 to -124",
                                                      "Favourite -125 to -149",
                                                      "Favourite -150 to -174",
                                                      "Favourite -175 to -199",
                                                      "Favourite -200 to -224",
                                                      "Favourite -225 and beyond",
                                                      "Underdog",
                                                      "Total"};
  return kNames[static_cast<int>(band)];
}

Breakdown EmptyBreakdown(BreakdownBy by) {
  Breakdown breakdown;
  breakdown.by = by;
  if (by == BreakdownBy::kPrice) {
    // A row's index is its band's value, which CountBreakdownDate relies on.
    for (int band = 0; band < kPriceBands; ++band) {
      breakdown.rows.push_back({PriceBandName(static_cast<PriceBand>(band)), {}});
    }
  } else if (by == BreakdownBy::kSide) {
    // Home before visitor, to match kHomeRow and kVisitorRow.
    breakdown.rows.push_back({KindName(kHomeSideKind), {}});
    breakdown.rows.push_back({KindName(kVisitorSideKind), {}});
  }
  return breakdown;
}

void CountBreakdownDate(Breakdown& breakdown, int day, std::span<const GameRecord> games,
                        Selection selection) {
  UnitsTally* month = nullptr;  // named once a play of the date needs it
  for (const GameRecord& game : games) {
    const CategoryPlays counted = ScoreboardPlays(game, selection);
    for (int i = 0; i < counted.count; ++i) {
      const CategoryPlay& play = counted.plays[static_cast<std::size_t>(i)];
      const float price = PlayPrice(game, play);
      UnitsTally* row = nullptr;
      switch (breakdown.by) {
        case BreakdownBy::kMonth:
          if (month == nullptr) {
            std::string name = MonthName(day);
            // Only the last row is compared, so a date out of order would open a second row for
            // its month.
            if (breakdown.rows.empty() || breakdown.rows.back().name != name) {
              breakdown.rows.push_back({std::move(name), {}});
            }
            // The pointer holds for the rest of the call because a call adds at most one row, and
            // does so before the address is taken.
            month = &breakdown.rows.back().tally;
          }
          row = month;
          break;
        case BreakdownBy::kPrice:
          row = &breakdown.rows[static_cast<std::size_t>(PriceBandOf(play, price))].tally;
          break;
        case BreakdownBy::kSide:
          // This goes on to the next play, past both Adds below, so totals are missing from the
          // tally of all plays as well.
          if (!play.side) continue;
          row = &breakdown.rows[game.SidePlay > 0 ? kHomeRow : kVisitorRow].tally;
          break;
      }
      row->Add(play.grade, price);
      breakdown.all.Add(play.grade, price);
    }
  }
}

void WriteBreakdownReport(CursorWriter& out, const Breakdown& breakdown, const std::string& title) {
  const char* what = "";
  const char* first = "";
  // The side report renames this last line because its tally leaves the totals out.
  const char* allName = "All plays";
  switch (breakdown.by) {
    case BreakdownBy::kMonth:
      what = "by month";
      first = "Month";
      break;
    case BreakdownBy::kPrice:
      what = "by the price taken";
      first = "Price";
      break;
    case BreakdownBy::kSide:
      what = "by the side backed";
      first = "Side";
      allName = "Both sides";
      break;
  }
  out.Put(std::string("Season units ") + what + ": " + title);
  out.EndLine();
  out.EndLine();
  WriteTallyHeads(out, first, "Plays");
  for (const BreakdownRow& row : breakdown.rows) {
    WriteTallyLine(out, row.name, row.tally.Plays(), row.tally);
  }
  WriteTallyLine(out, allName, breakdown.all.Plays(), breakdown.all);
  out.EndLine();
  WriteMoneyNotes(out);
  if (breakdown.by == BreakdownBy::kPrice) {
    out.Put("Favourites by 25 cents: a price on a band's edge opens the band (-125 is in -125");
    out.EndLine();
    out.Put("to -149); -100 is a favourite's price, +100 an underdog's.");
    out.EndLine();
  } else if (breakdown.by == BreakdownBy::kSide) {
    out.Put("Side plays only, by the team backed: the home team or the visitor.");
    out.EndLine();
  }
}

}  // namespace dugout
