// The import command on the real binary: rows in, the dates they built offered by the
// full-screen program's date list; a bad row and a typing slip told on standard error.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/SeasonBytes.h"
#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

TEST(ImportE2E, ImportedDatesAreOfferedByTheFullScreenDateList) {
  TmuxSession tmux("import");
  const std::string inFolder = "cd " + Quote(tmux.Folder().string()) + " && " + DUGOUT_BINARY;
  std::ofstream(tmux.Folder() / "bad.csv")
      << "date,away,home,daynight\n04-09-1991,ATL,Atlanta Braves,N\n";
  EXPECT_EQ(e2e::Run(inFolder + " import bad.csv 2>&1; echo status=$?"),
            "dugout import: bad.csv:2: the same team twice (ATL)\n"
            "dugout import: bad.csv: nothing imported (1 row refused)\nstatus=1\n");
  EXPECT_EQ(e2e::Run(inFolder + " import 2>&1; echo status=$?"),
            "dugout: import: missing FILE (a CSV file, or - for standard input)\n"
            "Try 'dugout --help'.\nstatus=2\n");
  EXPECT_FALSE(std::filesystem::exists(tmux.Folder() / "BASESCH.D91"));

  std::ofstream(tmux.Folder() / "rows.csv")
      << "date,away,home,daynight,line,total\n04-09-1991,CHC,CIN,D,-110,7\n04-12-1991,NYY,MIN,N\n";
  EXPECT_EQ(e2e::Run(inFolder + " import - < rows.csv 2>&1; echo status=$?"),
            "Imported 2 games on 2 dates (04-09-1991 to 04-12-1991).\nstatus=0\n");

  tmux.StartProgram("", std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR);
  ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();
  tmux.Keys("Down Down Down Enter");  // line input's date list: every day to the last built
  ASSERT_TRUE(tmux.WaitForText("Fri    04-12-1991")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("Tue    04-09-1991"), std::string::npos) << tmux.Screen();
  tmux.Keys("Up Up Up Enter");  // 04-09-1991: its game comes up for its line
  ASSERT_TRUE(tmux.WaitForText("Cincinnati Reds")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("Chicago Cubs"), std::string::npos) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();
  tmux.Keys("Right Enter");
  ASSERT_TRUE(tmux.WaitForText("status=0")) << tmux.Screen();
}

}  // namespace
}  // namespace dugout::e2e
