#include "logic/Backtest.h"

#include <bit>
#include <cstdio>

#include "logic/NumberForms.h"
#include "logic/PlayRules.h"

namespace dugout {

namespace {

void CountColumn(BacktestColumn& column, const RuledGame& ruled) {
  for (int i = 0; i < ruled.graded.count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const CategoryPlay& play = ruled.graded.plays[k];
    const float price = ruled.prices[k];
    column.categories[static_cast<std::size_t>(play.category - 1)].Add(play.grade, price);
    column.all.Add(play.grade, price);
    const std::uint16_t changed = play.side ? ruled.trace.changedSide : ruled.trace.changedTotal;
    for (unsigned mask = changed; mask != 0; mask &= mask - 1) {
      column.rules[static_cast<std::size_t>(std::countr_zero(mask))].Add(play.grade, price);
    }
  }
}

}  // namespace

void CountBacktestGame(BacktestFigures& figures, const GameRecord& game, Selection selection,
                       const Tables& tables, const RuleTable& variant) {
  const RuledGame standing = RuleGame(game, selection, tables);
  if (standing.status == RuledGame::kOtherTime || standing.status == RuledGame::kUnknownTeam) {
    return;
  }
  // What Predictions would store now: the rules' plays, or none for a game out of bounds.
  if (game.TotalPlay != standing.plays.TotalPlay || game.SidePlay != standing.plays.SidePlay) {
    ++figures.storedPlaysDiffer;
  }
  if (standing.status != RuledGame::kEvaluated) return;
  ++figures.gamesEvaluated;
  CountColumn(figures.standing, standing);
  CountColumn(figures.variant, RuleGame(game, selection, tables, variant));
}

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

std::string LuckText(const PricedRecord& record) {
  const std::optional<double> chance = NoEdgeChancePercent(record);
  if (!chance) return "-";
  if (*chance < 0.005) return "<0.01%";
  if (*chance >= 99.995 && *chance < 100) return ">99.99%";
  char text[16];
  std::snprintf(text, sizeof text, "%.2f%%", *chance);
  return text;
}

namespace {

// The name column, then for each side: plays, won, lost, push, units, return and luck.
constexpr int kNameWidth = 30;
constexpr int kWidths[] = {6, 5, 5, 5, 9, 9, 9};
constexpr const char* kHeads[] = {"Plays", "Won", "Lost", "Push", "Units", "Return", "Luck"};
constexpr const char* kGap = "   ";

std::string SideFields(const BacktestTally& tally) {
  const UnitsTally& u = tally.units;
  const std::string fields[] = {std::to_string(u.Plays()), std::to_string(u.wins),
                                std::to_string(u.losses),  std::to_string(u.pushes),
                                TenthsText(u.Won()),       TenthsText(u.ReturnPercent()) + "%",
                                LuckText(tally.record)};
  std::string text;
  for (std::size_t i = 0; i < std::size(kWidths); ++i) text += RightAligned(fields[i], kWidths[i]);
  return text;
}

void PutRow(CursorWriter& out, const std::string& name, const BacktestTally& standing,
            const BacktestTally& variant) {
  out.Put(LeftAligned(name, kNameWidth) + SideFields(standing) + kGap + SideFields(variant));
  out.EndLine();
}

void PutHeads(CursorWriter& out, const char* first) {
  std::string side;
  for (std::size_t i = 0; i < std::size(kWidths); ++i) side += RightAligned(kHeads[i], kWidths[i]);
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
      PutRow(out, std::string(league.name) + " " + KindName(kind), figures.standing.categories[k],
             figures.variant.categories[k]);
    }
  }
  PutRow(out, "All plays", figures.standing.all, figures.variant.all);
  out.EndLine();
  PutHeads(out, "Rule");
  for (int rule = 0; rule < kRuleCount; ++rule) {
    const auto r = static_cast<std::size_t>(rule);
    PutRow(out,
           std::string(RuleName(rule)) +
               (rule < kNationalRuleCount ? " National, " : " American, ") + RuleKindText(rule),
           figures.standing.rules[r], figures.variant.rules[r]);
  }
}

void WriteBacktestNotes(CursorWriter& out) {
  for (const char* line : {
           "Both sides are the plays the rules give every game with a line, a total and two",
           "known teams, graded against the stored scores; the stored plays are not used.",
           "Sides at the money line, totals at -110, one unit a play. A push returns its stake",
           "and risks nothing: return is units won per unit risked.",
           "Luck: how likely a bettor with no edge at the prices taken would do at least as well",
           "(pushes left out). With 15 rules looked at, a rule needs about 0.3% (5% / 15) before",
           "its record stands out from luck.",
           "A rule's row: the plays it changed; a play counts for each rule that changed it.",
       }) {
    out.Put(line);
    out.EndLine();
  }
}

}  // namespace dugout
