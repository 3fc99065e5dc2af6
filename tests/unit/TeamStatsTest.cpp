// The statistics files: which record each reading takes, the rounding order of every derived
// figure, and what a missing, damaged or unreadable file gives.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "logic/TeamStats.h"
#include "tests/unit/TestSupport.h"

namespace dugout {
namespace {

// Each field says where it lies: record n, field i (from 1) holds n x 100 + i.
int Where(int n, int i) {
  return n * 100 + i + 1;
}

TEST(LeaguePosition, CountsWithinTheTeamsOwnLeague) {
  EXPECT_EQ(LeaguePosition(1), 1);
  EXPECT_EQ(LeaguePosition(12), 12);
  EXPECT_EQ(LeaguePosition(13), 1);
  EXPECT_EQ(LeaguePosition(26), 14);
}

class StatsFiles : public InScratchFolder {};

TEST_F(StatsFiles, EachReadingTakesTheRecordsOfItsBlocks) {
  WriteStatsFile(kSituationFileName, kSituationRecordLength, 104, Where);
  WriteStatsFile(kTotalsFileName, kPairRecordLength, 130, Where);
  WriteStatsFile(kHeadToHeadFileName, kPairRecordLength, 208, Where);
  const StatisticsFile situations(kSituationFileName, kSituationRecordLength);
  const StatisticsFile totals(kTotalsFileName, kPairRecordLength);
  const StatisticsFile headToHead(kHeadToHeadFileName, kPairRecordLength);

  // Visitor 2 at home team 5, a night game on grass: the visitor's road (field 2), night (4) and
  // grass (5) of records 2, 28, 54; the home team's home (1), night and grass of 5, 31, 57.
  const int visitorRecords[] = {2, 28, 54}, homeRecords[] = {5, 31, 57};
  for (int b = 1; b <= 3; ++b) {
    const int v = visitorRecords[b - 1] * 100, h = homeRecords[b - 1] * 100;
    const SituationRow row = SituationValues(situations, b, 2, 5, false, true);
    const SituationRow expected = {(v + 2) / 10.0f, (v + 4) / 10.0f, (v + 5) / 10.0f,
                                   (h + 1) / 10.0f, (h + 4) / 10.0f, (h + 5) / 10.0f};
    EXPECT_EQ(row, expected) << "block " << b;
  }
  // A day game on turf takes fields 3 and 6 instead.
  const SituationRow dayTurf = SituationValues(situations, 1, 2, 5, true, false);
  EXPECT_FLOAT_EQ(dayTurf[1], 203 / 10.0f);
  EXPECT_FLOAT_EQ(dayTurf[2], 206 / 10.0f);

  // The review of team 5 reads records 31, 57, 83; of team 1, records 27, 53, 79 and field 1 of
  // ball2.dat records 53..64, 79..90 and 105..116.
  const ReviewFigures five = ComputeReview({}, 5);
  EXPECT_FLOAT_EQ(five.situations[0][0], 3101 / 10.0f);
  EXPECT_FLOAT_EQ(five.situations[1][5], 5706 / 10.0f);
  EXPECT_FLOAT_EQ(five.situations[2][3], 8304 / 10.0f);
  EXPECT_EQ(five.totals[0][0], 5305 / 10.0f);  // field 5: team 5's league position
  const ReviewFigures one = ComputeReview({}, 1);
  EXPECT_EQ(one.opponents, 12);
  const int firstRecords[] = {27, 53, 79};
  const int firstTotals[] = {53, 79, 105};
  for (int b = 0; b < 3; ++b) {
    EXPECT_FLOAT_EQ(one.situations[b][1], (firstRecords[b] * 100 + 2) / 10.0f);
    for (int o = 0; o < 12; ++o) {
      EXPECT_FLOAT_EQ(one.totals[b][o], ((firstTotals[b] + o) * 100 + 1) / 10.0f) << b << o;
    }
  }
  // An American League team's grid runs over opponents 13..26, its own column first.
  const ReviewFigures thirteen = ComputeReview({}, 13);
  EXPECT_EQ(thirteen.opponents, 14);
  EXPECT_FLOAT_EQ(thirteen.totals[0][0], (65 * 100 + 1) / 10.0f);
  EXPECT_FLOAT_EQ(thirteen.totals[2][13], (130 * 100 + 1) / 10.0f);

  // Visitor 14 at home team 20: field 8 of ball2.dat records 66, 92, 118; field 8 of ball3.dat
  // records 92, 144, 196 (team 14's road records) and field 2 of 72, 124, 176 (team 20's home).
  const TotalsFigures sums = TotalsValues(totals, 14, 20);
  EXPECT_EQ(sums.block, (std::array{6608 / 10.0f, 9208 / 10.0f, 11808 / 10.0f}));
  EXPECT_EQ(HeadToHeadRecordNumber(Park::kRoad, 1, 14), 92);
  EXPECT_EQ(HeadToHeadRecordNumber(Park::kHome, 3, 20), 176);
  const HeadToHeadFigures wins = HeadToHeadValues(headToHead, 14, 20);
  EXPECT_EQ(wins.visitorWins, (std::array{9208, 14408, 19608}));
  EXPECT_EQ(wins.homeWins, (std::array{7202, 12402, 17602}));
}

TEST(HeadToHeadShares, AreTheVisitorsPercentageWithTheHostsRest) {
  struct Case {
    int v, h;
    float visitor, home;
  };
  const Case cases[] = {
      {3, 1, 75.0f, 25.0f}, {1, 2, 33.3f, 66.7f}, {2, 0, 100.0f, 0.0f},
      {0, 5, 0.0f, 99.9f},  {0, 0, 0.0f, 99.9f},  // no wins: the host has 99.9, not 100.0
  };
  for (const Case& c : cases) {
    const Shares shares = HeadToHeadShares(c.v, c.h);
    EXPECT_FLOAT_EQ(shares.visitor, c.visitor) << c.v << "/" << c.h;
    EXPECT_FLOAT_EQ(shares.home, c.home) << c.v << "/" << c.h;
  }
}

TEST(StatisticsMeans, RoundInTheirOwnOrder) {
  EXPECT_FLOAT_EQ(SituationMean(52.3f, 48.7f, 50.0f), 50.3f);
  EXPECT_EQ(SituationMean(0.3f, 0.3f, 0.3f), 0.0f);  // the sum is below 1.0
  // A sum of exactly 1.0 is kept: 1.0 x 10 / 3 = 3.33 tenths, rounded to 3.
  EXPECT_FLOAT_EQ(SituationMean(0.5f, 0.25f, 0.25f), 0.3f);
  EXPECT_FLOAT_EQ(SituationMean(0.0f, 0.0f, 1.0f), 0.3f);
  EXPECT_FLOAT_EQ(TotalsMean(85, 90, 92), 8.9f);  // 267 / 3 = 89 tenths
  EXPECT_EQ(TotalsMean(0, 0, 0), 0.0f);
  EXPECT_FLOAT_EQ(TotalsMean(1, 0, 0), 0.0f);  // 1 / 3 tenths rounds to 0
  // No lower guard: three blocks without games give the host 99.9.
  EXPECT_FLOAT_EQ(PercentMean(99.9f, 99.9f, 99.9f), 99.9f);
  EXPECT_FLOAT_EQ(Rating(50.3f + 48.0f + 55.5f + 62.5f), 54.1f);  // 540.75 tenths
  EXPECT_FLOAT_EQ(Rating(201.0f), 50.2f);                         // 502.5 goes to the even 502
  EXPECT_FLOAT_EQ(RoundTenths(1e9), 3276.7f);  // held as 16 bits: clamped, never wrapped
}

TEST_F(StatsFiles, AllAbsentGiveZerosTheHostsNinetyNineNineAndCreateNothing) {
  const MatchupFigures figures = ComputeMatchup({}, 2, 5, true, true);
  for (const SituationRow& row : figures.situations)
    for (float value : row) EXPECT_EQ(value, 0.0f);
  for (float mean : figures.means) EXPECT_EQ(mean, 0.0f);
  EXPECT_EQ(figures.headToHead.homeShare, (std::array{99.9f, 99.9f, 99.9f}));
  EXPECT_FLOAT_EQ(figures.headToHead.homeMean, 99.9f);
  EXPECT_EQ(figures.headToHead.visitorMean, 0.0f);
  EXPECT_EQ(figures.totals.mean, 0.0f);
  EXPECT_EQ(figures.visitorRating, 0.0f);
  EXPECT_FLOAT_EQ(figures.homeRating, 25.0f);
  ComputeReview({}, 20);
  // A file left empty in the season folder would hide the shipped figures from then on.
  EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::current_path()));
}

