/*
 * Holds the standing rules as one table fixed at compile time, and puts a rule's conditions into
 * words. The rows are built from small helpers, so that a bound, a list of totals or an action is
 * spelled one way and the parts left unset keep their defaults. RuleIndex finds a row by its name,
 * and KindsThatDiffer tells for which kinds of game two tables can part. RuleConditionsText joins
 * the kind, the ranges from RangeText and the members from TotalSet::Values, its numbers worded by
 * RuleNumberText.
 */
#include "logic/RuleTable.h"

#include <bit>
#include <cctype>

#include "logic/NumberForms.h"

namespace dugout {

namespace {

constexpr Bound At(float value) {
  return {true, value};
}
// Strict, as StrictRange::Holds compares: Above(-150) takes -149 and refuses -150 itself.
constexpr StrictRange Above(float value) {
  return {At(value), {}};
}
constexpr StrictRange Below(float value) {
  return {{}, At(value)};
}
constexpr StrictRange Between(float above, float below) {
  return {At(above), At(below)};
}
constexpr TotalsTaken AnyTotal() {
  return {};
}
// Listed and without a range, so only the members hold. A value that TotalSet cannot store is
// dropped silently, which would leave the rule a shorter list.
constexpr TotalsTaken TotalsOf(std::initializer_list<float> totals) {
  return {{}, true, TotalSet(totals)};
}
constexpr TotalsTaken TotalsIn(StrictRange range) {
  return {range, false, {}};
}
constexpr StrictRange kAnyLine{};

constexpr RuleAction SetTotal(int value) {
  return {TotalStep::kSetTo, value, 0};
}
// The side play moves only when a second value is given: TotalBy(-1, -1) in N5 moves both plays,
// TotalBy(1) in N4 the total play alone.
constexpr RuleAction TotalBy(int value, int sideBy = 0) {
  return {TotalStep::kBy, value, sideBy};
}
constexpr RuleAction kHalfUp{TotalStep::kHalfStepUp, 0, 0};
constexpr RuleAction kHalfDown{TotalStep::kHalfStepDown, 0, 0};
constexpr RuleAction SideBy(int value) {
  return {TotalStep::kKeep, 0, value};
}

constexpr League kNL = League::kNational, kAL = League::kAmerican;
constexpr RuleWhen kDay = RuleWhen::kDay, kNight = RuleWhen::kNight;
constexpr RulePark kGrass = RulePark::kGrass, kTurf = RulePark::kArtificial;
// The two columns are both bool and stand side by side in a row, so the compiler would not notice
// them swapped; the names show which is which.
constexpr bool kDivisionsDiffer = true, kAwayGrass = true, kAnyDivisions = false,
               kAnyAwayPark = false;

}  // namespace

// The tables as they stand: the National League's rules for home teams 1..12, the American
// League's (which never back a side) for 13..26. A3 and A6 are the same rule and both apply.
constinit const RuleTable kStandingRules{std::array<Rule, kRuleCount>{{
    {"N1", kNL, kDay, kGrass, Above(-150), TotalsOf({7, 7.5f}), kDivisionsDiffer, kAnyAwayPark,
     SetTotal(-1)},
    {"N2", kNL, kDay, kTurf, Below(-100), TotalsIn(Below(7.5f)), kAnyDivisions, kAnyAwayPark,
     kHalfUp},
    {"N3", kNL, kNight, kTurf, Between(-175, -140), TotalsOf({6.5f, 7.5f}), kAnyDivisions,
     kAnyAwayPark, kHalfDown},
    {"N4", kNL, kNight, kGrass, Between(-175, -150), TotalsOf({6, 6.5f}), kAnyDivisions,
     kAnyAwayPark, TotalBy(1)},
    {"N5", kNL, kNight, kTurf, Between(-175, -145), AnyTotal(), kAnyDivisions, kAwayGrass,
     TotalBy(-1, -1)},
    {"N6", kNL, kDay, kTurf, kAnyLine, TotalsOf({7}), kAnyDivisions, kAwayGrass, TotalBy(1)},
    {"N7", kNL, kDay, kTurf, Above(-125), AnyTotal(), kAnyDivisions, kAwayGrass, SideBy(1)},
    {"A1", kAL, kNight, kTurf, Above(-145), TotalsOf({8, 8.5f}), kAnyDivisions, kAnyAwayPark,
     TotalBy(-1)},
    {"A2", kAL, kNight, kTurf, Between(-170, -140), TotalsIn(Above(8.5f)), kAnyDivisions,
     kAnyAwayPark, kHalfUp},
    {"A3", kAL, kNight, kTurf, Above(100), AnyTotal(), kAnyDivisions, kAnyAwayPark, kHalfDown},
    {"A4", kAL, kNight, kTurf, Above(100), TotalsOf({8.5f}), kAnyDivisions, kAnyAwayPark,
     kHalfDown},
    {"A5", kAL, kNight, kTurf, Above(-145), AnyTotal(), kDivisionsDiffer, kAnyAwayPark, kHalfDown},
    {"A6", kAL, kNight, kTurf, Above(100), AnyTotal(), kAnyDivisions, kAnyAwayPark, kHalfDown},
    {"A7", kAL, kDay, kGrass, kAnyLine, TotalsOf({8.5f, 9.5f}), kAnyDivisions, kAnyAwayPark,
     TotalBy(-1)},
    {"A8", kAL, kDay, kGrass, kAnyLine, TotalsOf({8.5f, 9.5f}), kDivisionsDiffer, kAnyAwayPark,
     kHalfDown},
}}};

// A rule switched off stands in no kind's mask, so a change to its conditions makes no kind differ
// while it is off in both tables.
std::uint8_t RuleTable::KindsThatDiffer(const RuleTable& other) const {
  unsigned differ = 0;
  for (int kind = 0; kind < kKinds; ++kind) {
    const unsigned rules = RulesOfKind(kind);
    bool same = rules == other.RulesOfKind(kind);
    // Clearing the lowest set bit each time visits only this kind's rules: 0b0110 becomes 0b0100,
    // then 0. The masks are equal by now, so each index is a rule of this kind in both tables.
    for (unsigned mask = rules; same && mask != 0; mask &= mask - 1) {
      const int index = std::countr_zero(mask);
      // The comparison takes in the name as a pointer, not its letters, so unchanged rows match
      // only when they share the name string, as copies of one table do.
      same = (*this)[index] == other[index];
    }
    if (!same) differ |= 1u << kind;
  }
  return static_cast<std::uint8_t>(differ);
}

std::vector<float> TotalSet::Values() const {
  std::vector<float> values;
  // Undoes Key: bit 5 is 5 + 5 / 2 = 7.5 runs. The end is inclusive because 99 has a bit of its
  // own, (99 - 5) * 2 = 188, in the third word.
  for (int bit = 0; bit <= static_cast<int>((kMost - kLeast) * 2); ++bit) {
    if ((words_[static_cast<std::size_t>(bit / 64)] >> (bit % 64) & 1) != 0) {
      values.push_back(kLeast + static_cast<float>(bit) / 2);
    }
  }
  return values;
}

int RuleIndex(std::string_view name) {
  for (int rule = 0; rule < kRuleCount; ++rule) {
    const char* own = kStandingRules[rule].name;
    // The size test guards both indexes. The cast is needed because toupper is undefined for a
    // negative char.
    if (name.size() == 2 && std::toupper(static_cast<unsigned char>(name[0])) == own[0] &&
        name[1] == own[1]) {
      return rule;
    }
  }
  return -1;
}

const char* RuleKindText(const Rule& rule) {
  if (rule.when == RuleWhen::kDay) {
    return rule.homePark == RulePark::kGrass ? "day, grass" : "day, turf";
  }
  return rule.homePark == RulePark::kGrass ? "night, grass" : "night, turf";
}

std::string RuleNumberText(float value) {
  std::string text = NumberText(value);
  if (text.front() == ' ') text.erase(0, 1);
  // A leading zero before a bare point, built by appending (an insert at the front here sets off
  // a false overlap warning of the compiler's optimiser).
  const bool negative = text.starts_with('-');
  // Turns ".5" into "0.5" and "-.5" into "-0.5"; the size test keeps the index inside the text.
  if (text.size() > (negative ? 1u : 0u) && text[negative ? 1 : 0] == '.') {
    std::string zeroed = negative ? "-0" : "0";
    zeroed.append(text, negative ? 1 : 0);
    return zeroed;
  }
  return text;
}

namespace {

// Empty when neither bound is set, so callers test the bounds before they write a heading for it.
std::string RangeText(const StrictRange& range) {
  std::string text;
  if (range.above.set) text = "above " + RuleNumberText(range.above.value);
  if (range.above.set && range.below.set) text += " and ";
  if (range.below.set) text += "below " + RuleNumberText(range.below.value);
  return text;
}

}  // namespace

std::string RuleConditionsText(const Rule& rule) {
  std::string text = RuleKindText(rule);
  if (rule.line.above.set || rule.line.below.set) text += "; line " + RangeText(rule.line);
  if (rule.totals.range.above.set || rule.totals.range.below.set) {
    text += "; totals " + RangeText(rule.totals.range);
  }
  if (rule.totals.listed) {
    const std::vector<float> values = rule.totals.set.Values();
    // With a range as well, a total must meet both, and the list continues the range's clause:
    // "totals above 7, of 8 or 9".
    text += rule.totals.range.above.set || rule.totals.range.below.set ? ", of " : "; totals ";
    if (values.empty()) text += "none";
    for (std::size_t i = 0; i < values.size(); ++i) {
      // The last gap alone gets "or": 6.5, 7.5 and 8 read "6.5, 7.5 or 8".
      if (i > 0) text += i + 1 == values.size() ? " or " : ", ";
      text += RuleNumberText(values[i]);
    }
  }
  if (rule.divisionsDiffer) text += "; divisions differ";
  if (rule.awayParkGrass) text += "; away park grass";
  if (!rule.on) text += "; off";
  return text;
}

}  // namespace dugout
