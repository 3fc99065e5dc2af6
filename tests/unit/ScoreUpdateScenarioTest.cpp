// Score update on a date that already has scores: what Escape, Enter alone and a typed 0 do to the
// stored games, and where the stored runs are shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "activities/App.h"
#include "activities/ScoreUpdate.h"
#include "logic/SeasonFiles.h"
#include "tests/unit/TestSupport.h"
#include "ui/Flow.h"
#include "ui/ReadLine.h"
#include "ui/ScriptedBackend.h"

namespace dugout {
namespace {

const KeyText kEnterKey(1, kEnter), kEscapeKey(1, kEscape);

// One answer: the runs typed (possibly nothing) and the key that ends it.
struct Answer {
  std::string typed;
  bool escape = false;
};

class ScoreUpdateScenario : public InScratchFolder {
 protected:
  // 04-08-1991: CHC at CIN scored 5-3, NYY at MIN not yet scored, PHI at SFG scored 30-30 (the
  // longest team name and the widest runs).
  void SetUp() override {
    InScratchFolder::SetUp();
    Season season(".");
    season.WriteGame(1, Game(2, 3, 5, 3));
    season.WriteGame(2, Game(22, 21, 0, 0));
    season.WriteGame(3, Game(8, 12, 30, 30));
    season.WriteDateIndex(1, {1, 3});
  }

  static GameRecord Game(int away, int home, int awayScore, int homeScore) {
    return {.AwayTeam = away,
            .AwayScore = awayScore,
            .HomeTeam = home,
            .HomeScore = homeScore,
            .MoneyLine = -110,
            .Total = 8.5f,
            .DayGame = 1,
            .DayNumber = 1,
            .TotalPlay = 3,
            .SidePlay = -1};
  }

  // Chooses the date and gives the answers; true when the activity was left (Escape).
  bool Run(const std::vector<Answer>& answers, bool recordFrames = false) {
    backend_ = std::make_unique<ScriptedBackend>();
    console_ = std::make_unique<Console>(*backend_);
    backend_->RecordFrames(recordFrames);
    backend_->Key(kEnterKey);
    for (const Answer& answer : answers) {
      backend_->Type(answer.typed).Key(answer.escape ? kEscapeKey : kEnterKey);
    }
    App app{.console = *console_, .tables = FixedTables()};
    app.library = library_;
    bool left = false;
    try {
      RunScoreUpdate(app);
    } catch (const LeaveActivity&) {
      left = true;
    }
    EXPECT_TRUE(backend_->ScriptDone());
    return left;
  }

  static std::vector<std::pair<int, int>> StoredScores() {
    Season season(".");
    std::vector<std::pair<int, int>> scores;
    for (const GameRecord& game : season.ReadGames(1, 3))
      scores.emplace_back(game.AwayScore, game.HomeScore);
    return scores;
  }

