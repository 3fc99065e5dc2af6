// Corrections on the real binary: one correction of each kind in one run (Enter for more between
// them), checked on the stored record; the plays stay as they were. A team cannot be put on both
// sides of the game, and a typed letter finds a team in the indented team list.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/e2e/SeasonBytes.h"
#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

// 04-08-1991: CHC at CIN 5-3, line -130, total 8.5, night, plays 1 and -1.
const Bytes kGame = Le({2, 5, 3, 3, -1300, 85, 0, 1, 1, -1, 0});

// Keys, then what the screen must show.
void Step(TmuxSession& tmux, const std::string& keys, const std::string& expected) {
  if (!keys.empty()) tmux.Keys(keys);
  ASSERT_TRUE(tmux.WaitForText(expected)) << "waiting for " << expected << "\n" << tmux.Screen();
}

// The season of that one game, and the program on its main menu.
void StartOnTheGame(TmuxSession& tmux) {
  WriteFile(tmux.Folder() / "BASESCH.D91", kGame);
  WriteFile(tmux.Folder() / "BASEDEX.D91", Le({1, 1}));
  tmux.StartProgram("", std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR);
  Step(tmux, "", "Team Stat Review");
}

TEST(CorrectionsE2E, OneCorrectionOfEachKind) {
  TmuxSession tmux("corrections");
  StartOnTheGame(tmux);
  auto step = [&](const std::string& keys, const std::string& expected) {
    Step(tmux, keys, expected);
  };
  step("Down Down Down Down Down Down Down Enter", "Choose a date to correct");
  // Each pass: the date, the game, then the change.
  auto toChange = [&](int downs) {
    step("Enter", "Enter when game to correct is highlighted");
    step("Enter", "Highlight your selection then press enter");
    std::string keys;
    for (int i = 0; i < downs; ++i) keys += "Down ";
    tmux.Keys(keys + "Enter");
  };
  auto more = [&]() { step("", "ENTER for more corrections"); };

  toChange(0);  // away team: two down from the game's own, Chicago Cubs: Houston
  step("", "Select team");
  step("Down Down Enter", "");
  more();
  step("Enter", "Choose a date to correct");
  toChange(1);  // away score
  step("", "NEW AWAY SCORE ?");
  tmux.Line("31");
  step("", "NEW AWAY SCORE ?");
  tmux.Line("9");
  more();
  step("Enter", "Choose a date to correct");
  toChange(2);  // home team: two up from the game's own, Cincinnati Reds: Atlanta
  step("", "Select team");
  step("Up Up Enter", "");
  more();
  step("Enter", "Choose a date to correct");
  toChange(3);  // home score
  step("", "NEW HOME SCORE ?");
  tmux.Line("2");
  more();
  step("Enter", "Choose a date to correct");
  toChange(4);  // line: -115, where the list opens
  step("", "-115");
  step("Enter", "ENTER for more corrections");
  step("Enter", "Choose a date to correct");
  toChange(5);  // total: 9, one below 8.5
  step("", "No total");
  step("Down Enter", "ENTER for more corrections");
  step("Enter", "Choose a date to correct");
  toChange(6);  // day game
  step("", "<D>ay or <N>ight ?");
  tmux.Line("D");
  more();
  step("Escape", "Team Stat Review");

  EXPECT_EQ(ReadFile(tmux.Folder() / "BASESCH.D91"), Le({4, 9, 1, 2, -1150, 90, 1, 1, 1, -1, 0}));
}

TEST(CorrectionsE2E, TheOtherSidesTeamIsRefusedAndALetterFindsATeam) {
  TmuxSession tmux("corrections-teams");
  StartOnTheGame(tmux);
  auto step = [&](const std::string& keys, const std::string& expected) {
    Step(tmux, keys, expected);
  };
  // tmux marks the window once a bell rings in it.
  tmux.Tmux("set -g monitor-bell on");
  ASSERT_EQ(tmux.Format("#{window_bell_flag}"), "0");
  step("Down Down Down Down Down Down Down Enter", "Choose a date to correct");
  step("Enter", "Enter when game to correct is highlighted");
  step("Enter", "Highlight your selection then press enter");
  step("Enter", "Select team");  // away team: the list opens on Chicago Cubs
  // Down to Cincinnati Reds, the home team: refused with the tone, the list shown again.
  tmux.Keys("Down Enter");
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return tmux.Format("#{window_bell_flag}") == "1";
  })) << tmux.Screen();
  // The list goes while the tone plays, then comes back.
  ASSERT_TRUE(tmux.WaitForText("Cincinnati Reds")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("ENTER for more corrections"), std::string::npos) << tmux.Screen();
  EXPECT_EQ(ReadFile(tmux.Folder() / "BASESCH.D91"), kGame) << "nothing written yet";
  // A typed letter finds a team although every entry begins with a blank.
  step("h Enter", "ENTER for more corrections");
  step("Escape", "Team Stat Review");

  EXPECT_EQ(ReadFile(tmux.Folder() / "BASESCH.D91"), Le({4, 5, 3, 3, -1300, 85, 0, 1, 1, -1, 0}));
}

}  // namespace
}  // namespace dugout::e2e
