// How the in-process benchmark figures are timed.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace dugout::bench {

// Milliseconds of the call, run by run, after one run that warms the page cache.
inline std::vector<double> SampleMillis(const std::function<void()>& call, int runs = 15) {
  using Clock = std::chrono::steady_clock;
  call();
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    auto start = Clock::now();
    call();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return times;
}

// Median milliseconds of the call over some runs, after one run that warms the page cache.
inline double MedianMillis(const std::function<void()>& call, int runs = 15) {
  std::vector<double> times = SampleMillis(call, runs);
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace dugout::bench
