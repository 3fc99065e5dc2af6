// Corrections on the scripted terminal: each change writes its one field and keeps the rest (the
// plays included); refused scores, a team on both sides of a game, Escape in the team list and an
// entry without a record write nothing they should not.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "activities/App.h"
#include "activities/Corrections.h"
#include "logic/CorrectionList.h"
#include "logic/SeasonFiles.h"
#include "tests/unit/TestSupport.h"
#include "ui/Flow.h"
#include "ui/ScriptedBackend.h"

namespace dugout {
namespace {

const KeyText kEnterKey(1, kEnter), kEscapeKey(1, kEscape);
constexpr int kDown = 80;
const KeyText kUpKey = ExtendedKey(72);

GameRecord Game(int away, int home) {
  return {.AwayTeam = away,
          .AwayScore = 5,
          .HomeTeam = home,
          .HomeScore = 3,
          .MoneyLine = -130,
          .Total = 8.5f,
          .DayGame = 0,
          .DayNumber = 1,
          .TotalPlay = 1,
          .SidePlay = -1,
          .Reserved = 0};
}

TEST(CorrectionListTest, EntryTextAndRecordsBesideTheEntries) {
  GameRecord game = Game(2, 3);
  game.AwayScore = 10;
  game.HomeScore = 2;
  const std::string entry = CorrectionEntry(7, game, FixedTables());
  EXPECT_EQ(entry.substr(0, 4), " 7  ");
  EXPECT_EQ(entry.substr(4, 22), "Chicago Cubs          ");
  EXPECT_EQ(entry.substr(26, 4), "  10");
  EXPECT_EQ(entry.substr(30, 6), "  at  ");
  EXPECT_EQ(entry.substr(58, 4), "   2");
  EXPECT_EQ(entry.substr(62), " -130  8.5");

  const DateGame games[] = {{7, game}, {8, Game(27, 3)}};
  const CorrectionList list = BuildCorrectionList(games, FixedTables(), 75);
  EXPECT_EQ(list.items, (std::vector<std::string>{entry, "?", "-", kNoCorrectionsEntry}));
  EXPECT_EQ(list.records, (std::vector<int>{7, 0, 0, 0}));
}

// The game list's field shows 75 characters. SFG at PHI 2-5, line -125: with record 2096 and a
// total of 8.5 the entry is 7 + 22 + 4 + 6 + 22 + 4 + 5 + 5 = 75 and stays as it is; a total of
// 12.5 makes it 76, and a five-digit record 77, so the list closes both names up to 21.
TEST(CorrectionListTest, AListTooWideForItsFieldClosesItsNamesUp) {
  auto game = [](float total) {
    GameRecord g = Game(12, 8);
    g.AwayScore = 2;
    g.HomeScore = 5;
    g.MoneyLine = -125;
    g.Total = total;
    return g;
  };
  struct Case {
    const char* name;
    std::vector<DateGame> games;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"fits: 75",
       {{2096, game(8.5f)}},
       {" 2096  San Francisco Giants     2  at  Philadelphia Phillies    5 -125  8.5"}},
      {"a two-digit total",
       {{2096, game(12.5f)}},
       {" 2096  San Francisco Giants    2  at  Philadelphia Phillies   5 -125  12.5"}},
      {"a five-digit record",
       {{10234, game(10.5f)}},
       {" 10234  San Francisco Giants    2  at  Philadelphia Phillies   5 -125  10.5"}},
      {"one entry closes the whole list up, so its columns stay in line",
       {{2096, game(8.5f)}, {2097, game(12.5f)}},
       {" 2096  San Francisco Giants    2  at  Philadelphia Phillies   5 -125  8.5",
        " 2097  San Francisco Giants    2  at  Philadelphia Phillies   5 -125  12.5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CorrectionList list = BuildCorrectionList(c.games, FixedTables(), 75);
    ASSERT_EQ(list.items.size(), c.entries.size() + 2);
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(list.items[i], c.entries[i]);
      EXPECT_LE(list.items[i].size(), 75u);
    }
    // The names of the columns stand over the entry's figures, whatever its width.
    const std::string heading = CorrectionHeading(c.games.back().record, list.nameWidth);
    const std::string& last = list.items[c.entries.size() - 1];
    EXPECT_EQ(heading.find("Visitor"), last.find("San Francisco"));
    EXPECT_EQ(heading.find("Home team"), last.find("Philadelphia"));
    EXPECT_EQ(heading.find("Line"), last.find("-125"));
    EXPECT_EQ(last[heading.find("Runs") + 3], '2');  // each score under its "Runs"
    EXPECT_EQ(last[heading.rfind("Runs") + 3], '5');
  }
}

class CorrectionsScenario : public InScratchFolder {
 protected:
  // 04-08-1991: CHC at CIN, then a record with a team outside the table.
  void SetUp() override {
    InScratchFolder::SetUp();
    Season season(".");
    season.WriteGame(1, Game(2, 3));
    season.WriteGame(2, Game(27, 3));
    season.WriteDateIndex(1, {1, 2});
  }

