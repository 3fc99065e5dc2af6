// The shipped statistics files of past play and the figures derived from them. ball1.dat holds
// each team's winning percentages by situation, ball2.dat the average game totals between pairs of
// teams, ball3.dat the head-to-head wins between pairs of teams by park. The program only reads
// them: a file that is missing, short, unreadable or not a regular file reads as zeros, and a
// missing one is never created (an empty file in the season folder would hide the shipped figures
// from then on). Every figure is a 32-bit float, rounded to tenths the one way RoundTenths says.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace dugout {

inline constexpr const char* kSituationFileName = "ball1.dat";
inline constexpr const char* kTotalsFileName = "ball2.dat";
inline constexpr const char* kHeadToHeadFileName = "ball3.dat";

inline constexpr std::size_t kSituationRecordLength = 12;
inline constexpr std::size_t kPairRecordLength = 28;
inline constexpr int kSituationFields = 6;
inline constexpr int kPairFields = 14;
inline constexpr int kStatTeams = 26;

// The blocks each reading uses.
inline constexpr int kSituationBlocks = 4;  // ball1.dat holds blocks 1..4
inline constexpr int kTotalsBlocks = 5;     // ball2.dat holds blocks 1..5
inline constexpr int kHeadToHeadBlocks =
    3;  // ball3.dat holds blocks 1..3 (after 52 unused records)
inline constexpr int kFirstTotalsBlock = 3;  // only blocks 3, 4, 5 of ball2.dat are read

// A team's place within its own league: 1..12 for National League teams 1..12, team - 12 for
// American League teams 13..26.
int LeaguePosition(int team);

// The record of team t in block b: (b - 1) x 26 + t.
int SituationRecordNumber(int block, int team);
int TotalsRecordNumber(int block, int team);
// b x 52 + t for the home record (wins at t's park), b x 52 + 26 + t for the road record.
enum class Park { kHome, kRoad };
int HeadToHeadRecordNumber(Park park, int block, int team);

// Where a run reads the three files from.
struct StatisticsPaths {
  std::string situations = kSituationFileName;
  std::string totals = kTotalsFileName;
  std::string headToHead = kHeadToHeadFileName;
};

// --- Damage ---------------------------------------------------------------------------------
//
// A damaged file still reads as zeros past its end and shows whatever its fields hold; what is
// wrong with it is told beside the figures rather than kept from them.

enum class StatisticsKind { kSituations, kTotals, kHeadToHead };

// What is wrong with one file of the kind, each fault a phrase ("short: 1200 of 1248 bytes"),
// none when it is sound. bytes are the file's first bytes (any number of them: those past them
// read as zeros, as a reading gives them), length its whole length. Faults: shorter than the
// records the program reads; a length that is not whole records (a torn write or a damaged copy); a
// figure that no real record can hold among the fields the program reads: a percentage below 0.0 or
// above 100.0 (ball1.dat), an average total or a count of games below 0 (ball2.dat, ball3.dat).
// Only the first such figure is named, with their count.
std::vector<std::string> StatisticsFaults(StatisticsKind kind, std::span<const std::uint8_t> bytes,
                                          std::int64_t length);

// The faults of the file at path, its kind taken from its name (ball1.dat, ball2.dat or
// ball3.dat; std::invalid_argument for any other): "not found", the reason it cannot be read, or
// StatisticsFaults of what it holds.
std::vector<std::string> StatisticsFileFaults(const std::filesystem::path& file);

// "NAME: fault; fault", as every line about a damaged statistics file reads.
std::string StatisticsDamageLine(const std::string& name, const std::vector<std::string>& faults);

// One line naming the file as given and everything wrong with it ("ball1.dat: short: 1200 of
// 1248 bytes"), or none when it is sound.
std::vector<std::string> StatisticsFileDamage(const std::filesystem::path& file);
// The lines of the three files in file order: a check of the files where a run finds them
// passes FindStatisticsFiles().
std::vector<std::string> StatisticsFilesDamage(const StatisticsPaths& paths);

