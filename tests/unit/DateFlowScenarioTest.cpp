// One date from its lines to its scores through the scripted terminal: line input, predictions on
// the screen and on the printer, score update; checked on the records' bytes and the sheet's text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "activities/App.h"
#include "activities/LineInput.h"
#include "activities/Predictions.h"
#include "activities/ScoreUpdate.h"
#include "activities/SeasonDateList.h"
#include "tests/unit/FileTestSupport.h"
#include "tests/unit/TestSupport.h"
#include "ui/Flow.h"
#include "ui/ScriptedBackend.h"

namespace dugout {
namespace {

using Bytes = std::vector<std::uint8_t>;
const KeyText kEnterKey(1, kEnter);

class DateFlow : public InScratchFolder {
 protected:
  void SetUp() override {
    InScratchFolder::SetUp();
    // 04-08-1991: CHC at CIN, day; NYY at MIN, night; a third record out of the table.
    Season season(".");
    GameRecord first{.AwayTeam = 2, .HomeTeam = 3, .DayGame = 1, .DayNumber = 1};
    GameRecord second{.AwayTeam = 22, .HomeTeam = 21, .DayGame = 0, .DayNumber = 1};
    season.WriteGame(1, first);
    season.WriteGame(2, second);
    season.WriteDateIndex(1, {1, 2});
    ::setenv("DUGOUT_PRINTER", (folder_ / "sheet.txt").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("DUGOUT_PRINTER");
    InScratchFolder::TearDown();
  }

  // Runs the activity on the script; the console is kept for a look at the screen afterwards.
  void Run(void (*activity)(App&), const std::function<void(ScriptedBackend&)>& keys) {
    backend_ = std::make_unique<ScriptedBackend>();
    console_ = std::make_unique<Console>(*backend_);
    console_->MouseReset();
    keys(*backend_);
    App app{.console = *console_, .tables = FixedTables()};
    app.library = library_;
    try {
      activity(app);
    } catch (const LeaveActivity&) {
    }
    EXPECT_TRUE(backend_->ScriptDone());
  }

  static Bytes Record(int n) {
    const Bytes all = FileBytes("BASESCH.D91");
    return Bytes(all.begin() + (n - 1) * 22, all.begin() + n * 22);
  }

  std::unique_ptr<ScriptedBackend> backend_;
  std::unique_ptr<Console> console_;
};

Bytes Le(std::initializer_list<int> fields) {
  Bytes bytes;
  for (int f : fields) {
    bytes.push_back(static_cast<std::uint8_t>(f & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((f >> 8) & 0xFF));
  }
  return bytes;
}

// A line with each text starting at its 1-based column, blank elsewhere, padded to width.
std::string Placed(std::initializer_list<std::pair<int, std::string>> fields, std::size_t width) {
  std::string line(width, ' ');
  for (const auto& [column, text] : fields)
    line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return line;
}

void Keys(ScriptedBackend& b, int scanCode, int times) {
  for (int i = 0; i < times; ++i) b.Scan(scanCode);
}

TEST_F(DateFlow, LinesPlaysAndScoresLandInTheirFieldsOnly) {
  Run(RunLineInput, [](ScriptedBackend& b) {
    b.Key(kEnterKey);                           // the only date
    Keys(b, scan::kDown, 1), b.Key(kEnterKey);  // from -115 to -110
    Keys(b, scan::kUp, 3), b.Key(kEnterKey);    // from 8.5 to 7
    Keys(b, scan::kDown, 5), b.Key(kEnterKey);  // 110
    b.Key(kEnterKey);                           // 8.5
  });
  EXPECT_EQ(Record(1), Le({2, 0, 3, 0, -1100, 70, 1, 1, 0, 0, 0}));
  EXPECT_EQ(Record(2), Le({22, 0, 21, 0, 1100, 85, 0, 1, 0, 0, 0}));

  Run(RunPredictions, [](ScriptedBackend& b) {
    b.Type("1").Key(kEnterKey);  // on the screen
    b.Key(kEnterKey);            // the date
    b.Key(kEnterKey);            // " Enter to return to menu"
  });
  EXPECT_EQ(Record(1), Le({2, 0, 3, 0, -1100, 70, 1, 1, 3, 1, 0}));
  EXPECT_EQ(Record(2), Le({22, 0, 21, 0, 1100, 85, 0, 1, -8, 0, 0}));
  EXPECT_EQ(console_->RowText(1), Placed({{15, "BASEBALL PLAYS OF  04-08-1991 "}}, 80));
  EXPECT_EQ(console_->RowText(3), std::string(79, '=') + " ");
  EXPECT_EQ(console_->RowText(4), Placed({{7, "CHC"},
                                          {15, "CIN"},
                                          {20, "-110"},
                                          {28, "CIN"},
                                          {39, "7"},
                                          {44, "Over *"},
                                          {52, "Day"},
                                          {60, "Artificial"}},
                                         80));
  EXPECT_EQ(console_->RowText(5), Placed({{7, "NYY"},
                                          {15, "MIN"},
                                          {21, "110"},
                                          {39, "8.5"},
                                          {44, "Under *"},
                                          {52, "Night"},
                                          {60, "Artificial"},
                                          {71, "Dome"}},
                                         80));

  Run(RunScoreUpdate, [](ScriptedBackend& b) {
    b.Key(kEnterKey);
    b.Type("31").Key(kEnterKey);  // refused with the bell
    b.Type("5").Key(kEnterKey);
    b.Type("3").Key(kEnterKey);
    b.Type("2").Key(kEnterKey);
    b.Type("7").Key(kEnterKey);
  });
  EXPECT_EQ(backend_->Bells(), 1);
  EXPECT_EQ(Record(1), Le({2, 5, 3, 3, -1100, 70, 1, 1, 3, 1, 0}));
  EXPECT_EQ(Record(2), Le({22, 2, 21, 7, 1100, 85, 0, 1, -8, 0, 0}));

  // Line input again replaces the lines and keeps scores and plays; the lists open on the
  // game's stored line and total, so Enter on them keeps them.
  Run(RunLineInput, [](ScriptedBackend& b) {
    b.Key(kEnterKey);
    b.Scan(scan::kEnd).Key(kEnterKey);  // NO LINE
    b.Scan(scan::kEnd).Key(kEnterKey);  // No total
    b.Scan(scan::kUp).Key(kEnterKey);   // from the stored 110 to 105
    b.Key(kEnterKey);                   // the stored 8.5
  });
  EXPECT_EQ(Record(1), Le({2, 5, 3, 3, 990, 990, 1, 1, 3, 1, 0}));
  EXPECT_EQ(Record(2), Le({22, 2, 21, 7, 1050, 85, 0, 1, -8, 0, 0}));

  // Stored markers open the lists on their own items: Enter, Enter keeps NO LINE and No total.
  Run(RunLineInput, [](ScriptedBackend& b) {
    b.Key(kEnterKey);
    b.Key(kEnterKey).Key(kEnterKey);
    b.Key(kEnterKey).Key(kEnterKey);
  });
  EXPECT_EQ(Record(1), Le({2, 5, 3, 3, 990, 990, 1, 1, 3, 1, 0}));
  EXPECT_EQ(Record(2), Le({22, 2, 21, 7, 1050, 85, 0, 1, -8, 0, 0}));
}

// The keep key, in either list, goes on to the next game and leaves the game's bytes as they
// were, a line chosen before it in the same game included; the game after it is stored as ever.
TEST_F(DateFlow, KeepKeyLeavesTheStoredGameAndGoesOnToTheNext) {
  Season season(".");
  GameRecord first = season.ReadGame(1);
  first.MoneyLine = -132;  // no item shows it
  first.Total = 7;
  season.WriteGame(1, first);
  const Bytes before = Record(1);
  Run(RunLineInput, [](ScriptedBackend& b) {
    b.Key(kEnterKey);
    b.Key(kKeepGameKey);                 // game 1, at its line
    b.Scan(scan::kDown).Key(kEnterKey);  // game 2: -115 to -110
    b.Scan(scan::kDown).Key(kEnterKey);  // 8.5 to 9
  });
  EXPECT_EQ(Record(1), before);
  EXPECT_EQ(Record(2), Le({22, 0, 21, 0, -1100, 90, 0, 1, 0, 0, 0}));

  Run(RunLineInput, [](ScriptedBackend& b) {
    b.Key(kEnterKey);
    b.Scan(scan::kHome).Key(kEnterKey).Key(kKeepGameKey);  // -220 chosen, then kept as stored
    b.Key(kKeepGameKey);                                   // game 2 at once
  });
  EXPECT_EQ(Record(1), before);
  EXPECT_EQ(Record(2), Le({22, 0, 21, 0, -1100, 90, 0, 1, 0, 0, 0}));
  EXPECT_EQ(console_->RowText(25).substr(48, 28), "  Tab keep stored, next game");
}

TEST_F(DateFlow, PrintedSheetHasItsColumnsFooterAndFormFeed) {
  Season season(".");
  GameRecord first = season.ReadGame(1);
  first.MoneyLine = -110;
  first.Total = 7;
  season.WriteGame(1, first);
  GameRecord second = season.ReadGame(2);
  second.MoneyLine = 110;
  second.Total = 8.5f;
  season.WriteGame(2, second);

  Run(RunPredictions, [](ScriptedBackend& b) {
    b.Type("7").Key(kEnterKey);  // not a choice: the menu again
    b.Type("2").Key(kEnterKey);
    b.Key(kEnterKey);  // the date
    b.Key(kEnterKey);  // " Enter to return to menu", once the sheet has gone out
  });
  // The games printed are on the screen too, in the screen's columns.
  EXPECT_EQ(console_->RowText(1), Placed({{7, "CHC"},
                                          {15, "CIN"},
                                          {20, "-110"},
                                          {28, "CIN"},
                                          {39, "7"},
                                          {44, "Over *"},
                                          {52, "Day"},
                                          {60, "Artificial"}},
                                         80));
  EXPECT_EQ(console_->RowText(2).substr(0, 20), Placed({{7, "NYY"}, {15, "MIN"}}, 20));
  EXPECT_EQ(console_->RowText(3), std::string(79, '=') + " ");
  // The scratch folder's long name does not fit the row: its end, the file's name, is kept.
  const std::string path = (folder_ / "sheet.txt").string();
  ASSERT_GT(path.size(), 57u);
  EXPECT_EQ(console_->RowText(5), "The play sheet went to ..." + path.substr(path.size() - 54));
  EXPECT_EQ(console_->RowText(6).substr(0, 26), " Enter to return to menu? ");
  const std::string rule(79, '=');
  // Fields start at their printer columns; a move to a column writes blanks up to it, so the
  // first line ends with the blanks before the (empty) dome text at column 73.
  std::string expected = "    BASEBALL PLAYS OF  04-08-1991 \n" + rule + "\n" +
                         Placed({{7, "CHC"},
                                 {15, "CIN"},
                                 {20, "-110"},
                                 {28, "CIN"},
                                 {34, "7"},
                                 {40, "Over *"},
                                 {47, "Day"},
                                 {56, "Artificial"}},
                                72) +
                         "\n" + rule + "\n" +
                         Placed({{7, "NYY"},
                                 {15, "MIN"},
                                 {21, "110"},
                                 {34, "8.5"},
                                 {40, "Under *"},
                                 {47, "Night"},
                                 {56, "Artificial"},
                                 {73, "Dome"}},
                                76) +
                         "\n" + rule + "\n" + kPlaySheetFooter + "\n" + rule + "\n\f";
  EXPECT_EQ(FileText(folder_ / "sheet.txt"), expected);
}

TEST_F(DateFlow, FailedPrintSaysThePlaySheetWasNotPrintedAndKeepsThePlays) {
  Season season(".");
  GameRecord first = season.ReadGame(1);
  first.MoneyLine = -110;
  first.Total = 7;
  season.WriteGame(1, first);
  ::setenv("DUGOUT_PRINTER", "|false", 1);
  Run(RunPredictions, [](ScriptedBackend& b) {
    b.Type("2").Key(kEnterKey);
    b.Key(kEnterKey);  // the date
    b.Key(kEnterKey);  // "Enter to return to Menu"
  });
  const std::string line =
      "The play sheet was not printed: print command false failed with status 1";
  EXPECT_EQ(console_->RowText(1).substr(0, line.size()), line);
  EXPECT_EQ(console_->RowText(2).substr(0, 25), "Enter to return to Menu? ");
  EXPECT_EQ(Record(1), Le({2, 0, 3, 0, -1100, 70, 1, 1, 3, 1, 0})) << "the plays are stored";
}

TEST_F(DateFlow, GamesOfADateComeWithTheirRecordNumbersAndOnlyFromInsideTheFile) {
  Season season(".");
  season.WriteDateIndex(2, {2, 1});
  season.WriteDateIndex(3, {2, 2});  // records 2 and 3; the file ends after record 2
  ScriptedBackend backend;
  Console console(backend);
  App app{.console = console, .tables = FixedTables()};
  const std::vector<DateGame> games = GamesOfDate(app, "04-09-1991");
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].record, 2);
  EXPECT_EQ(games[0].game, season.ReadGame(2));
  EXPECT_EQ(backend.Bells(), 0);

