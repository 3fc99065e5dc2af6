// The real binary's export and reports typed at a shell, and their refusal while a full-screen
// copy holds the season folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/SeasonBytes.h"
#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

class ExportE2E : public ::testing::Test {
 protected:
  TmuxSession tmux{std::string("export-") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()};

  void SetUp() override {
    // 04-08-1991: CHC at CIN 5-3, an over on 8 that pushes and the visitor's side won; NYY at
    // MIN not yet scored, no line, no total.
    Bytes games = Le({2, 5, 3, 3, -1100, 80, 0, 1, 1, -1, 0});
    const Bytes second = Le({22, 0, 21, 0, 990, 990, 0, 1, 0, 0, 0});
    games.insert(games.end(), second.begin(), second.end());
    WriteFile(tmux.Folder() / "BASESCH.D91", games);
    WriteFile(tmux.Folder() / "BASEDEX.D91", Le({1, 2}));
  }

  // Runs a shell line in the pane and waits for its exit status.
  void Shell(const std::string& line, int status) {
    const std::string mark = "status=" + std::to_string(status) + ".";
    tmux.Line(line + "; echo \"status=$?.\"");
    ASSERT_TRUE(tmux.WaitForText(mark)) << line << "\n" << tmux.Screen();
    tmux.Line("clear");
    ASSERT_TRUE(tmux.WaitForGone(mark));
  }

  std::string Slurp(const char* name) const {
    const Bytes bytes = ReadFile(tmux.Folder() / name);
    return std::string(bytes.begin(), bytes.end());
  }
};

TEST_F(ExportE2E, ExportAndReportWriteTheirTextAndALockedFolderIsRefused) {
  const std::string binary = DUGOUT_BINARY;
  Shell(binary + " export > out.csv", 0);
  EXPECT_EQ(Slurp("out.csv"),
            "date,away,home,daynight,line,total,away_score,home_score,total_play,side_play,"
            "total_grade,side_grade,units\n"
            "04-08-1991,CHC,CIN,N,-110,8,5,3,Over,CHC,P,W,1.10\n"
            "04-08-1991,NYY,MIN,N,NO LINE,No total,,,,,,,\n");
  Shell(binary + " report review 04-08-1991 > review.txt", 0);
  EXPECT_NE(Slurp("review.txt").find(" 2  Wins     0  Loses        100  Percent"),
            std::string::npos)
      << Slurp("review.txt");
  Shell(binary + " export --to 04-07-1991 2> err.txt", 2);
  const std::string err = Slurp("err.txt");
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

  // While the full-screen program works on the folder, a command is refused in one line.
  tmux.StartProgram("", std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR);
  ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();
  const std::string refused = e2e::Run("cd " + Quote(tmux.Folder().string()) + " && " + binary +
                                       " export 2>&1 >/dev/null; echo \"status=$?\"");
  EXPECT_EQ(refused, "dugout export: Another dugout is working on this season folder.\nstatus=1\n");
}

// The play sheet gives the plays stored, which the review grades: here CHC at CIN keeps the over
// and the visitor's side of a line a correction has since taken back (no line, no total: the
// rules give no plays), and is marked; NYY at MIN, never given a line, has none and is not.
TEST_F(ExportE2E, PlaysReportShowsTheStoredPlaysAndMarksThoseTheRulesNoLongerGive) {
  Bytes games = Le({2, 0, 3, 0, 0, 0, 0, 1, 1, -1, 0});
  const Bytes second = Le({22, 0, 21, 0, 0, 0, 0, 1, 0, 0, 0});
  games.insert(games.end(), second.begin(), second.end());
  WriteFile(tmux.Folder() / "BASESCH.D91", games);
  Shell(std::string(DUGOUT_BINARY) + " report plays 04-08-1991 > plays.txt", 0);
  const std::string sheet = Slurp("plays.txt");
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = sheet.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(sheet.substr(at, end - at));
  }
  // The title, a rule and a line for each game, the footer between two rules, the note.
  ASSERT_EQ(lines.size(), 9u) << sheet;
  EXPECT_EQ(lines[2].substr(0, 51), "  !   CHC     CIN   0      CHC   0     Over   Night");
  EXPECT_EQ(lines[4].substr(0, 51), "      NYY     MIN   0            0            Night");
  EXPECT_EQ(lines[8],
            "  ! = stored plays are not the rules' plays now: run Predictions on 04-08-1991");
}

// What a correction can leave, a line with no total or a total with no line (the other at the 0
// of a game never given one), exported and imported into an empty folder gives the same files.
// The plays are the rules': none without a total of 5 or more; BOS at NYY by day on grass with
// 8.5 an under (A7); CHC at CIN at night on turf, line 0 and No total, none.
TEST_F(ExportE2E, ALineOrATotalAloneComesBackThroughImportToTheSameBytes) {
  Bytes games;
  for (const Bytes& game :
       {Le({1, 5, 3, 3, -1100, 0, 0, 1, 0, 0, 0}), Le({14, 2, 22, 4, 0, 85, 1, 1, -1, 0, 0}),
        Le({5, 0, 12, 0, 990, 0, 0, 1, 0, 0, 0}), Le({2, 0, 3, 0, 0, 990, 0, 1, 0, 0, 0})}) {
    games.insert(games.end(), game.begin(), game.end());
  }
  const Bytes index = Le({1, 4});
  WriteFile(tmux.Folder() / "BASESCH.D91", games);
  WriteFile(tmux.Folder() / "BASEDEX.D91", index);
  const std::string binary = DUGOUT_BINARY;
  Shell(binary + " export > season.csv && mkdir copy && cd copy && " + binary +
            " import ../season.csv > ../said.txt; status=$?; cd ..; (exit $status)",
        0);
  EXPECT_EQ(Slurp("said.txt"), "Imported 4 games on 1 date (04-08-1991 to 04-08-1991).\n");
  EXPECT_EQ(ReadFile(tmux.Folder() / "copy" / "BASESCH.D91"), games) << Slurp("season.csv");
  EXPECT_EQ(ReadFile(tmux.Folder() / "copy" / "BASEDEX.D91"), index);
}

}  // namespace
}  // namespace dugout::e2e
