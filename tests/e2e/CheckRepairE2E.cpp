// The real binary's check and repair typed at a shell on a demo season whose index is lost or
// cut short: the import is refused and writes nothing, check says the season is not sound,
// repair brings back what export read before.
#include <gtest/gtest.h>

#include "tests/e2e/SeasonBytes.h"
#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

namespace fs = std::filesystem;

class CheckRepairE2E : public ::testing::Test {
 protected:
  TmuxSession tmux{std::string("check-") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()};
  // With the shipped figures where an install would have them, so that check speaks of the season
  // alone.
  const std::string binary = std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR + " " + DUGOUT_BINARY;

  // Runs a shell line in the season folder and waits for its exit status.
  void Shell(const std::string& line, int status) {
    const std::string mark = "status=" + std::to_string(status) + ".";
    tmux.Line("(cd s && " + line + "); echo \"status=$?.\"");
    ASSERT_TRUE(tmux.WaitForText(mark)) << line << "\n" << tmux.Screen();
    tmux.Line("clear");
    ASSERT_TRUE(tmux.WaitForGone(mark));
  }
  std::string Text(const fs::path& path) const {
    const Bytes bytes = ReadFile(tmux.Folder() / path);
    return std::string(bytes.begin(), bytes.end());
  }
  fs::path Season() const { return tmux.Folder() / "s"; }
};

TEST_F(CheckRepairE2E, ALostOrCutIndexIsRefusedToImportAndRepairedFromTheGames) {
  tmux.Line(binary + " demo s >/dev/null; echo \"status=$?.\"");
  ASSERT_TRUE(tmux.WaitForText("status=0.")) << tmux.Screen();
  Shell(binary + " export > ../before.csv", 0);
  Shell(binary + " check > ../sound.txt", 0);
  const Bytes games = ReadFile(Season() / "BASESCH.D91");
  const Bytes index = ReadFile(Season() / "BASEDEX.D91");
  ASSERT_EQ(games.size() % 22, 0u);
  const std::string count = std::to_string(games.size() / 22);
  EXPECT_EQ(Text("sound.txt").rfind("The season is sound: " + count + " games on ", 0), 0u)
      << Text("sound.txt");
  WriteFile(
      tmux.Folder() / "one.csv",
      Bytes{'d', 'a', 't', 'e', ',', 'a', 'w', 'a', 'y', ',', 'h', 'o', 'm', 'e', '\n', '1', '0',
            '-', '0', '1', '-', '1', '9', '9', '1', ',', 'A', 'T', 'L', ',', 'C', 'I',  'N', '\n'});

  // The index lost: the import and its check are refused in one line, nothing written.
  fs::remove(Season() / "BASEDEX.D91");
  const std::string refusal = "dugout import: BASESCH.D91 holds " + count +
                              " games and BASEDEX.D91 names 0: 'dugout check' lists them; "
                              "'dugout repair' indexes them, 'dugout repair --drop-unindexed' "
                              "removes them.\n";
  Shell(binary + " import ../one.csv 2> ../import.txt", 1);
  EXPECT_EQ(Text("import.txt"), refusal);
  Shell(binary + " import ../one.csv --check 2> ../import.txt", 1);
  EXPECT_EQ(Text("import.txt"), refusal);
  EXPECT_EQ(ReadFile(Season() / "BASESCH.D91"), games);
  EXPECT_FALSE(fs::exists(Season() / "BASEDEX.D91"));

  Shell(binary + " check > ../check.txt", 1);
  EXPECT_EQ(Text("check.txt"), "BASESCH.D91 records 1 to " + count + " (" + count +
                                   " games) follow the last game BASEDEX.D91 names (it names "
                                   "none)\nThe season is not sound: 1 fault in 0 index records "
                                   "and " +
                                   count + " game records.\n");
  Shell(binary + " repair > ../repair.txt", 0);
  EXPECT_EQ(ReadFile(Season() / "BASEDEX.D91"), index) << Text("repair.txt");
  Shell(binary + " check", 0);
  Shell(binary + " export > ../after.csv", 0);
  EXPECT_EQ(Text("after.csv"), Text("before.csv"));

  // Cut short after its 100th record: the games past it are indexed again, or dropped on asking
  // with the old game file kept.
  fs::resize_file(Season() / "BASEDEX.D91", 400);
  Shell(binary + " import ../one.csv", 1);
  Shell(binary + " check >/dev/null", 1);
  Shell(binary + " repair --drop-unindexed > ../drop.txt", 0);
  // The last game the 100 records name (a skipped day's record is zero).
  int last = 0;
  for (std::size_t at = 0; at < 400; at += 4) {
    const int dated = index[at + 2] | index[at + 3] << 8;
    if (dated > 0) last = (index[at] | index[at + 1] << 8) + dated - 1;
  }
  EXPECT_EQ(ReadFile(Season() / "BASESCH.D91"),
            Bytes(games.begin(), games.begin() + static_cast<long>(last) * 22))
      << Text("drop.txt");
  EXPECT_EQ(ReadFile(Season() / "BASESCH.D91.bak"), games);
  EXPECT_EQ(Text("drop.txt")
                .rfind("Kept the old BASESCH.D91 as BASESCH.D91.bak.\nRemoved game "
                       "records " +
                           std::to_string(last + 1) + " to " + count,
                       0),
            0u)
      << Text("drop.txt");
  Shell(binary + " check >/dev/null", 0);
}

}  // namespace
}  // namespace dugout::e2e
