// The luck figure as the backtest reads it: how likely a bettor with no edge would have done at
// least as well as a group of plays did. A stand-in of the interface the backtest needs, kept to
// this file so that the luck arithmetic of the units pages can take its place. Pure.
#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "logic/Grading.h"

namespace dugout {

// The plays of a group won and lost, by the price each was taken at; pushes are left out.
class PricedRecord {
 public:
  void Add(Grade grade, float price);
  int Wins() const { return wins_; }
  int Losses() const { return losses_; }

  // Won and lost plays at each price taken, least price first.
  struct AtPrice {
    float price = 0;
    int wins = 0;
    int losses = 0;
  };
  std::vector<AtPrice> Prices() const;

 private:
  static constexpr int kMostWhole = 250;
  int wins_ = 0, losses_ = 0;
  std::array<std::pair<int, int>, 2 * kMostWhole + 1> atWholePrice_{};  // wins, losses
  std::vector<AtPrice> atOtherPrice_;
};

// The chance in percent: for plays all at one price the exact one-sided binomial tail of the
// wins at that price's break-even share; for mixed prices the upper normal tail at
// z = (units won) / sqrt(sum of w r) over the plays (w what a play wins, r = 1 what it risks).
// Nothing for a group with no play won or lost.
std::optional<double> NoEdgeChancePercent(const PricedRecord& record);

}  // namespace dugout
