/*
 * Gathers the benchmark's figures while it runs and prints them as one table. Rows wait in a
 * single list shared by the whole program, so PrintSummary shows only what was added before it is
 * called. They keep their raw samples; medians, ranges and ratios are worked out at printing.
 */
#include "bench/Summary.h"

#include <algorithm>
#include <cstdio>

namespace dugout::bench {

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  // Four values 1, 2, 3, 4 give (2 + 3) / 2 = 2.5. The empty check above matters here too, as n /
  // 2 - 1 would wrap round for n = 0.
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

namespace {

// "3.41 (3.10–5.02, 40 runs)": the median, then the least and the most of the runs.
std::string Figure(const std::vector<double>& values, const std::string& unit) {
  // Must come first: for an empty list minmax_element returns end iterators, which can't be read.
  if (values.empty()) return "no runs";
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  const int decimals = unit == "bytes" ? 0 : 2;
  char buffer[160];
  if (*lo == *hi) {
    std::snprintf(buffer, sizeof buffer, "%.*f %s", decimals, *lo, unit.c_str());
  } else {
    std::snprintf(buffer, sizeof buffer, "%.*f %s (%.*f–%.*f, %zu runs)", decimals, Median(values),
                  unit.c_str(), decimals, *lo, decimals, *hi, values.size());
  }
  return buffer;
}

}  // namespace

std::vector<SummaryRow>& SummaryRows() {
  static std::vector<SummaryRow> rows;
  return rows;
}

void PrintSummary() {
  std::printf(
      "\nSummary (median, with the least and the most of the runs in brackets; ratio = median "
      "/ median of the bound):\n\n");
  std::printf("| figure | measured | bound | bound measured | ratio | goal |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (const SummaryRow& row : SummaryRows()) {
    const double bound = Median(row.boundSamples);
    char ratio[32] = "–";
    // The dash stays when either side has no samples or the bound is 0, which also avoids dividing
    // by zero.
    if (bound > 0 && !row.samples.empty())
      std::snprintf(ratio, sizeof ratio, "%.2fx", Median(row.samples) / bound);
    std::printf("| %s | %s | %s | %s | %s | %s |\n", row.figure.c_str(),
                Figure(row.samples, row.unit).c_str(), row.bound.c_str(),
                Figure(row.boundSamples, row.unit).c_str(), ratio,
                row.goal.empty() ? "–" : row.goal.c_str());
  }
}

}  // namespace dugout::bench
