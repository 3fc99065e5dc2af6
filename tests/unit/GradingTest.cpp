// The grades of the date listing against those of the season scoreboard, and the two percentage
// forms.
#include <gtest/gtest.h>

#include "logic/Grading.h"
#include "logic/NumberForms.h"

namespace dugout {
namespace {

// CHC at CIN (National League home), line -110, total 8, a night game.
GameRecord Game(int away, int home, int totalPlay, int sidePlay, float total = 8) {
  // With the default total of 8, a 5-3 score is an exact push. A play's direction is in its sign:
  // over and the home side are positive, under and the visitor negative.
  return {.AwayTeam = 2,
          .AwayScore = away,
          .HomeTeam = 3,
          .HomeScore = home,
          .MoneyLine = -110,
          .Total = total,
          .DayGame = 0,
          .TotalPlay = totalPlay,
          .SidePlay = sidePlay};
}

struct ListingCase {
  const char* name;
  GameRecord game;
  Grade side, total;
  int wins, losses;
};

TEST(GradingTest, ListingGradesAndTally) {
  // A push shows P but still moves the tally by the play's direction: 5 + 3 = 8 against 8 adds a
  // win for an over and a loss for an under. Wins and losses cover both plays of a game, so one
  // game can add 2.
  const ListingCase cases[] = {
      {"push on an over shows P and counts a win", Game(5, 3, 1, 0), Grade::kNone, Grade::kPush, 1,
       0},
      {"push on an under shows P and counts a loss", Game(5, 3, -2, 0), Grade::kNone, Grade::kPush,
       0, 1},
      {"over won, side on the visitor won", Game(6, 3, 1, -1), Grade::kWin, Grade::kWin, 2, 0},
      {"under lost, side on the home team lost", Game(6, 3, -1, 1), Grade::kLoss, Grade::kLoss, 0,
       2},
      {"under won on a half total", Game(5, 3, -1, 0, 8.5f), Grade::kNone, Grade::kWin, 1, 0},
      {"no plays: no grade, no count", Game(5, 3, 0, 0), Grade::kNone, Grade::kNone, 0, 0},
  };
  for (const ListingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ListingGrades g = GradeForListing(c.game);
    EXPECT_EQ(g.side, c.side);
    EXPECT_EQ(g.total, c.total);
    EXPECT_EQ(g.wins, c.wins);
    EXPECT_EQ(g.losses, c.losses);
  }
  EXPECT_STREQ(GradeText(Grade::kPush), " P");
}

TEST(GradingTest, DecidedOnlyWithADifferingScoreAboveZero) {
  // Both plays are set in each game, so the score alone decides. One team at 0 is enough for a
  // result, as 0-1 shows.
  EXPECT_FALSE(HasFinalScore(Game(0, 0, 1, 1)));
  EXPECT_FALSE(HasFinalScore(Game(4, 4, 1, 1)));
  EXPECT_TRUE(HasFinalScore(Game(0, 1, 1, 1)));
}

struct BoardCase {
  const char* name;
  GameRecord game;
  Selection selection;
  int category;  // 0: not counted at all
  bool win;
};

TEST(GradingTest, ScoreboardCategories) {
  // The score and the over are those of a National League game counted in category 3; changing
  // just the home team moves the play to category 9, though the visitor is still CHC.
  GameRecord american = Game(6, 3, 1, 0);
  american.HomeTeam = 21;
  GameRecord noLine = Game(6, 3, 1, 1);
  noLine.MoneyLine = 99;
  GameRecord noTotal = Game(6, 3, 1, 1);
  noTotal.Total = 99;
  GameRecord badTeam = Game(6, 3, 1, 1);
  badTeam.AwayTeam = 27;
  // Both plays would win if this game were counted, -1 + 3 = 2 being under 8 and the home team
  // ahead, so a board left empty is due to the negative score.
  GameRecord negative = Game(-1, 3, -1, 1);
  // Stronger plays have categories of their own: an under of -3 goes to 2 instead of 1, an over of
  // 2 to 4 instead of 3. A push loses here in either direction, while the listing counts an over's
  // push as a win.
  const BoardCase cases[] = {
      {"push on an over is a loss", Game(5, 3, 1, 0), Selection::kAll, 3, false},
      {"push on an under is a loss", Game(5, 3, -1, 0), Selection::kAll, 1, false},
      {"strong under won", Game(2, 3, -3, 0), Selection::kAll, 2, true},
      {"strong over won", Game(9, 3, 2, 0), Selection::kAll, 4, true},
      {"side on the visitor won", Game(4, 3, 0, -1), Selection::kAll, 5, true},
      {"side on the home team lost", Game(4, 3, 0, 1), Selection::kAll, 6, false},
      {"American League home team", american, Selection::kAll, 9, true},
      {"no line: neither play counted", noLine, Selection::kAll, 0, false},
      {"no total: neither play counted", noTotal, Selection::kAll, 0, false},
      {"team outside the table left out", badTeam, Selection::kAll, 0, false},
      {"negative score left out", negative, Selection::kAll, 0, false},
      {"unplayed 0-0 left out", Game(0, 0, 1, 1), Selection::kAll, 0, false},
      {"a night game is not a day game", Game(6, 3, 1, 0), Selection::kDay, 0, false},
      {"a night game is a night game", Game(6, 3, 1, 0), Selection::kNight, 3, true},
  };
  for (const BoardCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scoreboard board;
    CountOnScoreboard(board, c.game, c.selection);
    // Going through all the categories also catches a play counted in a second place. Category 0
    // matches no k, so in those cases every count must stay 0.
    for (int k = 1; k <= kCategories; ++k) {
      const auto i = static_cast<std::size_t>(k - 1);
      const bool here = k == c.category;
      EXPECT_EQ(board.wins[i], here && c.win ? 1 : 0) << "category " << k;
      EXPECT_EQ(board.losses[i], here && !c.win ? 1 : 0) << "category " << k;
    }
  }
}

TEST(GradingTest, PercentageForms) {
  struct Case {
    int wins, losses;
    const char* listing;  // NumberText of the listing's percentage
    const char* board;    // the scoreboard's "###.#"
  };
  // Fractions are cut, not rounded: 2 wins of 3 is 66.66... and both forms give 66.6.
  const Case cases[] = {
      {7, 3, " 70", " 70.0"},   {9, 1, " 90", " 90.0"},  {2, 1, " 66.6", " 66.6"},
      {1, 2, " 33.3", " 33.3"}, {2, 0, " 100", "100.0"}, {0, 3, " 0", "  0.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.wins) + "-" + std::to_string(c.losses));
    EXPECT_EQ(NumberText(ListingPercent(c.wins, c.losses)), c.listing);
    EXPECT_EQ(PictureNumber(ScoreboardTenths(c.wins, c.losses) / 10.0, "###.#"), c.board);
  }
}

}  // namespace
}  // namespace dugout
