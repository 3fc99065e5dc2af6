// statbuild: writes the statistics files ball1.dat, ball2.dat and ball3.dat from their readable
// sources in data/, and makes sample sources from a seeded model of past seasons.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "logic/RecordFile.h"
#include "logic/Tables.h"
#include "logic/TeamStats.h"
#include "tools/ToolMain.h"

namespace {

using namespace dugout;

// Printed to standard output for --help and, through ToolMain, to standard error after a
// UsageError. The block and figure rules in it are the ones BuildOne enforces, so a change to the
// source format has to be made in both places.
constexpr const char* kUsage =
    "usage: statbuild build -o DIR SOURCE...     write each source's .dat file into DIR\n"
    "       statbuild sample --seed N -o DIR     write sample sources ball1.txt..ball3.txt into\n"
    "                                            DIR, made by the seeded model of past seasons\n"
    "       statbuild --help\n"
    "A source names its file on a 'file:' line, then gives blocks: 'block B' (ball1, ball2) or\n"
    "'block B home' / 'block B road' (ball3), each followed by one line per team, 1..26 in order:\n"
    "the abbreviation, then the figures (ball1: home road day night grass turf in tenths of a\n"
    "percent; ball2: average totals in tenths of a run at each league opponent's park; ball3:\n"
    "games won against each league opponent). Lines from '#' on are comments.\n";

using tool::UsageError;

// One row per statistics file. BuildOne picks a row by the name on the 'file:' line and takes the
// file's size, block range and record numbering from it. The record length also tells the
// situation file from the two pair files, which share a length and differ in parks.
struct Layout {
  const char* file;
  std::size_t recordLength;
  int firstBlock, lastBlock;
  bool parks;  // ball3: a home and a road set per block
};
constexpr Layout kLayouts[] = {
    {kSituationFileName, kSituationRecordLength, 1, kSituationBlocks, false},
    {kTotalsFileName, kPairRecordLength, kFirstTotalsBlock, kTotalsBlocks, false},
    {kHeadToHeadFileName, kPairRecordLength, 1, kHeadToHeadBlocks, true},
};

// Figures expected on a team's line. In the pair files there is one per team of the team's own
// league, itself included, so the count depends on which side of kLastNationalTeam the team falls.
int FieldsFor(const Layout& layout, int team) {
  if (layout.recordLength == kSituationRecordLength) return kSituationFields;
  return IsNationalLeague(team) ? kLastNationalTeam : kTeamCount - kLastNationalTeam;
}

// Maps a place in the source to the 1-based number of its record in the built file. The park
// matters only where the layout has parks; for the other two files it is ignored, so BuildOne may
// pass whatever park it holds.
int RecordNumber(const Layout& layout, Park park, int block, int team) {
  if (layout.parks) return HeadToHeadRecordNumber(park, block, team);
  return layout.recordLength == kSituationRecordLength ? SituationRecordNumber(block, team)
                                                       : TotalsRecordNumber(block, team);
}

// Never returns, which lets callers go on after a failed check without a return of their own, as
// BuildOne does when it uses layout after the null checks.
[[noreturn]] void Fail(const std::string& source, int line, const std::string& message) {
  throw std::runtime_error(source + ":" + std::to_string(line) + ": " + message);
}

// Reads a whole source and writes its file into folder, beside it first and then renamed, so a
// failed run never leaves a half-written file that the build would take as up to date.
void BuildOne(const std::string& source, const std::string& folder) {
  std::ifstream in(source);
  if (!in) throw std::runtime_error(source + ": cannot be read");
  const Tables& tables = FixedTables();
  const Layout* layout = nullptr;
  std::vector<std::uint8_t> bytes;
  std::vector<bool> seen;
  int block = 0, team = 0, lineNumber = 0;
  Park park = Park::kHome;
  // Checks the block being left, so it runs both at the next 'block' line and after the last line.
  // Block 0 means no block has begun. A count above 26 is stopped at the team line itself, so this
  // catches the short blocks, including one with no team lines at all.
  auto finishBlock = [&](int at) {
    if (block != 0 && team != kTeamCount)
      Fail(source, at,
           "block " + std::to_string(block) + " lists " + std::to_string(team) + " teams, not 26");
  };
  std::string line;
  while (std::getline(in, line)) {
    // Counted before blank and comment lines are skipped, so messages give the line as an editor
    // shows it.
    ++lineNumber;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    if (word == "file:") {
      std::string name;
      words >> name;
      for (const Layout& candidate : kLayouts)
        if (name == candidate.file) layout = &candidate;
      if (layout == nullptr)
        Fail(source, lineNumber, "no statistics file is called '" + name + "'");
      // The road record of the last team in the last block is taken as the highest record number,
      // and so as the number of records. For files without parks the road argument has no effect.
      const int records = RecordNumber(*layout, Park::kRoad, layout->lastBlock, kTeamCount);
      // Starting from zeros fixes the file's full size at once and leaves a defined value in
      // fields no figure is written to, such as the tail of a pair record whose league has fewer
      // teams than the record has room for.
      bytes.assign(static_cast<std::size_t>(records) * layout->recordLength, 0);
      // One entry more than there are records, because record numbers start at 1 and index 0 stays
      // unused.
      seen.assign(static_cast<std::size_t>(records) + 1, false);
      continue;
    }
    if (layout == nullptr) Fail(source, lineNumber, "the 'file:' line must come first");
    if (word == "block") {
      // Must come before the new number is read into block, since the check and its message still
      // need the old block and its team count.
      finishBlock(lineNumber);
      std::string kind;
      if (!(words >> block) || block < layout->firstBlock || block > layout->lastBlock)
        Fail(source, lineNumber,
             "a block of " + std::string(layout->file) + " is numbered " +
                 std::to_string(layout->firstBlock) + ".." + std::to_string(layout->lastBlock));
      if (layout->parks) {
        if (!(words >> kind) || (kind != "home" && kind != "road"))
          Fail(source, lineNumber, "say 'home' or 'road' after the block number");
        park = kind == "home" ? Park::kHome : Park::kRoad;
      }
      // Back to zero so that the first team line of the new block is counted as team 1.
      team = 0;
      continue;
    }
    if (block == 0) Fail(source, lineNumber, "a team line before the first 'block' line");
    // The team number comes from the line's position, not from its text; the abbreviation is then
    // compared with the table, so a swapped, missing or misspelt team is reported at the first
    // line that is out of step.
    if (++team > kTeamCount) Fail(source, lineNumber, "more than 26 teams in the block");
    if (word != tables.TeamNumber(team).abbreviation)
      Fail(source, lineNumber,
           "team " + std::to_string(team) + " is " + tables.TeamNumber(team).abbreviation +
               ", not " + word);
    const int record = RecordNumber(*layout, park, block, team);
    // A repeated block header is accepted by itself; the repeat shows here, at its first team
    // line, because that record is already marked.
    if (seen[static_cast<std::size_t>(record)])
      Fail(source, lineNumber, "this block is listed twice");
    seen[static_cast<std::size_t>(record)] = true;
    const int fields = FieldsFor(*layout, team);
    for (int i = 0; i < fields; ++i) {
      // Wider than the 16-bit field so that a figure such as 40000 is read whole and refused by
      // the range check below, not cut down to another number.
      long long value = 0;
      if (!(words >> value))
        Fail(source, lineNumber, word + " needs " + std::to_string(fields) + " whole numbers");
      // Negative figures pass in ball1 and ball2 but not in ball3, whose figures count games won.
      if (value < -32768 || value > 32767 || (layout->parks && value < 0))
        Fail(source, lineNumber,
             std::to_string(value) +
                 (layout->parks ? " is not a count of games" : " does not fit a 16-bit field"));
      // Record numbers start at 1 and byte offsets at 0: record 3 starts at 2 * recordLength. The
      // subspan confines the write to this one record.
      PutField(std::span(bytes).subspan(static_cast<std::size_t>(record - 1) * layout->recordLength,
                                        layout->recordLength),
               static_cast<std::size_t>(i), static_cast<std::int16_t>(value));
    }
    if (words >> word) Fail(source, lineNumber, "more than " + std::to_string(fields) + " figures");
  }
  // Reached with no layout when the source is empty or holds nothing but comments; the loop below
  // needs one.
  if (layout == nullptr) Fail(source, lineNumber, "no 'file:' line");
  finishBlock(lineNumber);
  // Looking up team 1 is enough: finishBlock has made sure that every block begun lists all its
  // teams, so a block is either complete or absent.
  for (int b = layout->firstBlock; b <= layout->lastBlock; ++b) {
    for (Park p : {Park::kHome, Park::kRoad}) {
      if (!layout->parks && p == Park::kRoad) continue;
      if (!seen[static_cast<std::size_t>(RecordNumber(*layout, p, b, 1))])
        Fail(source, lineNumber, "block " + std::to_string(b) + " is missing");
    }
  }
  // Nothing is written until the whole source has passed, so a bad source leaves an earlier .dat
  // file as it was.
  const std::string output = folder + "/" + layout->file;
  tool::WriteWhole(output, bytes);
}

// --- The model of past seasons
// --------------------------------------------------------------------
//
// Each team has a strength for each block (a past season), drawn around a lasting strength of its
// own. Its winning percentages are 50% moved by that strength, better at home than on the road,
// and better on its own park's surface; each figure gets a little noise. A park has a run factor;
// a game total is 8.5 runs moved by the park and the visitor's strength. Head to head, each pair
// meets six or seven times at each park a season, and each game is won by the home team with a
// chance of 54% moved by the two strengths. The generator draws from std::mt19937 only through its
// raw output, so a seed gives the same figures on every platform.

class Model {
 public:
  explicit Model(unsigned seed) : random_(seed) {}
  // mt19937 gives 32-bit values, and dividing by 2 to the 32nd keeps the result below 1. The
  // standard distributions are avoided because their algorithms may differ between libraries.
  double Uniform() { return static_cast<double>(random_()) / 4294967296.0; }  // [0, 1)
  // Stretches one draw evenly around zero: with a width of 8, a Uniform of 0.5 gives 0 and 0.75
  // gives 4.
  double Spread(double width) { return (2 * Uniform() - 1) * width; }         // (-w, w)