  EXPECT_THROW(GamesOfDate(app, "04-10-1991"), LeaveActivity) << "a game past the file's end";
  EXPECT_EQ(backend.Bells(), 2) << "the alert";
  season.WriteDateIndex(4, {5, 41});
  EXPECT_THROW(GamesOfDate(app, "04-11-1991"), LeaveActivity) << "more games than a date may have";
  EXPECT_EQ(backend.Bells(), 4);
}

TEST_F(DateFlow, DateWithoutAScheduleSaysSoWithTheSignal) {
  Season season(".");
  season.WriteDateIndex(2, {0, 0});  // a day without a schedule
  Run(RunLineInput, [](ScriptedBackend& b) {
    b.Key(kEnterKey);  // the list opens on day 2
    b.Key(kEnterKey);  // "Enter to return to Menu"
  });
  EXPECT_EQ(backend_->Bells(), 2);
  EXPECT_EQ(console_->RowText(1).substr(0, 62),
            "04-09-1991 has no games: no schedule was built for that date. ");
  EXPECT_EQ(console_->RowText(2).substr(0, 25), "Enter to return to Menu? ");
  EXPECT_EQ(Record(1), Le({2, 0, 3, 0, 0, 0, 1, 1, 0, 0, 0}));

  // A damaged record keeps its plain signal.
  season.WriteDateIndex(2, {1, 0});
  Run(RunLineInput, [](ScriptedBackend& b) { b.Key(kEnterKey); });
  EXPECT_EQ(backend_->Bells(), 2);
  EXPECT_EQ(Record(1), Le({2, 0, 3, 0, 0, 0, 1, 1, 0, 0, 0}));
}

// Printing the plays of a date without games: the title line has gone out, and the user is told
// of both, the date first.
TEST_F(DateFlow, PrintingADateWithoutGamesSaysSoAndWhereTheTitleWent) {
  Season season(".");
  season.WriteDateIndex(2, {0, 0});
  ::setenv("DUGOUT_PRINTER", "sheet.txt", 1);  // in the scratch folder, the current one
  Run(RunPredictions, [](ScriptedBackend& b) {
    b.Type("2").Key(kEnterKey);
    b.Key(kEnterKey);  // the date
    b.Key(kEnterKey);  // past the date's refusal
    b.Key(kEnterKey);  // past where the sheet went
  });
  EXPECT_EQ(backend_->Bells(), 2) << "the refusal's alert only";
  EXPECT_EQ(console_->RowText(1).substr(0, 34), "The play sheet went to sheet.txt  ");
  EXPECT_EQ(console_->RowText(2).substr(0, 25), "Enter to return to Menu? ");
  EXPECT_EQ(FileText(folder_ / "sheet.txt"), "    BASEBALL PLAYS OF  04-09-1991 \n");
}

// Escape at the output choice leaves as choice 3 does; Enter on nothing asks again.
TEST_F(DateFlow, EscapeAtThePredictionsChoiceLeavesForTheMenu) {
  const Bytes before = FileBytes("BASESCH.D91");
  Run(RunPredictions, [](ScriptedBackend& b) {
    b.Key(kEnterKey);  // nothing: the menu again
    b.Type("1").Key(KeyText(1, kEscape));
  });
  EXPECT_EQ(console_->RowText(5).substr(24, 20), "1) Predict on screen");
  EXPECT_EQ(FileBytes("BASESCH.D91"), before);
}

}  // namespace
}  // namespace dugout

