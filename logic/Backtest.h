// What if: the season graded again with the plays a changed rule table gives, beside the plays
// of the tables as they stand, both recomputed for every game the rule figures evaluate and
// graded as the scoreboard grades stored plays. The stored plays are only compared with. Pure.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "logic/Grading.h"
#include "logic/PrintPositions.h"
#include "logic/RuleTable.h"
#include "logic/SeasonFiles.h"
#include "logic/Tables.h"
#include "logic/Units.h"

namespace dugout {

// The prices a count has met, each given a slot the first time: a season's plays are at a few
// dozen prices (the line list's and -110), so a group keeps a count a slot rather than one for
// every price there could be, and a whole count fits in a few pages.
class PriceSlots {
 public:
  static constexpr int kSlots = 64;
  // The slot of the price, given now if it has none; -1 for a price with a fraction, beyond the
  // whole prices up to 250 either way, or once every slot is taken.
  int SlotOf(float price);
  float Price(int slot) const { return prices_[static_cast<std::size_t>(slot)]; }
  int Slots() const { return static_cast<int>(prices_.size()); }

 private:
  std::array<std::int8_t, 2 * kMostWholePrice + 1> slotOfWhole_ = Unslotted();
  std::vector<float> prices_;
  static constexpr std::array<std::int8_t, 2 * kMostWholePrice + 1> Unslotted() {
    std::array<std::int8_t, 2 * kMostWholePrice + 1> none{};
    for (auto& slot : none) slot = -1;
    return none;
  }
};

// A group's plays graded, won and lost counted by price, for the money and the luck figures.
struct BacktestTally {
  int wins = 0, losses = 0, pushes = 0;
  std::array<int, PriceSlots::kSlots> winsAtSlot{};
  std::array<int, PriceSlots::kSlots> lossesAtSlot{};
  // Prices that have no slot: price, wins, losses.
  struct AtPrice {
    float price;
    int wins, losses;
    friend bool operator==(const AtPrice&, const AtPrice&) = default;
  };
  std::vector<AtPrice> atOtherPrice;
  void Add(Grade grade, float price, int slot);
  void Add(const BacktestTally& other);
  // The money figures' own tally of the same plays, which the luck figure reads too.
  UnitsTally Units(const PriceSlots& slots) const;
  friend bool operator==(const BacktestTally&, const BacktestTally&) = default;
};

// One rule table's plays: by scoreboard category (index k - 1), all of them (once SideColumn has
// summed them), and by rule (the plays each rule changed, as the rule figures count them).
struct BacktestColumn {
  std::array<BacktestTally, kCategories> categories;
  BacktestTally all;
  std::array<BacktestTally, kRuleCount> rules;
  friend bool operator==(const BacktestColumn&, const BacktestColumn&) = default;
};

// The count as it goes. A game of a kind whose rules the variant leaves as they stand gets the
// same plays from both tables, and they are counted once, in `alike`; the other games' plays are
// counted in each table's own column.
struct BacktestFigures {
  PriceSlots slots;
  BacktestColumn alike;
  BacktestColumn standing;  // the tables as they stand
  BacktestColumn variant;
  int gamesEvaluated = 0;
  // Games of the selection with two teams of the table whose stored plays are not those the
  // tables as they stand give them now.
  int storedPlaysDiffer = 0;
};

// One side's figures whole: its own plays and those the two give alike.
enum class BacktestSide { kStanding, kVariant };
BacktestColumn SideColumn(const BacktestFigures& figures, BacktestSide side);

// A variant as the backtest runs it, with the kinds of game whose rules it changes: a game of any
// other kind takes the plays of the tables as they stand without working them out again.
struct BacktestVariant {
  explicit BacktestVariant(const RuleTable& rules)
      : rules(rules), kindsChanged(rules.KindsThatDiffer(kStandingRules)) {}
  const RuleTable& rules;
  std::uint8_t kindsChanged;
};

// One game more, under the selection.
void CountBacktestGame(BacktestFigures& figures, const GameRecord& game, Selection selection,
                       const Tables& tables, const BacktestVariant& variant);

// The rules the variant changes, each as the tables stand and as the variant has it; a line that
// says so when it changes none.
void WriteVariantRules(CursorWriter& out, const RuleTable& variant);

// The figures under a heading: each category, all plays and each rule on one row, the tables'
// figures first and the variant's after them in the same order.
void WriteBacktest(CursorWriter& out, const BacktestFigures& figures, const std::string& heading);

// The notes under the figures: the money, the luck and what a rule's row counts.
void WriteBacktestNotes(CursorWriter& out);

// "21.37%" to two places; "<0.01%" and ">99.99%" for what is neither 0 nor 100 but would show
// as one ("100.00%" is a record no bettor could miss: no play won); "-" with no play won or lost.
std::string LuckText(const UnitsTally& tally);

}  // namespace dugout
