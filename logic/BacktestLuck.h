// The luck figure as the backtest reads it: how likely a bettor with no edge would have done at
// least as well as a group of plays did. A stand-in of the interface the backtest needs, kept to
// this file so that the luck arithmetic of the units pages can take its place. Pure.
#pragma once

#include <optional>

#include "logic/Grading.h"

namespace dugout {

// What the figure needs of a group's plays won and lost (pushes are left out).
class NoEdgeRecord {
 public:
  void Add(Grade grade, float price) {
    Add(price, grade == Grade::kWin ? 1 : 0, grade == Grade::kLoss ? 1 : 0);
  }
  // Plays won and lost at one price.
  void Add(float price, int wins, int losses);
  int Wins() const { return wins_; }
  int Losses() const { return losses_; }
  // Whether every play was taken at one price (even money at -100 or +100 alike), and the first.
  bool OnePrice() const { return !mixed_; }
  float Price() const { return price_; }
  // The sum of w over the plays won less the plays lost, and the sum of w over all of them (w what
  // a play of one unit wins at its price).
  double UnitsWon() const { return unitsWon_; }
  double SumOfWins() const { return sumOfWins_; }

 private:
  int wins_ = 0, losses_ = 0;
  bool mixed_ = false;
  float price_ = 0;
  double unitsWon_ = 0, sumOfWins_ = 0;
};

// The chance in percent: for plays all at one price the exact one-sided binomial tail of the
// wins at that price's break-even share r / (w + r); for mixed prices the upper normal tail at
// z = (units won) / sqrt(sum of w r) over the plays (r = 1, what a play risks). Nothing for a
// group with no play won or lost.
std::optional<double> NoEdgeChancePercent(const NoEdgeRecord& record);

}  // namespace dugout
