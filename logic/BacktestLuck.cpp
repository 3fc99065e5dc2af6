#include "logic/BacktestLuck.h"

#include <algorithm>
#include <cmath>

namespace dugout {

namespace {

// What one unit wins at the price, as WinAtPrice has it, in a real: a price strictly between -100
// and +100 (or no number) is even money.
double WinOf(float price) {
  if (!(price <= -100 || price >= 100)) return 1;
  const double p = price;
  return p > 0 ? p / 100 : 100 / -p;
}

// P(X >= wins) for X binomial over n plays of chance p: the first term in logarithms, each next
// from the one before, until the rest no longer counts.
double BinomialTail(int wins, int n, double p) {
  if (wins <= 0) return 1;
  const double ratio = p / (1 - p);
  double term =
      std::exp(std::lgamma(n + 1.0) - std::lgamma(wins + 1.0) - std::lgamma(n - wins + 1.0) +
               wins * std::log(p) + (n - wins) * std::log1p(-p));
  double tail = 0;
  for (int k = wins; k <= n && term > tail * 1e-17; ++k) {
    tail += term;
    term *= ratio * (n - k) / (k + 1);
  }
  return std::min(tail, 1.0);
}

}  // namespace

void NoEdgeRecord::Add(float price, int wins, int losses) {
  if (wins + losses == 0) return;
  const double w = WinOf(price);
  if (wins_ + losses_ == 0) {
    price_ = price;
  } else if (w != WinOf(price_)) {
    mixed_ = true;
  }
  wins_ += wins;
  losses_ += losses;
  unitsWon_ += w * wins - losses;
  sumOfWins_ += w * (wins + losses);
}

std::optional<double> NoEdgeChancePercent(const NoEdgeRecord& record) {
  const int n = record.Wins() + record.Losses();
  if (n == 0) return std::nullopt;
  if (record.OnePrice()) {
    return 100 * BinomialTail(record.Wins(), n, 1 / (WinOf(record.Price()) + 1));
  }
  return 100 * 0.5 * std::erfc(record.UnitsWon() / std::sqrt(record.SumOfWins()) / std::sqrt(2.0));
}

}  // namespace dugout
