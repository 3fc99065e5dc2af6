#include "logic/PlayRules.h"

#include <iterator>

#include "logic/NumberForms.h"

namespace dugout {

namespace {

constexpr int kGrass = 1;

}  // namespace

int HalfStepUp(int totalPlay) {
  return static_cast<int>(RoundHalfEven(totalPlay + 1.5));
}
int HalfStepDown(int totalPlay) {
  return static_cast<int>(RoundHalfEven(totalPlay - 1.5));
}

bool IsEvaluable(float line, float total) {
  return total >= 5 && total <= 99 && line >= -250 && line <= 250;
}

namespace {

// What the rules look at, taken once from the game and the two teams.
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

void Under(Plays& p) {
  p.TotalPlay -= 1;
}
void Over(Plays& p) {
  p.TotalPlay += 1;
}
void Up(Plays& p) {
  p.TotalPlay = HalfStepUp(p.TotalPlay);
}
void Down(Plays& p) {
  p.TotalPlay = HalfStepDown(p.TotalPlay);
}

// Home team 1..12. Comparisons are on the real values; the bounds are strict.
constexpr Rule kNationalRules[] = {
    // N1
    {When::kDay, Park::kGrass,
     [](const GameFacts& g) {
       return g.divisionsDiffer && g.line > -150 && (g.total == 7 || g.total == 7.5f);
     },
     [](Plays& p) { p.TotalPlay = -1; }},
    // N2
    {When::kDay, Park::kArtificial,
     [](const GameFacts& g) { return g.line < -100 && g.total < 7.5f; }, Up},
    // N3
    {When::kNight, Park::kArtificial,
     [](const GameFacts& g) {
       return g.line < -140 && g.line > -175 && (g.total == 6.5f || g.total == 7.5f);
     },
     Down},
    // N4
    {When::kNight, Park::kGrass,
     [](const GameFacts& g) {
       return g.line < -150 && g.line > -175 && (g.total == 6 || g.total == 6.5f);
     },
     Over},
    // N5
    {When::kNight, Park::kArtificial,
     [](const GameFacts& g) { return g.awayParkGrass && g.line < -145 && g.line > -175; },
     [](Plays& p) {
       p.TotalPlay -= 1;
       p.SidePlay -= 1;
     }},
    // N6
    {When::kDay, Park::kArtificial,
     [](const GameFacts& g) { return g.awayParkGrass && g.total == 7; }, Over},
    // N7
    {When::kDay, Park::kArtificial,
     [](const GameFacts& g) { return g.awayParkGrass && g.line > -125; },
     [](Plays& p) { p.SidePlay += 1; }},
};

// Home team 13..26; these never back a side. A3 and A6 are the same rule and both apply.
constexpr Rule kAmericanRules[] = {
    // A1
    {When::kNight, Park::kArtificial,
     [](const GameFacts& g) { return g.line > -145 && (g.total == 8 || g.total == 8.5f); }, Under},
    // A2
    {When::kNight, Park::kArtificial,
     [](const GameFacts& g) { return g.line > -170 && g.line < -140 && g.total > 8.5f; }, Up},
    // A3
    {When::kNight, Park::kArtificial, [](const GameFacts& g) { return g.line > 100; }, Down},
    // A4
    {When::kNight, Park::kArtificial,
     [](const GameFacts& g) { return g.line > 100 && g.total == 8.5f; }, Down},
    // A5
    {When::kNight, Park::kArtificial,
     [](const GameFacts& g) { return g.line > -145 && g.divisionsDiffer; }, Down},
    // A6
    {When::kNight, Park::kArtificial, [](const GameFacts& g) { return g.line > 100; }, Down},
    // A7
    {When::kDay, Park::kGrass,
     [](const GameFacts& g) { return g.total == 8.5f || g.total == 9.5f; }, Under},
    // A8
    {When::kDay, Park::kGrass,
     [](const GameFacts& g) { return (g.total == 8.5f || g.total == 9.5f) && g.divisionsDiffer; },
     Down},
};

}  // namespace

const char* RuleName(int rule) {
  static constexpr const char* kNames[kRuleCount] = {"N1", "N2", "N3", "N4", "N5", "N6", "N7", "A1",
                                                     "A2", "A3", "A4", "A5", "A6", "A7", "A8"};
  return rule >= 0 && rule < kRuleCount ? kNames[rule] : "";
}

const char* RuleKindText(int rule) {
  if (rule < 0 || rule >= kRuleCount) return "";
  const Rule& r =
      rule < kNationalRuleCount ? kNationalRules[rule] : kAmericanRules[rule - kNationalRuleCount];
  if (r.when == When::kDay) return r.homePark == Park::kGrass ? "day, grass" : "day, turf";
  return r.homePark == Park::kGrass ? "night, grass" : "night, turf";
}

static_assert(std::size(kNationalRules) == kNationalRuleCount);
static_assert(std::size(kAmericanRules) == kAmericanRuleCount);

Plays ComputePlays(float line, float total, int dayGame, int awayTeam, int homeTeam,
                   const Tables& tables, RuleTrace* trace) {
  const Team& away = tables.TeamNumber(awayTeam);
  const Team& home = tables.TeamNumber(homeTeam);
  const GameFacts facts{line, total, away.division != home.division, away.surface == kGrass};
  const Park park = home.surface == kGrass ? Park::kGrass : Park::kArtificial;

  Plays plays;
  auto applyAll = [&](const auto& rules, int firstIndex) {
    int index = firstIndex;
    for (const Rule& rule : rules) {
      // A day/night flag other than 1 or 0 matches neither kind of rule.
      bool gameMatches =
          (rule.when == When::kDay && dayGame == 1) || (rule.when == When::kNight && dayGame == 0);
      if (gameMatches && rule.homePark == park && rule.holds(facts)) {
        const Plays before = plays;
        rule.apply(plays);
        if (trace != nullptr) {
          const auto bit = static_cast<std::uint16_t>(1u << index);
          trace->fired |= bit;
          if (plays.TotalPlay != before.TotalPlay) trace->changedTotal |= bit;
          if (plays.SidePlay != before.SidePlay) trace->changedSide |= bit;
        }
      }
      ++index;
    }
  };
  if (trace != nullptr) *trace = {};
  if (IsNationalLeague(homeTeam)) {
    applyAll(kNationalRules, 0);
  } else {
    applyAll(kAmericanRules, kNationalRuleCount);
  }
  return plays;
}

std::string_view TotalPlayText(int totalPlay) {
  if (totalPlay == 0) return {};
  if (totalPlay >= 2) return "Over *";
  if (totalPlay <= -2) return "Under *";
  return totalPlay < 0 ? "Under" : "Over";
}

std::string_view SidePlayText(int sidePlay, int awayTeam, int homeTeam, const Tables& tables) {
  if (sidePlay == 0) return {};
  return tables.TeamNumber(sidePlay < 0 ? awayTeam : homeTeam).abbreviation;
}

}  // namespace dugout
