// The rule table against the rules as they were written before they became data: a copy of that
// code, frozen here, must give the same plays and the same trace for every game that matters.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "logic/NumberForms.h"
#include "logic/PlayRules.h"
#include "logic/RuleTable.h"

namespace dugout {
namespace {

// The rules as two arrays of conditions and effects, as they stood; kept only to compare against.
namespace frozen {

struct GameFacts {
  float line;
  float total;
  bool divisionsDiffer;
  bool awayParkGrass;
};
enum class When { kDay, kNight };
enum class Park { kGrass, kArtificial };
struct Rule {
  When when;
  Park homePark;
  bool (*holds)(const GameFacts&);
  void (*apply)(Plays&);
};
int Up(int p) {
  return static_cast<int>(RoundHalfEven(p + 1.5));
}
int Down(int p) {
  return static_cast<int>(RoundHalfEven(p - 1.5));
}
void Under(Plays& p) {
  p.TotalPlay -= 1;
}
void Over(Plays& p) {
  p.TotalPlay += 1;
}
void HalfUp(Plays& p) {
  p.TotalPlay = Up(p.TotalPlay);
}
void HalfDown(Plays& p) {
  p.TotalPlay = Down(p.TotalPlay);
}
constexpr Rule kNational[] = {
    {When::kDay, Park::kGrass,
     [](const GameFacts& g) {
       return g.divisionsDiffer && g.line > -150 && (g.total == 7 || g.total == 7.5f);
     },
     [](Plays& p) { p.TotalPlay = -1; }},
    {When::kDay, Park::kArtificial,
     [](const GameFacts& g) { return g.line < -100 && g.total < 7.5f; }, HalfUp},
    {When::kNight, Park::kArtificial,
     [](const GameFacts& g) {
       return g.line < -140 && g.line > -175 && (g.total == 6.5f || g.total == 7.5f);
     },
     HalfDown},
    {When::kNight, Park::kGrass,
     [](const GameFacts& g) {
       return g.line < -150 && g.line > -175 && (g.total == 6 || g.total == 6.5f);
     },
     Over},
    {When::kNight, Park::kArtificial,
     [](const GameFacts& g) { return g.awayParkGrass && g.line < -145 && g.line > -175; },
     [](Plays& p) {
       p.TotalPlay -= 1;
       p.SidePlay -= 1;
     }},
    {When::kDay, Park::kArtificial,
     [](const GameFacts& g) { return g.awayParkGrass && g.total == 7; }, Over},
    {When::kDay, Park::kArtificial,
     [](const GameFacts& g) { return g.awayParkGrass && g.line > -125; },
     [](Plays& p) { p.SidePlay += 1; }},
};
constexpr Rule kAmerican[] = {
    {When::kNight, Park::kArtificial,
     [](const GameFacts& g) { return g.line > -145 && (g.total == 8 || g.total == 8.5f); }, Under},
    {When::kNight, Park::kArtificial,
     [](const GameFacts& g) { return g.line > -170 && g.line < -140 && g.total > 8.5f; }, HalfUp},
    {When::kNight, Park::kArtificial, [](const GameFacts& g) { return g.line > 100; }, HalfDown},
    {When::kNight, Park::kArtificial,
     [](const GameFacts& g) { return g.line > 100 && g.total == 8.5f; }, HalfDown},
    {When::kNight, Park::kArtificial,
     [](const GameFacts& g) { return g.line > -145 && g.divisionsDiffer; }, HalfDown},
    {When::kNight, Park::kArtificial, [](const GameFacts& g) { return g.line > 100; }, HalfDown},
    {When::kDay, Park::kGrass,
     [](const GameFacts& g) { return g.total == 8.5f || g.total == 9.5f; }, Under},
    {When::kDay, Park::kGrass,
     [](const GameFacts& g) { return (g.total == 8.5f || g.total == 9.5f) && g.divisionsDiffer; },
     HalfDown},
};

Plays ComputePlays(float line, float total, int dayGame, int awayTeam, int homeTeam,
                   const Tables& tables, RuleTrace* trace) {
  const Team& away = tables.TeamNumber(awayTeam);
  const Team& home = tables.TeamNumber(homeTeam);
  const GameFacts facts{line, total, away.division != home.division, away.surface == 1};
  const Park park = home.surface == 1 ? Park::kGrass : Park::kArtificial;
  Plays plays;
  auto applyAll = [&](const auto& rules, int index) {
    for (const Rule& rule : rules) {
      bool gameMatches =
          (rule.when == When::kDay && dayGame == 1) || (rule.when == When::kNight && dayGame == 0);
      if (gameMatches && rule.homePark == park && rule.holds(facts)) {
        const Plays before = plays;
        rule.apply(plays);
        const auto bit = static_cast<std::uint16_t>(1u << index);
        trace->fired |= bit;
        if (plays.TotalPlay != before.TotalPlay) trace->changedTotal |= bit;
        if (plays.SidePlay != before.SidePlay) trace->changedSide |= bit;
      }
      ++index;
    }
  };
  *trace = {};
  if (IsNationalLeague(homeTeam)) {
    applyAll(kNational, 0);
  } else {
    applyAll(kAmerican, kNationalRuleCount);
  }
  return plays;
}

const char* KindText(int rule) {
  const Rule& r =
      rule < kNationalRuleCount ? kNational[rule] : kAmerican[rule - kNationalRuleCount];
  if (r.when == When::kDay) return r.homePark == Park::kGrass ? "day, grass" : "day, turf";
  return r.homePark == Park::kGrass ? "night, grass" : "night, turf";
}

}  // namespace frozen

// One pair of teams for each thing the rules can tell apart in a pair: the home team's league
// and park, the away team's park, and whether the divisions differ (the away team from either
// league, since the rules look only at its flags).
std::vector<std::pair<int, int>> OnePairOfEachClass(const Tables& tables) {
  std::map<std::tuple<bool, int, int, bool, bool>, std::pair<int, int>> pairs;
  for (int home = 1; home <= kTeamCount; ++home) {
    for (int away = 1; away <= kTeamCount; ++away) {
      if (away == home) continue;
      const Team& h = tables.TeamNumber(home);
      const Team& a = tables.TeamNumber(away);
      pairs.try_emplace({IsNationalLeague(home), h.surface, a.surface, h.division != a.division,
                         IsNationalLeague(away)},
                        away, home);
    }
  }
  std::vector<std::pair<int, int>> chosen;
  for (const auto& [key, pair] : pairs) chosen.push_back(pair);
  return chosen;
}

// Every line a game file can hold in the range the rules are evaluated on (tenths, as stored),
// every total from 5 to 16 in tenths and the no-total 99 and a few far ones, the flags of both
// kinds and of neither, and one pair of teams of each class: about 40 million games, each with
// the same plays and trace from the table as from the frozen rules.
TEST(RuleTable, GivesThePlaysAndTraceOfTheRulesAsTheyWereForEveryGame) {
  const Tables& tables = FixedTables();
  const auto pairs = OnePairOfEachClass(tables);
  ASSERT_EQ(pairs.size(), 32u) << "every class of pair the rules can tell apart";
  std::vector<float> totals;
  for (int tenths = 50; tenths <= 160; ++tenths) totals.push_back(static_cast<float>(tenths) / 10);
  for (const float far : {20.0f, 50.5f, 98.9f, 99.0f}) totals.push_back(far);
  long long games = 0, differing = 0;
  int firedAtAll = 0;
  for (const auto& [away, home] : pairs) {
    for (const int dayGame : {1, 0, 2}) {
      for (int lineTenths = -2500; lineTenths <= 2500; ++lineTenths) {
        const float line = static_cast<float>(lineTenths) / 10;
        for (const float total : totals) {
          RuleTrace was, now;
          const Plays old = frozen::ComputePlays(line, total, dayGame, away, home, tables, &was);
          const Plays got = ComputePlays(line, total, dayGame, away, home, tables, &now);
          ++games;
          firedAtAll |= was.fired;
          if (got != old || now.fired != was.fired || now.changedTotal != was.changedTotal ||
              now.changedSide != was.changedSide) {
            if (++differing <= 5) {
              ADD_FAILURE() << "away " << away << " home " << home << " day " << dayGame << " line "
                            << line << " total " << total << ": " << got.TotalPlay << "/"
                            << got.SidePlay << " for " << old.TotalPlay << "/" << old.SidePlay;
            }
          }
          // Without a trace, the same plays.
          if (lineTenths % 50 == 0 &&
              ComputePlays(line, total, dayGame, away, home, tables) != old) {
            ++differing;
          }
        }
      }
    }
  }
  EXPECT_EQ(differing, 0) << "of " << games << " games";
  EXPECT_EQ(firedAtAll, (1 << kRuleCount) - 1) << "every rule fired on some game compared";
}

// The half steps in integers are the rounding they stand for, far beyond any play the rules make.
TEST(RuleTable, HalfStepsAreTheRoundingTheyStandFor) {
  for (int play = -100000; play <= 100000; ++play) {
    ASSERT_EQ(HalfStepUp(play), frozen::Up(play)) << play;
    ASSERT_EQ(HalfStepDown(play), frozen::Down(play)) << play;
  }
}

TEST(RuleTable, NamesKindsAndLeaguesAreTheTablesOwn) {
  const char* names[kRuleCount] = {"N1", "N2", "N3", "N4", "N5", "N6", "N7", "A1",
                                   "A2", "A3", "A4", "A5", "A6", "A7", "A8"};
  for (int rule = 0; rule < kRuleCount; ++rule) {
    const Rule& r = kStandingRules[rule];
    EXPECT_STREQ(RuleName(rule), names[rule]);
    EXPECT_STREQ(RuleKindText(rule), frozen::KindText(rule)) << names[rule];
    EXPECT_EQ(r.league, rule < kNationalRuleCount ? League::kNational : League::kAmerican);
    EXPECT_TRUE(r.on);
    EXPECT_EQ(RuleIndex(names[rule]), rule);
    EXPECT_EQ(RuleIndex(std::string(1, static_cast<char>(names[rule][0] + 32)) + names[rule][1]),
              rule);
  }
  EXPECT_STREQ(RuleName(kRuleCount), "");
  EXPECT_STREQ(RuleKindText(-1), "");
  for (const char* notRule : {"N8", "A0", "A9", "N", "N10", "X1", ""}) {
    EXPECT_EQ(RuleIndex(notRule), -1) << notRule;
  }
}

TEST(RuleTable, ConditionsReadAsTheTablesWordThem) {
  const struct {
    int rule;
    const char* text;
  } cases[] = {
      {0, "day, grass; line above -150; totals 7 or 7.5; divisions differ"},
      {1, "day, turf; line below -100; totals below 7.5"},
      {2, "night, turf; line above -175 and below -140; totals 6.5 or 7.5"},
      {4, "night, turf; line above -175 and below -145; away park grass"},
      {8, "night, turf; line above -170 and below -140; totals above 8.5"},
      {9, "night, turf; line above 100"},
      {13, "day, grass; totals 8.5 or 9.5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RuleConditionsText(kStandingRules[c.rule]), c.text);
  }
  Rule r = kStandingRules[2];
  r.totals.set = TotalSet{6.5f, 7.5f, 8};
  r.line.above = {};
  r.on = false;
  EXPECT_EQ(RuleConditionsText(r), "night, turf; line below -140; totals 6.5, 7.5 or 8; off");
}

TEST(RuleTable, ATotalSetHoldsWholeAndHalfRunsOnly) {
  TotalSet set{5, 7.5f, 99, 4.5f, 99.5f, 7.3f};
  EXPECT_EQ(set.Values(), (std::vector<float>{5, 7.5f, 99}));
  for (const float in : {5.0f, 7.5f, 99.0f}) EXPECT_TRUE(set.Contains(in)) << in;
  for (const float out : {7.0f, 4.5f, 99.5f, 7.3f, 7.50001f, NAN, INFINITY, -7.5f, 1e30f}) {
    EXPECT_FALSE(set.Contains(out)) << out;
  }
  EXPECT_TRUE(TotalSet().Empty());
  EXPECT_FALSE(set.Empty());
}

}  // namespace
}  // namespace dugout
