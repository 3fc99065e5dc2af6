// Export reads both season files once and formats rows in memory; through the real binary its
// cost should stay within three times that of reading the two files once in a process of their
// own, start-up included on both sides.
#include "bench/ExportBench.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "bench/FullSeason.h"
#include "bench/Summary.h"
#include "bench/Timing.h"
#include "cli/Export.h"
#include "logic/SeasonFiles.h"

namespace {

using dugout::bench::AddSummaryRow;
using dugout::bench::MedianMillis;
using dugout::bench::SampleMillis;

// Sorts its own copy, so the caller's runs keep their order for the summary rows. An even count
// takes the upper middle; the 15 runs gathered below give values[7], the eighth smallest.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

void ExportFigures(const std::string& binary) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("dugout-bench-export-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  WriteFullSeason(folder);
  const auto csv = folder / "out.csv";
  bool ok = true;

  // The order of the commands fixes the indexes used below. Sixteen rounds less the first leave 15
  // runs each. The child changes folder before it starts the command, so a relative path with a
  // slash in it is looked up from the season folder.
  const std::vector<std::vector<double>> runs =
      InterleavedRuns(folder,
                      {{"cat", dugout::kDateIndexFileName, dugout::kGameFileName},
                       {binary, "export"},
                       {binary, "--version"}},
                      16, ok);
  const std::vector<double>&catRuns = runs[0], &exportRuns = runs[1], &versionRuns = runs[2];
  const double cat = Median(catRuns);
  const double exportNull = Median(exportRuns);
  const double exportFile = MedianMillis([&] {
    // The call stands left of && so that it still runs after an earlier failure, while ok stays
    // false once it has turned.
    ok = RunInFolder(folder, {binary, "export"}, csv) && ok;
  });
  // Each run truncates out.csv, so it holds one export; one line is taken off as the header.
  const auto rows = [&] {
    std::ifstream in(csv);
    long lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines - 1;
  }();

  // In process: the two bulk reads, and the whole export into memory.
  dugout::Season season(folder);
  // Gathers a size from each result and is tested in a printf below, so the compiler can't drop
  // the reads as unused.
  std::size_t sink = 0;
  const std::vector<double> readRuns = SampleMillis([&] {
    sink += season.ReadWholeDateIndex().records.size();
    sink += season.ReadGames(1, season.GameRecordCount()).size();
  });
  const double read = Median(readRuns);
  const auto previous = std::filesystem::current_path();
  // RunExport is given no folder, so the season folder has to be the current one while it runs.
  std::filesystem::current_path(folder);
  // Into a stream that keeps nothing, so the figure is the export's and not a growing string's.
  struct Discard : std::streambuf {
    std::size_t bytes = 0;
    // Must report all n characters as taken; a smaller number would set the stream's badbit and
    // stop the output.
    std::streamsize xsputn(const char*, std::streamsize n) override {
      bytes += static_cast<std::size_t>(n);
      return n;
    }
    int overflow(int c) override {
      ++bytes;
      return c;
    }
  } discard;
  const double inProcess = MedianMillis([&] {
    std::ostream out(&discard);
    std::ostringstream err;
    sink += static_cast<std::size_t>(dugout::RunExport({}, out, err));
  });
  sink += discard.bytes;
  std::filesystem::current_path(previous);

  std::printf(
      "export of %d game records (%ld rows%s) through the binary: %.2f ms to /dev/null, %.2fx "
      "`cat` of the two season files (%.2f ms); %.2f ms to a file\n",
      dugout::kMaxRecordNumber, rows, ok ? "" : ", A RUN FAILED", exportNull, exportNull / cat, cat,
      exportFile);
  std::printf(
      "export in process: %.2f ms, %.2fx reading the two season files into records once "
      "(%.2f ms)%s\n",
      inProcess, inProcess / read, read, sink == 0 ? " " : "");
  // Has to come before remove_all, as the child processes read the folder. Up to 15 reads pair
  // with the 15 version runs.
  const std::vector<double> freshReads = FreshProcessReads(folder, 15, ReadKind::kRawBytes);
  std::filesystem::remove_all(folder);

  const std::vector<double> floor = StartAndRawRead(versionRuns, freshReads, readRuns);
  const std::string figure =
      std::string("`dugout export` of ") + std::to_string(dugout::kMaxRecordNumber) +
      " records, start to exit (output to /dev/null)" + (ok ? "" : ", A RUN FAILED");
  AddSummaryRow({figure, exportRuns, "ms",
                 "`cat` of the two season files (a process of its own, start to exit)", catRuns,
                 "3x"});
  AddSummaryRow({figure, exportRuns, "ms",
                 "`dugout --version` start to exit, plus a raw read of the two season files' "
                 "bytes (timed in a fresh process)",
                 floor, "3x"});
}