namespace dugout {
namespace {

TEST(LineLists, ItemTextsAndValues) {
  const Tables& t = FixedTables();
  auto lines = MoneyLineItems(t);
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_EQ(lines[0], "  -220");
  EXPECT_EQ(lines[21], "  -115");
  EXPECT_EQ(lines[24], "   100");
  EXPECT_EQ(lines[48], "   220");
  EXPECT_EQ(lines[49], "NO LINE");
  EXPECT_EQ(MoneyLineOfItem(t, 22), -115.0f);
  EXPECT_EQ(MoneyLineOfItem(t, 50), 99.0f);
  auto totals = TotalItems(t);
  ASSERT_EQ(totals.size(), 20u);
  EXPECT_EQ(totals[7], " 8.5");
  EXPECT_EQ(TotalOfItem(1), 5.0f);
  EXPECT_EQ(TotalOfItem(8), 8.5f);
  EXPECT_EQ(TotalOfItem(19), 14.0f);
  EXPECT_EQ(TotalOfItem(20), 99.0f);
}

// The runs are typed inside the cells cleared after each question, so a refused answer leaves
// nothing behind and the frame stays whole, even after the longest team name.
TEST_F(DateFlow, ScoreAnswersStayInsideTheCellsClearedAfterThem) {
  Season season(".");
  season.WriteGame(1, {.AwayTeam = 8, .HomeTeam = 3, .DayGame = 1, .DayNumber = 1});  // PHI
  season.WriteDateIndex(1, {1, 1});
  Run(RunScoreUpdate, [](ScriptedBackend& b) {
    b.Key(kEnterKey);                             // the date
    b.Type(std::string(10, '1')).Key(kEnterKey);  // 1111 fits, and is out of range
    b.Type("5").Key(kEnterKey).Type("3").Key(kEnterKey);
  });
  EXPECT_EQ(backend_->Bells(), 6 + 1);  // the keys past column 74, then the refusal
  EXPECT_EQ(Record(1), Le({8, 5, 3, 3, 0, 0, 1, 1, 0, 0, 0}));
  const std::string row = console_->RowText(18);
  EXPECT_EQ(row.substr(39, 40), std::string(40, ' '));
  EXPECT_EQ(row[79], '\xBA');
}

class BigDate : public DateFlow {
 protected:
  // Fifteen games on 04-08-1991, the fifth with a visitor that is not a team.
  void Fill() {
    Season season(".");
    for (int n = 1; n <= 15; ++n) {
      GameRecord game{.AwayTeam = n == 5 ? 40 : 1,
                      .HomeTeam = n == 6 ? 0 : 2,
                      .MoneyLine = -150,
                      .Total = 7,
                      .DayGame = 1,
                      .DayNumber = 1};
      season.WriteGame(n, game);
    }
    season.WriteDateIndex(1, {1, 15});
  }
};

TEST_F(BigDate, PredictionsPauseAfterTheFourteenthGameAndSkipBadTeams) {
  Fill();
  Run(RunPredictions, [](ScriptedBackend& b) {
    b.Type("1").Key(kEnterKey);
    b.Key(kEnterKey);  // the date
    b.Key(kEnterKey);  // "Enter for next game", once
    b.Key(kEnterKey);  // " Enter to return to menu"
  });
  Season season(".");
  EXPECT_EQ(season.ReadGame(5).TotalPlay, 0) << "skipped: its record keeps its contents";
  EXPECT_EQ(season.ReadGame(5).AwayTeam, 40);
  bool paused = false;
  for (int r = 1; r <= 25; ++r)
    paused |= console_->RowText(r).rfind("Enter for next game? ", 0) == 0;
  EXPECT_TRUE(paused);
  // Records 5 and 6 are skipped but counted, so the pause comes right after the fourteenth
  // record, which is the twelfth line shown, and the fifteenth follows it.
  const std::string gameLine = "      ATL     CHC";
  for (int r = 4; r <= 15; ++r) EXPECT_EQ(console_->RowText(r).rfind(gameLine, 0), 0u) << r;
  EXPECT_EQ(console_->RowText(16).rfind("Enter for next game? ", 0), 0u);
  EXPECT_EQ(console_->RowText(17).rfind(gameLine, 0), 0u);
  EXPECT_EQ(console_->RowText(18), std::string(79, '=') + " ");
}

TEST_F(BigDate, ScoreUpdateReportsBadTeamNumbersAndSkipsOnlyABadVisitor) {
  Fill();
  Run(RunScoreUpdate, [](ScriptedBackend& b) {
    b.Key(kEnterKey);
    for (int game = 1; game <= 14; ++game) b.Type("1").Key(kEnterKey).Type("0").Key(kEnterKey);
  });
  Season season(".");
  EXPECT_EQ(season.ReadGame(5).AwayScore, 0) << "a bad visitor skips the game";
  EXPECT_EQ(season.ReadGame(6).AwayScore, 1) << "a bad home team is still scored";
  EXPECT_EQ(season.ReadGame(15).AwayScore, 1);
  EXPECT_EQ(backend_->Bells(), 2);
}

}  // namespace
}  // namespace dugout
