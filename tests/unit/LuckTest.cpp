// Whether a record is more than luck, against figures worked by hand (the large binomial tails
// summed term by term at 40 digits, away from this code).
#include <gtest/gtest.h>

#include <vector>

#include "logic/Luck.h"

namespace dugout {
namespace {

constexpr double kAtMinus110 = 100.0 / 110;  // what a won total play wins; p = 110/210
constexpr double kP110 = 110.0 / 210;

TEST(Luck, BinomialTailExactAtEverySizeAndOnBothSidesOfTheMode) {
  const struct {
    int n, k;
    double p, tail;
  } cases[] = {
      {10, 7, kP110, 0.213719011715963},     // 7-3 at -110: 21.37%
      {100, 60, kP110, 0.0765999141954798},  // 60-40 at -110: 7.66%
      {10, 10, 0.5, 1.0 / 1024},             // every play won: p^n
      {10, 0, kP110, 1},                     // at least no wins: certain
      {10, 11, kP110, 0},                    // more wins than plays: never
      {10, 7, 0, 0},
      {10, 7, 1, 1},
      // Two seasons' worth of plays at -110; the mode is 34,327: the tails beyond it, at it and
      // short of it, and one far out, all past any factorial a double holds.
      {65534, 34500, kP110, 0.0890461479532522},
      {65534, 34327, kP110, 0.502625011263963},
      {65534, 34000, kP110, 0.994823610635625},
      {65534, 35500, kP110, 2.27411793079452e-20},
      // At one half the middle term splits evenly: P(X >= n/2) = (1 + P(X = n/2)) / 2.
      {65534, 32767, 0.5, 0.501558386117211},
      {65534, 32768, 0.5, 0.498441613882789},
  };
  for (const auto& c : cases) {
    const double tail = BinomialUpperTail(c.n, c.k, c.p);
    EXPECT_NEAR(tail, c.tail, c.tail * 1e-9 + 1e-300) << c.k << " of " << c.n << " at " << c.p;
  }
}

TEST(Luck, FiguresOfARecordAtOnePriceAndAtMixedPrices) {
  // 7-3, every play a total at -110: the exact tail.
  const PricedRecord totals[] = {{kAtMinus110, 7, 3}};
  const LuckFigures atOnePrice = LuckOf(totals);
  EXPECT_TRUE(atOnePrice.onePrice);
  EXPECT_EQ(atOnePrice.plays, 10);
  EXPECT_NEAR(atOnePrice.breakEven, 0.5238095, 1e-7);
  EXPECT_EQ(ShareText(atOnePrice.chance, 2), "21.37%");
  EXPECT_EQ(ShareText(atOnePrice.wilsonLow, 1), "39.7%");
  EXPECT_EQ(ShareText(atOnePrice.wilsonHigh, 1), "89.2%");
  // The same price counted twice, as a tally may give it, and a price with no plays, are still
  // one price.
  const PricedRecord split[] = {{kAtMinus110, 4, 1}, {1.6, 0, 0}, {kAtMinus110, 3, 2}};
  EXPECT_TRUE(LuckOf(split).onePrice);
  EXPECT_DOUBLE_EQ(LuckOf(split).chance, atOnePrice.chance);

  // Home at -160 won, visitor at +160 won, home at +110 lost: U = 0.625 + 1.6 - 1 = 1.225 over
  // a spread of sqrt(0.625 + 1.6 + 1.1) = sqrt(3.325): z = 0.672, 25.1%. Break-even: the mean of
  // 61.54%, 38.46% and 47.62%.
  const PricedRecord mixed[] = {{100.0 / 160, 1, 0}, {1.6, 1, 0}, {1.1, 0, 1}};
  const LuckFigures atMixedPrices = LuckOf(mixed);
  EXPECT_FALSE(atMixedPrices.onePrice);
  EXPECT_NEAR(atMixedPrices.z, 0.6718004, 1e-6);
  EXPECT_EQ(ShareText(atMixedPrices.chance, 1), "25.1%");
  EXPECT_EQ(ShareText(atMixedPrices.breakEven, 2), "49.21%");
  EXPECT_EQ(atMixedPrices.wins, 2);

  // Nothing won or lost: no chance to speak of, the whole range open.
  const LuckFigures none = LuckOf({});
  EXPECT_EQ(none.plays, 0);
  EXPECT_EQ(none.chance, 1);
  EXPECT_EQ(none.wilsonHigh, 1);
}

TEST(Luck, WilsonIntervalAndTheManyRulesLevel) {
  const struct {
    int wins, n;
    const char *low, *high;
  } cases[] = {
      {7, 10, "39.7%", "89.2%"},
      {0, 10, "0.0%", "27.8%"},  // z^2 / (n + z^2) = 3.8416 / 13.8416
      {10, 10, "72.2%", "100.0%"},
      {0, 0, "0.0%", "100.0%"},
  };
  for (const auto& c : cases) {
    const ShareInterval interval = WilsonInterval(c.wins, c.n);
    EXPECT_EQ(ShareText(interval.low, 1), c.low) << c.wins << " of " << c.n;
    EXPECT_EQ(ShareText(interval.high, 1), c.high) << c.wins << " of " << c.n;
  }
  EXPECT_EQ(ShareText(StandsOutBelow(15), 1), "0.3%");
  EXPECT_NEAR(NormalUpperTail(1.959964), 0.025, 1e-7);
  EXPECT_EQ(ShareText(2.27e-20, 2), "<0.01%");
  EXPECT_EQ(ShareText(0.0001, 2), "0.01%");
  EXPECT_EQ(ShareText(0, 2), "0.00%");
}

}  // namespace
}  // namespace dugout
