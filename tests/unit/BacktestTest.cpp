// The backtest over a small season worked by hand, its parts by date adding up to the whole, the
// short cut for kinds of game a variant leaves alone against working every game out again, and
// the luck figure's worked values.
#include <gtest/gtest.h>

#include <random>

#include "logic/Backtest.h"
#include "logic/RuleVariant.h"
#include "logic/Units.h"
#include "tests/unit/TestSupport.h"
#include "ui/Printer.h"

namespace dugout {
namespace {

enum Team : int { ATL = 1, CHC = 2, CIN = 3, PHI = 8, PIT = 9, BOS = 14, MIN = 21, NYY = 22 };
constexpr int kNight = 0, kDay = 1;
constexpr int N2 = 1, N3 = 2, N6 = 5, N7 = 6, A1 = 7, A3 = 9, A4 = 10, A5 = 11, A6 = 12, A7 = 13;

GameRecord Game(int away, int awayScore, int home, int homeScore, float line, float total,
                int dayGame, int totalPlay = 0, int sidePlay = 0) {
  return PlayedGame(away, home, awayScore, homeScore, line, total, totalPlay, sidePlay, dayGame);
}

// The season of the figures below, its first date's two games first.
const std::vector<GameRecord>& HandSeason() {
  static const std::vector<GameRecord> games = {
      // N3 as it stands: a strong under on 7.5, 6 runs: won.
      Game(PIT, 2, PHI, 4, -160, 7.5f, kNight, -2, 0),
      // Below N3's -175 as it stands; the variant's -180 takes it: a strong under on 6.5, 8 runs.
      Game(PIT, 5, PHI, 3, -178, 6.5f, kNight),
      // A1 A3 A4 A5 A6 give -8 as they stand, -6 without A3: 8 runs under 8.5 either way.
      Game(NYY, 3, MIN, 5, 110, 8.5f, kNight, -8, 0),
      // N2 N6 N7: a strong over on 7 with 8 runs, and the home side at -110: both won.
      Game(CHC, 2, CIN, 6, -110, 7, kDay, 3, 1),
      // A7 alone (same division): an under on 9.5, 9 runs. Stored without its play.
      Game(BOS, 4, NYY, 5, -130, 9.5f, kDay),
      // N2 N6 N7 again: 7 runs on 7 is a push; the home side won at -105.
      Game(CHC, 3, CIN, 4, -105, 7, kDay, 3, 1),
      // Never given a line: not evaluated.
      Game(NYY, 0, MIN, 0, 0, 0, kNight),
      // No team 0: no game for the rules, whatever it stores.
      Game(0, 1, MIN, 2, -110, 8, kNight, 1, 0),
  };
  return games;
}

const char* const kVariant = "N3 line -180 -140\nA3 off\n";

BacktestFigures Count(std::span<const GameRecord> games, const RuleTable& rules,
                      Selection selection = Selection::kAll) {
  BacktestFigures figures;
  const BacktestVariant variant(rules);
  for (const GameRecord& game : games) {
    CountBacktestGame(figures, game, selection, FixedTables(), variant);
  }
  return figures;
}

struct Expected {
  int wins, losses, pushes;
  const char* units;
  const char* returnPercent;
  const char* luck;
};

void ExpectTally(const BacktestTally& tally, const PriceSlots& slots, const Expected& e,
                 const std::string& what) {
  const UnitsTally units = tally.Units(slots);
  EXPECT_EQ(units.wins, e.wins) << what;
  EXPECT_EQ(units.losses, e.losses) << what;
  EXPECT_EQ(units.pushes, e.pushes) << what;
  EXPECT_EQ(TenthsText(units.Won()), e.units) << what;
  EXPECT_EQ(TenthsText(units.ReturnPercent()), e.returnPercent) << what;
  EXPECT_EQ(LuckText(units), e.luck) << what;
}

std::size_t Category(League league, int kind) {
  return static_cast<std::size_t>(CategoryOf(league, kind) - 1);
}

// Worked by hand: a win at -110 is 100/110 = 0.909 units, at -105 0.952. One win of one play at
// -110 is as likely as the break-even share 110/210 = 52.38%; one of two is 1 - (100/210)^2 =
// 77.32%. Mixed prices take the normal tail at U / sqrt(sum of w): 6 wins and no loss at five
// -110s and one -105 give U = 5.498 = the sum, z = 2.345, 0.95%; the variant's added loss at -110
// makes U 4.498 over a sum of 6.407, z = 1.777, 3.78%.
TEST(Backtest, AHandWorkedSeasonSideBySide) {
  const RuleVariant variant = ReadVariant(kVariant);
  ASSERT_TRUE(variant.faults.empty());
  const BacktestFigures figures = Count(HandSeason(), variant.rules);
  EXPECT_EQ(figures.gamesEvaluated, 6);
  EXPECT_EQ(figures.storedPlaysDiffer, 1) << "BOS at NYY; not the game without a team 0";
  const PriceSlots& slots = figures.slots;
  const BacktestColumn standing = SideColumn(figures, BacktestSide::kStanding);
  const BacktestColumn changed = SideColumn(figures, BacktestSide::kVariant);

  const Expected strongUnderWon{1, 0, 0, "0.9", "90.9", "52.38%"};
  ExpectTally(standing.categories[Category(League::kNational, kStrongUnderKind)], slots,
              strongUnderWon, "NL strong under");
  ExpectTally(changed.categories[Category(League::kNational, kStrongUnderKind)], slots,
              {1, 1, 0, "-0.1", "-4.5", "77.32%"}, "NL strong under, variant");
  for (const BacktestColumn* column : {&standing, &changed}) {
    ExpectTally(column->categories[Category(League::kNational, kStrongOverKind)], slots,
                {1, 0, 1, "0.9", "90.9", "52.38%"}, "NL strong over");
    ExpectTally(column->categories[Category(League::kNational, kHomeSideKind)], slots,
                {2, 0, 0, "1.9", "93.1", "8.62%"}, "NL home side");
    ExpectTally(column->categories[Category(League::kAmerican, kStrongUnderKind)], slots,
                strongUnderWon, "AL strong under");
    ExpectTally(column->categories[Category(League::kAmerican, kUnderKind)], slots, strongUnderWon,
                "AL under");
    ExpectTally(column->categories[Category(League::kAmerican, kOverKind)], slots,
                {0, 0, 0, "0.0", "0.0", "-"}, "AL over");
  }
  ExpectTally(standing.all, slots, {6, 0, 1, "5.5", "91.6", "0.95%"}, "all plays");
  ExpectTally(changed.all, slots, {6, 1, 1, "4.5", "64.3", "3.78%"}, "all plays, variant");

  // By rule: the plays each changed.
  ExpectTally(standing.rules[N3], slots, strongUnderWon, "N3");
  ExpectTally(changed.rules[N3], slots, {1, 1, 0, "-0.1", "-4.5", "77.32%"}, "N3, variant");
  ExpectTally(standing.rules[A3], slots, strongUnderWon, "A3");
  ExpectTally(changed.rules[A3], slots, {0, 0, 0, "0.0", "0.0", "-"}, "A3 off");
  for (const int rule : {A1, A4, A5, A6, A7}) {
    ExpectTally(changed.rules[static_cast<std::size_t>(rule)], slots, strongUnderWon,
                RuleName(rule));
  }
  ExpectTally(changed.rules[N2], slots, {1, 0, 1, "0.9", "90.9", "52.38%"}, "N2");
  ExpectTally(changed.rules[N6], slots, {1, 0, 1, "0.9", "90.9", "52.38%"}, "N6");
  ExpectTally(changed.rules[N7], slots, {2, 0, 0, "1.9", "93.1", "8.62%"}, "N7");

  // The rows as printed: the tables' figures, then the variant's in the same order.
  PrintedReport report;
  WriteBacktest(report, figures, "The whole season");
  const std::string text = report.Text();
  EXPECT_NE(text.find("The whole season (6 games evaluated; 1 game's stored plays differ from "
                      "the rules' plays now)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("All plays                          7    6    0    1      5.5    91.6%"
                      "    0.95%        8    6    1    1      4.5    64.3%    3.78%\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("N3 National, night, turf           1    1    0    0      0.9    90.9%"
                      "   52.38%        2    1    1    0     -0.1    -4.5%   77.32%\n"),
            std::string::npos)
      << text;
}

TEST(Backtest, AnEmptyVariantIsTheTablesAndTheRuleFiguresOnBothSides) {
  const BacktestFigures figures = Count(HandSeason(), ReadVariant("# no change\n").rules);
  EXPECT_EQ(SideColumn(figures, BacktestSide::kStanding),
            SideColumn(figures, BacktestSide::kVariant));
  const RuleFigures rules = CountRules(HandSeason(), Selection::kAll, FixedTables());
  EXPECT_EQ(rules.gamesEvaluated, figures.gamesEvaluated);
  const BacktestColumn standing = SideColumn(figures, BacktestSide::kStanding);
  for (int rule = 0; rule < kRuleCount; ++rule) {
    const UnitsTally& want = rules.plays[static_cast<std::size_t>(rule)];
    const UnitsTally got = standing.rules[static_cast<std::size_t>(rule)].Units(figures.slots);
    EXPECT_EQ(got.wins, want.wins) << RuleName(rule);
    EXPECT_EQ(got.losses, want.losses) << RuleName(rule);
    EXPECT_EQ(got.pushes, want.pushes) << RuleName(rule);
    EXPECT_EQ(got.Won(), want.Won()) << RuleName(rule);
  }
  PrintedReport report;
  WriteVariantRules(report, kStandingRules);
  EXPECT_EQ(report.Text(),
            "The variant changes no rule: both sides are the tables as they stand.\n");
}

TEST(Backtest, TheVariantsChangedRulesAreShownAsTheyStandAndAsChanged) {
  PrintedReport report;
  WriteVariantRules(report, ReadVariant(kVariant).rules);
  EXPECT_EQ(report.Text(),
            "N3 as the tables stand: night, turf; line above -175 and below -140; totals 6.5 or "
            "7.5\n"
            "N3 in the variant:      night, turf; line above -180 and below -140; totals 6.5 or "
            "7.5\n"
            "A3 as the tables stand: night, turf; line above 100\n"
            "A3 in the variant:      night, turf; line above 100; off\n");
}

// Games spread over every kind, team, line and total, for what must hold of any season.
std::vector<GameRecord> ManyGames() {
  std::mt19937 random(1991);
  std::vector<GameRecord> games;
  const Tables& tables = FixedTables();
  for (int n = 0; n < 6000; ++n) {
    const int home = 1 + static_cast<int>(random() % 26);
    int away = 1 + static_cast<int>(random() % 26);
    if (away == home) away = home % 26 + 1;
    const int runs = static_cast<int>(random() % 16);
    games.push_back(Game(away, runs / 2, home, runs - runs / 2 + static_cast<int>(random() % 3) - 1,
                         static_cast<float>(tables.moneyLineValues[random() % 50]),
                         5 + 0.5f * static_cast<float>(random() % 20),
                         static_cast<int>(random() % 5) == 0 ? 2 : static_cast<int>(random() % 2),
                         static_cast<int>(random() % 5) - 2, static_cast<int>(random() % 3) - 1));
  }
  return games;
}

// A game of a kind the variant leaves alone takes the tables' plays without working them out:
// the figures must be those of working every game out under both tables.
TEST(Backtest, KindsTheVariantLeavesAloneGiveWhatWorkingThemOutGives) {
  const std::vector<GameRecord> games = ManyGames();
  for (const char* text : {"", "N3 line -180 -140", "A3 off", "N3 when day grass\nA7 totals 8",
                           "N5 away any\nN1 divisions any\nA2 totals below 9"}) {
    const RuleVariant variant = ReadVariant(text);
    ASSERT_TRUE(variant.faults.empty()) << text;
    for (const Selection selection : {Selection::kAll, Selection::kDay, Selection::kNight}) {
      BacktestFigures quick, whole;
      const BacktestVariant prepared(variant.rules);
      BacktestVariant everyGame(variant.rules);
      everyGame.kindsChanged = 0xff;
      for (const GameRecord& game : games) {
        CountBacktestGame(quick, game, selection, FixedTables(), prepared);
        CountBacktestGame(whole, game, selection, FixedTables(), everyGame);
      }
      EXPECT_EQ(SideColumn(quick, BacktestSide::kStanding),
                SideColumn(whole, BacktestSide::kStanding))
          << text;
      EXPECT_EQ(SideColumn(quick, BacktestSide::kVariant),
                SideColumn(whole, BacktestSide::kVariant))
          << text;
      EXPECT_EQ(quick.gamesEvaluated, whole.gamesEvaluated);
      // Each side's rules are those the rule figures count under its table.
      for (const BacktestSide side : {BacktestSide::kStanding, BacktestSide::kVariant}) {
        const RuleFigures figures =
            CountRules(games, selection, FixedTables(),
                       side == BacktestSide::kStanding ? kStandingRules : variant.rules);
        const BacktestColumn column = SideColumn(quick, side);
        for (int rule = 0; rule < kRuleCount; ++rule) {
          const auto r = static_cast<std::size_t>(rule);
          const UnitsTally got = column.rules[r].Units(quick.slots);
          EXPECT_EQ(got.wins, figures.plays[r].wins) << text << " " << RuleName(rule);
          EXPECT_EQ(got.losses, figures.plays[r].losses) << text << " " << RuleName(rule);
          EXPECT_EQ(got.pushes, figures.plays[r].pushes) << text << " " << RuleName(rule);
          EXPECT_EQ(got.Won(), figures.plays[r].Won()) << text << " " << RuleName(rule);
        }
      }
    }
  }
  EXPECT_EQ(ReadVariant("N3 off").rules.KindsThatDiffer(kStandingRules), 1 << 3)
      << "National League, night, turf";
  EXPECT_EQ(ReadVariant("N3 when day grass").rules.KindsThatDiffer(kStandingRules), 1 << 3 | 1)
      << "from night on turf to day on grass";
  EXPECT_EQ(ReadVariant("A7 totals 8").rules.KindsThatDiffer(kStandingRules), 1 << 4);
  EXPECT_EQ(ReadVariant("A7 line - -").rules.KindsThatDiffer(kStandingRules), 0)
      << "A7 has no line bound: no change";
  EXPECT_EQ(kStandingRules.KindsThatDiffer(kStandingRules), 0);
}

// The games before a date and from it on, counted apart, add up to the season counted whole.
TEST(Backtest, TwoPartsOfTheSeasonAddUpToTheWhole) {
  const std::vector<GameRecord> games = ManyGames();
  const RuleTable rules = ReadVariant(kVariant).rules;
  const std::span<const GameRecord> all(games);
  const BacktestFigures whole = Count(all, rules);
  const BacktestFigures before = Count(all.first(2500), rules);
  const BacktestFigures after = Count(all.subspan(2500), rules);
  EXPECT_EQ(before.gamesEvaluated + after.gamesEvaluated, whole.gamesEvaluated);
  EXPECT_EQ(before.storedPlaysDiffer + after.storedPlaysDiffer, whole.storedPlaysDiffer);
  for (const BacktestSide side : {BacktestSide::kStanding, BacktestSide::kVariant}) {
    const BacktestColumn w = SideColumn(whole, side);
    const BacktestColumn b = SideColumn(before, side);
    const BacktestColumn a = SideColumn(after, side);
    const auto expectSum = [&](const BacktestTally& tw, const BacktestTally& tb,
                               const BacktestTally& ta, const std::string& what) {
      const UnitsTally uw = tw.Units(whole.slots), ub = tb.Units(before.slots),
                       ua = ta.Units(after.slots);
      EXPECT_EQ(ub.wins + ua.wins, uw.wins) << what;
      EXPECT_EQ(ub.losses + ua.losses, uw.losses) << what;
      EXPECT_EQ(ub.pushes + ua.pushes, uw.pushes) << what;
      EXPECT_EQ(ub.Won() + ua.Won(), uw.Won()) << what;
    };
    expectSum(w.all, b.all, a.all, "all plays");
    for (std::size_t k = 0; k < w.categories.size(); ++k) {
      expectSum(w.categories[k], b.categories[k], a.categories[k], "category");
    }
    for (std::size_t r = 0; r < w.rules.size(); ++r) {
      expectSum(w.rules[r], b.rules[r], a.rules[r], RuleName(static_cast<int>(r)));
    }
    EXPECT_GT(w.all.wins, 100) << "a season with plays to count";
  }
}

// The definitions' worked values, through the tally the backtest fills.
UnitsTally Record(float price, int wins, int losses) {
  UnitsTally tally;
  for (int i = 0; i < wins; ++i) tally.Add(Grade::kWin, price);
  for (int i = 0; i < losses; ++i) tally.Add(Grade::kLoss, price);
  return tally;
}

TEST(Backtest, LuckOfARecordWithoutAnEdge) {
  EXPECT_EQ(LuckText(Record(-110, 7, 3)), "21.37%");
  EXPECT_EQ(LuckText(Record(-110, 60, 40)), "7.66%");
  // Home at -160 won, visitor at +160 won, home at +110 lost: U = 1.225, sum 3.325, z = 0.6718,
  // 25.09% (25.1% to one place); the push is left out.
  UnitsTally mixed;
  mixed.Add(Grade::kWin, -160);
  mixed.Add(Grade::kWin, 160);
  mixed.Add(Grade::kLoss, 110);
  mixed.Add(Grade::kPush, -110);
  EXPECT_EQ(LuckText(mixed), "25.09%");
  // Even money either way is one price; no play won is certain to be matched.
  UnitsTally even = Record(-100, 1, 0);
  even.Add(Grade::kLoss, 100);
  EXPECT_EQ(LuckText(even), "75.00%");
  EXPECT_EQ(LuckText(Record(-110, 0, 4)), "100.00%");
  EXPECT_EQ(LuckText(UnitsTally()), "-");
  EXPECT_EQ(LuckText(Record(-110, 40, 0)), "<0.01%");
  EXPECT_EQ(LuckText(Record(-110, 1, 40)), ">99.99%");
}

}  // namespace
}  // namespace dugout
