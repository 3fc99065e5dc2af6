// The season's units by month, by band of the price taken and by side, against a small season
// worked by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/Breakdown.h"
#include "tests/unit/TestSupport.h"

namespace dugout {
namespace {

constexpr int CHC = 2, CIN = 3;

TEST(Breakdown, PriceBandsOpenAtTheirEdges) {
  const struct {
    bool side;
    float price;
    PriceBand band;
  } cases[] = {
      {true, -100, PriceBand::kFavourite100},  // -100 is a favourite's price
      {true, -124, PriceBand::kFavourite100},     {true, -124.5f, PriceBand::kFavourite100},
      {true, -125, PriceBand::kFavourite125},  // an edge opens its band
      {true, -149.5f, PriceBand::kFavourite125},  {true, -150, PriceBand::kFavourite150},
      {true, -199, PriceBand::kFavourite175},     {true, -200, PriceBand::kFavourite200},
      {true, -224.5f, PriceBand::kFavourite200},  {true, -225, PriceBand::kFavourite225},
      {true, -3276.7f, PriceBand::kFavourite225},  // the heaviest favourite a file can hold
      {true, 100, PriceBand::kUnderdog},           // and so even money from SidePrice
      {true, 220, PriceBand::kUnderdog},          {false, kTotalPrice, PriceBand::kTotal},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PriceBandOf(CategoryPlay{1, Grade::kWin, c.side}, c.price), c.band) << c.price;
  }
  EXPECT_STREQ(PriceBandName(PriceBand::kFavourite125), "Favourite -125 to -149");
}

struct Lines : CursorWriter {
  std::vector<std::string> lines{std::string()};
  void Put(std::string_view text) override { lines.back() += text; }
  int Column() const override { return static_cast<int>(lines.back().size()) + 1; }
  void EndLine() override { lines.emplace_back(); }
};

// 04-08-1991 (day 1): the home side at -125 won 2-5, 4/5; the over on 8 lost, -1.
// 04-30-1991 (day 23): the visitor at +150 won 5-2, 3/2.
// 05-01-1991 (day 24): the home side at -100 lost 5-3, -1; the over on 8 pushed.
Breakdown Counted(BreakdownBy by) {
  const GameRecord day1[] = {PlayedGame(CHC, CIN, 2, 5, -125, 8, 1, 1)};
  const GameRecord day23[] = {PlayedGame(CHC, CIN, 5, 2, -150, 8, 0, -1)};
  const GameRecord day24[] = {PlayedGame(CHC, CIN, 5, 3, -100, 8, 1, 1)};
  Breakdown breakdown = EmptyBreakdown(by);
  CountBreakdownDate(breakdown, 1, day1, Selection::kAll);
  CountBreakdownDate(breakdown, 23, day23, Selection::kAll);
  CountBreakdownDate(breakdown, 24, day24, Selection::kAll);
  return breakdown;
}

TEST(Breakdown, MonthsPricesAndSidesOfASmallSeason) {
  const Breakdown months = Counted(BreakdownBy::kMonth);
  ASSERT_EQ(months.rows.size(), 2u);
  EXPECT_EQ(months.rows[0].name, "April 1991");
  EXPECT_EQ(months.rows[0].tally.Won(), UnitsFraction(13, 10));  // 4/5 - 1 + 3/2
  EXPECT_EQ(months.rows[1].name, "May 1991");
  EXPECT_EQ(months.rows[1].tally.pushes, 1);
  EXPECT_EQ(months.all.Plays(), 5);

  const Breakdown prices = Counted(BreakdownBy::kPrice);
  ASSERT_EQ(prices.rows.size(), static_cast<std::size_t>(kPriceBands));
  auto band = [&](PriceBand b) { return prices.rows[static_cast<std::size_t>(b)].tally; };
  EXPECT_EQ(band(PriceBand::kFavourite100).losses, 1);  // -100
  EXPECT_EQ(band(PriceBand::kFavourite125).wins, 1);    // -125
  EXPECT_EQ(band(PriceBand::kUnderdog).Won(), UnitsFraction(3, 2));
  EXPECT_EQ(band(PriceBand::kTotal).Plays(), 2);
  EXPECT_EQ(band(PriceBand::kFavourite150).Plays(), 0);

  Lines report;
  WriteBreakdownReport(report, Counted(BreakdownBy::kSide), "DAY & NIGHT");
  const std::string toPlays(21, ' ');  // from the end of a nine-letter name to the plays
  EXPECT_EQ(report.lines,
            (std::vector<std::string>{
                "Season units by the side backed: DAY & NIGHT",
                "",
                "Side                          Plays    Won  Lost  Push     Units"
                "     Return",
                // 4/5 - 1 on two risked.
                "Home side" + toPlays + "    2      1     1     0      -0.2     -10.0%",
                "Visitor side      " + std::string(12, ' ') +
                    "    1      1     0     0       1.5     150.0%",
                // The totals are no side's.
                "Both sides     " + std::string(15, ' ') +
                    "    3      2     1     0       1.3      43.3%",
                "",
                "Sides at the money line, totals at -110, one unit a play. A push "
                "returns its stake",
                "and risks nothing: return is units won per unit risked.",
                "Side plays only, by the team backed: the home team or the visitor.",
                "",
            }));
}

}  // namespace
}  // namespace dugout
