// The handicapping rules as data: one row a rule, read alike by the predictions, the rule trace,
// the rule page and report, and the variants a backtest tries. Pure.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "logic/Grading.h"

namespace dugout {

// The rules of both tables by one index: N1..N7 are 0..6, A1..A8 are 7..14.
inline constexpr int kNationalRuleCount = 7;
inline constexpr int kAmericanRuleCount = 8;
inline constexpr int kRuleCount = kNationalRuleCount + kAmericanRuleCount;

enum class RuleWhen : std::uint8_t { kDay, kNight };
enum class RulePark : std::uint8_t { kGrass, kArtificial };

// A strict bound, or none.
struct Bound {
  bool set = false;
  float value = 0;
  friend bool operator==(const Bound&, const Bound&) = default;
};
// Above one bound and below the other, each when set; all comparisons on the real values.
// The conditions are worked out whole, without a branch each: over a season's games they hold
// and fail with no pattern a branch could learn, and the rule page counts every game.
struct StrictRange {
  Bound above;
  Bound below;
  bool Holds(float x) const {
    return (!above.set | (x > above.value)) & (!below.set | (x < below.value));
  }
  friend bool operator==(const StrictRange&, const StrictRange&) = default;
};

// A set of totals, each a whole or half number of runs from 5 to 99 (every total a game can be
// evaluated with that the line input or the import could give it), one bit a half run. A total
// that is no such number is in no set, which is what an equality with each member would say.
class TotalSet {
 public:
  static constexpr float kLeast = 5;
  static constexpr float kMost = 99;
  static constexpr bool Storable(float total) { return Key(total) >= 0; }
  // Totals that are not Storable are left out.
  constexpr TotalSet() = default;
  constexpr TotalSet(std::initializer_list<float> totals) {
    for (const float total : totals) Add(total);
  }
  constexpr void Add(float total) {
    const int bit = Key(total);
    if (bit < 0) return;
    words_[static_cast<std::size_t>(bit / 64)] |= std::uint64_t{1} << (bit % 64);
  }
  constexpr bool Contains(float total) const { return Contains(Key(total)); }
  // A total's place in any set, worked out once for the rules of a game: -1 for a total that is
  // in none.
  static constexpr int Key(float total) {
    const float twice = total * 2;
    const bool inRange = (twice >= kLeast * 2) & (twice <= kMost * 2);
    const float safe = inRange ? twice : kLeast * 2;  // no conversion of a value out of range
    const int whole = static_cast<int>(safe);
    return inRange & (static_cast<float>(whole) == safe) ? whole - static_cast<int>(kLeast * 2)
                                                         : -1;
  }
  constexpr bool Contains(int key) const {
    const int bit = key < 0 ? 0 : key;
    return (key >= 0) & ((words_[static_cast<std::size_t>(bit / 64)] >> (bit % 64) & 1) != 0);
  }
  constexpr bool Empty() const { return words_[0] == 0 && words_[1] == 0 && words_[2] == 0; }
  // The members, least first.
  std::vector<float> Values() const;
  friend bool operator==(const TotalSet&, const TotalSet&) = default;

 private:
  std::array<std::uint64_t, 3> words_{};
};

// The totals a rule takes: within its strict range and, when listed, one of its set.
struct TotalsTaken {
  StrictRange range;
  bool listed = false;
  TotalSet set;
  bool Holds(float total) const { return Holds(total, TotalSet::Key(total)); }
  bool Holds(float total, int key) const {
    return range.Holds(total) & (!listed | set.Contains(key));
  }
  friend bool operator==(const TotalsTaken&, const TotalsTaken&) = default;
};

// What a rule does to the plays the earlier rules left: the total play set to a value, moved by
// one, or moved a half step (HalfStepUp, HalfStepDown), and the side play moved by a value.
enum class TotalStep : std::uint8_t { kKeep, kSetTo, kBy, kHalfStepUp, kHalfStepDown };
struct RuleAction {
  TotalStep total = TotalStep::kKeep;
  int totalValue = 0;  // what kSetTo sets and kBy adds
  int sideBy = 0;
  friend bool operator==(const RuleAction&, const RuleAction&) = default;
};

struct Rule {
  const char* name;  // "N1".."N7", "A1".."A8"
  League league;     // the home team's; a rule is of one table and stays there
  // Its kind: day or night, the home park's surface. A day/night flag other than 1 (day) or 0
  // (night) is of no kind.
  RuleWhen when;
  RulePark homePark;
  StrictRange line;
  TotalsTaken totals;
  bool divisionsDiffer = false;  // needs the two teams' division flags to differ
  bool awayParkGrass = false;    // needs the away team's own park to be grass
  RuleAction action;
  bool on = true;  // a rule switched off fires on no game
  friend bool operator==(const Rule&, const Rule&) = default;
};

// The rules in index order, the National League's first: each table is applied in its order.
// Beside them, which rules are of each kind, so that a game looks only at those of its own.
class RuleTable {
 public:
  constexpr explicit RuleTable(const std::array<Rule, kRuleCount>& rules) : rules_(rules) {
    for (int index = 0; index < kRuleCount; ++index) Place(index);
  }
  const Rule& operator[](int index) const { return rules_[static_cast<std::size_t>(index)]; }
  const std::array<Rule, kRuleCount>& Rules() const { return rules_; }
  void Change(int index, const Rule& rule) {
    rules_[static_cast<std::size_t>(index)] = rule;
    Place(index);
  }
  // The kinds of game, each league's by day or night and home park.
  static constexpr int kKinds = 8;
  static constexpr int KindIndex(League league, RuleWhen when, RulePark park) {
    return (league == League::kAmerican ? 4 : 0) + (when == RuleWhen::kNight ? 2 : 0) +
           (park == RulePark::kArtificial ? 1 : 0);
  }
  // The rules switched on of a kind, one bit a rule index.
  std::uint16_t RulesOfKind(int kind) const { return kinds_[static_cast<std::size_t>(kind)]; }
  // The kinds, one bit a kind index, whose rules are not the same in the two tables: a game of any
  // other kind gets the same plays and trace from both.
  std::uint8_t KindsThatDiffer(const RuleTable& other) const;
  friend bool operator==(const RuleTable& a, const RuleTable& b) { return a.rules_ == b.rules_; }

 private:
  constexpr void Place(int index) {
    const auto bit = static_cast<std::uint16_t>(1u << index);
    for (std::uint16_t& kind : kinds_) kind = static_cast<std::uint16_t>(kind & ~bit);
    const Rule& rule = rules_[static_cast<std::size_t>(index)];
    if (rule.on) {
      kinds_[static_cast<std::size_t>(KindIndex(rule.league, rule.when, rule.homePark))] |= bit;
    }
  }
  std::array<Rule, kRuleCount> rules_;
  std::array<std::uint16_t, kKinds> kinds_{};
};

// The tables as they stand.
extern const RuleTable kStandingRules;

// The rule index of a name ("N3" or "n3"), or -1.
int RuleIndex(std::string_view name);

// "day, grass", "night, turf" (the home park).
const char* RuleKindText(const Rule& rule);

// A rule's conditions as the tables word them, for one line: "night, turf; line above -175 and
// below -140; totals 6.5 or 7.5", with "; divisions differ", "; away park grass" and "; off" as
// they hold.
std::string RuleConditionsText(const Rule& rule);

// The shortest decimal form of a bound or total: "-175", "7.5".
std::string RuleNumberText(float value);

}  // namespace dugout