TEST_F(StatsFiles, DamagedOrUnreadableFilesReadAsZerosOrMended) {
  // A short file: the records past its end are zeros.
  WriteStatsFile(kSituationFileName, kSituationRecordLength, 3, Where);
  const StatisticsFile shortFile(kSituationFileName, kSituationRecordLength);
  EXPECT_EQ(ReadSituationRecord(shortFile, 1, 3)[0], 301);
  EXPECT_EQ(ReadSituationRecord(shortFile, 1, 4), SituationRecord{});
  // A negative count reads as 0, so V >= 1 with V + H = 0 cannot divide by zero.
  WriteStatsFile(kHeadToHeadFileName, kPairRecordLength, 208, [](int n, int) {
    return n == 92 ? 1 : n == 72 ? -1 : 0;
  });
  const HeadToHeadFigures wins =
      HeadToHeadValues(StatisticsFile(kHeadToHeadFileName, kPairRecordLength), 14, 20);
  EXPECT_EQ(wins.homeWins[0], 0);
  EXPECT_FLOAT_EQ(wins.visitorShare[0], 100.0f);
  // A folder or a FIFO in a file's place is unreadable: zeros, and no hang.
  std::filesystem::create_directory(kTotalsFileName);
  EXPECT_FALSE(StatisticsFile(kTotalsFileName, kPairRecordLength).Opened());
  ASSERT_EQ(::mkfifo("fifo.dat", 0600), 0);
  const StatisticsFile fifo("fifo.dat", kPairRecordLength);
  EXPECT_FALSE(fifo.Opened());
  EXPECT_EQ(fifo.Field(53, 0), 0);
}