  // The date (Enter) and the first game (Enter) are chosen before the keys given.
  bool Run(const std::vector<KeyText>& keys) {
    backend_ = std::make_unique<ScriptedBackend>();
    console_ = std::make_unique<Console>(*backend_);
    backend_->Key(kEnterKey);
    for (const KeyText& key : keys) backend_->Key(key);
    App app{.console = *console_, .tables = FixedTables()};
    app.library = library_;
    bool left = false;
    try {
      RunCorrections(app);
    } catch (const LeaveActivity&) {
      left = true;
    }
    EXPECT_TRUE(backend_->ScriptDone());
    return left;
  }

  static GameRecord Stored() { return Season(".").ReadGame(1); }
  static std::vector<KeyText> Downs(int n) { return std::vector<KeyText>(n, ExtendedKey(kDown)); }
  static std::vector<KeyText> Then(std::vector<KeyText> a, const std::vector<KeyText>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  static std::vector<KeyText> Typed(const std::string& text) {
    std::vector<KeyText> keys;
    for (char c : text) keys.emplace_back(1, c);
    return keys;
  }

  std::unique_ptr<ScriptedBackend> backend_;
  std::unique_ptr<Console> console_;
};

TEST_F(CorrectionsScenario, EachChangeWritesItsFieldAndKeepsThePlays) {
  struct Case {
    const char* name;
    std::vector<KeyText> keys;  // from the change menu on, up to the "more" question
    GameRecord expected;
  };
  GameRecord line = Game(2, 3), total = Game(2, 3), away = Game(2, 3), home = Game(2, 3);
  GameRecord awayScore = Game(2, 3), homeScore = Game(2, 3), day = Game(2, 3);
  line.MoneyLine = -115;  // the list opens on -115
  total.Total = 8;        // Up from 8.5
  away.AwayTeam = 4;      // two down from the game's own, Chicago Cubs
  home.HomeTeam = 1;      // two up from Cincinnati Reds
  awayScore.AwayScore = 7;
  homeScore.HomeScore = 0;
  day.DayGame = 1;
  const Case cases[] = {
      {"line", Then(Downs(4), {kEnterKey, kEnterKey}), line},
      {"total", Then(Downs(5), {kEnterKey, kUpKey, kEnterKey}), total},
      {"away team", Then({kEnterKey}, Then(Downs(2), {kEnterKey})), away},
      {"home team", Then(Downs(2), {kEnterKey, kUpKey, kUpKey, kEnterKey}), home},
      {"away score", Then(Downs(1), Then({kEnterKey}, Typed("7\r"))), awayScore},
      {"home score", Then(Downs(3), Then({kEnterKey}, Typed("0\r"))), homeScore},
      {"day game", Then(Downs(6), Then({kEnterKey}, Typed("d\r"))), day},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Season(".").WriteGame(1, Game(2, 3));
    EXPECT_FALSE(Run(Then(Then({kEnterKey}, c.keys), {kEscapeKey})));
    EXPECT_EQ(Stored(), c.expected);
  }
  EXPECT_EQ(backend_->Bells(), 0);
}

TEST_F(CorrectionsScenario, ScoreOutsideTheRangeRingsAndIsAskedAgain) {
  const struct {
    const char* typed;
    int stored;
    int bells;
  } cases[] = {{"-1\r4\r", 4, 1}, {"31\r30\r", 30, 1}, {"0\r", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Season(".").WriteGame(1, Game(2, 3));
    EXPECT_FALSE(Run(
        Then(Then({kEnterKey}, Downs(1)), Then({kEnterKey}, Then(Typed(c.typed), {kEscapeKey})))));
    EXPECT_EQ(backend_->Bells(), c.bells);
    EXPECT_EQ(Stored().AwayScore, c.stored);
  }
}

TEST_F(CorrectionsScenario, TeamListOpensOnTheGamesTeamRefusesTheOtherSideAndFindsALetter) {
  struct Case {
    const char* name;
    std::vector<KeyText> keys;  // from the change menu on, up to the "more" question
    int away, home;
    int bells;  // one for each refusal, as Schedule rings for a team against itself
  };
  const Case cases[] = {
      {"away: Enter keeps Chicago Cubs", {kEnterKey, kEnterKey}, 2, 3, 0},
      {"home: Enter keeps Cincinnati Reds", Then(Downs(2), {kEnterKey, kEnterKey}), 2, 3, 0},
      {"away: Cincinnati refused, then Houston",
       Then({kEnterKey}, Then(Downs(1), Then({kEnterKey}, Then(Downs(1), {kEnterKey})))), 4, 3, 1},
      {"home: Chicago refused, then Atlanta",
       Then(Downs(2), {kEnterKey, kUpKey, kEnterKey, kUpKey, kEnterKey}), 2, 1, 1},
      {"away: h finds Houston Astros past the blank", Then({kEnterKey}, Typed("h\r")), 4, 3, 0},
      {"home: S finds St. Louis Cardinals", Then(Downs(2), Then({kEnterKey}, Typed("S\r"))), 2, 10,
       0},
      {"away: c from Chicago Cubs finds Cincinnati, refused; c again, California Angels",
       Then({kEnterKey}, Typed("c\rc\r")), 15, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Season(".").WriteGame(1, Game(2, 3));
    EXPECT_FALSE(Run(Then(Then({kEnterKey}, c.keys), {kEscapeKey})));
    GameRecord expected = Game(2, 3);
    expected.AwayTeam = c.away;
    expected.HomeTeam = c.home;
    EXPECT_EQ(Stored(), expected);
    EXPECT_EQ(backend_->Bells(), c.bells);
  }
}

TEST_F(CorrectionsScenario, EscapeInTheTeamListWritesNothing) {
  EXPECT_TRUE(Run({kEnterKey, kEnterKey, kEscapeKey}));
  EXPECT_EQ(Stored(), Game(2, 3));
}

TEST_F(CorrectionsScenario, EntryWithoutARecordCorrectsNothing) {
  // Down to the "?" entry of record 2, Enter: back to the menu at once.
  EXPECT_FALSE(Run(Then(Downs(1), {kEnterKey})));
  EXPECT_EQ(Season(".").ReadGame(2), Game(27, 3));
}

TEST_F(CorrectionsScenario, EnterAtTheEndStartsAnotherCorrection) {
  // Line changed, Enter for more, then the exit entry of the second pass.
  EXPECT_FALSE(
      Run(Then(Then({kEnterKey}, Downs(4)),
               Then({kEnterKey, kEnterKey, kEnterKey, kEnterKey}, Then(Downs(2), {kEnterKey})))));
  EXPECT_EQ(Stored().MoneyLine, -115);
}

TEST_F(CorrectionsScenario, GameListBoxAndShadowStayOnTheScreen) {
  backend_ = std::make_unique<ScriptedBackend>();
  console_ = std::make_unique<Console>(*backend_);
  backend_->RecordFrames(true);
  backend_->Key(kEnterKey).Key(kEscapeKey);
  App app{.console = *console_, .tables = FixedTables()};
  app.library = library_;
  EXPECT_THROW(RunCorrections(app), LeaveActivity);
  bool seen = false;
  for (const std::vector<Cell>& cells : backend_->Frames()) {
    auto at = [&](int row, int column) {
      return cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
    };
    if (CellChar(at(5, 1)) != 0xC9) continue;
    seen = true;
    EXPECT_EQ(CellChar(at(5, 78)), 0xBB);
    EXPECT_EQ(CellAttr(at(6, 79)), attr::kShadow);
    EXPECT_EQ(CellAttr(at(6, 80)), attr::kShadow);
    // Nothing of the box wraps onto the next row's first cells.
    EXPECT_NE(CellAttr(at(7, 1)), attr::kShadow);
  }
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace dugout
