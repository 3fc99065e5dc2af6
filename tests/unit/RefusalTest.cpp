/*
 * Checks the full-screen refusal and notice messages on a scripted console: what they print, in
 * which colours, how often the bell sounds and whether control comes back to the caller. Each test
 * queues its keys first, because the calls read them before returning, and then inspects the
 * screen left behind.
 */
#include <gtest/gtest.h>

#include "tests/unit/TestSupport.h"
#include "ui/Flow.h"
#include "ui/Refusal.h"

namespace dugout {
namespace {

class RefusalScreen : public OnScriptedConsole {};

TEST_F(RefusalScreen, ClearsInNormalColoursAlertsAndWaitsForEnterBeforeLeaving) {
  // Panel colours and old text are put up first, so the cell loop below can tell a real clear from
  // a screen that was blank already.
  console.SetTextAttribute(attr::kPanel);
  console.PrintAt("what was there", 12, 20, attr::kPanel);
  backend.Type("ok").Key(KeyText(1, kEnter));
  EXPECT_THROW(RefuseActivity(console, {"BASESCH.D91: cannot write record 3: Disk full"}),
               LeaveActivity);
  EXPECT_TRUE(backend.ScriptDone());
  EXPECT_EQ(Text(1, 1, 47), "BASESCH.D91: cannot write record 3: Disk full  ");
  EXPECT_EQ(Text(2, 1, 28), "Enter to return to Menu? ok ");
  EXPECT_EQ(backend.Bells(), 2);
  // Rows 1 and 2 hold the message and prompt; row 3 down must be blank.
  for (int r = 3; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(console.At(r, c), MakeCell(' ', attr::kNormal));
  }
  EXPECT_EQ(AttrAt(1, 1), attr::kNormal);
}

TEST_F(RefusalScreen, LinesTakeTheirOwnColoursAndShowingAloneDoesNotLeave) {
  backend.Key(KeyText(1, kEnter));
  ShowRefusal(console, {"first", "", "third"}, attr::kGreen);
  EXPECT_EQ(Text(1, 1, 5), "first");
  EXPECT_EQ(Text(3, 1, 5), "third");
  // The empty second line still takes a row, so three lines put the prompt on row 4.
  EXPECT_EQ(Text(4, 1, 25), "Enter to return to Menu? ");
  EXPECT_EQ(AttrAt(1, 1), attr::kGreen);
  EXPECT_EQ(AttrAt(10, 40), attr::kNormal) << "cleared in normal colours";
}

TEST_F(RefusalScreen, ThePromptNamesWhereEnterGoesAndANoticeHasNoAlert) {
  // One Enter for each of the two calls below.
  backend.Key(KeyText(1, kEnter)).Key(KeyText(1, kEnter));
  ShowRefusal(console, {"not printed"}, attr::kNormal, "Enter to go on to the summary");
  EXPECT_EQ(Text(2, 1, 31), "Enter to go on to the summary? ");
  EXPECT_EQ(backend.Bells(), 2);
  console.SetTextAttribute(attr::kPanel);
  ShowNotice(console, {"The play sheet went to lp"});
  EXPECT_EQ(Text(1, 1, 26), "The play sheet went to lp ");
  EXPECT_EQ(Text(2, 1, 25), "Enter to return to Menu? ");
  EXPECT_EQ(AttrAt(1, 1), attr::kNormal);
  EXPECT_EQ(backend.Bells(), 2) << "no alert";
  EXPECT_TRUE(backend.ScriptDone());
}

}  // namespace
}  // namespace dugout
