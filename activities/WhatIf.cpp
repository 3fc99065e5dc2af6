#include "activities/WhatIf.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <span>
#include <string>

#include "logic/Backtest.h"
#include "logic/Files.h"
#include "logic/NumberForms.h"
#include "logic/ReviewLines.h"
#include "logic/RuleTable.h"
#include "logic/RuleVariant.h"
#include "logic/Units.h"
#include "ui/Keys.h"
#include "ui/SCRNDISP.h"
#include "ui/ScreenNames.h"

namespace dugout {

namespace {

struct Field {
  int column, width;
};
constexpr Field kOnField{7, 3}, kAboveField{11, 6}, kBelowField{18, 6}, kStandingPlays{26, 5},
    kStandingUnits{32, 8}, kVariantPlays{43, 5}, kVariantUnits{49, 8}, kChangeField{59, 8};
constexpr int kFirstRuleRow = 6, kAllPlaysRow = 21, kMessageRow = 22, kMarkColumn = 2,
              kMessageColumn = 3, kTitleRow = 3, kTitleColumn = 60;
// A bound moves by five cents a key, within the line list's prices.
constexpr float kBoundStep = 5, kMostBound = 250;
constexpr const char* kVariantFile = "VARIANT";

void Print(Console& console, int row, const Field& field, const std::string& text) {
  console.PrintAt(RightAlignedInField(text, field.width, std::string(field.width, '*')), row,
                  field.column, console.TextAttribute());
}

std::string BoundText(const Bound& bound) {
  return bound.set ? RuleNumberText(bound.value) : "-";
}

// One key's move of a bound: up from no bound starts at the least price, down at the most; past
// the far end of the list it is no bound again.
void MoveBound(Bound& bound, float step) {
  if (!bound.set) {
    bound = {true, step > 0 ? -kMostBound : kMostBound};
    return;
  }
  bound.value += step;
  if (bound.value < -kMostBound || bound.value > kMostBound) bound = {};
}

void PrintTallies(Console& console, int row, const UnitsTally& standing,
                  const UnitsTally& variant) {
  Print(console, row, kStandingPlays, std::to_string(standing.Plays()));
  Print(console, row, kStandingUnits, TenthsText(standing.Won()));
  Print(console, row, kVariantPlays, std::to_string(variant.Plays()));
  Print(console, row, kVariantUnits, TenthsText(variant.Won()));
  Print(console, row, kChangeField, TenthsText(variant.Won() + standing.Won() * -1));
}

void Show(Console& console, const LibraryImage& library, const RuleTable& rules,
          const BacktestFigures& figures, int chosen, const char* title,
          const std::string& message) {
  ShowLibraryScreen(console, library, screen::kWhatIf);
  console.SetTextAttribute(attr::kBright);
  const BacktestColumn standing = SideColumn(figures, BacktestSide::kStanding);
  const BacktestColumn variant = SideColumn(figures, BacktestSide::kVariant);
  for (int index = 0; index < kRuleCount; ++index) {
    const int row = kFirstRuleRow + index;
    const Rule& rule = rules[index];
    if (index == chosen) console.PrintAt(">", row, kMarkColumn, console.TextAttribute());
    Print(console, row, kOnField, rule.on ? "on" : "off");
    Print(console, row, kAboveField, BoundText(rule.line.above));
    Print(console, row, kBelowField, BoundText(rule.line.below));
    const auto r = static_cast<std::size_t>(index);
    PrintTallies(console, row, standing.rules[r].Units(figures.slots),
                 variant.rules[r].Units(figures.slots));
  }
  PrintTallies(console, kAllPlaysRow, standing.all.Units(figures.slots),
               variant.all.Units(figures.slots));
  console.PrintAt(title, kTitleRow, kTitleColumn, console.TextAttribute());
  console.PrintAt(message, kMessageRow, kMessageColumn, console.TextAttribute());
  console.SetTextAttribute(attr::kNormal);
}

// The variant as `dugout backtest` reads it.
std::string VariantAsWritten(const RuleTable& rules) {
  const std::string text = VariantText(rules);
  return text.empty() ? "# the rule tables as they stand\n" : text;
}

// Whether a VARIANT is there that says something else than text: a variant of the user's own,
// perhaps written by hand, that a W must not replace unasked.
bool OtherVariantThere(const std::string& text) {
  std::ifstream in(kVariantFile, std::ios::binary);
  if (!in) return false;
  std::string there(text.size() + 1, '\0');
  in.read(there.data(), static_cast<std::streamsize>(there.size()));
  there.resize(static_cast<std::size_t>(in.gcount()));
  return there != text;
}

// The variant written as a file for `dugout backtest`, whole or not at all; what became of it in
// words for the page.
std::string WriteVariant(const std::string& text) {
  try {
    ReplaceFile(kVariantFile,
                std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  } catch (const RecordFileError& failure) {
    return failure.what();
  }
  return std::string(kVariantFile) + " written: dugout backtest " + kVariantFile;
}

}  // namespace

void RunWhatIf(App& app, StoredSeason& season, Selection selection) {
  Console& console = app.console;
  RuleTable rules = kStandingRules;
  int chosen = 0;
  std::string message;
  bool replaceAsked = false;  // the last key was a W that found another VARIANT there
  std::unique_ptr<BacktestFigures> figures;
  while (true) {
    // The whole season again for every change: a variant's figures are never a guess from the
    // last ones.
    if (!figures) {
      figures = std::make_unique<BacktestFigures>();
      const BacktestVariant variant(rules);
      season.VisitGames([&](const GameRecord& game) {
        CountBacktestGame(*figures, game, selection, app.tables, variant);
      });
    }
    Show(console, app.library, rules, *figures, chosen, ScoreboardTitle(selection), message);
    message.clear();
    const KeyText key = console.WaitKeyText();
    const bool asked = replaceAsked;
    replaceAsked = false;
    if (key == KeyText(1, kEscape)) return;
    if (ScanCode(key) == scan::kUp || ScanCode(key) == scan::kDown) {
      chosen = (chosen + (ScanCode(key) == scan::kUp ? kRuleCount - 1 : 1)) % kRuleCount;
      continue;
    }
    Rule rule = rules[chosen];
    switch (ScanCode(key)) {
      case scan::kLeft:
        MoveBound(rule.line.above, -kBoundStep);
        break;
      case scan::kRight:
        MoveBound(rule.line.above, kBoundStep);
        break;
      default:
        if (key == " ") {
          rule.on = !rule.on;
        } else if (key == "-") {
          MoveBound(rule.line.below, -kBoundStep);
        } else if (key == "+" || key == "=") {
          MoveBound(rule.line.below, kBoundStep);
        } else if (key == "w" || key == "W") {
          const std::string text = VariantAsWritten(rules);
          if (!asked && OtherVariantThere(text)) {
            message = std::string(kVariantFile) +
                      " is there already and says otherwise: W again replaces it.";
            replaceAsked = true;
            continue;
          }
          message = WriteVariant(text);
        }
        break;
    }
    if (!(rule == rules[chosen])) {
      rules.Change(chosen, rule);
      figures.reset();
    }
  }
}

}  // namespace dugout
