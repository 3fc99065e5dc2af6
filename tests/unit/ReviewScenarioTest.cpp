// The results review from its menu key: a graded date listing with its tally, and the season
// scoreboard for night games, on the scripted terminal over season files written here.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "activities/App.h"
#include "activities/Review.h"
#include "logic/SeasonFiles.h"
#include "tests/unit/TestSupport.h"
#include "ui/Flow.h"
#include "ui/Keys.h"
#include "ui/ScriptedBackend.h"

namespace dugout {
namespace {

// A frame's characters, a row a string.
std::vector<std::string> FrameRows(const std::vector<Cell>& cells) {
  std::vector<std::string> rows;
  for (std::size_t r = 0; r + kScreenColumns <= cells.size(); r += kScreenColumns) {
    std::string row;
    for (std::size_t c = 0; c < kScreenColumns; ++c)
      row += static_cast<char>(CellChar(cells[r + c]));
    rows.push_back(row);
  }
  return rows;
}

const KeyText kEnterKey(1, kEnter);

class ReviewScenario : public InScratchFolder {
 protected:
  // 04-08-1991: CHC at CIN 5-3 on a total of 8 (an over that pushes, the visitor's side won); NYY
  // at MIN not yet scored; a record with a team outside the table; PHI at SFG 2-7 without a line
  // (an under that lost, the visitor's side lost); and a day game at CIN that only the day
  // selection counts.
  void SetUp() override {
    InScratchFolder::SetUp();
    Season season(".");
    season.WriteGame(1, PlayedGame(2, 3, 5, 3, -110, 8, 1, -1));
    season.WriteGame(2, PlayedGame(22, 21, 0, 0, 110, 8.5f, -8, 0));
    season.WriteGame(3, PlayedGame(27, 3, 5, 3, -110, 8, 1, -1));
    season.WriteGame(4, PlayedGame(8, 12, 2, 7, 99, 8.5f, -1, -1));
    season.WriteGame(5, PlayedGame(2, 3, 9, 3, -110, 8, 1, 0, 1));
    season.WriteDateIndex(1, {1, 5});
  }

  // The review from its menu over the keys; with recordFrames every frame presented is kept.
  void Run(std::string_view keys, bool recordFrames = false) {
    std::vector<KeyText> texts;
    for (char key : keys) texts.emplace_back(1, key);
    Run(texts, recordFrames);
  }
  void Run(const std::vector<KeyText>& keys, bool recordFrames = false) {
    backend_ = std::make_unique<ScriptedBackend>();
    console_ = std::make_unique<Console>(*backend_);
    backend_->RecordFrames(recordFrames);
    for (const KeyText& key : keys) backend_->Key(key);
    App app{.console = *console_, .tables = FixedTables()};
    app.library = library_;
    RunReview(app);
    EXPECT_TRUE(backend_->ScriptDone());
  }

  // The same with a pointer, over a script of keys and pointer events.
  void RunScript(const std::function<void(ScriptedBackend&)>& script) {
    backend_ = std::make_unique<ScriptedBackend>();
    console_ = std::make_unique<Console>(*backend_);
    console_->MouseReset();
    script(*backend_);
    App app{.console = *console_, .tables = FixedTables()};
    app.library = library_;
    RunReview(app);
    EXPECT_TRUE(backend_->ScriptDone());
  }

  std::string Row(int row) const { return console_->RowText(row); }