TEST_F(StatsFiles, AFileTheUserCannotWriteIsRead) {
  WriteStatsFile(kSituationFileName, kSituationRecordLength, 104, Where);
  std::filesystem::permissions(kSituationFileName, std::filesystem::perms::owner_read);
  const StatisticsFile file(kSituationFileName, kSituationRecordLength);
  EXPECT_TRUE(file.Opened());
  EXPECT_EQ(ReadSituationRecord(file, 4, 26)[5], 10406);
}

// A whole file of plausible figures (50.0%, 8.5 runs, 3 wins) with one field set to value.
struct Damage {
  StatisticsKind kind;
  int records;                           // how many whole records the file holds
  int extraBytes;                        // then this many more (negative: cut off)
  int record = 0, field = 0, value = 0;  // record 0: no field changed
  std::vector<std::string> faults;
};

std::vector<std::uint8_t> DamagedBytes(const Damage& d) {
  const bool situations = d.kind == StatisticsKind::kSituations;
  const int plain = situations ? 500 : d.kind == StatisticsKind::kTotals ? 85 : 3;
  std::vector<std::uint8_t> bytes =
      StatsBytes(situations ? kSituationRecordLength : kPairRecordLength, d.records,
                 [&](int n, int i) { return n == d.record && i == d.field ? d.value : plain; });
  if (d.extraBytes < 0) bytes.resize(bytes.size() - static_cast<std::size_t>(-d.extraBytes));
  bytes.insert(bytes.end(), static_cast<std::size_t>(std::max(d.extraBytes, 0)), 0);
  return bytes;
}

