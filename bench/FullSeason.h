// The full-size season the benchmark measures over: as many games as record numbers reach.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Writes the two season files into the folder: 32,767 decided games, 40 a date, with lines,
// totals and plays of every kind, and a date index whose records cover every game.
void WriteFullSeason(const std::filesystem::path& folder);

enum class ReadKind {
  // The files' bytes into memory and nothing more: what any program that shows the season pays.
  kRawBytes,
  // The program's own read into records (its decoder included), for comparison only: a bound
  // must never include the code it bounds.
  kRecords,
};

// One read of the two season files, timed in a process of its own that has touched no memory
// for it yet (a fresh program pays for the pages its bytes land in; a warm loop in the benchmark
// does not): milliseconds, run by run.
std::vector<double> FreshProcessReads(const std::filesystem::path& folder, int runs,
                                      ReadKind kind = ReadKind::kRawBytes);
// The other side of it: `dugout_bench read-bytes-once FOLDER` and `dugout_bench read-once FOLDER`
// print the milliseconds of that read.
int ReadOnceCommand(const std::filesystem::path& folder, ReadKind kind);

// Runs the command in the folder, its standard output to `output`; false when it fails.
bool RunInFolder(const std::filesystem::path& folder, const std::vector<std::string>& command,
                 const std::filesystem::path& output);

// The commands run in the folder in turn, round after round, so that a busy moment of the machine
// falls on all of them alike: milliseconds from start to exit, one list a command, the first
// round (which warms the page cache) left out. ok turns false when a run fails.
std::vector<std::vector<double>> InterleavedRuns(
    const std::filesystem::path& folder, const std::vector<std::vector<std::string>>& commands,
    int rounds, bool& ok);

// What a command of the program stands on, run by run: its own start and exit (`--version`) plus
// a raw read of the two season files' bytes timed in a fresh process, or the read in process when
// no fresh one could be timed.
std::vector<double> StartAndRawRead(const std::vector<double>& versionRuns,
                                    const std::vector<double>& freshReads,
                                    const std::vector<double>& readRuns);
