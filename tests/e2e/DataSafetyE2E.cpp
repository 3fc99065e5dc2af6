// The real binary in a real terminal where the season's data was once lost or damaged: a date
// already scored, the 40th game of a date, a date whose games are missing, season files that are
// not files, a folder that takes no new file, and a file-size limit.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "tests/e2e/SeasonBytes.h"
#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const std::string kMenu = "Team Stat Review";

class DataSafetyE2E : public ::testing::Test {
 protected:
  TmuxSession tmux{std::string("safety-") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()};

  std::filesystem::path File(const char* name) const { return tmux.Folder() / name; }

  // Starts the program from the pane's shell after `before` (shell words run first), through
  // `runner` (a command that runs the program) when one is given, and waits for the menu, or for
  // `expected` instead when it is given.
  void Start(const std::string& before = "", const std::string& runner = "",
             const std::string& expected = kMenu) {
    tmux.Line("sh -c '" + before + " exec " + runner + " env DUGOUT_DATA=" + DUGOUT_SHARE_DIR +
              " " + DUGOUT_BINARY + "'; echo \"status=$?\"");
    Step("", expected);
  }
  void Step(const std::string& keys, const std::string& expected) {
    if (!keys.empty()) tmux.Keys(keys);
    ASSERT_TRUE(tmux.WaitForText(expected)) << "waiting for " << expected << "\n" << tmux.Screen();
  }
  void End() { Step("Right Enter", "status=0"); }
};

// CHC at CIN scored 5-3, NYY at MIN not yet scored, PHI at SFG scored 12-30.
TEST_F(DataSafetyE2E, ScoreUpdateShowsStoredRunsKeepsThemOnEnterAndLeavesOnEscape) {
  const Bytes first = Le({2, 5, 3, 3, -1100, 85, 1, 1, 3, -1, 0});
  const Bytes third = Le({8, 12, 12, 30, 1200, 70, 0, 1, -5, 2, 0});
  WriteFile(File("BASESCH.D91"), Cat({first, Le({22, 0, 21, 0, 990, 990, 0, 1, 0, 0, 0}), third}));
  WriteFile(File("BASEDEX.D91"), Le({1, 3}));
  Start();
  Step("Down Down Down Down Down Enter", "04-08-1991");
  Step("Enter", "Chicago Cubs  SCORE ?");
  // A team's name from column 45 and its stored runs right-aligned to column 76, by the frame.
  auto beside = [](const std::string& name, const std::string& runs) {
    return name + std::string(77 - runs.size() - 45 - name.size(), ' ') + runs + "   ║";
  };
  std::vector<std::string> rows = tmux.Rows();
  EXPECT_EQ(rows[8].substr(rows[8].find("│") + 3), std::string(38, ' ') + "Stored  ║");
  EXPECT_NE(rows[9].find(beside("Chicago Cubs", "5")), std::string::npos) << rows[9];
  EXPECT_NE(rows[11].find(beside("Cincinnati Reds", "3")), std::string::npos) << rows[11];

  Step("Enter", "Cincinnati Reds  SCORE ?");  // the visitor's 5 kept
  Step("Enter", "New York Yankees  SCORE ?");
  rows = tmux.Rows();
  EXPECT_NE(rows[9].find("New York Yankees" + std::string(19, ' ') + "║"), std::string::npos)
      << "no stored runs for a game without a result\n"
      << rows[9];
  tmux.Line("4");
  Step("", "Minnesota Twins  SCORE ?");
  Step("Enter", "Philadelphia Phillies  SCORE ?");  // 4-0
  rows = tmux.Rows();
  EXPECT_NE(rows[9].find(beside("Philadelphia Phillies", "12")), std::string::npos) << rows[9];
  EXPECT_NE(rows[11].find(beside("San Francisco Giants", "30")), std::string::npos) << rows[11];
  tmux.Type("9");
  Step("Escape", kMenu);
  EXPECT_EQ(ReadFile(File("BASESCH.D91")),
            Cat({first, Le({22, 4, 21, 0, 990, 990, 0, 1, 0, 0, 0}), third}));
  End();
}

TEST_F(DataSafetyE2E, FortiethGameFinishesTheDateWithOneLine) {
  Start();
  Step("Down Down Enter", "04-08-1991");
  Step("Enter", "Select away team");
  // Forty times ATL at CHC, a day game, stored: typed ahead, as a quick user does.
  std::string keys;
  for (int game = 1; game <= 40; ++game) keys += " Home Enter Home Down Enter d Enter";
  tmux.Keys(keys);
  Step("", "40 games is the most a date holds: the date is finished with its 40 games.");
  Step("Enter", kMenu);
  EXPECT_EQ(ReadFile(File("BASEDEX.D91")), Le({1, 40}));
  const Bytes games = ReadFile(File("BASESCH.D91"));
  ASSERT_EQ(games.size(), 40u * 22u);
  EXPECT_EQ(Bytes(games.end() - 22, games.end()), Le({1, 0, 2, 0, 0, 0, 1, 1, 0, 0, 0}));

  // The next date builds after it.
  Step("Down Down Enter", "04-09-1991");
  Step("Enter", "Select away team");
  Step("Home Enter Home Down Enter d Enter", "GAME # 1");
  Step("Escape", kMenu);
  EXPECT_EQ(ReadFile(File("BASEDEX.D91")), Le({1, 40, 41, 1}));
  End();
}