TEST(StatisticsFaults, NameShortTornAndImpossibleFilesAndPassSoundOnes) {
  using enum StatisticsKind;
  const Damage cases[] = {
      // Lengths: ball1.dat is read up to record 104 (1248 bytes), ball2.dat 130 (3640), ball3.dat
      // 208 (5824).
      {kSituations, 104, 0, 0, 0, 0, {}},
      {kSituations, 103, 0, 0, 0, 0, {"short: 1236 of 1248 bytes"}},
      {kSituations, 0, 0, 0, 0, 0, {"short: 0 of 1248 bytes"}},
      {kSituations, 104, 1, 0, 0, 0, {"1249 bytes, not whole 12-byte records"}},
      {kSituations, 105, 0, 105, 0, 5000, {}},  // longer than any reading goes: sound
      {kTotals, 129, 0, 0, 0, 0, {"short: 3612 of 3640 bytes"}},
      {kHeadToHead, 208, -1, 0, 0, 0, {"short: 5823 of 5824 bytes, not whole 28-byte records"}},
      // A field cut in two reads as its low byte: -1 torn there is 255, a real percentage.
      {kSituations, 104, -1, 104, 5, -1, {"short: 1247 of 1248 bytes, not whole 12-byte records"}},
      // Percentages run from 0.0 to 100.0.
      {kSituations, 104, 0, 5, 0, 1000, {}},
      {kSituations, 104, 0, 5, 0, 1001, {"an impossible figure: percentage 100.1 in record 5"}},
      {kSituations, 104, 0, 104, 5, 0, {}},
      {kSituations, 104, 0, 104, 5, -1, {"an impossible figure: percentage -0.1 in record 104"}},
      {kSituations, 104, 0, 1, 0, -32768, {"an impossible figure: percentage -3276.8 in record 1"}},
      // An average total is never negative, and has no upper bound a file can be held to. Only
      // blocks 3..5 are read; a National League record's fields 13 and 14 never are.
      {kTotals, 130, 0, 53, 0, -1, {"an impossible figure: average total -0.1 in record 53"}},
      {kTotals, 130, 0, 53, 0, 0, {}},
      {kTotals, 130, 0, 52, 0, -1, {}},
      {kTotals, 130, 0, 64, 12, -1, {}},
      {kTotals, 130, 0, 130, 13, -25, {"an impossible figure: average total -2.5 in record 130"}},
      {kTotals, 130, 0, 100, 4, 32767, {}},
      // Counts of games are never negative; the head-to-head records begin at record 53.
      {kHeadToHead, 208, 0, 60, 3, -1, {"an impossible figure: count -1 in record 60"}},
      {kHeadToHead, 208, 0, 60, 3, 0, {}},
      {kHeadToHead, 208, 0, 52, 3, -1, {}},
      {kHeadToHead, 208, 0, 53, 12, -1, {}},  // team 1 of the National League
      {kHeadToHead, 208, 0, 208, 13, -1, {"an impossible figure: count -1 in record 208"}},
  };
  for (const Damage& d : cases) {
    const std::vector<std::uint8_t> bytes = DamagedBytes(d);
    EXPECT_EQ(StatisticsFaults(d.kind, bytes, static_cast<std::int64_t>(bytes.size())), d.faults)
        << static_cast<int>(d.kind) << ": " << d.records << " records " << d.extraBytes
        << " bytes, record " << d.record << " field " << d.field << " = " << d.value;
  }

  // A short file's figures are looked at as far as it goes.
  const std::vector<std::uint8_t> shortFile = DamagedBytes({kHeadToHead, 100, 0, 60, 3, -7, {}});
  EXPECT_EQ(StatisticsFaults(kHeadToHead, shortFile, 2800),
            (std::vector<std::string>{"short: 2800 of 5824 bytes",
                                      "an impossible figure: count -7 in record 60"}));

  // Several impossible figures: the first in file order is named, with their count.
  std::vector<std::uint8_t> bytes = StatsBytes(kSituationRecordLength, 104, [](int n, int i) {
    return n == 7 && i == 2 ? 1500 : n == 9 ? -5 : 500;
  });
  EXPECT_EQ(StatisticsFaults(kSituations, bytes, 1248),
            std::vector<std::string>{"7 impossible figures, first: percentage 150.0 in record 7"});
  // Bytes past those given read as zeros; the length is the file's own.
  bytes.resize(12);
  EXPECT_EQ(StatisticsFaults(kSituations, bytes, 1248), std::vector<std::string>{});
}