 private:
  std::mt19937 random_;
};

int Clamp(double value, int low, int high) {
  const long rounded = static_cast<long>(value < 0 ? value - 0.5 : value + 0.5);
  return static_cast<int>(rounded < low ? low : rounded > high ? high : rounded);
}

// All but the last line is comment; the closing 'file:' line is what BuildOne needs before any
// block. If what runs over several lines, each further one must start with '#', or the build would
// read it as data.
std::string Header(const std::string& file, const std::string& what, unsigned seed) {
  return "# " + file + ": " + what +
         "\n#\n# SAMPLE FIGURES, not real ones: made by `statbuild sample --seed " +
         std::to_string(seed) +
         " -o data`\n# from a model of past seasons (see tools/statbuild.cpp): each team has a "
         "strength per\n# block, winning percentages are 50% moved by it, better at home and on "
         "its own surface,\n# totals are 8.5 runs moved by the park and the visitor, and each "
         "pair meets six or seven\n# times at each park, the home team winning 54% moved by the "
         "strengths.\n# To use real figures, edit the numbers below and rebuild (see README, "
         "\"Shipped figures\").\n#\nfile: " +
         file + "\n";
}

// Right-aligns each figure in width + 1 columns, so 85 at width 3 becomes two spaces and the
// digits. A figure must have at most width characters, or it would run into its neighbour; the
// subtraction is unsigned and must not go below zero.
std::string Row(const std::string& abbreviation, const std::vector<int>& figures, int width) {
  std::string row = abbreviation;
  for (int figure : figures) {
    std::string text = std::to_string(figure);
    row += std::string(static_cast<std::size_t>(width + 1) - text.size(), ' ') + text;
  }
  return row + "\n";
}

// A comment naming the columns of a league's rows, above its first team.
std::string OpponentHeading(int team, int width) {
  // Empty for all but the first team of each league, so callers can put it before every row. The
  // heading starts with '#', which makes the build skip it.
  if (team != 1 && team != kLastNationalTeam + 1) return "";
  const int last = team == 1 ? kLastNationalTeam : kTeamCount;
  std::string heading = "#  ";
  for (int o = team; o <= last; ++o) {
    const std::string& name = FixedTables().TeamNumber(o).abbreviation;
    heading += std::string(static_cast<std::size_t>(width + 1) - name.size(), ' ') + name;
  }
  return heading + "\n";
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::trunc);
  out << text;
  // The flush brings a write error out here, where it can be thrown; the stream's destructor would
  // drop it silently.
  if (!out.flush()) throw std::runtime_error(path + ": cannot be written");
}

