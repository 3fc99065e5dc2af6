// Corrections on the real binary: one correction of each kind in one run (Enter for more between
// them), checked on the stored record; the plays stay as they were.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/e2e/SeasonBytes.h"
#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

TEST(CorrectionsE2E, OneCorrectionOfEachKind) {
  TmuxSession tmux("corrections");
  // 04-08-1991: CHC at CIN 5-3, line -130, total 8.5, night, plays 1 and -1.
  WriteFile(tmux.Folder() / "BASESCH.D91", Le({2, 5, 3, 3, -1300, 85, 0, 1, 1, -1, 0}));
  WriteFile(tmux.Folder() / "BASEDEX.D91", Le({1, 1}));
  tmux.StartProgram("", std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR);
  auto step = [&](const std::string& keys, const std::string& expected) {
    if (!keys.empty()) tmux.Keys(keys);
    ASSERT_TRUE(tmux.WaitForText(expected)) << "waiting for " << expected << "\n" << tmux.Screen();
  };
  step("", "Team Stat Review");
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

  toChange(0);  // away team: three down from Atlanta (the game's entry number, 1), Houston
  step("", "Select team");
  step("Down Down Down Enter", "");
  more();
  step("Enter", "Choose a date to correct");
  toChange(1);  // away score
  step("", "NEW AWAY SCORE ?");
  tmux.Line("31");
  step("", "NEW AWAY SCORE ?");
  tmux.Line("9");
  more();
  step("Enter", "Choose a date to correct");
  toChange(2);  // home team: Atlanta
  step("", "Select team");
  step("Enter", "");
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

}  // namespace
}  // namespace dugout::e2e
