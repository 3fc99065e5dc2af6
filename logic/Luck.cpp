#include "logic/Luck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace dugout {

namespace {

// ln P(X = i) for X binomial over n trials of chance p (0 < p < 1).
double LogTerm(int n, int i, double p) {
  return std::lgamma(n + 1.0) - std::lgamma(i + 1.0) - std::lgamma(n - i + 1.0) + i * std::log(p) +
         (n - i) * std::log1p(-p);
}

// A sum stops once its terms no longer change it in double precision.
constexpr double kNegligible = 1e-17;

}  // namespace

double BinomialUpperTail(int n, int k, double p) {
  if (k <= 0) return 1;
  if (k > n) return 0;
  if (!(p > 0)) return 0;
  if (!(p < 1)) return 1;
  const double odds = p / (1 - p);
  // The terms rise up to the mode, floor((n + 1) p), and fall after it. Summing away from the
  // mode, each term is the last times a ratio below 1: nothing overflows and the sum is exact to
  // rounding. A tail that reaches the mode is taken as 1 less the other tail, which then does not.
  const auto mode = static_cast<int>(std::floor((n + 1) * p));
  double sum = 0;
  if (k > mode) {
    double term = std::exp(LogTerm(n, k, p));
    for (int i = k; i <= n && term > sum * kNegligible; ++i) {
      sum += term;
      term *= static_cast<double>(n - i) / (i + 1) * odds;
    }
    return sum;
  }
  double term = std::exp(LogTerm(n, k - 1, p));
  for (int i = k - 1; i >= 0 && term > sum * kNegligible; --i) {
    sum += term;
    term *= static_cast<double>(i) / (n - i + 1) / odds;
  }
  return std::max(0.0, 1 - sum);
}

double NormalUpperTail(double z) {
  return 0.5 * std::erfc(z / std::sqrt(2.0));
}

ShareInterval WilsonInterval(int wins, int n, double z) {
  if (n <= 0) return {};
  const double share = static_cast<double>(wins) / n;
  const double z2 = z * z;
  const double centre = (share + z2 / (2 * n)) / (1 + z2 / n);
  const double half = z / (1 + z2 / n) * std::sqrt(share * (1 - share) / n + z2 / (4.0 * n * n));
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

LuckFigures LuckOf(std::span<const PricedRecord> records) {
  // One entry a price, so that plays at one price take the exact tail however they were counted.
  std::vector<PricedRecord> prices;
  for (const PricedRecord& record : records) {
    if (record.wins + record.losses == 0) continue;
    auto same = std::find_if(prices.begin(), prices.end(),
                             [&](const PricedRecord& p) { return p.win == record.win; });
    if (same == prices.end()) {
      prices.push_back(record);
    } else {
      same->wins += record.wins;
      same->losses += record.losses;
    }
  }
  LuckFigures figures;
  double breakEvenSum = 0, unitsWon = 0, spread = 0;
  for (const PricedRecord& price : prices) {
    const int plays = price.wins + price.losses;
    figures.plays += plays;
    figures.wins += price.wins;
    breakEvenSum += plays / (price.win + 1);
    unitsWon += price.wins * price.win - price.losses;
    // p(1-p)(w+1)^2 with p = 1/(w+1) is w: the variance of one play's units without an edge.
    spread += plays * price.win;
  }
  if (figures.plays == 0) return figures;
  figures.winShare = static_cast<double>(figures.wins) / figures.plays;
  figures.breakEven = breakEvenSum / figures.plays;
  figures.onePrice = prices.size() == 1;
  if (figures.onePrice) {
    figures.chance = BinomialUpperTail(figures.plays, figures.wins, figures.breakEven);
  } else {
    figures.z = unitsWon / std::sqrt(spread);
    figures.chance = NormalUpperTail(figures.z);
  }
  const ShareInterval interval = WilsonInterval(figures.wins, figures.plays);
  figures.wilsonLow = interval.low;
  figures.wilsonHigh = interval.high;
  return figures;
}

std::string ShareText(double share, int places) {
  const double percent = share * 100;
  const double least = 0.5 * std::pow(10.0, -places);
  char text[48];
  if (percent > 0 && percent < least) {
    std::snprintf(text, sizeof text, "<%.*f%%", places, 2 * least);
  } else {
    std::snprintf(text, sizeof text, "%.*f%%", places,
                  percent < least && percent > -least ? 0.0 : percent);
  }
  return text;
}

}  // namespace dugout