// All figures come from one generator, so the order of the draws is part of the result: adding,
// removing or moving a draw changes every later figure for the same seed.
void Sample(unsigned seed, const std::string& folder) {
  const Tables& tables = FixedTables();
  Model model(seed);
  const int blocks = kTotalsBlocks;  // the most any file has
  // Index 0 is unused here and in strength, as teams and blocks are numbered from 1.
  std::array<double, kTeamCount + 1> lasting{}, park{};
  std::array<std::array<double, kTeamCount + 1>, kTotalsBlocks + 1> strength{};
  for (int t = 1; t <= kTeamCount; ++t) {
    lasting[t] = model.Spread(1.0);
    park[t] = model.Spread(8.0);
  }
  // Drawn for all blocks before any file is made, so the same block number stands for the same
  // strengths in all three files. A lasting strength of 0.5 gives 0.35 moved by up to 0.3; the
  // result stays within -1..1.
  for (int b = 1; b <= blocks; ++b)
    for (int t = 1; t <= kTeamCount; ++t) strength[b][t] = 0.7 * lasting[t] + model.Spread(0.3);

  std::string ball1 = Header(kSituationFileName, "winning percentages by situation", seed);
  for (int b = 1; b <= kSituationBlocks; ++b) {
    ball1 += "\nblock " + std::to_string(b) + "\n#    home road  day night grass turf\n";
    for (int t = 1; t <= kTeamCount; ++t) {
      const double base = 500 + 90 * strength[b][t];
      const bool grass = tables.TeamNumber(t).surface == 1;
      // For a strength of 0.5 the base is 545, so the home figure falls between 550 and 600. The
      // extremes, 355 and 645, lie inside the limits, so Clamp here mainly rounds.
      auto figure = [&](double shift) { return Clamp(base + shift + model.Spread(25), 250, 750); };
      // The braces matter: an initializer list is evaluated left to right, which fixes the order
      // of the six draws. As plain function arguments their order would be up to the compiler.
      ball1 += Row(tables.TeamNumber(t).abbreviation,
                   {figure(30), figure(-30), figure(0), figure(0), figure(grass ? 15 : -15),
                    figure(grass ? -15 : 15)},
                   4);
    }
  }
  WriteText(folder + "/ball1.txt", ball1);

  std::string ball2 = Header(kTotalsFileName,
                             "average game totals (tenths of a run) of each team as the "
                             "visitor\n# at the park of each team of its league, in team order",
                             seed);
  for (int b = kFirstTotalsBlock; b <= kTotalsBlocks; ++b) {
    ball2 += "\nblock " + std::to_string(b) + "\n";
    for (int v = 1; v <= kTeamCount; ++v) {
      std::vector<int> row;
      const int first = IsNationalLeague(v) ? 1 : kLastNationalTeam + 1;
      const int last = IsNationalLeague(v) ? kLastNationalTeam : kTeamCount;
      // The team's own column is kept as 0, without a draw, so that a column's place still gives
      // the opponent. With a park of 4 and a strength of 0.5 the others are 85 + 4 + 2, moved by
      // up to 8: 83 to 99.
      for (int h = first; h <= last; ++h)
        row.push_back(h == v ? 0
                             : Clamp(85 + park[h] + 4 * strength[b][v] + model.Spread(8), 60, 120));
      ball2 += OpponentHeading(v, 3) + Row(tables.TeamNumber(v).abbreviation, row, 3);
    }
  }
  WriteText(folder + "/ball2.txt", ball2);

  std::string ball3 = Header(kHeadToHeadFileName,
                             "games won against each team of the same league, in team order:\n"
                             "# 'home' at the team's own park, 'road' at the opponent's",
                             seed);
  for (int b = 1; b <= kHeadToHeadBlocks; ++b) {
    // wins[h][v]: games the home team h won at home against v; the visitor won the rest there.
    std::array<std::array<int, kTeamCount + 1>, kTeamCount + 1> homeWins{}, roadWins{};
    for (int h = 1; h <= kTeamCount; ++h) {
      for (int v = 1; v <= kTeamCount; ++v) {
        if (h == v || IsNationalLeague(h) != IsNationalLeague(v)) continue;
        const int games = model.Uniform() < 0.5 ? 6 : 7;
        // Strengths of 0.5 at home and -0.5 visiting give 0.62; the extremes are 0.38 and 0.70.
        const double chance = 0.54 + 0.08 * (strength[b][h] - strength[b][v]);
        // Each game adds one to exactly one of the two arrays, so the two counts for a pair add up
        // to games. Both are indexed by home team first.
        for (int g = 0; g < games; ++g) (model.Uniform() < chance ? homeWins : roadWins)[h][v]++;
      }
    }
    // Both blocks are read from the same played season, so a team's home wins and its opponent's
    // road wins at that park agree.
    for (Park p : {Park::kHome, Park::kRoad}) {
      ball3 += "\nblock " + std::to_string(b) + (p == Park::kHome ? " home\n" : " road\n");
      for (int t = 1; t <= kTeamCount; ++t) {
        std::vector<int> row;
        const int first = IsNationalLeague(t) ? 1 : kLastNationalTeam + 1;
        const int last = IsNationalLeague(t) ? kLastNationalTeam : kTeamCount;
        // The home team is the first index, so a road row swaps them: roadWins[o][t] holds what t
        // won at the park of o.
        for (int o = first; o <= last; ++o)
          row.push_back(p == Park::kHome ? homeWins[t][o] : roadWins[o][t]);
        ball3 += OpponentHeading(t, 3) + Row(tables.TeamNumber(t).abbreviation, row, 3);
      }
    }
  }
  WriteText(folder + "/ball3.txt", ball3);
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) throw UsageError{"say what to do"};
  if (args[0] == "--help" || args[0] == "-h") {
    std::cout << kUsage;
    return 0;
  }
  std::string folder;
  std::vector<std::string> sources;
  // Stays -1 when --seed is absent, so one test for a negative seed refuses both a missing and a
  // negative one.
  long seed = -1;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "-o" || args[i] == "--seed") {
      if (i + 1 == args.size()) throw UsageError{args[i] + " needs a value"};
      if (args[i] == "-o") {
        folder = args[++i];
      } else {
        try {
          // stol throws for text that is no number and for one out of range; both become a
          // UsageError, giving status 2 and the usage instead of status 1.
          seed = std::stol(args[++i]);
        } catch (const std::exception&) {
          throw UsageError{"--seed needs a whole number"};
        }
      }
    } else {
      sources.push_back(args[i]);
    }
  }
  if (folder.empty()) throw UsageError{args[0] + " needs -o DIR"};
  if (args[0] == "build") {
    if (sources.empty()) throw UsageError{"build needs at least one source"};
    // Built in the order given; the first failure ends the run, and files already built from
    // earlier sources stay.
    for (const std::string& source : sources) BuildOne(source, folder);
    return 0;
  }
  if (args[0] == "sample") {
    if (seed < 0 || !sources.empty()) throw UsageError{"sample needs --seed N and -o DIR only"};
    Sample(static_cast<unsigned>(seed), folder);
    return 0;
  }
  throw UsageError{"unknown command '" + args[0] + "'"};
}

}  // namespace

int main(int argc, char** argv) {
  return dugout::tool::ToolMain("statbuild", kUsage, argc, argv, Run);
}
