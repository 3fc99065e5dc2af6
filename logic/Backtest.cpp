/*
 * Compares the standing rules with a variant of them over the stored games and prints both side by
 * side. CountBacktestGame rules a game once and, when the variant changes rules for its kind, a
 * second time; other games go into a shared column, which SideColumn later adds to either side.
 * Wins and losses are kept by price in small numbered slots, and one PriceSlots serves all columns
 * of a BacktestFigures. Slot numbers mean nothing outside it, so tallies may be added together or
 * turned into units only with the slots they were counted with.
 */
#include "logic/Backtest.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "logic/Luck.h"
#include "logic/NumberForms.h"
#include "logic/PlayRules.h"

namespace dugout {

// Gives a whole price its slot, handing out the next number when the price is first met. The
// answer is -1 for a price with a fraction, one out of range, or a new one when the slots are used
// up; callers then keep it by its value.
int PriceSlots::SlotOf(float price) {
  // Written as a negated range so that NaN, which fails both comparisons, is turned away too. The
  // range comes first because converting a float too large for an int is undefined.
  if (!(price >= -kMostWholePrice && price <= kMostWholePrice) ||
      price != static_cast<float>(static_cast<int>(price))) {
    return -1;
  }
  // A reference, so the number given below is remembered in the table. Prices run from negative to
  // positive, hence the shift: -110 lies 110 places below the entry for 0.
  std::int8_t& slot =
      slotOfWhole_[static_cast<std::size_t>(static_cast<int>(price) + kMostWholePrice)];
  if (slot < 0 && Slots() < kSlots) {
    slot = static_cast<std::int8_t>(Slots());
    prices_.push_back(price);
  }
  return slot;
}

// A push is counted without its price, and an ungraded play not at all. A win or loss goes into
// the totals and into one place by price: the slot, or the list when slot is negative.
void BacktestTally::Add(Grade grade, float price, int slot) {
  if (grade == Grade::kNone) return;
  if (grade == Grade::kPush) {
    ++pushes;
    return;
  }
  const bool won = grade == Grade::kWin;
  ++(won ? wins : losses);
  if (slot >= 0) {
    ++(won ? winsAtSlot : lossesAtSlot)[static_cast<std::size_t>(slot)];
    return;
  }
  auto found = std::find_if(atOtherPrice.begin(), atOtherPrice.end(),
                            [&](const AtPrice& at) { return at.price == price; });
  // insert may move the list's storage, so found is taken again from what it returns.
  if (found == atOtherPrice.end()) found = atOtherPrice.insert(found, {price, 0, 0});
  ++(won ? found->wins : found->losses);
}

// Both tallies must have been counted with the same PriceSlots, since slots are added number by
// number; the other prices are matched by value.
void BacktestTally::Add(const BacktestTally& other) {
  wins += other.wins;
  losses += other.losses;
  pushes += other.pushes;
  for (std::size_t slot = 0; slot < winsAtSlot.size(); ++slot) {
    winsAtSlot[slot] += other.winsAtSlot[slot];
    lossesAtSlot[slot] += other.lossesAtSlot[slot];
  }
  for (const AtPrice& at : other.atOtherPrice) {
    auto found = std::find_if(atOtherPrice.begin(), atOtherPrice.end(),
                              [&](const AtPrice& mine) { return mine.price == at.price; });
    if (found == atOtherPrice.end()) {
      atOtherPrice.push_back(at);
    } else {
      found->wins += at.wins;
      found->losses += at.losses;
    }
  }
}

// Spreads the slots out into the arrays by whole price that UnitsTally uses. Slots keep the
// tallies small while counting, and this wider form is built when a row is printed.
UnitsTally BacktestTally::Units(const PriceSlots& slots) const {
  UnitsTally units;
  units.wins = wins;
  units.losses = losses;
  units.pushes = pushes;
  for (int slot = 0; slot < slots.Slots(); ++slot) {
    const int price = static_cast<int>(slots.Price(slot));
    const auto at = static_cast<std::size_t>(price + kMostWholePrice);
    units.winsByPrice.atWholePrice[at] += winsAtSlot[static_cast<std::size_t>(slot)];
    units.lossesByPrice.atWholePrice[at] += lossesAtSlot[static_cast<std::size_t>(slot)];
  }
  for (const AtPrice& at : atOtherPrice) {
    // Wins and losses have separate lists here, so a price with wins alone gets no entry among the
    // losses.
    if (at.wins != 0) units.winsByPrice.atOtherPrice.emplace_back(at.price, at.wins);
    if (at.losses != 0) units.lossesByPrice.atOtherPrice.emplace_back(at.price, at.losses);
  }
  return units;
}

namespace {

// A play counts once in its category and once more for each rule that changed it, so the rules'
// rows can add up to more or less than the plays.
void CountColumn(BacktestColumn& column, PriceSlots& slots, const RuledGame& ruled) {
  for (int i = 0; i < ruled.graded.count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const CategoryPlay& play = ruled.graded.plays[k];
    const float price = ruled.prices[k];
    const int slot = slots.SlotOf(price);
    column.categories[static_cast<std::size_t>(play.category - 1)].Add(play.grade, price, slot);
    const std::uint16_t changed = play.side ? ruled.trace.changedSide : ruled.trace.changedTotal;
    // Walks the set bits from the lowest: for a mask of binary 101 it counts rule 0, clears that
    // bit to leave 100, counts rule 2 and stops at zero.
    for (unsigned mask = changed; mask != 0; mask &= mask - 1) {
      column.rules[static_cast<std::size_t>(std::countr_zero(mask))].Add(play.grade, price, slot);
    }
  }
}

// Leaves the column's `all` tally alone; SideColumn builds it from the categories.
void AddInto(BacktestColumn& to, const BacktestColumn& from) {
  for (std::size_t k = 0; k < to.categories.size(); ++k) to.categories[k].Add(from.categories[k]);
  for (std::size_t r = 0; r < to.rules.size(); ++r) to.rules[r].Add(from.rules[r]);
}

}  // namespace

void CountBacktestGame(BacktestFigures& figures, const GameRecord& game, Selection selection,
                       const Tables& tables, const BacktestVariant& variant) {
  const RuledGame standing = RuleGame(game, selection, tables);
  if (standing.status == RuledGame::kOtherTime || standing.status == RuledGame::kUnknownTeam) {
    return;
  }
  // What Predictions would store now: the rules' plays, or none for a game out of bounds.
  if (game.TotalPlay != standing.plays.TotalPlay || game.SidePlay != standing.plays.SidePlay) {
    // Counted before the next status check, so a game that gets no evaluation still shows up here
    // when its stored plays differ.
    ++figures.storedPlaysDiffer;
  }
  if (standing.status != RuledGame::kEvaluated) return;
  ++figures.gamesEvaluated;
  const int kind = standing.facts.kind;
  // A negative kind must not reach the shift, which would be undefined. With kindsChanged at
  // binary 100, kind 2 is ruled again and kinds 0 and 1 are not.
  if (kind >= 0 && (variant.kindsChanged >> kind & 1) != 0) {
    CountColumn(figures.standing, figures.slots, standing);
    CountColumn(figures.variant, figures.slots,
                RuleGameAgain(standing, game, selection, variant.rules));
  } else {
    // Both sides would give the same plays, so the game is ruled and counted once for the two.
    CountColumn(figures.alike, figures.slots, standing);
  }
}

// Works on a copy, so the figures stay as counted and either side can be asked for repeatedly.
BacktestColumn SideColumn(const BacktestFigures& figures, BacktestSide side) {
  BacktestColumn column = side == BacktestSide::kStanding ? figures.standing : figures.variant;
  AddInto(column, figures.alike);
  // Every play is of one category: all of them are the categories' sum, counted once here
  // rather than once a play.
  column.all = {};
  for (const BacktestTally& category : column.categories) column.all.Add(category);
  return column;
}

// Prints a pair of lines for a rule that differs. Both labels are 22 characters long, which lets
// the two conditions line up under each other.
void WriteVariantRules(CursorWriter& out, const RuleTable& variant) {
  bool any = false;
  for (int rule = 0; rule < kRuleCount; ++rule) {
    if (variant[rule] == kStandingRules[rule]) continue;
    any = true;
    out.Put(std::string(RuleName(rule)) +
            " as the tables stand: " + RuleConditionsText(kStandingRules[rule]));
    out.EndLine();
    out.Put(std::string(RuleName(rule)) +
            " in the variant:      " + RuleConditionsText(variant[rule]));
    out.EndLine();
  }
  if (!any) {
    out.Put("The variant changes no rule: both sides are the tables as they stand.");
    out.EndLine();
  }
}

std::string LuckText(const UnitsTally& tally) {
  const LuckFigures luck = LuckOf(tally);
  if (luck.plays == 0) return "-";
  const double chance = 100 * luck.chance;
  // Two decimals would show such a chance as 0.00%, as if it were impossible: 0.00003 is 0.003
  // percent and becomes <0.01%. At the other end 99.997 would round up to 100.00%, which is kept
  // for a chance of exactly 1.
  if (chance < 0.005) return "<0.01%";
  if (chance >= 99.995 && chance < 100) return ">99.99%";
  char text[16];
  std::snprintf(text, sizeof text, "%.2f%%", chance);
  return text;
}

namespace {

// The name column, then for each side: plays, won, lost, push, units, return and luck.
constexpr int kNameWidth = 30;
// The widths, the heads and the fields in SideFields go by position and must keep the same order
// and count. One side is 48 wide, so a full row takes 30 + 48 + 3 + 48 = 129 columns.
constexpr int kWidths[] = {6, 5, 5, 5, 9, 9, 9};
constexpr const char* kHeads[] = {"Plays", "Won", "Lost", "Push", "Units", "Return", "Luck"};
constexpr const char* kGap = "   ";

std::string SideFields(const BacktestTally& tally, const PriceSlots& slots) {
  const UnitsTally u = tally.Units(slots);
  const std::string fields[] = {std::to_string(u.Plays()),
                                std::to_string(u.wins),
                                std::to_string(u.losses),
                                std::to_string(u.pushes),
                                TenthsText(u.Won()),
                                TenthsText(u.ReturnPercent()) + "%",
                                LuckText(u)};
  std::string text;
  for (std::size_t i = 0; i < std::size(kWidths); ++i) text += RightAligned(fields[i], kWidths[i]);
  return text;
}

void PutRow(CursorWriter& out, const std::string& name, const PriceSlots& slots,
            const BacktestTally& standing, const BacktestTally& variant) {
  out.Put(LeftAligned(name, kNameWidth) + SideFields(standing, slots) + kGap +
          SideFields(variant, slots));
  out.EndLine();
}

void PutHeads(CursorWriter& out, const char* first) {
  std::string side;
  for (std::size_t i = 0; i < std::size(kWidths); ++i) side += RightAligned(kHeads[i], kWidths[i]);
  // The first side's title is padded to the full width of its columns, so that the second title
  // starts over the variant's half.
  int width = 0;
  for (const int w : kWidths) width += w;
  out.Put(std::string(kNameWidth, ' ') + LeftAligned("  The tables as they stand", width) + kGap +
          "  The variant");
  out.EndLine();
  out.Put(LeftAligned(first, kNameWidth) + side + kGap + side);
  out.EndLine();
}

}  // namespace

void WriteBacktest(CursorWriter& out, const BacktestFigures& figures, const std::string& heading) {
  // Built once here, because each call copies a column and adds up its categories; the rows below
  // just read from the two.
  const BacktestColumn standingColumn = SideColumn(figures, BacktestSide::kStanding);
  const BacktestColumn variantColumn = SideColumn(figures, BacktestSide::kVariant);
  const BacktestColumn* standing = &standingColumn;
  const BacktestColumn* variant = &variantColumn;
  const PriceSlots& slots = figures.slots;
  out.Put(heading + " (" + std::to_string(figures.gamesEvaluated) + " games evaluated; " +
          std::to_string(figures.storedPlaysDiffer) +
          (figures.storedPlaysDiffer == 1 ? " game's" : " games'") +
          " stored plays differ from the rules' plays now)");
  out.EndLine();
  out.EndLine();
  PutHeads(out, "Category");
  for (const LeagueName& league : kLeagueListOrder) {
    for (const int kind : kKindListOrder) {
      const auto k = static_cast<std::size_t>(CategoryOf(league.league, kind) - 1);
      PutRow(out, std::string(league.name) + " " + KindName(kind), slots, standing->categories[k],
             variant->categories[k]);
    }
  }
  PutRow(out, "All plays", slots, standing->all, variant->all);
  out.EndLine();
  PutHeads(out, "Rule");
  // The National rules are numbered first, so the rule's number alone tells which league to name.
  for (int rule = 0; rule < kRuleCount; ++rule) {
    const auto r = static_cast<std::size_t>(rule);
    PutRow(out,
           std::string(RuleName(rule)) +
               (rule < kNationalRuleCount ? " National, " : " American, ") + RuleKindText(rule),
           slots, standing->rules[r], variant->rules[r]);
  }
}

void WriteBacktestNotes(CursorWriter& out) {
  // How low a chance must be, as the rule page and the rules report say it.
  const std::string standsOut =
      std::string("(pushes left out). With ") + std::to_string(kRuleCount) +
      " rules looked at, a rule needs about " + StandsOutText() + " before";
  const std::string_view lines[] = {
      "Both sides are the plays the rules give every game with a line, a total and two",
      "known teams, graded against the stored scores; the stored plays are not used.",
      "Sides at the money line, totals at -110, one unit a play. A push returns its stake",
      "and risks nothing: return is units won per unit risked.",
      "Luck: how likely a bettor with no edge at the prices taken would do at least as well",
      std::string_view(standsOut),
      "its record stands out from luck.",
      "A rule's row: the plays it changed; a play counts for each rule that changed it.",
  };
  for (const std::string_view line : lines) {
    out.Put(line);
    out.EndLine();
  }
}

}  // namespace dugout
