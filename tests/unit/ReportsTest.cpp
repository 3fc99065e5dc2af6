// The reports without the screen, each against what its screen shows for the same season on the
// scripted terminal: the printed play sheet, the date listing, the scoreboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "activities/App.h"
#include "activities/Predictions.h"
#include "activities/Review.h"
#include "cli/Reports.h"
#include "logic/SeasonFiles.h"
#include "logic/Units.h"
#include "tests/unit/FileTestSupport.h"
#include "tests/unit/TestSupport.h"
#include "ui/Flow.h"
#include "ui/ScriptedBackend.h"

namespace dugout {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string TrimRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class Reports : public InScratchFolder {
 protected:
  // 04-08-1991 graded and ungraded games, a team outside the table, no line; 04-10-1991 (after a
  // skipped day) a day game and an American League one, so both leagues and both selections
  // count something.
  void SetUp() override {
    InScratchFolder::SetUp();
    Season season(".");
    season.WriteGame(1, PlayedGame(2, 3, 5, 3, -110, 8, 1, -1));
    season.WriteGame(2, PlayedGame(22, 21, 0, 0, 110, 8.5f, -8, 0));
    season.WriteGame(3, PlayedGame(27, 3, 5, 3, -110, 8, 1, -1));
    season.WriteGame(4, PlayedGame(8, 12, 2, 7, kNoLine, 8.5f, -1, -1));
    season.WriteGame(5, PlayedGame(2, 3, 9, 3, -110, 8, 1, 0, 1));
    season.WriteGame(6, PlayedGame(14, 22, 6, 2, -150, 7.5f, 2, 1));
    season.WriteGame(7, PlayedGame(23, 24, 3, 0, -220, 5, -2, -1, 1));
    season.WriteDateIndex(1, {1, 5});
    season.WriteDateIndex(3, {6, 2});
    ::setenv("DUGOUT_PRINTER", (folder_ / "sheet.txt").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("DUGOUT_PRINTER");
    InScratchFolder::TearDown();
  }

  // The keys before the date list, Up `up` times on it (its default is the last date), then
  // the rest.
  void RunScreen(void (*activity)(App&), std::string_view before, int up = 0,
                 std::string_view after = "") {
    backend_ = std::make_unique<ScriptedBackend>();
    console_ = std::make_unique<Console>(*backend_);
    for (char key : before) backend_->Key(KeyText(1, key));
    for (int k = 0; k < up; ++k) backend_->Scan(scan::kUp);
    for (char key : after) backend_->Key(KeyText(1, key));
    App app{.console = *console_, .tables = FixedTables()};
    app.library = library_;
    app.seasonFiles = {kDateIndexFileName, kGameFileName};
    activity(app);
    EXPECT_TRUE(backend_->ScriptDone());
  }

  struct Result {
    int status;
    std::string out, err;
  };
  static Result Report(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = RunReport(args, out, err);
    return {status, out.str(), err.str()};
  }

  std::unique_ptr<ScriptedBackend> backend_;
  std::unique_ptr<Console> console_;
};

TEST_F(Reports, PlaysIsThePrintedPlaySheetWithoutItsFormFeed) {
  // Printed from predictions, which store the plays they print: "2" Enter for the printer, Enter
  // on the date, Enter at the end.
  RunScreen(RunPredictions, "2\r", 2, "\r\r");
  const Result report = Report({"plays", "04/08/91"});
  ASSERT_EQ(report.status, 0) << report.err;
  std::string sheet = FileText("sheet.txt");
  ASSERT_TRUE(sheet.ends_with('\f'));
  sheet.pop_back();
  EXPECT_EQ(report.out, sheet);
  EXPECT_TRUE(report.out.starts_with("    BASEBALL PLAYS OF  04-08-1991 \n"));
}

// The sheet shows the plays the review grades: those stored, not those the rules would give. A
// correction after predictions (here written by hand: CHC at CIN's day game moved to a line of
// +120, its stored plays kept) leaves plays the rules no longer give, and the sheet says so.
TEST_F(Reports, PlaysShowsTheStoredPlaysAndMarksThoseTheRulesNoLongerGive) {
  RunScreen(RunPredictions, "1\r", 2, "\r\r");
  GameRecord corrected = Season(".").ReadGame(5);
  ASSERT_EQ(corrected.SidePlay, 1) << "N7 backs the home side of the day game";
  corrected.MoneyLine = 120;
  corrected.TotalPlay = 0;
  corrected.SidePlay = -1;
  Season(".").WriteGame(5, corrected);

  const Result report = Report({"plays", "04-08-1991"});
  ASSERT_EQ(report.status, 0) << report.err;
  const std::vector<std::string> lines = Lines(report.out);
  // The title, a rule and a line for each of the four games in the table, then the footer
  // between two rules and the note.
  ASSERT_EQ(lines.size(), 13u) << report.out;
  // Game 5 is the fourth listed: marked, with its stored visitor's side and no total play.
  EXPECT_EQ(lines[8].substr(0, 30), "  !   CHC     CIN   120    CHC");
  EXPECT_EQ(TrimRight(lines[8].substr(32, 14)), " 8");
  for (const std::size_t other : {2u, 4u, 6u}) {
    EXPECT_EQ(lines[other].substr(0, 6), "      ") << lines[other];
  }
  EXPECT_EQ(lines[12],
            "  ! = stored plays are not the rules' plays now: run Predictions on 04-08-1991");
  // Predictions run again: nothing is marked.
  RunScreen(RunPredictions, "1\r", 2, "\r\r");
  EXPECT_EQ(Report({"plays", "04-08-1991"}).out.find('!'), std::string::npos);
}

// Records past the last date's games, decided and with plays, as a stopped or refused import
// leaves them: an American League under lost on 11 runs against 8 with the visitor's side lost,
// and a day game with a line and a total. No date names them, so the figures
// are those of the seven indexed games, worked by hand: in the American League only games 6 and
// 7 count, a strong over won and the home side lost (BOS at NYY 6-2 on 7.5), a strong under won
// and the visitor's side won (OAK at SEA 3-0 on 5, at +220).
TEST_F(Reports, FiguresAreOfTheGamesTheIndexNames) {
  {
    Season season(".");
    season.WriteGame(8, PlayedGame(15, 16, 2, 9, -110, 8, -1, -1));
    season.WriteGame(9, PlayedGame(17, 18, 4, 1, 105, 9, 1, 1, 1));
  }
  const Result board = Report({"scoreboard", "--units"});
  ASSERT_EQ(board.status, 0) << board.err;
  const std::vector<std::string> lines = Lines(board.out);
  ASSERT_GE(lines.size(), 19u);
  EXPECT_EQ(lines[4], "American League   Won    Lost       Pct");
  EXPECT_EQ(lines[5], "  Over              0       0      0.0%");
  EXPECT_EQ(lines[6], "  Strong over       1       0    100.0%");
  EXPECT_EQ(lines[7], "  Under             0       0      0.0%");
  EXPECT_EQ(lines[8], "  Strong under      1       0    100.0%");
  EXPECT_EQ(lines[9], "  Visitor side      1       0    100.0%");
  EXPECT_EQ(lines[10], "  Home side         0       1      0.0%");
  EXPECT_NE(board.out.find("American League Visitor side      1      1     0     0       2.2     "
                           "220.0%"),
            std::string::npos)
      << board.out;
  EXPECT_NE(board.out.find("American League Under             0      0     0     0       0.0 "),
            std::string::npos)
      << board.out;
  // Every indexed game but game 3 (a team outside the table): "NO LINE" lies within the lines
  // the rules evaluate.
  const Result rules = Report({"rules"});
  ASSERT_EQ(rules.status, 0) << rules.err;
  EXPECT_TRUE(rules.out.starts_with("Rule figures: DAY & NIGHT (6 games evaluated)\n"))
      << rules.out;
}

TEST_F(Reports, ReviewIsTheDateListingLineForLine) {
  const Result report = Report({"review", "04-08-1991"});
  ASSERT_EQ(report.status, 0) << report.err;
  RunScreen(RunReview, "1", 2, "\r\r");
  const std::vector<std::string> lines = Lines(report.out);
  ASSERT_EQ(lines.size(), 12u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(TrimRight(lines[i]), TrimRight(console_->RowText(static_cast<int>(i) + 1)));
  }
  EXPECT_TRUE(lines[10].starts_with(" 3  Wins     2  Loses        60  Percent"));
}

TEST_F(Reports, ScoreboardGivesTheScreensFiguresForEachSelection) {
  const struct {
    const char* word;
    const char* key;
    const char* title;
  } cases[] = {
      {"all", "3", " DAY & NIGHT "}, {"day", "4", " DAY GAMES "}, {"night", "5", " NIGHT GAMES "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    const Result report = Report({"scoreboard", c.word});
    ASSERT_EQ(report.status, 0) << report.err;
    RunScreen(RunReview, std::string(c.key) + "\r");
    const std::vector<std::string> lines = Lines(report.out);
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[0], std::string("Season scoreboard:") + c.title);
    EXPECT_EQ(lines[1], "Season from 04-08-1991 to 04-10-1991");
    EXPECT_EQ(lines[4], "American League   Won    Lost       Pct");
    EXPECT_EQ(lines[12], "National League   Won    Lost       Pct");
    // Each line's figures, read off the screen's two halves.
    for (std::size_t k = 0; k < std::size(kKindListOrder); ++k) {
      const int row = 9 + 2 * static_cast<int>(k);
      const std::string screen = console_->RowText(row);
      const std::string american = lines[5 + k], national = lines[13 + k];
      EXPECT_EQ(american.substr(2, american.find("  ", 2) - 2), KindName(kKindListOrder[k]));
      EXPECT_EQ(american.substr(17), screen.substr(16, 4) + "    " + screen.substr(24, 4) + "    " +
                                         screen.substr(32, 6));
      EXPECT_EQ(national.substr(17), screen.substr(52, 4) + "    " + screen.substr(59, 4) + "    " +
                                         screen.substr(67, 6));
    }
  }
  // Something is counted in both leagues, so the comparison is not of zeros alone.
  EXPECT_NE(Report({"scoreboard"}).out.find(" 100.0%"), std::string::npos);
}

// The words of a text from a column on: a report line's figures or a screen row's values (up to
// the frame, at column 80).
std::vector<std::string> WordsFrom(const std::string& text, std::size_t column) {
  std::vector<std::string> words;
  std::stringstream in(text.size() > column ? text.substr(column, 78 - column) : std::string());
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST_F(Reports, UnitsAndRulesGiveTheScreensPagesFigures) {
  const Result units = Report({"scoreboard", "--units"});
  ASSERT_EQ(units.status, 0) << units.err;
  const Result rules = Report({"rules", "all"});
  ASSERT_EQ(rules.status, 0) << rules.err;
  EXPECT_TRUE(units.out.starts_with(Report({"scoreboard"}).out)) << "the won-lost figures first";
  const std::vector<std::string> unitLines = Lines(units.out), ruleLines = Lines(rules.out);

  // The units page: each league's six categories in the page's order.
  backend_ = std::make_unique<ScriptedBackend>();
  console_ = std::make_unique<Console>(*backend_);
  backend_->Key("3");
  backend_->Scan(scan::kPgDn);
  backend_->Key("\r");
  App app{.console = *console_, .tables = FixedTables()};
  app.library = library_;
  RunReview(app);
  int compared = 0;
  // The page's first value row of each league, in the order the page and report list them.
  constexpr int kFirstRows[] = {7, 14};
  for (std::size_t l = 0; l < std::size(kLeagueListOrder); ++l) {
    for (int i = 0; i < kKindsPerLeague; ++i) {
      const int firstRow = kFirstRows[l];
      const std::string label = std::string(kLeagueListOrder[l].name) + " " +
                                KindName(kKindListOrder[static_cast<std::size_t>(i)]);
      const auto line = std::find_if(unitLines.begin(), unitLines.end(), [&](const auto& l) {
        return TrimRight(l.substr(0, 30)) == label;
      });
      ASSERT_NE(line, unitLines.end()) << label << "\n" << units.out;
      EXPECT_EQ(WordsFrom(*line, 30), WordsFrom(console_->RowText(firstRow + i), 23)) << label;
      ++compared;
    }
  }
  EXPECT_EQ(compared, 12);
  // CHC won at +110 (the home line -110): 1.10 units on one risked.
  EXPECT_NE(units.out.find("Visitor side      1      1     0     0       1.1     110.0%"),
            std::string::npos)
      << units.out;

  // The rule page: one row a rule from row 6.
  backend_ = std::make_unique<ScriptedBackend>();
  console_ = std::make_unique<Console>(*backend_);
  backend_->Key("3");
  backend_->Scan(scan::kPgDn);
  backend_->Scan(scan::kPgDn);
  backend_->Key("\r");
  App rulesApp{.console = *console_, .tables = FixedTables()};
  rulesApp.library = library_;
  RunReview(rulesApp);
  for (int rule = 0; rule < kRuleCount; ++rule) {
    const auto line = std::find_if(ruleLines.begin(), ruleLines.end(),
                                   [&](const auto& l) { return l.starts_with(RuleName(rule)); });
    ASSERT_NE(line, ruleLines.end()) << RuleName(rule) << "\n" << rules.out;
    EXPECT_EQ(WordsFrom(*line, 30), WordsFrom(console_->RowText(6 + rule), 23)) << RuleName(rule);
    // The page's label and the report's both say which games the rule's table gives it.
    const std::string kind = RuleKindText(rule);
    EXPECT_EQ(console_->RowText(6 + rule).substr(2, 4 + kind.size()),
              std::string(RuleName(rule)) + "  " + kind);
    EXPECT_EQ(TrimRight(line->substr(0, 30)),
              std::string(RuleName(rule)) +
                  (rule < kNationalRuleCount ? " National, " : " American, ") + kind);
  }
}

// The fixture's season for money: 04-08-1991 the over pushed, the visitor won at +110 and the
// day game's over won, 11/10 + 10/11 = 2.01; 04-10-1991 the strong over won and the home side lost
// (BOS at NYY 6-2), then a strong under and the visitor at +220 won: 20/11 - 1 + 11/5 = 3.02.
TEST_F(Reports, RiskAndBreakdownCountTheScoreboardsPlaysDateByDate) {
  const Result csv = Report({"risk", "--csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out, "date,units,running\n04-08-1991,2.01,2.01\n04-10-1991,3.02,5.03\n");
  // Only the day games: the over at CIN (10/11) and OAK at SEA (10/11 + 11/5).
  EXPECT_EQ(Report({"risk", "day", "--csv"}).out,
            "date,units,running\n04-08-1991,0.91,0.91\n04-10-1991,3.11,4.02\n");

  // The chart's glyphs follow the locale, as the screen's do.
  const char* was = std::getenv("LC_ALL");
  const std::string saved = was != nullptr ? was : "";
  ::setenv("LC_ALL", "C", 1);
  const Result ascii = Report({"risk"});
  ::setenv("LC_ALL", "C.UTF-8", 1);
  const Result utf8 = Report({"risk"});
  if (was != nullptr) {
    ::setenv("LC_ALL", saved.c_str(), 1);
  } else {
    ::unsetenv("LC_ALL");
  }
  ASSERT_EQ(ascii.status, 0) << ascii.err;
  // From 0 to 553/110 on 24 half rows: the first date's bar, 2.01, ends at half row 10, the
  // bottom of the seventh row from the top.
  EXPECT_NE(ascii.out.find("\n     5.0 + #\n"), std::string::npos) << ascii.out;
  EXPECT_NE(utf8.out.find("\n     5.0 ┤ █\n"), std::string::npos) << utf8.out;
  EXPECT_NE(utf8.out.find("\n         │ █\n         │██\n"), std::string::npos) << utf8.out;
  // 553/110 on six risked.
  EXPECT_NE(ascii.out.find("\nUnits won               5.0, return 83.8%\n"), std::string::npos)
      << ascii.out;

  const Result months = Report({"breakdown", "month", "night"});
  ASSERT_EQ(months.status, 0) << months.err;
  EXPECT_TRUE(months.out.starts_with("Season units by month: NIGHT GAMES\n")) << months.out;
  // The over pushed and the visitor at +110 won; the strong over won and the home side lost:
  // 111/110.
  EXPECT_NE(months.out.find("\nApril 1991                        4      2     1     1       1.0 "),
            std::string::npos)
      << months.out;
}

TEST_F(Reports, RefusalsAreOneLine) {
  Season(".").WriteDateIndex(4, {20, 3});  // names games the game file does not hold
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"review", "13-45-1991"}, 1},  // not a date
      {{"plays", "01-01-1990"}, 1},   // outside the season
      {{"review", "04-09-1991"}, 1},  // a skipped day
      {{"plays", "05-01-1991"}, 1},   // after the last day built
      {{"review", "04-11-1991"}, 1},  // the damaged record
      {{"scoreboard"}, 1},            // the same damage, anywhere in the season
      {{"rules", "night"}, 1},
      {{"risk"}, 1},
      {{"risk", "--csv"}, 1},
      {{"breakdown", "side", "day"}, 1},
      {{"scoreboard", "evening"}, 2},
      {{"rules", "--units"}, 2},
      {{"risk", "dusk"}, 2},
      {{"risk", "--units"}, 2},
      {{"scoreboard", "--csv"}, 2},
      {{"risk", "day", "night"}, 2},
      {{"breakdown"}, 2},
      {{"breakdown", "week"}, 2},
      {{"breakdown", "--csv"}, 2},
      {{"breakdown", "month", "dusk"}, 2},
      {{"breakdown", "price", "day", "night"}, 2},
      {{"plays"}, 2},
      {{"standings"}, 2},
      {{}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Result result = Report(c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
  // The undamaged date still reports.
  EXPECT_EQ(Report({"review", "04-10-1991"}).status, 0);
}

TEST_F(Reports, DatesThatShareAGameAreRefusedByEveryFigure) {
  Season(".").WriteDateIndex(4, {7, 1});  // game 7 is 04-10-1991's second
  const std::string line =
      "dugout report: BASEDEX.D91: the record of 04-11-1991 (first game 7, 1 games) names games "
      "of 04-10-1991 too\n";
  for (const std::vector<std::string>& args : {std::vector<std::string>{"scoreboard"},
                                               {"scoreboard", "--units"},
                                               {"rules", "day"},
                                               {"risk"},
                                               {"breakdown", "month"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    const Result result = Report(args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, line);
  }
  // A date's own listing stands: its record names games no other date of it does.
  EXPECT_EQ(Report({"review", "04-08-1991"}).status, 0);
}

}  // namespace
}  // namespace dugout
