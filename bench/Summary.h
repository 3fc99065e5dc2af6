// The summary table the benchmark ends with: each figure beside the bound it is held against.
#pragma once

#include <string>
#include <vector>

namespace dugout::bench {

struct SummaryRow {
  std::string figure;
  std::vector<double> samples;  // milliseconds, or bytes
  std::string unit;             // "ms" or "bytes"
  std::string bound;            // what the figure is held against
  std::vector<double> boundSamples;
  std::string goal;  // "" when none is set
};

std::vector<SummaryRow>& SummaryRows();
inline void AddSummaryRow(SummaryRow row) {
  SummaryRows().push_back(std::move(row));
}
// The middle value, or the mean of the two middle ones; 0 for none.
double Median(std::vector<double> values);

// Markdown, so that it can be pasted as it is.
void PrintSummary();

}  // namespace dugout::bench