// One statistics file opened read-only for the length of one computation. A file that cannot be
// opened (missing, no right to read it, a directory, a FIFO, a device) is an empty source; a
// record that cannot be read, or lies past the end, reads as zeros.
class StatisticsFile {
 public:
  StatisticsFile(const std::string& path, std::size_t recordLength);
  ~StatisticsFile();
  StatisticsFile(StatisticsFile&&) noexcept;
  StatisticsFile& operator=(StatisticsFile&&) noexcept;

  // Field i (from 0) of record n; 0 past the end or on a failed read.
  int Field(int record, int field) const;
  // The first count fields of record n, read at once, as Field gives each.
  std::vector<int> Fields(int record, int count) const;
  bool Opened() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

using SituationRecord = std::array<int, kSituationFields>;  // home, road, day, night, grass, turf
using PairRecord = std::array<int, kPairFields>;            // field j: league position j + 1

SituationRecord ReadSituationRecord(const StatisticsFile& file, int block, int team);
PairRecord ReadTotalsRecord(const StatisticsFile& file, int block, int team);
// Counts are never negative: a damaged negative count reads as 0, so that a share never divides
// by a zero number of games.
PairRecord ReadHeadToHeadRecord(const StatisticsFile& file, Park park, int block, int team);

// A number of tenths rounded to the nearest integer (halves to even), held as a 16-bit integer
// (clamped, never wrapped), then divided by 10.
float RoundTenths(double tenths);

enum Situation { kHomeField, kRoadField, kDayField, kNightField, kGrassField, kTurfField };

// The six situation values of one block: the visitor's road, day-or-night and surface
// percentages, then the home team's home, day-or-night and surface percentages.
using SituationRow = std::array<float, kSituationFields>;
SituationRow SituationValues(const StatisticsFile& file, int block, int visitor, int home,
                             bool dayGame, bool grass);
// Sum in block order; at least 1.0 gives sum x 10 / 3 in tenths, less gives 0.
float SituationMean(float first, float second, float third);

struct TotalsFigures {
  std::array<float, 3> block{};  // blocks 3, 4, 5
  float mean = 0;
};
// The visitor's average game total at the home team's park. The raw fields add up; 1 or more
// gives sum / 3 rounded, in tenths.
TotalsFigures TotalsValues(const StatisticsFile& file, int visitor, int home);
float TotalsMean(int first, int second, int third);

struct HeadToHeadFigures {
  std::array<int, 3> visitorWins{}, homeWins{};
  std::array<float, 3> visitorShare{}, homeShare{};
  int visitorSum = 0, homeSum = 0;
  float visitorMean = 0, homeMean = 0;
};
// The visitor's percentage of V wins against H: 0 when V is 0 (the host then has 99.9).
struct Shares {
  float visitor;
  float home;
};
Shares HeadToHeadShares(int visitorWins, int homeWins);
// Three percentages added, x 10 / 3 in tenths, with no lower guard.
float PercentMean(float first, float second, float third);
HeadToHeadFigures HeadToHeadValues(const StatisticsFile& file, int visitor, int home);

// A rating: the sum of four percentages x 10 / 4, in tenths.
float Rating(float sum);

// Everything the match-up shows, computed afresh from the three files.
struct MatchupFigures {
  std::array<SituationRow, 3> situations{};  // blocks 1, 2, 3
  SituationRow means{};
  HeadToHeadFigures headToHead;
  TotalsFigures totals;
  float visitorRating = 0, homeRating = 0;
};
MatchupFigures ComputeMatchup(const StatisticsPaths& paths, int visitor, int home, bool dayGame,
                              bool grass);

// What the team stat review shows of one team.
struct ReviewFigures {
  std::array<SituationRow, 3> situations{};                // blocks 2, 3, 4
  std::array<std::array<float, kPairFields>, 3> totals{};  // blocks 3, 4, 5, by opponent
  int opponents = 0;  // 12 or 14: the league's teams in team-number order
};
ReviewFigures ComputeReview(const StatisticsPaths& paths, int team);

}  // namespace dugout
