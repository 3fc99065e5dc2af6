/*
 * Reads the statistics files and works out the figures of a match-up and of a team review.
 * StatisticsFile gives the fields of a numbered record, with zeros in place of whatever cannot be
 * read, so the arithmetic needs no error path. ComputeMatchup averages the situation figures and
 * the head-to-head shares over three blocks each and combines them into the two ratings, while the
 * totals are averaged on their own. ComputeReview only gathers figures and averages nothing. Both
 * open the files anew at each call.
 */
#include "stats/TeamStats.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "season/RecordFile.h"
#include "ui/NumberForms.h"

namespace dugout {

namespace {

constexpr int kLastNational = 12;
constexpr int kNationalTeams = 12;
constexpr int kAmericanTeams = 14;

bool IsNational(int team) {
  return team <= kLastNational;
}

// Every figure the files give is a tenth of its value.
float Tenths(int field) {
  return static_cast<float>(field) / 10.0f;
}

}  // namespace

// Teams 13 and up restart at 1, so team 13 gives 1 and team 26 gives 14. Less one, the result is
// the index of an opponent's field in a pair record, which therefore has meaning only for two
// teams of the same league.
int LeaguePosition(int team) {
  return IsNational(team) ? team : team - kLastNational;
}

// Blocks and teams both count from 1: with 26 teams, block 2 and team 5 give record 31.
int SituationRecordNumber(int block, int team) {
  return (block - 1) * kStatTeams + team;
}

int TotalsRecordNumber(int block, int team) {
  return (block - 1) * kStatTeams + team;
}

// Here the block is not reduced by one, so with 26 teams block 1 starts after record 52. Each
// block holds the home records and then the road records: team 5 in block 1 is record 57 at home
// and 83 on the road.
int HeadToHeadRecordNumber(Park park, int block, int team) {
  return block * 2 * kStatTeams + (park == Park::kRoad ? kStatTeams : 0) + team;
}

// --- The files
// ------------------------------------------------------------------------------------

struct StatisticsFile::Impl {
  // Empty when the file could not be opened; Fields then returns only zeros.
  std::optional<RecordFile> file;
};

StatisticsFile::StatisticsFile(const std::string& path, std::size_t recordLength)
    : impl_(std::make_unique<Impl>()) {
  try {
    impl_->file.emplace(path, recordLength, RecordAccess::kReadOnly);
  } catch (const RecordFileError&) {
    // Missing or unreadable: the figures read as zeros, and nothing is created in its place.
  }
}

// Defaulted here, where Impl is complete, because destroying the pointer's target needs its full
// definition.
StatisticsFile::~StatisticsFile() = default;
StatisticsFile::StatisticsFile(StatisticsFile&&) noexcept = default;
StatisticsFile& StatisticsFile::operator=(StatisticsFile&&) noexcept = default;

bool StatisticsFile::Opened() const {
  return impl_->file.has_value();
}

int StatisticsFile::Field(int record, int field) const {
  // Asking for field + 1 values guarantees that the index exists, even when the record is shorter
  // or unreadable.
  return Fields(record, field + 1)[static_cast<std::size_t>(field)];
}

// The result has count values whatever happens, and callers index it without checking. Fields
// beyond the record's length stay zero.
std::vector<int> StatisticsFile::Fields(int record, int count) const {
  std::vector<int> fields(static_cast<std::size_t>(count), 0);
  if (!impl_->file || record < 1 || record > kMaxRecordNumber) return fields;
  const std::size_t inRecord = impl_->file->RecordLength() / 2;
  try {
    const std::vector<std::uint8_t> bytes = impl_->file->Read(record);
    for (std::size_t i = 0; i < fields.size() && i < inRecord; ++i) fields[i] = GetField(bytes, i);
  } catch (const RecordFileError&) {
    // A device error mid-file: that record shows zeros.
  }
  return fields;
}

SituationRecord ReadSituationRecord(const StatisticsFile& file, int block, int team) {
  const std::vector<int> read = file.Fields(SituationRecordNumber(block, team), kSituationFields);
  SituationRecord fields{};
  std::copy(read.begin(), read.end(), fields.begin());
  return fields;
}

PairRecord ReadTotalsRecord(const StatisticsFile& file, int block, int team) {
  const std::vector<int> read = file.Fields(TotalsRecordNumber(block, team), kPairFields);
  PairRecord fields{};
  std::copy(read.begin(), read.end(), fields.begin());
  return fields;
}

PairRecord ReadHeadToHeadRecord(const StatisticsFile& file, Park park, int block, int team) {
  const std::vector<int> read = file.Fields(HeadToHeadRecordNumber(park, block, team), kPairFields);
  PairRecord fields{};
  // Negative counts become 0, which HeadToHeadShares relies on when it divides by the sum of the
  // wins.
  for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = std::max(0, read[i]);
  return fields;
}

// --- The arithmetic
// ---------------------------------------------------------------------------------

float RoundTenths(double tenths) {
  // The argument is already in tenths and the result is the value itself: 76.7 gives 77 and then
  // 7.7. An exact half goes to the even tenth, so 72.5 gives 7.2.
  double whole = RoundHalfEven(tenths);
  // clamp would let NaN through, and casting NaN to an integer is undefined.
  if (std::isnan(whole)) whole = 0;
  whole = std::clamp(whole, static_cast<double>(std::numeric_limits<std::int16_t>::min()),
                     static_cast<double>(std::numeric_limits<std::int16_t>::max()));
  const auto stored = static_cast<std::int16_t>(whole);
  return static_cast<float>(stored) / 10.0f;
}

SituationRow SituationValues(const StatisticsFile& file, int block, int visitor, int home,
                             bool dayGame, bool grass) {
  const int timeField = dayGame ? kDayField : kNightField;
  const int surfaceField = grass ? kGrassField : kTurfField;
  const SituationRecord away = ReadSituationRecord(file, block, visitor);
  const SituationRecord host = ReadSituationRecord(file, block, home);
  // The visitor's three figures come first and the home team's last; ComputeMatchup splits the
  // columns between the two ratings by this order.
  return {Tenths(away[kRoadField]), Tenths(away[timeField]), Tenths(away[surfaceField]),
          Tenths(host[kHomeField]), Tenths(host[timeField]), Tenths(host[surfaceField])};
}

float SituationMean(float first, float second, float third) {
  float sum = 0;
  sum += first;
  sum += second;
  sum += third;
  // A sum below 1 gives 0. Otherwise a zero still counts as one of the three: 5, 0 and 4 give 3.0.
  if (sum < 1.0f) return 0;
  return RoundTenths(static_cast<double>(sum) * 10.0 / 3.0);
}

// Takes raw fields, already in tenths, so there is no factor of 10: 85, 90 and 88 average 87.67,
// which becomes 8.8.
float TotalsMean(int first, int second, int third) {
  const int sum = first + second + third;
  if (sum < 1) return 0;
  return RoundTenths(static_cast<double>(sum) / 3.0);
}

TotalsFigures TotalsValues(const StatisticsFile& file, int visitor, int home) {
  TotalsFigures totals;
  std::array<int, 3> raw{};
  for (int i = 0; i < 3; ++i) {
    // The visitor's record is read at the home team's position. The raw field is kept beside the
    // scaled one because TotalsMean works on tenths.
    raw[i] = ReadTotalsRecord(file, kFirstTotalsBlock + i, visitor)[LeaguePosition(home) - 1];
    totals.block[i] = Tenths(raw[i]);
  }
  totals.mean = TotalsMean(raw[0], raw[1], raw[2]);
  return totals;
}

Shares HeadToHeadShares(int visitorWins, int homeWins) {
  // Negative counts never get here, so V + H is at least V.
  if (visitorWins < 1) return {0.0f, 99.9f};
  const float share =
      static_cast<float>(static_cast<double>(visitorWins) / (visitorWins + homeWins));
  // With 3 wins against 5 the share is 0.375, which gives 37.5 for the visitor and 62.5 for the
  // home team.
  const float visitor = RoundTenths(static_cast<double>(share) * 1000.0);
  return {visitor, 100.0f - visitor};
}

// Unlike SituationMean it has no lower limit, so shares that add up to less than 1 still give
// their mean.
float PercentMean(float first, float second, float third) {
  float sum = 0;
  sum += first;
  sum += second;
  sum += third;
  return RoundTenths(static_cast<double>(sum) * 10.0 / 3.0);
}

HeadToHeadFigures HeadToHeadValues(const StatisticsFile& file, int visitor, int home) {
  HeadToHeadFigures figures;
  for (int b = 1; b <= kHeadToHeadBlocks; ++b) {
    const std::size_t i = static_cast<std::size_t>(b - 1);
    // The visitor's wins come from its own road record and the home team's from its own home
    // record, each at the other's position.
    figures.visitorWins[i] =
        ReadHeadToHeadRecord(file, Park::kRoad, b, visitor)[LeaguePosition(home) - 1];
    figures.homeWins[i] =
        ReadHeadToHeadRecord(file, Park::kHome, b, home)[LeaguePosition(visitor) - 1];
    const Shares shares = HeadToHeadShares(figures.visitorWins[i], figures.homeWins[i]);
    figures.visitorShare[i] = shares.visitor;
    figures.homeShare[i] = shares.home;
    figures.visitorSum += figures.visitorWins[i];
    figures.homeSum += figures.homeWins[i];
  }
  figures.visitorMean =
      PercentMean(figures.visitorShare[0], figures.visitorShare[1], figures.visitorShare[2]);
  figures.homeMean = PercentMean(figures.homeShare[0], figures.homeShare[1], figures.homeShare[2]);
  return figures;
}

// The sum is of four means, three situations and the head-to-head: 55.0, 52.5, 48.0 and 37.5 make
// 193.0, a quarter of which is 48.25, rounded to 48.2.
float Rating(float sum) {
  return RoundTenths(static_cast<double>(sum) * 10.0 / 4.0);
}

MatchupFigures ComputeMatchup(const StatisticsPaths& paths, int visitor, int home, bool dayGame,
                              bool grass) {
  MatchupFigures figures;
  {
    const StatisticsFile situations(paths.situations, kSituationRecordLength);
    for (int b = 1; b <= 3; ++b) {
      figures.situations[static_cast<std::size_t>(b - 1)] =
          SituationValues(situations, b, visitor, home, dayGame, grass);
    }
  }
  float visitorSum = 0, homeSum = 0;
  // Each column is averaged over the three blocks; columns 0 to 2 go to the visitor's sum and 3 to
  // 5 to the home team's.
  for (std::size_t c = 0; c < kSituationFields; ++c) {
    figures.means[c] =
        SituationMean(figures.situations[0][c], figures.situations[1][c], figures.situations[2][c]);
    (c < 3 ? visitorSum : homeSum) += figures.means[c];
  }
  figures.headToHead =
      HeadToHeadValues(StatisticsFile(paths.headToHead, kPairRecordLength), visitor, home);
  visitorSum += figures.headToHead.visitorMean;
  homeSum += figures.headToHead.homeMean;
  figures.visitorRating = Rating(visitorSum);
  figures.homeRating = Rating(homeSum);
  figures.totals = TotalsValues(StatisticsFile(paths.totals, kPairRecordLength), visitor, home);
  return figures;
}

ReviewFigures ComputeReview(const StatisticsPaths& paths, int team) {
  ReviewFigures figures;
  {
    const StatisticsFile situations(paths.situations, kSituationRecordLength);
    // Blocks 2 to 4 fill rows 0 to 2, whereas the match-up uses blocks 1 to 3.
    for (int b = 2; b <= 4; ++b) {
      const SituationRecord fields = ReadSituationRecord(situations, b, team);
      for (int c = 0; c < kSituationFields; ++c) {
        figures.situations[static_cast<std::size_t>(b - 2)][static_cast<std::size_t>(c)] =
            Tenths(fields[static_cast<std::size_t>(c)]);
      }
    }
  }
  const bool national = IsNational(team);
  // The whole league is counted, the team itself included.
  figures.opponents = national ? kNationalTeams : kAmericanTeams;
  const int firstOpponent = national ? 1 : kLastNational + 1;
  const StatisticsFile totals(paths.totals, kPairRecordLength);
  for (int b = kFirstTotalsBlock; b < kFirstTotalsBlock + 3; ++b) {
    for (int o = 0; o < figures.opponents; ++o) {
      // The lookup runs from the opponent's side: each opponent's record is read at this team's
      // position. For team 14 the records are those of teams 13 to 26, at index 1.
      const PairRecord fields = ReadTotalsRecord(totals, b, firstOpponent + o);
      figures.totals[static_cast<std::size_t>(b - kFirstTotalsBlock)][static_cast<std::size_t>(o)] =
          Tenths(fields[static_cast<std::size_t>(LeaguePosition(team) - 1)]);
    }
  }
  return figures;
}

}  // namespace dugout
