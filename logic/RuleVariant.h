// A variant of the rule tables, as a small text a user writes: one change a line, in the words
// the tables use, each naming the rule first:
//   N3 off                     switched off (on switches it on again)
//   N3 line -180 -140          its strict money-line bounds: above the first, below the second;
//                              - for no bound
//   N3 totals 6.5 7.5 8        the totals it takes; also below 7.5, above 8.5 (strict, and
//                              before any listed totals), none, or any
//   N3 when night artificial   its kind: day or night, the home park grass or artificial (turf)
//   N3 divisions differ|any    whether the two teams' divisions must differ
//   N3 away grass|any          whether the away team's own park must be grass
// "#" begins a comment to the end of its line; blank lines are read past. A change replaces what
// the rule had for that condition; one rule's condition is changed once in a variant. Pure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "logic/RuleTable.h"

namespace dugout {

struct VariantFault {
  int line = 0;  // counted from 1
  std::string reason;
};

struct RuleVariant {
  RuleTable rules;
  int changes = 0;  // the lines that made a change
  std::vector<VariantFault> faults;
};

// The tables the text makes from `base`, and a fault for every line that cannot be read (the
// tables are then not to be used).
RuleVariant ReadVariant(std::string_view text, const RuleTable& base = kStandingRules);

// The lines that make `variant` from `base`, in rule order, each ended by a line break: what
// ReadVariant reads back to the same tables. Empty when they are the same.
std::string VariantText(const RuleTable& variant, const RuleTable& base = kStandingRules);

}  // namespace dugout
