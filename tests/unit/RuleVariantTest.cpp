// A variant of the rule tables read from its text: what each change does to its rule and to the
// plays of a game, every kind of bad line with its reason, and the text a variant writes back.
#include <gtest/gtest.h>

#include <functional>

#include "logic/PlayRules.h"
#include "logic/RuleVariant.h"

namespace dugout {
namespace {

// Zero-based positions in the rule table, in the order RuleName gives them: the seven N rules come
// first, so the A rules start at 7 and A2 is 7 + 1 = 8. A rule inserted before one of these would
// silently point the cases at another rule.
constexpr int N1 = 0, N2 = 1, N3 = 2, N5 = 4, N6 = 5, A2 = 8, A3 = 9;

// A bound that is in force. An empty Bound, written {} in the cases below, is the "-" of the text:
// no limit on that side.
Bound At(float value) {
  return {true, value};
}

struct GoodCase {
  const char* text;
  int rule;
  std::function<void(Rule&)> change;  // what the text does to the rule as it stands
  // Counts the change lines read, not the rules that end up different: "N3 on" leaves its rule as
  // it was and still counts 1, and three lines on one rule count 3.
  int changes = 1;
};

// Each case states only the difference from the standing rule, so whatever its function leaves
// alone must come through the reading unchanged.
TEST(RuleVariant, EachChangeReplacesItsConditionOfItsRuleOnly) {
  const GoodCase cases[] = {
      {"N3 off", N3, [](Rule& r) { r.on = false; }},
      {"n3 OFF", N3, [](Rule& r) { r.on = false; }},
      {"N3 on", N3, [](Rule&) {}},
      {"N3 line -180 -140", N3,
       [](Rule& r) {
         // Both bounds are replaced together, the lower one first; a line change never keeps one
         // of the old bounds.
         r.line = {At(-180), At(-140)};
       }},
      {"N3 line - -150", N3,
       [](Rule& r) {
         r.line = {{}, At(-150)};
       }},
      {"N3 line -170.5 -", N3,
       [](Rule& r) {
         r.line = {At(-170.5f), {}};
       }},
      {"A3 line +105 -", A3,
       [](Rule& r) {
         // A plus sign before a number is accepted and means the same as none.
         r.line = {At(105), {}};
       }},
      {"N3 line - -", N3, [](Rule& r) { r.line = {}; }},
      {"N3 totals 6.5 7.5 8", N3,
       [](Rule& r) {
         // N3 already lists its totals as it stands, so the set is replaced and the listed flag
         // needs no change.
         r.totals.set = TotalSet{6.5f, 7.5f, 8};
       }},
      {"N3 totals 8 6.5 8", N3,
       [](Rule& r) {
         // The totals are held as a set: 8 6.5 8 reads the same as 6.5 8, with neither the order
         // nor the repeat kept.
         r.totals.set = TotalSet{6.5f, 8};
       }},
      {"N2 totals below 7", N2,
       [](Rule& r) {
         r.totals.range = {{}, At(7)};
       }},
      {"A2 totals above 8.5 below 12", A2,
       [](Rule& r) {
         r.totals.range = {At(8.5f), At(12)};
       }},
      {"A2 totals above 8.5 9 10", A2,
       [](Rule& r) {
         // A2 stands with the range above 8.5 and no list. The text repeats that range, so the
         // rule differs only by gaining a list, and the flag has to be raised along with the set.
         r.totals.listed = true;
         r.totals.set = TotalSet{9, 10};
       }},
      {"N1 totals any", N1, [](Rule& r) { r.totals = {}; }},
      {"N1 totals none", N1,
       [](Rule& r) {
         // None and any differ by this flag alone: a list with nothing in it takes no total, while
         // no list and no range takes every total.
         r.totals = {};
         r.totals.listed = true;
       }},
      {"N3 when day grass", N3,
       [](Rule& r) {
         // One "when" change sets the time of day and the home park together.
         r.when = RuleWhen::kDay;
         r.homePark = RulePark::kGrass;
       }},
      {"N1 when night turf", N1,
       [](Rule& r) {
         r.when = RuleWhen::kNight;
         r.homePark = RulePark::kArtificial;
       }},
      {"N1 divisions any", N1, [](Rule& r) { r.divisionsDiffer = false; }},
      {"N6 divisions differ", N6, [](Rule& r) { r.divisionsDiffer = true; }},
      {"N5 away any", N5, [](Rule& r) { r.awayParkGrass = false; }},
      {"N1 away grass", N1, [](Rule& r) { r.awayParkGrass = true; }},
      {"# a comment\n\n   \t\nN3 off   # and another\r\n", N3, [](Rule& r) { r.on = false; }},
      {"N3 off\nN3 line - -150\r\nN3 totals 7.5", N3,
       [](Rule& r) {
         // Several lines may change one rule as long as each changes a different condition; a
         // second change of the same condition is a fault. The mixed line endings are part of the
         // case.
         r.on = false;
         r.line = {{}, At(-150)};
         r.totals.set = TotalSet{7.5f};
       },
       3},
  };
  for (const GoodCase& c : cases) {
    const RuleVariant variant = ReadVariant(c.text);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(variant.faults.empty()) << c.text << ": " << variant.faults.front().reason;
    EXPECT_EQ(variant.changes, c.changes) << c.text;
    // The expected table is the standing one with a single rule copied out, changed and put back.
    RuleTable expected = kStandingRules;
    Rule rule = expected[c.rule];
    c.change(rule);
    expected.Change(c.rule, rule);
    // Every rule is compared, not just the one named, so a change that spills over to a neighbour
    // fails here under that neighbour's name.
    for (int index = 0; index < kRuleCount; ++index) {
      EXPECT_EQ(variant.rules[index], expected[index]) << c.text << ": " << RuleName(index);
    }
    // What the variant writes back reads as the same tables.
    const RuleVariant again = ReadVariant(VariantText(variant.rules));
    EXPECT_TRUE(again.faults.empty()) << VariantText(variant.rules);
    EXPECT_EQ(again.rules, variant.rules) << c.text << " wrote " << VariantText(variant.rules);
  }
  const RuleVariant empty = ReadVariant("# nothing but this\n\n");
  EXPECT_EQ(empty.changes, 0);
  EXPECT_TRUE(empty.faults.empty());
  EXPECT_EQ(empty.rules, kStandingRules);
  // A variant is written as its differences from the standing rules, so the standing table itself
  // writes nothing.
  EXPECT_EQ(VariantText(kStandingRules), "");
  // The text written back is in a fixed form: rules in table order, names and words in their usual
  // case, and "off" ahead of "line" although the input gave them the other way round.
  EXPECT_EQ(VariantText(ReadVariant("n3 LINE -180 -140\nN3 off\nA2 totals above 8.5 9\n").rules),
            "N3 off\nN3 line -180 -140\nA2 totals above 8.5 9\n");
}

// PHI (turf) hosting PIT (turf) at night on -160 and 7.5 takes N3 alone as the tables stand.
TEST(RuleVariant, ChangedRulesChangeThePlaysOfTheGamesTheyNowTake) {
  constexpr int PIT = 9, PHI = 8, CHC = 2, CIN = 3;
  // Plays are given as total, then side. N3 lowers the total by a step and a half, rounded half to
  // even: 0 - 1.5 gives -2. For CHC at CIN, N2 makes the total 2, N6 adds 1 and N7 adds 1 to the
  // side, hence {3, 1}; with N6 off the total stays at 2.
  const struct {
    const char* text;
    float line, total;
    int dayGame, away, home;
    Plays standing, variant;
  } cases[] = {
      {"N3 off", -160, 7.5f, 0, PIT, PHI, {-2, 0}, {0, 0}},
      {"N3 line -180 -140", -178, 7.5f, 0, PIT, PHI, {0, 0}, {-2, 0}},
      {"N3 line -180 -140", -140, 7.5f, 0, PIT, PHI, {0, 0}, {0, 0}},  // still strict
      {"N3 line - -165", -160, 7.5f, 0, PIT, PHI, {-2, 0}, {0, 0}},
      {"N3 totals 6.5 7.5 8", -160, 8, 0, PIT, PHI, {0, 0}, {-2, 0}},
      {"N3 totals 8", -160, 7.5f, 0, PIT, PHI, {-2, 0}, {0, 0}},
      {"N3 when day artificial", -160, 7.5f, 1, PIT, PHI, {0, 0}, {-2, 0}},
      {"N3 when day artificial", -160, 7.5f, 0, PIT, PHI, {-2, 0}, {0, 0}},
      // CHC at CIN by day on -110 and 7: N2, N6, N7 as they stand; N6 off leaves N2 and N7.
      {"N6 off", -110, 7, 1, CHC, CIN, {3, 1}, {2, 1}},
      // PIT's park is turf: N7 needs grass as it stands.
      {"N7 away any\nN7 line - -", -130, 9, 1, PIT, CIN, {0, 0}, {0, 1}},
  };
  for (const auto& c : cases) {
    const RuleVariant variant = ReadVariant(c.text);
    ASSERT_TRUE(variant.faults.empty()) << c.text;
    // The call without a table uses the standing rules. Checking it first shows that any
    // difference in the next check comes from the variant's text.
    EXPECT_EQ(ComputePlays(c.line, c.total, c.dayGame, c.away, c.home, FixedTables()), c.standing)
        << c.text;
    EXPECT_EQ(
        ComputePlays(variant.rules, c.line, c.total, c.dayGame, c.away, c.home, FixedTables()),
        c.variant)
        << c.text << " on " << c.line << "/" << c.total;
  }
}

TEST(RuleVariant, EveryBadLineIsToldWithItsNumberAndReason) {
  const struct {
    const char* text;
    // Lines count from 1, with comments and blank lines included. A repeated change is reported on
    // the later line, and its reason names the earlier one.
    int line;
    const char* reason;
  } cases[] = {
      {"N9 off", 1, "'N9' is no rule: the rules are N1 to N7 and A1 to A8"},
      {"# first\nX off", 2, "'X' is no rule: the rules are N1 to N7 and A1 to A8"},
      {"N3", 1, "N3 needs a change: off, on, line, totals, when, divisions or away"},
      {"N3 sideways", 1,
       "'sideways' is no change of a rule: off, on, line, totals, when, divisions or away"},
      {"N3 off now", 1, "N3 off takes nothing after it; 'now' is left over"},
      {"N3 line -180", 1,
       "line takes two bounds, the line above the first and below the second, each a number or - "
       "for none: N3 line -180 -140"},
      {"N3 line -180 -140 -100", 1,
       "line takes two bounds, the line above the first and below the second, each a number or - "
       "for none: N3 line -180 -140"},
      {"N3 line abc -140", 1, "'abc' is not a number or -"},
      {"N3 line -180 inf", 1, "'inf' is not a number or -"},
      {"N3 line -140 -180", 1,
       "no line is above -140 and below -180: the first bound must be the lower"},
      {"N3 line -140 -140", 1,
       "no line is above -140 and below -140: the first bound must be the lower"},
      {"N3 totals", 1,
       "totals takes the totals the rule takes (N3 totals 6.5 7.5 8), below or above a total (N2 "
       "totals below 7.5), none or any"},
      {"N3 totals 7.3", 1, "'7.3' is not a total: whole or half runs from 5 to 99"},
      {"N3 totals 4.5", 1, "'4.5' is not a total: whole or half runs from 5 to 99"},
      {"N3 totals 99.5", 1, "'99.5' is not a total: whole or half runs from 5 to 99"},
      {"N3 totals 7 any", 1, "'any' is not a total: whole or half runs from 5 to 99"},
      {"N3 totals above 9 below 8", 1, "no total is above 9 and below 8"},
      {"N3 totals above", 1, "totals above needs a total after it"},
      {"N3 totals above 8 above 9", 1, "totals above is given twice"},
      {"N3 totals below x", 1, "'x' is not a number"},
      {"N3 when night", 1,
       "when takes day or night and the home park, grass or artificial: N3 when night artificial"},
      {"N3 when dusk grass", 1,
       "'dusk': when takes day or night and the home park, grass or artificial: N3 when night "
       "artificial"},
      {"N3 when night Sand", 1,
       "'Sand': when takes day or night and the home park, grass or artificial: N3 when night "
       "artificial"},
      {"N1 divisions maybe", 1,
       "divisions takes differ or any: whether the two teams' divisions must differ"},
      {"N5 away turf", 1,
       "away takes grass or any: whether the away team's own park must be grass"},
      {"N2 line - -90\nN2 line -200 -", 2, "N2's line is already changed on line 1"},
      {"N2 off\n\nN2 on", 3, "N2's switching is already changed on line 1"},
      {"A7 totals 8\nA7 totals any", 2, "A7's totals is already changed on line 1"},
      {"N3 sideways\x01\xff", 1,
       "'sideways?"
       "?' is no change of a rule: off, on, line, totals, when, divisions or away"},
      {"N3 abcdefghijklmnopqrstuvwxyz", 1,
       "'abcdefghijklmnopqrstuvwx...' is no change of a rule: off, on, line, totals, when, "
       "divisions or away"},
  };
  for (const auto& c : cases) {
    const RuleVariant variant = ReadVariant(c.text);
    // Exactly one fault per text: a bad line gives its first reason and no follow-up ones. The
    // assertion also stops the test before faults[0] is read from an empty list.
    ASSERT_EQ(variant.faults.size(), 1u) << c.text;
    EXPECT_EQ(variant.faults[0].line, c.line) << c.text;
    EXPECT_EQ(variant.faults[0].reason, c.reason) << c.text;
  }
  // Every bad line is told, and the good ones between them are read all the same.
  const RuleVariant several = ReadVariant("N3 off\nN9 off\nA1 line x -\nA2 off\nA2 off\n");
  ASSERT_EQ(several.faults.size(), 3u);
  EXPECT_EQ(several.faults[0].line, 2);
  EXPECT_EQ(several.faults[1].line, 3);
  EXPECT_EQ(several.faults[2].line, 5);
}

}  // namespace
}  // namespace dugout
