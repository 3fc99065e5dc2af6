// The team match-up on the scripted terminal: which pairs are refused, the day-or-night answer,
// where each figure lands and in which colours, the printed summary, and where each key leads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "activities/App.h"
#include "activities/Matchup.h"
#include "logic/TeamStats.h"
#include "tests/unit/TestSupport.h"
#include "ui/Flow.h"
#include "ui/ScriptedBackend.h"

namespace dugout {
namespace {

const KeyText kEnterKey(1, kEnter), kEscapeKey(1, kEscape);

TEST(MatchupPairs, OnlyTwoTeamsOfOneLeagueMeet) {
  struct Case {
    int visitor, home;
    bool accepted;
  };
  const Case cases[] = {{1, 13, false}, {13, 1, false}, {5, 5, false},
                        {12, 1, true},  {26, 13, true}, {2, 5, true}};
  for (const Case& c : cases)
    EXPECT_EQ(IsAcceptedPair(c.visitor, c.home), c.accepted) << c.visitor << " at " << c.home;
}

TEST(MatchupDayOrNight, OnlyALoneDIsADayGame) {
  for (const char* day : {"D", "d", "  D ", " d"}) EXPECT_TRUE(IsDayAnswer(day)) << day;
  for (const char* night : {"Day", "day", "N", "", "  ", "DD"})
    EXPECT_FALSE(IsDayAnswer(night)) << night;
}

TEST(MatchupSummaryLines, PutEachFigureAtItsPrintPosition) {
  MatchupFigures figures;
  figures.visitorRating = 52.3f;
  figures.homeRating = 48.0f;
  figures.totals.mean = 8.9f;
  const PrintedReport report =
      MatchupSummary(FixedTables(), {.visitor = 8, .home = 3, .dayGame = false}, figures);
  EXPECT_EQ(report.Text(),
            "Philadelphia Phillies  52.3 %  Night\n"
            "Cincinnati Reds        48 %    Artificial         Ave total =  8.9 \n" +
                std::string(77, '=') + "\n");
}

class MatchupScenario : public InScratchFolder {
 protected:
  void SetUp() override {
    InScratchFolder::SetUp();
    ::setenv("DUGOUT_PRINTER", (folder_ / "printed.txt").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("DUGOUT_PRINTER");
    InScratchFolder::TearDown();
  }

  // Visitor 2 (Chicago Cubs) at home team 5 (Los Angeles Dodgers): the visitor's road percentage
  // is 60.1 in every block, the home team's home percentage 60.0; at Los Angeles the Cubs won 2
  // games to 0 in block 1 and 1 to 2 in block 2; every total is 8.5 runs.
  static void WriteFigures() {
    WriteStatsFile(kSituationFileName, kSituationRecordLength, 104, [](int n, int c) {
      const int team = (n - 1) % 26 + 1;
      if (team == 2 && c == kRoadField) return 601;
      if (team == 5 && c == kHomeField) return 600;
      return 500;
    });
    WriteStatsFile(kTotalsFileName, kPairRecordLength, 130, [](int, int) { return 85; });
    WriteStatsFile(kHeadToHeadFileName, kPairRecordLength, 208, [](int n, int c) {
      if (n == HeadToHeadRecordNumber(Park::kRoad, 1, 2) && c == 4) return 2;
      if (n == HeadToHeadRecordNumber(Park::kRoad, 2, 2) && c == 4) return 1;
      if (n == HeadToHeadRecordNumber(Park::kHome, 2, 5) && c == 1) return 2;
      return 0;
    });
  }

  // Picks team 2 (the shared choice) and then team 5, and answers the question; the test adds
  // the keys that follow. Run tells how it ended: "menu" (left), "waiting" (for more keys).
  void Start(const std::string& answer) {
    backend_ = std::make_unique<ScriptedBackend>();
    console_ = std::make_unique<Console>(*backend_);
    backend_->Key(kEnterKey);  // visitor: the shared choice, team 2
    for (int i = 0; i < 3; ++i) backend_->Scan(scan::kDown);
    backend_->Key(kEnterKey);  // home team: 5
    backend_->Type(answer).Key(kEnterKey);
  }
  std::string Run(int pickChoice = 2) {
    App app{.console = *console_, .tables = FixedTables()};
    app.library = library_;
    app.pickChoice = pickChoice;
    try {
      RunTeamMatchup(app);
    } catch (const LeaveActivity&) {
      return "menu";
    } catch (const ScriptEnded&) {
      return "waiting";
    }
    return "returned";
  }
  std::string Text(int row, int column, int length) const {
    return console_->RowText(row).substr(static_cast<std::size_t>(column - 1),
                                         static_cast<std::size_t>(length));
  }
  int AttrAt(int row, int column) const { return CellAttr(console_->At(row, column)); }

  std::unique_ptr<ScriptedBackend> backend_;
  std::unique_ptr<Console> console_;
};

TEST_F(MatchupScenario, ShowsEveryFigureAtItsPlaceAndReversesMeansAboveSixty) {
  WriteFigures();
  Start(" d ");
  backend_->Key(kEscapeKey);
  ASSERT_EQ(Run(), "menu");
  EXPECT_TRUE(backend_->ScriptDone());
  // The game: a day game at a grass park.
  EXPECT_EQ(Text(3, 31, 3), "Day");
  EXPECT_EQ(Text(3, 44, 6), "Grass ");
  EXPECT_EQ(Text(3, 62, 10), "CHC at LAD");
  EXPECT_EQ(AttrAt(3, 62), 15);
  EXPECT_EQ(Text(7, 18, 3) + Text(7, 26, 5) + Text(7, 40, 3) + Text(7, 47, 5), "DayGrassDayGrass");
  EXPECT_EQ(AttrAt(7, 18), 79);
  // Situations: the visitor's road, day and grass; the home team's home, day and grass.
  for (int row : {9, 10, 11}) {
    EXPECT_EQ(Text(row, 12, 4), "60.1");
    EXPECT_EQ(Text(row, 33, 4), "60.0");
    EXPECT_EQ(Text(row, 47, 4), "50.0");
    EXPECT_EQ(AttrAt(row, 12), 31);
  }
  // 60.1 is reversed, 60.0 is not.
  EXPECT_EQ(Text(13, 12, 4), "60.1");
  EXPECT_EQ(AttrAt(13, 12), 0x71);
  EXPECT_EQ(Text(13, 33, 4), "60.0");
  EXPECT_EQ(AttrAt(13, 33), 31);
  // Head to head: 2-0 gives %100.0 from column 44 and a blank before 0.0; 1-2 gives 33.3/66.7;
  // no games give 0.0/99.9.
  EXPECT_EQ(Text(19, 17, 3) + Text(19, 24, 3), " 2  0 ");
  EXPECT_EQ(Text(19, 44, 6), "%100.0");
  EXPECT_EQ(Text(19, 56, 4), " 0.0");
  EXPECT_EQ(Text(20, 44, 4) + Text(20, 56, 4), "33.366.7");
  EXPECT_EQ(Text(21, 44, 4) + Text(21, 56, 4), " 0.099.9");
  // Sums 3 and 2; means (100 + 33.3 + 0) x 10 / 3 = 44.4 and (0 + 66.7 + 99.9) x 10 / 3 = 55.5.
  EXPECT_EQ(Text(23, 16, 3) + Text(23, 25, 3), " 3  2 ");
  EXPECT_EQ(Text(23, 44, 4) + Text(23, 56, 4), "44.455.5");
  // Ratings: (60.1 + 50 + 50 + 44.4) x 10 / 4 = 511.25 tenths; (60 + 50 + 50 + 55.5) = 538.75.
  EXPECT_EQ(Text(7, 67, 4), "51.1");
  EXPECT_EQ(Text(9, 67, 4), "53.9");
  EXPECT_EQ(AttrAt(7, 67), 31);
  // Totals of blocks 3, 4, 5 and their mean.
  for (int row : {18, 19, 20}) EXPECT_EQ(Text(row, 71, 4), " 8.5");
  EXPECT_EQ(Text(22, 71, 4), " 8.5");
  EXPECT_EQ(AttrAt(22, 71), 79);
  EXPECT_EQ(Text(2, 2, 78), std::string(78, ' ')) << "sound files get no notice";
}

// A negative count reads as 0 and the line above the figures says which file holds it; the line
// stays through the printed summary, which paints the match-up again.
TEST_F(MatchupScenario, ADamagedFileIsToldAboveTheFiguresThroughTheSummary) {
  WriteFigures();
  {
    // Los Angeles's home wins against Chicago in block 1 (record 57, field 2): -3.
    std::fstream file(kHeadToHeadFileName, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(56 * static_cast<std::streamoff>(kPairRecordLength) + 2);
    file.put('\xFD').put('\xFF');
  }
  const std::string notice = " ball3.dat: an impossible figure: count -3 in record 57 ";
  Start("N");
  backend_->Key(kEnterKey).Key(kEnterKey).Key(kEnterKey);  // summary, print, printed
  ASSERT_EQ(Run(), "waiting");
  // The count reads as 0: the ratings are those of the sound files.
  EXPECT_EQ(Text(7, 67, 4) + Text(9, 67, 4), "51.153.9");
  EXPECT_EQ(Text(2, 2, static_cast<int>(notice.size())), notice);
  EXPECT_EQ(AttrAt(2, 2), 79);
  EXPECT_EQ(Text(16, 42, 12), "Chicago Cubs");  // the summary is up, the line still there
}

TEST_F(MatchupScenario, AllFilesAbsentShowZerosTheHostsNinetyNineNineAndTwentyFive) {
  Start("Day");  // a night game
  backend_->Key(kEscapeKey);
  ASSERT_EQ(Run(), "menu");
  EXPECT_EQ(Text(3, 31, 5), "Night");
  EXPECT_EQ(Text(9, 12, 4) + Text(13, 47, 4), " 0.0 0.0");
  EXPECT_EQ(Text(19, 17, 3) + Text(19, 44, 4) + Text(19, 56, 4), " 0  0.099.9");
  EXPECT_EQ(Text(23, 56, 4), "99.9");
  EXPECT_EQ(AttrAt(23, 56), 0x71);  // above 60.0
  EXPECT_EQ(Text(7, 67, 4) + Text(9, 67, 4), " 0.025.0");
  EXPECT_EQ(Text(22, 71, 4), " 0.0");
  EXPECT_EQ(Text(2, 3, 56), "ball1.dat: not found; also damaged: ball2.dat, ball3.dat");
  EXPECT_TRUE(std::filesystem::is_empty(folder_)) << "no statistics file is created";
}

TEST_F(MatchupScenario, APairFromTwoLeaguesRingsTheBellAndStartsAgain) {
  WriteFigures();
  backend_ = std::make_unique<ScriptedBackend>();
  console_ = std::make_unique<Console>(*backend_);
  backend_->Key(kEnterKey);                                  // visitor 1
  for (int i = 0; i < 12; ++i) backend_->Scan(scan::kDown);  // home 13
  backend_->Key(kEnterKey).Key(kEscapeKey);                  // the pick again; Escape leaves
  ASSERT_EQ(Run(1), "menu");
  EXPECT_EQ(backend_->Bells(), 1);
  EXPECT_EQ(Text(5, 56, 18), " SELECT AWAY TEAM ");
  EXPECT_EQ(AttrAt(5, 56), 0xBF);  // blinking bright white on cyan
}

TEST_F(MatchupScenario, TheSummaryIsPrintedThenShown) {
  WriteFigures();
  ::setenv("DUGOUT_PRINTER", "printed.txt", 1);  // in the scratch folder, the current one
  Start("N");
  backend_->Key(kEnterKey).Key(kEnterKey).Key(kEnterKey);  // summary, print, printed
  ASSERT_EQ(Run(), "waiting");
  EXPECT_EQ(Text(16, 42, 12), "Chicago Cubs");
  EXPECT_EQ(Text(17, 42, 19), "Los Angeles Dodgers");
  EXPECT_EQ(Text(21, 42, 5), "Night");
  EXPECT_EQ(Text(22, 42, 6), "Grass ");
  EXPECT_EQ(AttrAt(16, 42), 31);
  // Where it went, on the summary's free row, inside the panel.
  const std::string row23 = std::string("\xBA") + std::string(28, ' ') +
                            "\xB3 The match-up summary went to printed.txt" + std::string(8, ' ') +
                            "\xBA";
  EXPECT_EQ(console_->RowText(23), row23);
  EXPECT_EQ(AttrAt(23, 32), 31);
  std::ifstream printed(folder_ / "printed.txt");
  const std::string text((std::istreambuf_iterator<char>(printed)), {});
  EXPECT_EQ(text.substr(0, 36), "Chicago Cubs           51.1 %  Night");
}

// A print that fails is said on its own screen, whose Enter goes on to the summary, which then
// says nothing of a print.
TEST_F(MatchupScenario, AFailedPrintSaysEnterGoesOnToTheSummary) {
  WriteFigures();
  ::setenv("DUGOUT_PRINTER", "|false", 1);
  Start("N");
  backend_->Key(kEnterKey).Key(kEnterKey).Key(kEnterKey);  // summary, print, printed
  ASSERT_EQ(Run(), "waiting");
  EXPECT_EQ(console_->RowText(1),
            "The match-up summary was not printed: print command false failed with status 1  ");
  EXPECT_EQ(Text(2, 1, 31), "Enter to go on to the summary? ");

  Start("N");
  backend_->Key(kEnterKey).Key(kEnterKey).Key(kEnterKey).Key(kEnterKey);  // past the failure
  ASSERT_EQ(Run(), "waiting");
  EXPECT_EQ(Text(16, 42, 12), "Chicago Cubs");
  EXPECT_EQ(Text(23, 31, 49), std::string(49, ' '));
}

// A printer that is not ready holds the user at its prompt; Escape there ends at the menu.
TEST_F(MatchupScenario, EscapeAtThePrinterPromptEndsAtTheMenuWithoutPrinting) {
  WriteFigures();
  std::filesystem::create_directory(folder_ / "printed.txt");
  Start("N");
  backend_->Key(kEnterKey).Key(kEnterKey).Key(kEnterKey).Key(kEscapeKey);
  ASSERT_EQ(Run(), "menu");
  EXPECT_TRUE(backend_->ScriptDone());
  EXPECT_TRUE(std::filesystem::is_empty(folder_ / "printed.txt"));
}

TEST_F(MatchupScenario, EscapeOnTheFirstSummaryOpensTheStatReview) {
  WriteFigures();
  Start("N");
  backend_->Key(kEnterKey).Key(kEscapeKey);
  ASSERT_EQ(Run(), "waiting");
  EXPECT_NE(console_->RowText(1).find("Team Stat Review"), std::string::npos);
}

}  // namespace
}  // namespace dugout
