/*
 * Turns three files of fixed-length records into the percentages, totals and ratings that the
 * match-up and the team review show. Block and team give a record number, StatisticsFile::Fields
 * reads that record as integers padded with zeros, and the arithmetic turns those tenths into
 * floats through RoundTenths. ComputeMatchup and ComputeReview open the files afresh on each call
 * and keep nothing between calls. A second path, from StatisticsFilesDamage down to
 * StatisticsFaults, looks at the raw bytes and describes damage in words without changing any
 * figure.
 */
#include "logic/TeamStats.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "logic/NumberForms.h"
#include "logic/RecordFile.h"
#include "logic/Tables.h"

namespace dugout {

namespace {

constexpr int kNationalTeams = kLastNationalTeam;
constexpr int kAmericanTeams = kTeamCount - kLastNationalTeam;

// Tests the upper bound alone, so it expects a number already within 1..26.
bool IsNational(int team) {
  return team <= kLastNationalTeam;
}

// Every figure the files give is a tenth of its value.
float Tenths(int field) {
  // A stored 575 is 57.5.
  return static_cast<float>(field) / 10.0f;
}

}  // namespace

// Team 13 gives 1 and team 26 gives 14. Pair records are indexed from 0, so the readers below
// subtract 1 from this.
int LeaguePosition(int team) {
  return IsNational(team) ? team : team - kLastNationalTeam;
}

// Records count from 1 and a block is 26 of them in team order: block 2, team 3 is record 26 + 3 =
// 29.
int SituationRecordNumber(int block, int team) {
  return (block - 1) * kStatTeams + team;
}

int TotalsRecordNumber(int block, int team) {
  return (block - 1) * kStatTeams + team;
}

// The block is not lowered by 1 here as it is above, so block 1 starts at record 53, after the
// unused ones. The last record, block 3 on the road for team 26, is 156 + 26 + 26 = 208.
int HeadToHeadRecordNumber(Park park, int block, int team) {
  return block * 2 * kStatTeams + (park == Park::kRoad ? kStatTeams : 0) + team;
}

// --- The files
// ------------------------------------------------------------------------------------

struct StatisticsFile::Impl {
  // Empty when the file could not be opened; Fields tests it before reading.
  std::optional<RecordFile> file;
};

// Impl is made before the attempt to open, so impl_ is set even when opening fails. Only a
// RecordFileError is absorbed; any other exception leaves the constructor.
StatisticsFile::StatisticsFile(const std::string& path, std::size_t recordLength)
    : impl_(std::make_unique<Impl>()) {
  try {
    impl_->file.emplace(path, recordLength, RecordAccess::kReadOnly);
  } catch (const RecordFileError&) {
    // Missing or unreadable: the figures read as zeros, and nothing is created in its place.
  }
}

// These are defaulted here because unique_ptr needs the complete Impl, which the header only
// declares. A moved-from object has no Impl and may only be destroyed or assigned to.
StatisticsFile::~StatisticsFile() = default;
StatisticsFile::StatisticsFile(StatisticsFile&&) noexcept = default;
StatisticsFile& StatisticsFile::operator=(StatisticsFile&&) noexcept = default;

bool StatisticsFile::Opened() const {
  return impl_->file.has_value();
}

// Reads the record up to the wanted field and takes the last one, so the guards of Fields apply
// here too. The field must be 0 or more. Each call reads the record again; use Fields for several
// fields of one record.
int StatisticsFile::Field(int record, int field) const {
  return Fields(record, field + 1)[static_cast<std::size_t>(field)];
}

// The result has exactly count entries whatever happens, which the fixed-size copies below depend
// on.
std::vector<int> StatisticsFile::Fields(int record, int count) const {
  std::vector<int> fields(static_cast<std::size_t>(count), 0);
  if (!impl_->file || record < 1 || record > kMaxRecordNumber) return fields;
  // A field takes two bytes, so a 12-byte record has 6 and a 28-byte one 14. Fields asked for
  // beyond that stay 0.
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

// The clamp belongs here because HeadToHeadShares relies on it: wins of 3 against a damaged -3
// would otherwise divide by zero.
PairRecord ReadHeadToHeadRecord(const StatisticsFile& file, Park park, int block, int team) {
  const std::vector<int> read = file.Fields(HeadToHeadRecordNumber(park, block, team), kPairFields);
  PairRecord fields{};
  for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = std::max(0, read[i]);
  return fields;
}

// --- Damage
// -----------------------------------------------------------------------------------------

namespace {

// Where a file's figures lie and which values a real record can give them.
struct FileLayout {
  // Also the name by which StatisticsFileFaults recognises the kind.
  const char* name;
  std::size_t recordLength;
  int firstRead, lastRead;  // the records some reading takes
  bool leagueFields;        // a National League record's last two fields are never read
  const char* figure;       // what one field is
  // Whether FigureText puts a decimal point before the last digit.
  bool tenths;
  int most;  // the largest real value
};

// The last record read sets the least length a sound file has: 104 x 12 = 1248 bytes for
// situations, 130 x 28 = 3640 for totals and 208 x 28 = 5824 for head-to-head.
FileLayout LayoutOf(StatisticsKind kind) {
  switch (kind) {
    case StatisticsKind::kSituations:
      return {.name = kSituationFileName,
              .recordLength = kSituationRecordLength,
              .firstRead = 1,
              .lastRead = SituationRecordNumber(kSituationBlocks, kStatTeams),
              .leagueFields = false,
              .figure = "percentage",
              .tenths = true,
              .most = 1000};
    case StatisticsKind::kTotals:
      // A game's total has no upper bound a file could be held to.
      return {.name = kTotalsFileName,
              .recordLength = kPairRecordLength,
              .firstRead = TotalsRecordNumber(kFirstTotalsBlock, 1),
              .lastRead = TotalsRecordNumber(kTotalsBlocks, kStatTeams),
              .leagueFields = true,
              .figure = "average total",
              .tenths = true,
              .most = INT_MAX};
    case StatisticsKind::kHeadToHead:
      // Nor has a count of games: a block may span any number of meetings.
      return {.name = kHeadToHeadFileName,
              .recordLength = kPairRecordLength,
              .firstRead = HeadToHeadRecordNumber(Park::kHome, 1, 1),
              .lastRead = HeadToHeadRecordNumber(Park::kRoad, kHeadToHeadBlocks, kStatTeams),
              .leagueFields = true,
              .figure = "count",
              .tenths = false,
              .most = INT_MAX};
  }
  // Reached only by a value outside the enumeration.
  throw std::invalid_argument("not a kind of statistics file");
}

std::string FigureText(int value, bool tenths) {
  if (!tenths) return std::to_string(value);
  // The sign is written apart from the digits because -5 / 10 is 0 and would lose it: -5 in tenths
  // reads "-0.5".
  const int whole = std::abs(value);
  // Appended piece by piece: GCC 12 at -O3 reads a literal prepended to a temporary string as
  // an overlapping copy (-Wrestrict).
  std::string text = value < 0 ? "-" : "";
  text += std::to_string(whole / 10);
  text += '.';
  text += std::to_string(whole % 10);
  return text;
}

}  // namespace

// Judges the length first, then the figures in the bytes held. A file longer than needed is no
// fault as long as its length is whole records.
std::vector<std::string> StatisticsFaults(StatisticsKind kind, std::span<const std::uint8_t> bytes,
                                          std::int64_t length) {
  const FileLayout layout = LayoutOf(kind);
  const auto recordLength = static_cast<std::int64_t>(layout.recordLength);
  std::vector<std::string> faults;
  const std::int64_t needed = layout.lastRead * recordLength;
  // Shared by both length faults, so a file that is short and torn gets one phrase. For 12-byte
  // records, 1200 bytes is short but whole, while 1250 is long enough but leaves 2 bytes over.
  const std::string torn = length % recordLength == 0
                               ? ""
                               : ", not whole " + std::to_string(recordLength) + "-byte records";
  if (length < needed) {
    faults.push_back("short: " + std::to_string(length) + " of " + std::to_string(needed) +
                     " bytes" + torn);
  } else if (!torn.empty()) {
    faults.push_back(std::to_string(length) + " bytes" + torn);
  }

  // Each field as a reading gives it: the bytes past those held are zeros.
  const std::size_t held = bytes.size();
  int impossible = 0;
  std::string first;
  for (int n = layout.firstRead; n <= layout.lastRead; ++n) {
    // Works for all three kinds because their blocks are runs of 26 records. Record 79 of the
    // head-to-head file gives 78 % 26 + 1 = 1, which is team 1's road record in block 1.
    const int team = (n - 1) % kStatTeams + 1;
    // A National League record is checked for its first 12 fields, an American League one for all
    // 14, since the rest are never shown.
    const int fields = !layout.leagueFields ? kSituationFields
                       : IsNational(team)   ? kNationalTeams
                                            : kAmericanTeams;
    for (int f = 0; f < fields; ++f) {
      const std::size_t at =
          static_cast<std::size_t>(n - 1) * layout.recordLength + static_cast<std::size_t>(f) * 2;
      // Zeros are possible figures, so nothing past the held bytes can be a fault.
      if (at >= held) break;
      // When the bytes end in the middle of a field, its high byte counts as zero.
      const int low = bytes[at], high = at + 1 < held ? bytes[at + 1] : 0;
      // Low byte first, signed: FF FF is -1, not 65535.
      const int value = static_cast<std::int16_t>(low | (high << 8));
      if (value >= 0 && value <= layout.most) continue;
      // Every bad figure is counted, but the text is built for the first alone.
      if (impossible++ == 0) {
        first = std::string(layout.figure) + " " + FigureText(value, layout.tenths) +
                " in record " + std::to_string(n);
      }
    }
  }
  if (impossible == 1) faults.push_back("an impossible figure: " + first);
  if (impossible > 1) {
    faults.push_back(std::to_string(impossible) + " impossible figures, first: " + first);
  }
  return faults;
}

// Takes the kind from the exact file name, checks that the file exists, then reads the needed
// records and passes them to StatisticsFaults with the whole length.
std::vector<std::string> StatisticsFileFaults(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  std::optional<StatisticsKind> kind;
  for (StatisticsKind k :
       {StatisticsKind::kSituations, StatisticsKind::kTotals, StatisticsKind::kHeadToHead}) {
    if (name == LayoutOf(k).name) kind = k;
  }
  if (!kind) throw std::invalid_argument(file.string() + " is not a statistics file");
  std::error_code error;
  // The error_code form keeps a failed status check from throwing. Anything but "not found" goes
  // on to RecordFile, whose error gives the reason.
  if (std::filesystem::status(file, error).type() == std::filesystem::file_type::not_found) {
    return {"not found"};
  }
  const FileLayout layout = LayoutOf(*kind);
  try {
    const RecordFile records(file, layout.recordLength, RecordAccess::kReadOnly);
    // Only the records some reading takes, so a huge file costs no more than a sound one.
    const RecordRun run = records.ReadRun(1, layout.lastRead);
    return StatisticsFaults(*kind, run.bytes, records.Length());
  } catch (const RecordFileError& e) {
    // The line names the file already; the caller names it as it was given.
    std::string reason = e.what();
    if (reason.starts_with(name + ": ")) reason.erase(0, name.size() + 2);
    return {reason};
  }
}

// With no faults this gives just "NAME:", so the caller tests for an empty list first.
std::string StatisticsDamageLine(const std::string& name, const std::vector<std::string>& faults) {
  std::string line = name + ":";
  for (std::size_t i = 0; i < faults.size(); ++i) line += (i == 0 ? " " : "; ") + faults[i];
  return line;
}

std::vector<std::string> StatisticsFileDamage(const std::filesystem::path& file) {
  const std::vector<std::string> faults = StatisticsFileFaults(file);
  if (faults.empty()) return {};
  return {StatisticsDamageLine(file.string(), faults)};
}

// Each path must end in one of the three file names, or StatisticsFileFaults throws.
std::vector<std::string> StatisticsFilesDamage(const StatisticsPaths& paths) {
  std::vector<std::string> lines;
  for (const std::string& path : {paths.situations, paths.totals, paths.headToHead}) {
    for (std::string& line : StatisticsFileDamage(path)) lines.push_back(std::move(line));
  }
  return lines;
}

// --- The arithmetic
// ---------------------------------------------------------------------------------

float RoundTenths(double tenths) {
  double whole = RoundHalfEven(tenths);
  // Clamping leaves NaN as it is, and converting NaN to an integer is undefined, so it becomes 0
  // first.
  if (std::isnan(whole)) whole = 0;
  // A value of 40000 tenths is held at 32767 and gives 3276.7.
  whole = std::clamp(whole, static_cast<double>(std::numeric_limits<std::int16_t>::min()),
                     static_cast<double>(std::numeric_limits<std::int16_t>::max()));
  const auto stored = static_cast<std::int16_t>(whole);
  return static_cast<float>(stored) / 10.0f;
}

// Entries 0..2 are the visitor's and 3..5 the home team's; ComputeMatchup splits its sums at that
// point.
SituationRow SituationValues(const StatisticsFile& file, int block, int visitor, int home,
                             bool dayGame, bool grass) {
  const int timeField = dayGame ? kDayField : kNightField;
  const int surfaceField = grass ? kGrassField : kTurfField;
  const SituationRecord away = ReadSituationRecord(file, block, visitor);
  const SituationRecord host = ReadSituationRecord(file, block, home);
  return {Tenths(away[kRoadField]), Tenths(away[timeField]), Tenths(away[surfaceField]),
          Tenths(host[kHomeField]), Tenths(host[timeField]), Tenths(host[surfaceField])};
}

// Adds in float one step at a time, since the order can change the last bit. For 50.0, 55.0 and
// 60.5 the sum is 165.5, then 551.67 tenths, rounded to 55.2. A block that reads as zero still
// counts in the division by three.
float SituationMean(float first, float second, float third) {
  float sum = 0;
  sum += first;
  sum += second;
  sum += third;
  if (sum < 1.0f) return 0;
  return RoundTenths(static_cast<double>(sum) * 10.0 / 3.0);
}

// Works on raw tenths, so it needs no factor of 10: 85, 90 and 92 add up to 267, a third is 89,
// and the mean is 8.9.
float TotalsMean(int first, int second, int third) {
  const int sum = first + second + third;
  if (sum < 1) return 0;
  return RoundTenths(static_cast<double>(sum) / 3.0);
}

// Takes the visitor's record at the host's league position. The position alone does not tell the
// leagues apart, so both teams must be of one league.
TotalsFigures TotalsValues(const StatisticsFile& file, int visitor, int home) {
  TotalsFigures totals;
  std::array<int, 3> raw{};
  for (int i = 0; i < 3; ++i) {
    raw[i] = ReadTotalsRecord(file, kFirstTotalsBlock + i, visitor)[LeaguePosition(home) - 1];
    totals.block[i] = Tenths(raw[i]);
  }
  totals.mean = TotalsMean(raw[0], raw[1], raw[2]);
  return totals;
}

// Wins of 3 and 1 give 75.0 and 25.0; wins of 3 and 0 give 100.0 and 0.0. With no visitor wins the
// host has 99.9 even when neither side has won.
Shares HeadToHeadShares(int visitorWins, int homeWins) {
  // Negative counts never get here, so V + H is at least V.
  if (visitorWins < 1) return {0.0f, 99.9f};
  // The quotient is narrowed to float before it is scaled, which can decide how a value near a
  // half rounds.
  const float share =
      static_cast<float>(static_cast<double>(visitorWins) / (visitorWins + homeWins));
  const float visitor = RoundTenths(static_cast<double>(share) * 1000.0);
  return {visitor, 100.0f - visitor};
}

float PercentMean(float first, float second, float third) {
  float sum = 0;
  sum += first;
  sum += second;
  sum += third;
  return RoundTenths(static_cast<double>(sum) * 10.0 / 3.0);
}

// The visitor's road record and the host's home record both describe games at the host's park, so
// the two counts belong to the same meetings.
HeadToHeadFigures HeadToHeadValues(const StatisticsFile& file, int visitor, int home) {
  HeadToHeadFigures figures;
  for (int b = 1; b <= kHeadToHeadBlocks; ++b) {
    const std::size_t i = static_cast<std::size_t>(b - 1);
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

// Three situation means and the head-to-head mean: 50.0 + 55.2 + 48.0 + 60.0 = 213.2, which gives
// 533 tenths, or 53.3.
float Rating(float sum) {
  return RoundTenths(static_cast<double>(sum) * 10.0 / 4.0);
}

// Reads the situations, averages each over its three blocks, then adds the head-to-head mean as
// the fourth term of each rating. The totals stand apart and do not enter the ratings.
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

// Reads situation blocks 2..4, where the match-up reads 1..3, so the array index is the block less
// 2.
ReviewFigures ComputeReview(const StatisticsPaths& paths, int team) {
  ReviewFigures figures;
  {
    const StatisticsFile situations(paths.situations, kSituationRecordLength);
    for (int b = 2; b <= 4; ++b) {
      const SituationRecord fields = ReadSituationRecord(situations, b, team);
      for (int c = 0; c < kSituationFields; ++c) {
        figures.situations[static_cast<std::size_t>(b - 2)][static_cast<std::size_t>(c)] =
            Tenths(fields[static_cast<std::size_t>(c)]);
      }
    }
  }
  const bool national = IsNational(team);
  figures.opponents = national ? kNationalTeams : kAmericanTeams;
  const int firstOpponent = national ? 1 : kLastNationalTeam + 1;
  const StatisticsFile totals(paths.totals, kPairRecordLength);
  for (int b = kFirstTotalsBlock; b < kFirstTotalsBlock + 3; ++b) {
    for (int o = 0; o < figures.opponents; ++o) {
      // The opponent's record is read at this team's position, the same way round as TotalsValues
      // with the opponent as visitor. For team 15 that is field 2 of records of teams 13..26. The
      // team's own row is included, and entries past opponents stay 0.
      const PairRecord fields = ReadTotalsRecord(totals, b, firstOpponent + o);
      figures.totals[static_cast<std::size_t>(b - kFirstTotalsBlock)][static_cast<std::size_t>(o)] =
          Tenths(fields[static_cast<std::size_t>(LeaguePosition(team) - 1)]);
    }
  }
  return figures;
}

}  // namespace dugout