  std::unique_ptr<ScriptedBackend> backend_;
  std::unique_ptr<Console> console_;
};

TEST_F(ReviewScenario, DateListingGradesDecidedGamesAndTalliesThePushAsTheListingDoes) {
  // 1, Enter on the date, Enter at "Enter for menu".
  Run("1\r\r");
  EXPECT_EQ(Row(1).substr(0, 37), "BASEBALL review  of  04-08-1991  5  G");
  // Graded: the push shows P at column 72 and the side grade at 59; no dome text.
  const std::string graded = Row(5);
  EXPECT_EQ(graded.substr(0, 6), "N  1  ");
  EXPECT_EQ(graded.substr(13, 3), "CHC");
  EXPECT_EQ(graded.substr(53, 3), "CHC");
  EXPECT_EQ(graded.substr(58, 2), " W");
  EXPECT_EQ(graded.substr(64, 4), "Over");
  EXPECT_EQ(graded.substr(71, 2), " P");
  // Ungraded: the play at column 63 and the home park's dome at 73.
  const std::string ungraded = Row(6);
  EXPECT_EQ(ungraded.substr(62, 7), "Under *");
  EXPECT_EQ(ungraded.substr(72, 4), "Dome");
  // The record outside the table is left out: record 4 follows.
  EXPECT_EQ(Row(7).substr(0, 6), "N  4  ");
  EXPECT_EQ(Row(7).substr(58, 2), " L");
  EXPECT_EQ(Row(7).substr(71, 2), " L");
  EXPECT_EQ(Row(8).substr(0, 6), "D  5  ");
  // Wins: the side of 1, the push of 1 (an over), the over of 5; losses: both of 4.
  EXPECT_EQ(Row(11).substr(0, 42), " 3  Wins     2  Loses        60  Percent  ");
}

TEST_F(ReviewScenario, NightScoreboardCountsTheOverPushAsALossAndSkipsNoLineGames) {
  Run("5\r");
  // National League over (row 13 on the right is the under; row 9 the over).
  EXPECT_EQ(Row(9).substr(52, 4), "   0");
  EXPECT_EQ(Row(9).substr(59, 4), "   1");
  EXPECT_EQ(Row(9).substr(67, 6), "  0.0%");
  // The visitor's side of game 1 won; game 4 has no line and counts nowhere.
  EXPECT_EQ(Row(17).substr(52, 4), "   1");
  EXPECT_EQ(Row(17).substr(59, 4), "   0");
  EXPECT_EQ(Row(17).substr(67, 6), "100.0%");
  EXPECT_EQ(Row(13).substr(52, 11), "   0      0");
  EXPECT_EQ(Row(21).substr(59, 13), " NIGHT GAMES ");
  EXPECT_EQ(Row(23).substr(14, 10), "04-08-1991");
  EXPECT_EQ(Row(23).substr(31, 10), "04-08-1991");
}

// The menu's items as its screen shows them: item 5, night games only, on row 16; item 1 on rows
// 6 and 7. Advance(0) lets the menu see a click before the key after it, as in a terminal.
TEST_F(ReviewScenario, AClickOnAMenuItemHighlightsItAndASecondClickChoosesIt) {
  RunScript([](ScriptedBackend& b) {
    b.Click(16, 20).AdvanceTicks(30).Click(16, 40).Advance(0).Type("\r");
  });
  EXPECT_EQ(Row(21).substr(59, 13), " NIGHT GAMES ");

  // One click only highlights: the key typed after it chooses.
  RunScript([](ScriptedBackend& b) { b.Click(16, 20).Advance(0).Type("4\r"); });
  EXPECT_NE(Row(21).find(" DAY GAMES "), std::string::npos);

  // The second row of a two-row item is that item's.
  RunScript([](ScriptedBackend& b) {
    b.Click(7, 12).AdvanceTicks(30).Click(6, 60).Advance(0).Type("\r\r");
  });
  EXPECT_EQ(Row(1).substr(0, 31), "BASEBALL review  of  04-08-1991") << "the date listing";
}

const KeyText kPageDown{'\0', static_cast<char>(scan::kPgDn)};
const KeyText kPageUp{'\0', static_cast<char>(scan::kPgUp)};

TEST_F(ReviewScenario, ScoreboardPagesShowUnitsAndRuleFigures) {
  // All games: the over of 1 pushed, the over of 5 won at -110 (10/11), the visitor's side of 1
  // won at +110 (the home line -110 turned round).
  Run({"3", kPageDown, "x", kEnterKey});
  EXPECT_EQ(Row(1).substr(4, 32), " dugout \xFA Review \xFA season units ");
  // National League over on row 14 and visitor side on row 18, from column 24.
  EXPECT_EQ(Row(14).substr(23, 47), "    2      1     0     1        0.9       90.9%");
  EXPECT_EQ(Row(18).substr(23, 47), "    1      1     0     0        1.1      110.0%");
  EXPECT_EQ(Row(7).substr(23, 47), "    0      0     0     0        0.0        0.0%");
  // All plays: the three above, 10/11 + 11/10 = 221/110 units on 2 risked, a return of 100.45%.
  EXPECT_EQ(Row(20).substr(0, 70),
            "\xBA All plays                3      2     0     1        2.0      100.5%");
  EXPECT_EQ(Row(21).substr(59, 13), " DAY & NIGHT ");
  EXPECT_NE(Row(25).find("PgDn rules"), std::string::npos);

  // The rules run again: N7 backs the home side of the day game, which lost; the unscored NYY at
  // MIN fires five rules that no result grades; four games are evaluated (not the record with a
  // team outside the table).
  Run({"3", kPageDown, kPageDown, std::string(1, kEscape)});
  EXPECT_EQ(Row(12).substr(0, 70),
            "\xBA N7  day, turf            1      0     1     0       -1.0     -100.0%");
  EXPECT_EQ(Row(13).substr(23, 47), "    1      0     0     0        0.0        0.0%");
  EXPECT_EQ(Row(21).substr(19, 5), "    4");

  // Back to the first page; Escape leaves from there as before.
  Run({"3", kPageDown, kPageDown, kPageUp, kPageUp, kPageUp, std::string(1, kEscape)});
  EXPECT_EQ(Row(9).substr(52, 11), "   1      1");
  EXPECT_EQ(Row(23).substr(14, 10), "04-08-1991");
}

TEST_F(ReviewScenario, LuckAndRiskPagesFollowTheRulePage) {
  const std::vector<KeyText> toLuck = {"3", kPageDown, kPageDown, kPageDown};
  // The plays' luck: the National League over won 1 of the 1 it risked at -110 (its push left
  // out): break-even 1/2.1, the exact tail P(X >= 1) = p, Wilson 1 of 1 from 1/4.8416 = 20.7% to
  // 100%. The visitor's side at +110: p = 1/2.1. All plays, 2 of 2 at mixed prices: the mean of
  // the two p is 50%, z = (10/11 + 11/10) / sqrt(10/11 + 11/10) = 1.417, its upper tail 7.82%;
  // Wilson 2 of 2 from 2/5.8416 = 34.2%.
  std::vector<KeyText> keys = toLuck;
  keys.push_back(kEnterKey);
  Run(keys);
  EXPECT_NE(Row(1).find(" is it real? \xFA plays "), std::string::npos) << Row(1);
  EXPECT_EQ(Row(14).substr(29, 50), "    1 100.0%     52.38%  52.38%  exact 20.7-100.0 ");
  EXPECT_EQ(Row(18).substr(29, 50), "    1 100.0%     47.62%  47.62%  exact 20.7-100.0 ");
  EXPECT_EQ(
      Row(20).substr(0, 80),
      "\xBA All plays                      2 100.0%     50.00%   7.82%   1.42 34.2-100.0 \xBA");
  EXPECT_EQ(Row(7).substr(29, 50), "    0      -          -       -      -          - ");
  EXPECT_EQ(Row(21).substr(59, 13), " DAY & NIGHT ");

  // The rules' luck: N7's home side lost at -110, so every bettor does at least as well.
  keys = toLuck;
  keys.insert(keys.end(), {kPageDown, std::string(1, kEscape)});
  Run(keys);
  EXPECT_EQ(
      Row(12).substr(0, 80),
      "\xBA N7  day, turf                  1   0.0%     52.38% 100.00%  exact   0.0-79.3 \xBA");
  EXPECT_EQ(
      Row(23).substr(0, 80),
      "\xBA With 15 rules, each needs a chance below about 0.3% (5% / 15) to stand out.  \xBA");

  // The risk: one date, the two won plays in a row around the push, nothing lost.
  keys = toLuck;
  keys.insert(keys.end(), {kPageDown, kPageDown, kPageDown, kEnterKey});
  Run(keys);
  EXPECT_NE(Row(1).find(" season risk "), std::string::npos) << Row(1) << ": the last page";
  EXPECT_EQ(Row(2).substr(2, 37), "Running units won, one column a date:");
  EXPECT_EQ(Row(13).substr(2, 20), "          04-08-1991");
  for (const auto& [row, text] : {
           std::pair{15, "Units won               2.0, return 100.5%"},
           std::pair{16, "Largest fall           none: the running units never fell"},
           std::pair{17, "Longest winning run       2 plays, on 04-08-1991"},
           std::pair{18, "Longest losing run     none"},
           std::pair{19, "Best date               2.0 on 04-08-1991"},
           std::pair{20, "Worst date              2.0 on 04-08-1991"},
       }) {
    EXPECT_EQ(Row(row).substr(2, std::string(text).size() + 1), std::string(text) + " ") << row;
  }
  // PgUp goes back through every page to the first.
  keys = toLuck;
  keys.insert(keys.end(), {kPageDown, kPageDown, kPageUp, kPageUp, kPageUp, kPageUp, kPageUp,
                           kPageUp, kEnterKey});
  Run(keys);
  EXPECT_EQ(Row(23).substr(14, 10), "04-08-1991");
}

// What if, from the rule page: N7 switched off takes back the home side it made on the day
// game, a loss of one unit; N1's bound moved up by five cents; W writes the variant for the
// backtest; Escape forgets it, back on the rule page with its figures as they were.
TEST_F(ReviewScenario, WhatIfRegradesTheSeasonAndWritesTheVariant) {
  const KeyText down = ExtendedKey(scan::kDown), right = ExtendedKey(scan::kRight);
  Run({"3", kPageDown, kPageDown, "w", right, down, down, down, down, down, down, " ", "W",
       std::string(1, kEscape), kEnterKey},
      true);
  std::vector<std::string> frame;
  for (const std::vector<Cell>& cells : backend_->Frames()) {
    const std::vector<std::string> rows = FrameRows(cells);
    if (rows.size() >= 23 && rows[0].find(" what if ") != std::string::npos) frame = rows;
  }
  ASSERT_GE(frame.size(), 23u);
  // N1 above -145 now (from -150); N7 off, marked, its losing play gone from the variant.
  EXPECT_EQ(frame[5].substr(1, 23), " N1   on   -145      - ");
  EXPECT_EQ(frame[11].substr(1, 65),
            ">N7  off   -125      -      1     -1.0       0      0.0       1.0");
  EXPECT_EQ(frame[20].substr(58, 8), "     1.0");
  EXPECT_EQ(frame[21].substr(2, 40), "VARIANT written: dugout backtest VARIANT");
  EXPECT_EQ(FileText("VARIANT"), "N1 line -145 -\nN7 off\n");
  // Escape: the rule page again, N7 as the tables stand.
  EXPECT_NE(Row(1).find(" rule figures "), std::string::npos) << Row(1);
  EXPECT_EQ(Row(12).substr(23, 47), "    1      0     1     0       -1.0     -100.0%");
}

// A VARIANT of the user's own is not replaced by one W: the page says it is there, and only a W
// at once after that replaces it; any other key in between asks again.
TEST_F(ReviewScenario, WhatIfAsksBeforeReplacingAnotherVariant) {
  const std::string mine = "# my own\nA3 off\n";
  std::ofstream("VARIANT", std::ios::binary) << mine;
  const KeyText down = ExtendedKey(scan::kDown), right = ExtendedKey(scan::kRight);
  const std::string asked = "VARIANT is there already and says otherwise: W again replaces it.";
  auto messages = [&] {
    std::vector<std::string> seen;
    for (const std::vector<Cell>& cells : backend_->Frames()) {
      const std::vector<std::string> rows = FrameRows(cells);
      if (rows.size() >= 23 && rows[0].find(" what if ") != std::string::npos) {
        seen.push_back(rows[21].substr(2, asked.size()));
      }
    }
    return seen;
  };
  Run({"3", kPageDown, kPageDown, "w", right, "W", down, "W", std::string(1, kEscape), kEnterKey},
      true);
  EXPECT_EQ(FileText("VARIANT"), mine);
  const std::vector<std::string> first = messages();
  ASSERT_GE(first.size(), 5u);
  EXPECT_EQ(first[2], asked);
  EXPECT_EQ(first[3].find_first_not_of(' '), std::string::npos) << first[3];  // Down: asked no more
  EXPECT_EQ(first[4], asked);

  Run({"3", kPageDown, kPageDown, "w", right, "W", "W", std::string(1, kEscape), kEnterKey}, true);
  EXPECT_EQ(FileText("VARIANT"), "N1 line -145 -\n");
  EXPECT_NE(messages().back().find("VARIANT written: dugout backtest VARIANT"), std::string::npos);
  // The same variant again is written without a question.
  Run({"3", kPageDown, kPageDown, "w", right, "W", std::string(1, kEscape), kEnterKey}, true);
  EXPECT_NE(messages().back().find("VARIANT written"), std::string::npos);
}

// Records past the last date's games, decided and with plays, as a stopped or refused import
// leaves them: no date names them, so no page counts them. Each would change a figure above: an
// over won on 10 runs against 8 with the visitor's side won (CHC at CIN), and an American League
// game whose strong over won.
TEST_F(ReviewScenario, PagesCountOnlyTheGamesTheIndexNames) {
  {
    Season season(".");
    season.WriteGame(6, PlayedGame(2, 3, 9, 1, -110, 8, 1, -1));
    season.WriteGame(7, PlayedGame(14, 22, 6, 2, -150, 7.5f, 2, 1));
  }
  // The night scoreboard as above: National League over 0-1, visitor side 1-0; American League
  // strong over (row 11, from column 17) 0-0.
  Run("5\r");
  EXPECT_EQ(Row(9).substr(52, 11), "   0      1");
  EXPECT_EQ(Row(17).substr(52, 11), "   1      0");
  EXPECT_EQ(Row(11).substr(16, 12), "   0       0");
  // The units page: National League over 2 plays, 1 won, 1 pushed, 0.9 units; American League
  // strong over (row 8) none.
  Run({"3", kPageDown, kEnterKey});
  EXPECT_EQ(Row(14).substr(23, 47), "    2      1     0     1        0.9       90.9%");
  EXPECT_EQ(Row(8).substr(23, 47), "    0      0     0     0        0.0        0.0%");
  // The rule page: four games evaluated, as before the records were added.
  Run({"3", kPageDown, kPageDown, kEnterKey});
  EXPECT_EQ(Row(21).substr(19, 5), "    4");
}

// Two dates naming the same game: no page can say which date's it is, so none is counted twice
// or guessed at; the scoreboard says why and goes back to the menu.
TEST_F(ReviewScenario, ScoreboardRefusesDatesThatShareAGame) {
  Season(".").WriteDateIndex(2, {5, 1});
  EXPECT_THROW(Run("3\r"), LeaveActivity);
  EXPECT_TRUE(backend_->ScriptDone());
  EXPECT_EQ(Row(1).substr(0, 76),
            "BASEDEX.D91: the record of 04-09-1991 (first game 5, 1 games) names games of");
  EXPECT_EQ(Row(1).find_first_not_of(' ', 76), std::string::npos);
  EXPECT_EQ(Row(2).substr(0, 15), "04-08-1991 too ");
  EXPECT_NE(Row(3).find("Enter to return to Menu"), std::string::npos) << Row(3);
}

TEST_F(ReviewScenario, HistoryListsThePairsGamesWithTheOverUnderLine) {
  // A record past the date's games, as a stopped import leaves it: CHC at CIN 9-1 on 8 would be
  // one more over and one more line. No date names it.
  Season(".").WriteGame(6, PlayedGame(2, 3, 9, 1, -110, 8, 1, -1));
  Run("2\rC\rC\r\r", true);
  ASSERT_TRUE(backend_->ScriptDone());
  // The last frame shown with the list up (the screen is cleared once it ends).
  std::vector<std::string> frame;
  for (const std::vector<Cell>& cells : backend_->Frames()) {
    const std::vector<std::string> rows = FrameRows(cells);
    if (rows.size() >= 23 && rows[17].starts_with("1991 match-up")) frame = rows;
  }
  ASSERT_GE(frame.size(), 23u);
  // The count starts the next print zone, column 57.
  EXPECT_EQ(frame[17].substr(0, 74),
            "1991 match-up of Chicago Cubs vs Cincinnati Reds         1  Over  0  Under");
  EXPECT_EQ(frame[5].substr(2, 66),
            "Chicago Cubs             5  at  Cincinnati Reds          3 -110  8");
  EXPECT_EQ(frame[6].substr(2, 40), "Chicago Cubs             9  at  Cincinna");
  EXPECT_NE(frame[7].substr(2, 12), "Chicago Cubs");
  EXPECT_EQ(frame[22].substr(29, 17), "Enter to continue");
}

TEST_F(ReviewScenario, HistoryOfMoreThanThreeHundredGamesSaysSo) {
  Season season(".");
  for (int n = 6; n <= 305; ++n) season.WriteGame(n, PlayedGame(3, 2, 4, 1, -110, 8, 0, 0));
  // Seven dates of 40 and one of 20 after the first.
  for (int day = 2; day <= 9; ++day) {
    season.WriteDateIndex(day, {6 + 40 * (day - 2), day < 9 ? 40 : 20});
  }
  Run("2\rC\rC\r\r", true);
  bool said = false;
  for (const std::vector<Cell>& cells : backend_->Frames()) {
    std::string row;
    for (std::size_t c = 0; c < kScreenColumns; ++c)
      row += static_cast<char>(CellChar(cells[19 * kScreenColumns + c]));
    said = said || row.starts_with("Listed: the first 300 of 302 games found");
  }
  EXPECT_TRUE(said);
}

TEST_F(ReviewScenario, HistoryOfATeamWithItselfFindsNoGames) {
  Run("2\r\r\r\r");
  EXPECT_EQ(Row(4).substr(0, 69),
            "No match-ups for Atlanta Braves vs Atlanta Braves Enter to continue? ");
}

}  // namespace
}  // namespace dugout