TEST_F(StatsFiles, DamageLinesNameEachFileAsGiven) {
  // The shipped files are sound.
  const std::string share = std::filesystem::path(DUGOUT_LIBRARY_FILE).parent_path().string();
  EXPECT_EQ(
      StatisticsFilesDamage({share + "/ball1.dat", share + "/ball2.dat", share + "/ball3.dat"}),
      std::vector<std::string>{});

  WriteStatsFile(kHeadToHeadFileName, kPairRecordLength, 208,
                 [](int n, int i) { return n == 60 && i == 3 ? -1 : 3; });
  std::filesystem::create_directory(kTotalsFileName);
  EXPECT_EQ(StatisticsFilesDamage({}), (std::vector<std::string>{
                                           "ball1.dat: not found",
                                           "ball2.dat: cannot open for reading: Is a directory",
                                           "ball3.dat: an impossible figure: count -1 in record 60",
                                       }));
  EXPECT_EQ(StatisticsFileDamage(folder_ / "ball3.dat"),
            std::vector<std::string>{(folder_ / "ball3.dat").string() +
                                     ": an impossible figure: count -1 in record 60"});

  // A huge file is told by its length, without reading it all (a hole takes no room on disk).
  WriteStatsFile(kSituationFileName, kSituationRecordLength, 104, [](int, int) { return 500; });
  std::filesystem::resize_file(kSituationFileName, (std::uintmax_t{1} << 31) + 3);
  EXPECT_EQ(StatisticsFileDamage(kSituationFileName),
            std::vector<std::string>{"ball1.dat: 2147483651 bytes, not whole 12-byte records"});
  EXPECT_THROW(StatisticsFileDamage("BASESCH.D91"), std::invalid_argument);
}

// The files built from data/ are samples, but they must look like seasons: every figure in its
// range, and a match-up of plausible ratings rather than zeros.
TEST(ShippedFigures, ArePlausibleSeasons) {
  const std::string share = std::filesystem::path(DUGOUT_LIBRARY_FILE).parent_path().string();
  const StatisticsPaths shipped{share + "/ball1.dat", share + "/ball2.dat", share + "/ball3.dat"};
  for (int team = 1; team <= kStatTeams; ++team) {
    const ReviewFigures review = ComputeReview(shipped, team);
    for (const SituationRow& row : review.situations)
      for (float percent : row) EXPECT_TRUE(percent >= 25.0f && percent <= 75.0f) << team;
    for (const auto& row : review.totals)
      for (int o = 0; o < review.opponents; ++o) {
        if (LeaguePosition(team) == o + 1) continue;  // a team never visits itself
        EXPECT_TRUE(row[o] >= 6.0f && row[o] <= 12.0f) << team;
      }
  }
  const MatchupFigures figures = ComputeMatchup(shipped, 14, 20, false, true);
  EXPECT_GT(figures.visitorRating, 30.0f);
  EXPECT_LT(figures.homeRating, 70.0f);
  EXPECT_GT(figures.totals.mean, 6.0f);
  for (int b = 0; b < 3; ++b)
    EXPECT_GE(figures.headToHead.visitorWins[b] + figures.headToHead.homeWins[b], 6);
}

}  // namespace
}  // namespace dugout
