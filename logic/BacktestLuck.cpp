#include "logic/BacktestLuck.h"

#include <algorithm>
#include <cmath>

#include "logic/Units.h"

namespace dugout {

void PricedRecord::Add(Grade grade, float price) {
  if (grade != Grade::kWin && grade != Grade::kLoss) return;
  const bool won = grade == Grade::kWin;
  ++(won ? wins_ : losses_);
  if (price >= -kMostWhole && price <= kMostWhole &&
      price == static_cast<float>(static_cast<int>(price))) {
    auto& [w, l] = atWholePrice_[static_cast<std::size_t>(static_cast<int>(price) + kMostWhole)];
    ++(won ? w : l);
    return;
  }
  auto found = std::find_if(atOtherPrice_.begin(), atOtherPrice_.end(),
                            [&](const AtPrice& at) { return at.price == price; });
  if (found == atOtherPrice_.end()) found = atOtherPrice_.insert(found, {price, 0, 0});
  ++(won ? found->wins : found->losses);
}

std::vector<PricedRecord::AtPrice> PricedRecord::Prices() const {
  std::vector<AtPrice> prices = atOtherPrice_;
  for (int i = 0; i < static_cast<int>(atWholePrice_.size()); ++i) {
    const auto [w, l] = atWholePrice_[static_cast<std::size_t>(i)];
    if (w != 0 || l != 0) prices.push_back({static_cast<float>(i - kMostWhole), w, l});
  }
  std::sort(prices.begin(), prices.end(),
            [](const AtPrice& a, const AtPrice& b) { return a.price < b.price; });
  return prices;
}

namespace {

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

std::optional<double> NoEdgeChancePercent(const PricedRecord& record) {
  const int n = record.Wins() + record.Losses();
  if (n == 0) return std::nullopt;
  const std::vector<PricedRecord::AtPrice> prices = record.Prices();
  if (prices.size() == 1) {
    const double w = static_cast<double>(WinAtPrice(prices.front().price).Value());
    return 100 * BinomialTail(record.Wins(), n, 1 / (w + 1));
  }
  double won = 0, spread = 0;
  for (const PricedRecord::AtPrice& at : prices) {
    const double w = static_cast<double>(WinAtPrice(at.price).Value());
    won += w * at.wins - at.losses;
    spread += w * (at.wins + at.losses);
  }
  return 100 * 0.5 * std::erfc(won / std::sqrt(spread) / std::sqrt(2.0));
}

}  // namespace dugout
