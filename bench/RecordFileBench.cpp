// Reading the season files whole or record by record, on a full-size index and game file (32,767
// records each, the most record numbers reach): what the damaged-index check and a run of games
// cost one read per record against one read of the file.
#include "bench/RecordFileBench.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/DurabilityBench.h"
#include "bench/Timing.h"
#include "logic/SeasonFiles.h"

namespace {

using dugout::bench::MedianMillis;

void WriteFile(const std::filesystem::path& path, std::size_t recordLength) {
  std::vector<char> bytes(static_cast<std::size_t>(dugout::kMaxRecordNumber) * recordLength);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 13 + 1);
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

void RecordFileFigures() {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("dugout-bench-records-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  WriteFile(folder / dugout::kDateIndexFileName, dugout::kDateIndexRecordLength);
  WriteFile(folder / dugout::kGameFileName, dugout::kGameRecordLength);
  dugout::Season season(folder);
  std::size_t sink = 0;

  // The damaged-index check: every index record, one read each, as it was done before.
  const double indexByRecord = MedianMillis([&] {
    const int last = season.ReadSeasonEnd().LastDay;
    std::vector<dugout::DateIndexRecord> records;
    for (int day = 1; day <= last; ++day) records.push_back(season.ReadDateIndex(day));
    sink += records.size();
  });
  const double indexWhole =
      MedianMillis([&] { sink += season.ReadWholeDateIndex().records.size(); });

  const double gamesByRecord = MedianMillis([&] {
    const int count = season.GameRecordCount();
    std::vector<dugout::GameRecord> games;
    for (int n = 1; n <= count; ++n) games.push_back(season.ReadGame(n));
    sink += games.size();
  });
  const double gamesWhole =
      MedianMillis([&] { sink += season.ReadGames(1, season.GameRecordCount()).size(); });

  // The bytes alone, one read of each file, without decoding them into records.
  const dugout::RecordFile index(folder / dugout::kDateIndexFileName,
                                 dugout::kDateIndexRecordLength, dugout::RecordAccess::kReadOnly);
  const dugout::RecordFile games(folder / dugout::kGameFileName, dugout::kGameRecordLength,
                                 dugout::RecordAccess::kReadOnly);
  const double indexBytes = MedianMillis([&] { sink += index.ReadAll().records.bytes.size(); });
  const double gameBytes = MedianMillis([&] { sink += games.ReadAll().records.bytes.size(); });

  std::filesystem::remove_all(folder);
  const char* form =
      "%s of %d records: one read per record %.2f ms, bulk read %.3f ms (%.0fx faster); the "
      "file's bytes alone %.3f ms\n";
  std::printf(form, "date index", dugout::kMaxRecordNumber, indexByRecord, indexWhole,
              indexByRecord / indexWhole, indexBytes);
  std::printf(form, "game file", dugout::kMaxRecordNumber, gamesByRecord, gamesWhole,
              gamesByRecord / gamesWhole, gameBytes);
  if (sink == 0) std::printf("(nothing read)\n");
  DurabilityFigures();
}
