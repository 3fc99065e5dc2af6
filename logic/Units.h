// Money, not only wins: what the stored plays won at one unit a play, per scoreboard category and
// per handicapping rule. Sides are priced from the stored money line, totals at -110. Sums are
// exact and rounded once, for display. Pure.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "logic/Grading.h"
#include "logic/Luck.h"
#include "logic/PlayRules.h"
#include "logic/PrintPositions.h"
#include "logic/SeasonFiles.h"
#include "logic/Tables.h"

namespace dugout {

__extension__ typedef __int128 Int128;

// An exact amount of units, num / den with den above 0, kept reduced. Amounts too large for the
// integers (only from lines far outside any line list) are carried approximately and say so.
struct Units {
  Int128 num = 0;
  Int128 den = 1;
  bool exact = true;
  long double approx = 0;  // the amount as a real, used only when not exact
  long double Value() const;
  friend bool operator==(const Units&, const Units&) = default;
};
Units UnitsFraction(long long num, long long den);
Units operator+(const Units& a, const Units& b);
Units operator*(const Units& a, long long count);

// A sum of many amounts, kept over their least common denominator and reduced once, at the end:
// reducing at every step was most of the cost of a season's sums. The same exact sum as adding
// them one by one.
class UnitsSum {
 public:
  void Add(const Units& amount, long long times = 1);
  Units Total() const;

 private:
  Int128 num_ = 0, den_ = 1;
  bool exact_ = true;
  long double approx_ = 0;  // the sum once it no longer fits
};

// The price of a play on one side: the home team's price is the stored line, the visitor's is its
// opposite. A price strictly between -100 and +100 (or not a number) is even money.
float SidePrice(float homeLine, int sidePlay);
inline constexpr float kTotalPrice = -110;

// What a winning play of one unit at the price wins: 100/160 at -160, 1.60 at +160, 1 at even.
Units WinAtPrice(float price);

// The number to `places` decimal places, rounded once, halves to even: "3.5", "-0.7", "0.0"
// (never "-0.0") to one place.
std::string DecimalText(const Units& amount, int places);
std::string TenthsText(const Units& amount);

// The price of one of a game's plays as the scoreboard counts them: a side at the stored line
// (SidePrice), a total at -110.
float PlayPrice(const GameRecord& game, const CategoryPlay& play);

// Plays counted by their price. Whole prices up to 250 either way (every price of the line list)
// are counted by index, any other in a list.
inline constexpr int kMostWholePrice = 250;
struct PriceCounts {
  std::array<int, 2 * kMostWholePrice + 1> atWholePrice{};
  std::vector<std::pair<float, int>> atOtherPrice;

  void Add(float price);
  // visit(price, count) for every price counted at least once.
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    for (int i = 0; i < static_cast<int>(atWholePrice.size()); ++i) {
      const int count = atWholePrice[static_cast<std::size_t>(i)];
      if (count != 0) visit(static_cast<float>(i - kMostWholePrice), count);
    }
    for (const auto& [price, count] : atOtherPrice) visit(price, count);
  }
};

// Plays graded for money: wins are kept by their price so that the sum is one exact sum per
// price, not one fraction a play; losses too, for the break-even share of the prices taken.
struct UnitsTally {
  int wins = 0, losses = 0, pushes = 0;
  PriceCounts winsByPrice, lossesByPrice;

  void Add(Grade grade, float price);
  int Plays() const { return wins + losses + pushes; }
  // A push returns its stake: it wins nothing and risks nothing.
  int Risked() const { return wins + losses; }
  Units Won() const;
  // Units won per unit risked, in percent; 0 with nothing risked.
  Units ReturnPercent() const;
  // The won and lost plays by price, for LuckOf.
  std::vector<PricedRecord> PricedRecords() const;
};
LuckFigures LuckOf(const UnitsTally& tally);

// The twelve scoreboard categories (index k - 1), over the same games and selection as
// CountScoreboard, and every play of the twelve together: the bottom line.
struct UnitsBoard : std::array<UnitsTally, kCategories> {
  UnitsTally allPlays;
};
void CountUnits(UnitsBoard& board, const GameRecord& game, Selection selection);
UnitsBoard CountUnitsBoard(std::span<const GameRecord> games, Selection selection);