  std::unique_ptr<ScriptedBackend> backend_;
  std::unique_ptr<Console> console_;
};

TEST_F(ScoreUpdateScenario, WhatEachWayOfAnsweringStores) {
  using Scores = std::vector<std::pair<int, int>>;
  struct Case {
    const char* what;
    std::vector<Answer> answers;
    bool left;
    Scores stored;
  };
  const std::vector<Case> cases = {
      {"Enter alone everywhere keeps every stored score",
       {{}, {}, {}, {}, {}, {}},
       false,
       {{5, 3}, {0, 0}, {30, 30}}},
      {"Enter alone keeps one score while the other is typed",
       {{}, {"7"}, {"4"}, {}, {}, {}},
       false,
       {{5, 7}, {4, 0}, {30, 30}}},
      {"a typed 0 is a score, not a skip",
       {{"0"}, {"0"}, {}, {}, {}, {}},
       false,
       {{0, 0}, {0, 0}, {30, 30}}},
      {"Escape at the first question writes nothing",
       {{"", true}},
       true,
       {{5, 3}, {0, 0}, {30, 30}}},
      {"Escape at a home question leaves that game as it was and keeps the ones before",
       {{"7"}, {"2"}, {"1"}, {"6", true}},
       true,
       {{7, 2}, {0, 0}, {30, 30}}},
      {"a refused answer is asked again and Enter alone then still keeps",
       {{"31"}, {}, {}, {"x"}, {"2"}, {"2"}, {}, {}},
       false,
       {{5, 3}, {2, 2}, {30, 30}}},
      {"30 runs is the most a team can score: typed, it is stored; 31 is asked again",
       {{"30"}, {"31"}, {"29"}, {}, {}, {"0"}, {"30"}},
       false,
       {{30, 29}, {0, 0}, {0, 30}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    EXPECT_EQ(Run(c.answers), c.left);
    EXPECT_EQ(StoredScores(), c.stored);
    // Only the scores change: line, total, plays and the rest stay as they were read.
    Season season(".");
    GameRecord first = season.ReadGame(1);
    first.AwayScore = 5;
    first.HomeScore = 3;
    EXPECT_EQ(first, Game(2, 3, 5, 3));
  }
}

TEST_F(ScoreUpdateScenario, GameWithBothScoresKeptIsNotRewritten) {
  const auto before = std::filesystem::last_write_time(kGameFileName);
  Run({{}, {}, {}, {}, {}, {}});
  EXPECT_EQ(std::filesystem::last_write_time(kGameFileName), before);
}

// The stored runs stand under their label beside each team, in the value colour, and no value
// lands on a label, on the panel around the wells or on the frame; a game without a result shows
// nothing there.
TEST_F(ScoreUpdateScenario, StoredRunsAreShownBesideTheTeamsInTheirOwnWells) {
  Run({{}, {}, {}, {}, {"", true}}, true);
  const std::vector<std::vector<Cell>>& frames = backend_->Frames();
  auto text = [](const std::vector<Cell>& frame, int row, int column, int length) {
    std::string s;
    for (int c = column; c < column + length; ++c)
      s += static_cast<char>(CellChar(frame[static_cast<std::size_t>((row - 1) * 80 + c - 1)]));
    return s;
  };
  auto attrAt = [](const std::vector<Cell>& frame, int row, int column) {
    return CellAttr(frame[static_cast<std::size_t>((row - 1) * 80 + column - 1)]);
  };
  // The last frame that shows each game, found by its visitor.
  auto frameOf = [&](const std::string& visitor) -> const std::vector<Cell>& {
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
      if (text(*it, 10, 45, static_cast<int>(visitor.size())) == visitor) return *it;
    }
    ADD_FAILURE() << "no frame shows " << visitor;
    return frames.back();
  };

  const std::vector<Cell>& scored = frameOf("Philadelphia Phillies");
  EXPECT_EQ(text(scored, 9, 72, 6), "Stored");
  EXPECT_EQ(attrAt(scored, 9, 72), attr::kPanelAnswer) << "the label colour";
  for (int row : {10, 12}) {
    EXPECT_EQ(text(scored, row, 70, 10), "     30   ") << row;
    EXPECT_EQ(CellChar(scored[static_cast<std::size_t>((row - 1) * 80 + 79)]), 0xBA) << "frame";
    for (int column = 73; column <= 76; ++column)
      EXPECT_EQ(attrAt(scored, row, column), attr::kNormal) << row << ", " << column;
    for (int column : {70, 72, 77, 79}) {
      EXPECT_EQ(attrAt(scored, row, column), attr::kPanel) << row << ", " << column;
    }
  }
  EXPECT_EQ(text(scored, 10, 45, 25), "Philadelphia Phillies    ");
  EXPECT_EQ(text(scored, 12, 45, 25), "San Francisco Giants     ");

  const std::vector<Cell>& unscored = frameOf("New York Yankees");
  EXPECT_EQ(text(unscored, 10, 73, 4), "    ") << "the first game's runs are gone";
  EXPECT_EQ(text(unscored, 12, 73, 4), "    ");
  EXPECT_EQ(text(frameOf("Chicago Cubs"), 12, 73, 4), "   3");
}

// A shutout is a result like any other: its 0 stands beside the team shut out, on either side.
TEST_F(ScoreUpdateScenario, StoredShutoutShowsItsZero) {
  const struct {
    int awayScore, homeScore;
    const char* away;
    const char* home;
  } cases[] = {{0, 5, "   0", "   5"}, {5, 0, "   5", "   0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.away) + "-" + c.home);
    Season(".").WriteGame(2, Game(22, 21, c.awayScore, c.homeScore));
    // Enter keeps CHC at CIN; Escape at the Yankees' question leaves their game on the screen.
    EXPECT_TRUE(Run({{}, {}, {"", true}}));
    EXPECT_EQ(console_->RowText(10).substr(44, 16), "New York Yankees");
    EXPECT_EQ(console_->RowText(10).substr(72, 4), c.away);
    EXPECT_EQ(console_->RowText(12).substr(72, 4), c.home);
  }
}

class DeclinableNumber : public OnScriptedConsole {};

TEST_F(DeclinableNumber, EscapeAndNothingAreToldApartFromZero) {
  struct Case {
    const char* typed;
    bool escape;
    LineEnd end;
    long number;
    int bells;
  };
  for (const Case& c :
       {Case{"", false, LineEnd::kNothing, 0, 0}, Case{"   ", false, LineEnd::kNothing, 0, 0},
        Case{"0", false, LineEnd::kNumber, 0, 0}, Case{"17", false, LineEnd::kNumber, 17, 0},
        Case{"", true, LineEnd::kEscape, 0, 0}, Case{"12", true, LineEnd::kEscape, 0, 0}}) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + (c.escape ? "\" and Escape" : "\""));
    ScriptedBackend script;
    Console lineConsole(script);
    script.Type(c.typed).Key(c.escape ? kEscapeKey : kEnterKey);
    const WholeNumberReply reply = ReadLineWholeNumberOrNot(lineConsole, "  SCORE ");
    EXPECT_EQ(reply.end, c.end);
    if (c.end == LineEnd::kNumber) {
      EXPECT_EQ(reply.number, c.number);
    }
    EXPECT_EQ(script.Bells(), c.bells);
  }

  // A fraction is refused in place and typed again; Escape is still a way out after it.
  backend.Type("2.5").Key(kEnterKey).Key(kEscapeKey);
  EXPECT_EQ(ReadLineWholeNumberOrNot(console, "  SCORE ").end, LineEnd::kEscape);
  EXPECT_EQ(backend.Bells(), 1);
  // Where only a number will do, Escape is refused like any key that is not typed.
  backend.Key(kEscapeKey).Type("4").Key(kEnterKey);
  EXPECT_EQ(ReadLineWholeNumber(console, "  SCORE "), 4);
  EXPECT_EQ(backend.Bells(), 2);
}

}  // namespace
}  // namespace dugout
