// Whether a record of plays is more than luck: the share a bettor must win at the prices taken to
// come out even, the chance that a bettor with no edge does at least as well, and the range the
// true win share lies in. Pushes risk nothing and are left out of every figure here. Pure.
#pragma once

#include <span>
#include <string>

namespace dugout {

// The plays of a group taken at one price: what a won play wins for the unit it risks (w: 100/160
// at -160, 1.60 at +160), and how many were won and lost.
struct PricedRecord {
  double win = 1;
  int wins = 0;
  int losses = 0;
};

struct LuckFigures {
  int plays = 0;  // won and lost
  int wins = 0;
  double winShare = 0;   // wins / plays; 0 without a play
  double breakEven = 0;  // the mean over the plays of p = 1 / (w + 1), their break-even shares
  // Every play at one price (totals at -110): the chance is the exact binomial tail P(X >= wins)
  // over the plays at that price's p. Otherwise it is the normal approximation's upper tail at z.
  bool onePrice = false;
  double z = 0;       // units won over their spread, sqrt(sum of p(1-p)(w+1)^2); 0 at one price
  double chance = 1;  // 0..1; 1 without a play
  double wilsonLow = 0, wilsonHigh = 1;  // the 95% Wilson interval of the win share
};

// The figures of a group from its plays by price; records at the same w are one price.
LuckFigures LuckOf(std::span<const PricedRecord> records);

// P(X >= k) for X binomial over n trials of chance p, exact for n up to well past 65,534: summed
// from the largest term outwards by the ratio of neighbouring terms, the first from logarithms of
// the gamma function, so no factorial or power is ever formed whole.
double BinomialUpperTail(int n, int k, double p);
// P(Z >= z) for a standard normal Z.
double NormalUpperTail(double z);

// The Wilson score interval of wins in n at the normal quantile z (1.96 for 95%); {0, 1} for n 0.
struct ShareInterval {
  double low = 0, high = 1;
};
ShareInterval WilsonInterval(int wins, int n, double z = 1.96);

// Looking at many records at once, one of them clears a single test's 5% by luck far more often
// than 5%: its chance must be below 5% / looked (Bonferroni) before it stands out.
inline constexpr double kLuckLevel = 0.05;
inline double StandsOutBelow(int looked) {
  return kLuckLevel / (looked > 0 ? looked : 1);
}

// A share as a percentage to `places` places: "21.37%"; a share too small to show at those
// places but above 0 is "<0.01%" (at two), never a 0 that reads as impossible.
std::string ShareText(double share, int places);

}  // namespace dugout