// What the stored plays of one game won, both plays together, to two places (a side play at -160
// wins 0.625: one place would make a column of games add up to another season); empty when the
// scoreboard leaves the game out.
inline constexpr int kGameUnitsPlaces = 2;
std::string GameUnitsText(const GameRecord& game);
// The same text written at `at`, from the game's plays as ScoreboardPlays(game, Selection::kAll)
// gives them, so that a row writer that has them grades the game once: the text's end. At most
// kMostGameUnitsText characters (the largest exact amount takes a sign, 37 digits, the point and
// two places; the lines a record can store give at most six).
inline constexpr std::size_t kMostGameUnitsText = 48;
char* PutGameUnits(char* at, const GameRecord& game, const CategoryPlays& counted);

// PutGameUnits for a season of games, each text worked out once: a game's units depend only on
// its plays' grades and the side's price, and a season has few of those. A kept text goes out as
// one 8-byte store, so `at` needs room for 8 bytes however short the text (and, as for
// PutGameUnits, for kMostGameUnitsText in all). Not for sharing between threads.
class GameUnitsTexts {
 public:
  char* Put(char* at, const GameRecord& game, const CategoryPlays& counted);

 private:
  struct Entry {
    std::uint32_t price = 0;  // the side price's bits
    std::uint8_t plays = 0;   // the plays' grades; 0 for an empty entry (a game without a play)
    std::uint8_t length = 0;
    char text[8] = {};
  };
  // By the top bits of a multiplicative hash of both: room for a season's every price won at
  // beside every grade of the total.
  static constexpr int kEntryBits = 9;
  std::array<Entry, 1u << kEntryBits> entries_{};
};

// The plays a rule table gives one game, graded as the scoreboard grades stored plays. A game of
// the selection with two teams of the table and a line and total in bounds is evaluated; the
// plays made are graded only when the scoreboard would count the game.
struct RuledGame {
  enum Status { kOtherTime, kUnknownTeam, kNotEvaluable, kEvaluated } status = kOtherTime;
  GameFacts facts;  // once the teams are known
  Plays plays;      // none unless evaluated
  RuleTrace trace;
  CategoryPlays graded;
  std::array<float, 2> prices{};  // of each graded play: a side at its line, a total at -110
};
RuledGame RuleGame(const GameRecord& game, Selection selection, const Tables& tables,
                   const RuleTable& rules = kStandingRules);
// The same game under other rules, from what ruling it once found.
RuledGame RuleGameAgain(const RuledGame& ruled, const GameRecord& game, Selection selection,
                        const RuleTable& rules);

// Per rule (index as RuleName): games it fired on, and the plays it changed graded for money. The
// rules are run again over every game of the selection they evaluate (team numbers in the table,
// line and total in bounds); the plays they make are graded only for games the scoreboard would
// count.
struct RuleFigures {
  std::array<int, kRuleCount> fired{};
  std::array<UnitsTally, kRuleCount> plays{};
  int gamesEvaluated = 0;
};
RuleFigures CountRules(std::span<const GameRecord> games, Selection selection, const Tables& tables,
                       const RuleTable& rules = kStandingRules);
// One game more for figures, as CountRules counts each.
void CountRulesGame(RuleFigures& figures, const GameRecord& game, Selection selection,
                    const Tables& tables, const RuleTable& rules = kStandingRules);

// The lines of a units table, in the columns of the units page: the heading, naming the table's
// first two columns ("Category", "Plays"), one line a tally with its first count (its plays, or the
// games a rule fired on), and the lines that say how its plays are priced.
void WriteTallyHeads(CursorWriter& out, const char* first, const char* count);
void WriteTallyLine(CursorWriter& out, std::string_view name, int count, const UnitsTally& tally);
void WriteMoneyNotes(CursorWriter& out);

// A group's luck figures (LuckOf) as the reports and the screens show them: the plays won and
// lost, the win share and the break-even share in percent, the chance with no edge, z ("exact"
// where the chance is the binomial tail) and the 95% range as "39.7-89.2"; "-" for each figure of
// a group without a play won or lost.
struct LuckCells {
  std::string plays, winShare, breakEven, chance, z, range;
};
LuckCells LuckCellsOf(const UnitsTally& tally);
// How low a rule's chance must be, with every rule looked at, before its record stands out from
// luck: "0.3% (5% / 15)".
std::string StandsOutText();

// The text reports: one line a category or rule, with a heading and the rules they follow, the
// categories' ending with all their plays together. Then a second table, "Is it real?", of each
// one's luck figures (LuckOf), with what they mean and, for the rules, how low a chance must be
// with so many rules looked at.
void WriteUnitsReport(CursorWriter& out, const UnitsBoard& board, const std::string& title);
void WriteRulesReport(CursorWriter& out, const RuleFigures& figures, const std::string& title);

}  // namespace dugout
