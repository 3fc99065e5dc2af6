// What if: the season graded again with the plays a changed rule table gives, beside the plays
// of the tables as they stand, both recomputed for every game the rule figures evaluate and
// graded as the scoreboard grades stored plays. The stored plays are only compared with. Pure.
#pragma once

#include <array>
#include <string>

#include "logic/BacktestLuck.h"
#include "logic/Grading.h"
#include "logic/PrintPositions.h"
#include "logic/RuleTable.h"
#include "logic/SeasonFiles.h"
#include "logic/Tables.h"
#include "logic/Units.h"

namespace dugout {

// A group's plays graded for money and for luck alike.
struct BacktestTally {
  UnitsTally units;
  PricedRecord record;
  void Add(Grade grade, float price) {
    units.Add(grade, price);
    record.Add(grade, price);
  }
};

// One rule table's plays: by scoreboard category (index k - 1), all of them, and by rule (the
// plays each rule changed, as the rule figures count them).
struct BacktestColumn {
  std::array<BacktestTally, kCategories> categories;
  BacktestTally all;
  std::array<BacktestTally, kRuleCount> rules;
};

struct BacktestFigures {
  BacktestColumn standing;  // the tables as they stand
  BacktestColumn variant;
  int gamesEvaluated = 0;
  // Games of the selection with two teams of the table whose stored plays are not those the
  // tables as they stand give them now.
  int storedPlaysDiffer = 0;
};

// One game more, under the selection.
void CountBacktestGame(BacktestFigures& figures, const GameRecord& game, Selection selection,
                       const Tables& tables, const RuleTable& variant);

// The rules the variant changes, each as the tables stand and as the variant has it; a line that
// says so when it changes none.
void WriteVariantRules(CursorWriter& out, const RuleTable& variant);

// The figures under a heading: each category, all plays and each rule on one row, the tables'
// figures first and the variant's after them in the same order.
void WriteBacktest(CursorWriter& out, const BacktestFigures& figures, const std::string& heading);

// The notes under the figures: the money, the luck and what a rule's row counts.
void WriteBacktestNotes(CursorWriter& out);

// "21.37%" to two places; "<0.01%" and ">99.99%" for what is neither 0 nor 100 but would show
// as one ("100.00%" is a record no bettor could miss: no play won); "-" with no play won or lost.
std::string LuckText(const PricedRecord& record);

}  // namespace dugout
