#include "logic/PlayRules.h"

#include <bit>

namespace dugout {

namespace {

constexpr int kGrass = 1;

}  // namespace

// The sum ends in .5, so the even neighbour is 2 away from an even play and 1 from an odd one;
// in integers, since the rule page counts the rules over every game.
int HalfStepUp(int totalPlay) {
  return totalPlay + 2 - (totalPlay & 1);
}
int HalfStepDown(int totalPlay) {
  return totalPlay - 2 + (totalPlay & 1);
}

bool IsEvaluable(float line, float total) {
  return total >= 5 && total <= 99 && line >= -250 && line <= 250;
}

namespace {

void Apply(const RuleAction& action, Plays& plays) {
  switch (action.total) {
    case TotalStep::kKeep:
      break;
    case TotalStep::kSetTo:
      plays.TotalPlay = action.totalValue;
      break;
    case TotalStep::kBy:
      plays.TotalPlay += action.totalValue;
      break;
    case TotalStep::kHalfStepUp:
      plays.TotalPlay = HalfStepUp(plays.TotalPlay);
      break;
    case TotalStep::kHalfStepDown:
      plays.TotalPlay = HalfStepDown(plays.TotalPlay);
      break;
  }
  plays.SidePlay += action.sideBy;
}

}  // namespace

const char* RuleName(int rule) {
  return rule >= 0 && rule < kRuleCount ? kStandingRules[rule].name : "";
}

const char* RuleKindText(int rule) {
  if (rule < 0 || rule >= kRuleCount) return "";
  return RuleKindText(kStandingRules[rule]);
}

Plays ComputePlays(const RuleTable& rules, float line, float total, int dayGame, int awayTeam,
                   int homeTeam, const Tables& tables, RuleTrace* trace) {
  if (trace != nullptr) *trace = {};
  const Team& away = tables.TeamNumber(awayTeam);
  const Team& home = tables.TeamNumber(homeTeam);
  Plays plays;
  // A day/night flag other than 1 or 0 matches neither kind of rule.
  if (dayGame != 1 && dayGame != 0) return plays;
  const RuleWhen when = dayGame == 1 ? RuleWhen::kDay : RuleWhen::kNight;
  const RulePark park = home.surface == kGrass ? RulePark::kGrass : RulePark::kArtificial;
  const League league = IsNationalLeague(homeTeam) ? League::kNational : League::kAmerican;
  const bool divisionsDiffer = away.division != home.division;
  const bool awayParkGrass = away.surface == kGrass;
  for (unsigned kind = rules.RulesOfKind(league, when, park); kind != 0; kind &= kind - 1) {
    const int index = std::countr_zero(kind);
    const Rule& rule = rules[index];
    if (!rule.line.Holds(line) || !rule.totals.Holds(total) ||
        (rule.divisionsDiffer && !divisionsDiffer) || (rule.awayParkGrass && !awayParkGrass)) {
      continue;
    }
    const Plays before = plays;
    Apply(rule.action, plays);
    if (trace != nullptr) {
      const auto bit = static_cast<std::uint16_t>(1u << index);
      trace->fired |= bit;
      if (plays.TotalPlay != before.TotalPlay) trace->changedTotal |= bit;
      if (plays.SidePlay != before.SidePlay) trace->changedSide |= bit;
    }
  }
  return plays;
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
  return tables.TeamNumber(sidePlay < 0 ? awayTeam : homeTeam).abbreviation;
}

}  // namespace dugout
