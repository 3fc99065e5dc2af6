#include "logic/PlayRules.h"

#include <bit>

namespace dugout {

// The sum ends in .5, so the even neighbour is 2 away from an even play and 1 from an odd one;
// in integers, since the rule page counts the rules over every game.
int HalfStepUp(int totalPlay) {
  return totalPlay + 2 - (totalPlay & 1);
}
int HalfStepDown(int totalPlay) {
  return totalPlay - 2 + (totalPlay & 1);
}

namespace {

// Each step as arithmetic on the total play p: keep * p + the action's value when it takes one +
// half * (2 - (p & 1)), the last the half step to the even neighbour. A season's games meet the
// rules in no order a branch could learn, so a rule is applied or not by a choice of values.
struct StepTerms {
  int keep;
  int takesValue;
  int half;
};
constexpr StepTerms kStepTerms[] = {
    {1, 0, 0},   // kKeep
    {0, 1, 0},   // kSetTo
    {1, 1, 0},   // kBy
    {1, 0, 1},   // kHalfStepUp
    {1, 0, -1},  // kHalfStepDown
};

int SteppedTotal(const RuleAction& action, int totalPlay) {
  const StepTerms& terms = kStepTerms[static_cast<std::size_t>(action.total)];
  return terms.keep * totalPlay + terms.takesValue * action.totalValue +
         terms.half * (2 - (totalPlay & 1));
}

}  // namespace

const char* RuleName(int rule) {
  return rule >= 0 && rule < kRuleCount ? kStandingRules[rule].name : "";
}

const char* RuleKindText(int rule) {
  if (rule < 0 || rule >= kRuleCount) return "";
  return RuleKindText(kStandingRules[rule]);
}

Plays ComputePlays(const RuleTable& rules, float line, float total, const GameFacts& facts,
                   RuleTrace* trace) {
  Plays plays;
  RuleTrace seen;
  if (facts.kind >= 0) {
    const int totalKey = TotalSet::Key(total);
    for (unsigned mask = rules.RulesOfKind(facts.kind); mask != 0; mask &= mask - 1) {
      const int index = std::countr_zero(mask);
      const Rule& rule = rules[index];
      const bool holds = rule.line.Holds(line) & rule.totals.Holds(total, totalKey) &
                         (!rule.divisionsDiffer | facts.divisionsDiffer) &
                         (!rule.awayParkGrass | facts.awayParkGrass);
      const Plays after{holds ? SteppedTotal(rule.action, plays.TotalPlay) : plays.TotalPlay,
                        plays.SidePlay + (holds ? rule.action.sideBy : 0)};
      seen.fired |= static_cast<std::uint16_t>(static_cast<unsigned>(holds) << index);
      seen.changedTotal |= static_cast<std::uint16_t>(
          static_cast<unsigned>(after.TotalPlay != plays.TotalPlay) << index);
      seen.changedSide |= static_cast<std::uint16_t>(
          static_cast<unsigned>(after.SidePlay != plays.SidePlay) << index);
      plays = after;
    }
  }
  if (trace != nullptr) *trace = seen;
  return plays;
}

Plays ComputePlays(const RuleTable& rules, float line, float total, int dayGame, int awayTeam,
                   int homeTeam, const Tables& tables, RuleTrace* trace) {
  return ComputePlays(rules, line, total, FactsOf(dayGame, awayTeam, homeTeam, tables), trace);
}

Plays ComputePlays(float line, float total, int dayGame, int awayTeam, int homeTeam,
                   const Tables& tables, RuleTrace* trace) {
  return ComputePlays(kStandingRules, line, total, dayGame, awayTeam, homeTeam, tables, trace);
}

std::string_view TotalPlayText(int totalPlay) {
  if (totalPlay == 0) return {};
  if (totalPlay >= 2) return "Over *";
  if (totalPlay <= -2) return "Under *";
  return totalPlay < 0 ? "Under" : "Over";
}

std::string_view SidePlayText(int sidePlay, int awayTeam, int homeTeam, const Tables& tables) {
  if (sidePlay == 0) return {};
  return tables.TeamNumber(SidePlayTeam(sidePlay, awayTeam, homeTeam)).abbreviation;
}

}  // namespace dugout