TEST_F(DataSafetyE2E, DateWhoseGamesAreMissingIsRefusedAndNothingIsWritten) {
  // Day 1 holds games 1-3; day 2's record points at games 100-101 of a 3-game file.
  const Bytes games =
      Cat({Le({2, 0, 3, 0, 0, 0, 1, 1, 0, 0, 0}), Le({4, 0, 5, 0, 0, 0, 1, 1, 0, 0, 0}),
           Le({6, 0, 7, 0, 0, 0, 1, 1, 0, 0, 0})});
  WriteFile(File("BASESCH.D91"), games);
  WriteFile(File("BASEDEX.D91"), Le({1, 3, 100, 2}));
  Start();
  // Line input and score update each open on the last date, day 2, and go back to the menu.
  Step("Down Down Down Enter", "04-09-1991");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitForGone("04-09-1991")) << tmux.Screen();
  Step("", kMenu);
  Step("Down Down Down Down Down Enter", "04-09-1991");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitForGone("04-09-1991")) << tmux.Screen();
  Step("", kMenu);
  EXPECT_EQ(tmux.Screen().find("SCORE ?"), std::string::npos);
  // Schedule building will not append after it.
  Step("Down Down Enter",
       "BASESCH.D91 lacks the last date's games: no schedule can be built on it.");
  Step("Enter", kMenu);
  EXPECT_EQ(ReadFile(File("BASESCH.D91")), games);
  EXPECT_EQ(ReadFile(File("BASEDEX.D91")), Le({1, 3, 100, 2}));
  End();
}

TEST_F(DataSafetyE2E, SeasonFilesThatAreNotFilesAreRefusedInOneLine) {
  std::filesystem::create_symlink("/dev/zero", File("BASESCH.D91"));
  ASSERT_EQ(::mkfifo(File("BASEDEX.D91").c_str(), 0666), 0);
  Start();
  Step("Down Down Down Enter",
       "BASEDEX.D91: cannot open for reading and writing: a pipe, not a file");
  Step("Enter", kMenu);
  std::filesystem::remove(File("BASEDEX.D91"));
  Step("Down Down Enter",
       "BASESCH.D91: cannot open for reading and writing: a symbolic link, not a file");
  Step("Enter", kMenu);
  End();
  EXPECT_TRUE(std::filesystem::is_symlink(File("BASESCH.D91")));
}

TEST_F(DataSafetyE2E, ReadOnlyFolderWithoutALockFileSaysPermissionDenied) {
  std::filesystem::permissions(
      tmux.Folder(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                         std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                         std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  // Root writes where it likes, so as root the program runs as nobody.
  const std::string runner = ::geteuid() == 0 ? kAsNobody : "";
  if (::geteuid() == 0) {
    if (std::string why = WhyNobodyCannotRunTheProgram(); !why.empty()) GTEST_SKIP() << why;
  }
  Start("", runner, "status=1");
  EXPECT_NE(tmux.Screen().find(
                ".dugout.lock: cannot create the season folder's lock file: Permission denied"),
            std::string::npos)
      << tmux.Screen();
  std::filesystem::permissions(tmux.Folder(), std::filesystem::perms::owner_all);
}

// Under `ulimit -f 1` (512 bytes) the 24th game record would end at byte 528. The program itself
// ignores SIGXFSZ, so the write fails with EFBIG instead of killing it.
TEST_F(DataSafetyE2E, FileSizeLimitIsReportedAndThePieceCutBack) {
  Bytes games;
  for (int game = 1; game <= 23; ++game) {
    const Bytes one = Le({1, 0, 2, 0, 0, 0, 1, 1, 0, 0, 0});
    games.insert(games.end(), one.begin(), one.end());
  }
  WriteFile(File("BASESCH.D91"), games);
  WriteFile(File("BASEDEX.D91"), Le({1, 23}));
  Start("ulimit -f 1;");
  Step("Down Down Enter", "04-09-1991");
  Step("Enter", "Select away team");
  Step("Home Enter Home Down Enter d Enter",
       "BASESCH.D91: cannot write record 24: File size limit exceeded");
  Step("Enter", kMenu);
  EXPECT_EQ(ReadFile(File("BASESCH.D91")), games);
  EXPECT_EQ(ReadFile(File("BASEDEX.D91")), Le({1, 23}));
  End();
}

// Every write of the installed program waits for the disk: the benchmark's switch that skips the
// waits is compiled only into the benchmark's own programs, so no setting of the environment can
// make a season unsafe against a power cut.
TEST(DataSafetyBinaryE2E, TheProgramHasNoSwitchThatSkipsTheWaitsForTheDisk) {
  std::ifstream in(DUGOUT_BINARY, std::ios::binary);
  const std::string program(std::istreambuf_iterator<char>(in), {});
  ASSERT_GT(program.size(), 100000u) << DUGOUT_BINARY;
  EXPECT_EQ(program.find("DUGOUT_UNSAFE_SKIP_SYNC"), std::string::npos);
  EXPECT_EQ(program.find("SKIP_SYNC"), std::string::npos);
}

}  // namespace
}  // namespace dugout::e2e
