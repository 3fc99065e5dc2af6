// Printing from the real binary: a print command that never ends is shown, cancelled with Escape
// or ended with the program; a printer that is not ready says why; the season's own files are
// never printed into; print command words split as a shell splits them.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/e2e/SeasonBytes.h"
#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kData = std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR;
constexpr const char* kMenu = "Team Stat Review";

// 04-08-1991: CHC at CIN (day), NYY at MIN (night), lines and totals in.
void WriteSeason(const fs::path& folder) {
  Bytes games = Le({2, 0, 3, 0, -1100, 70, 1, 1, 0, 0, 0});
  Bytes second = Le({22, 0, 21, 0, 1100, 85, 0, 1, 0, 0, 0});
  games.insert(games.end(), second.begin(), second.end());
  WriteFile(folder / "BASESCH.D91", games);
  WriteFile(folder / "BASEDEX.D91", Le({1, 2}));
}

// The processes whose parent is the given one, from /proc.
std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    pid_t ppid = 0;
    if (rest >> state >> ppid && ppid == parent) {
      children.push_back(static_cast<pid_t>(std::stol(entry.path().filename().string())));
    }
  }
  return children;
}

// No process is left in the group (a print command leads a group of its own).
bool GroupGone(pid_t group) {
  for (int i = 0; i < 200; ++i) {
    if (::kill(-group, 0) != 0 && errno == ESRCH) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class PrinterE2E : public ::testing::Test {
 protected:
  explicit PrinterE2E(const std::string& name = "printer") : tmux_(name) {}

  void Start(const std::string& printer) {
    tmux_.StartProgram("", kData + " \"DUGOUT_PRINTER=" + printer + "\"");
    ASSERT_TRUE(tmux_.WaitForText(kMenu)) << tmux_.Screen();
  }
  // Predictions, "2) Print out predictions", then the date: the sheet goes out.
  void PrintPlaySheet() {
    tmux_.Keys("Down Down Down Down Enter");
    ASSERT_TRUE(tmux_.WaitForText("Enter selection")) << tmux_.Screen();
    tmux_.Line("2");
    ASSERT_TRUE(tmux_.WaitForText("04-08-1991")) << tmux_.Screen();
    tmux_.Keys("Enter");
  }
  // From the menu: the program ends, and the pane is cleared for the next run's status.
  void QuitForTheNextRun() {
    tmux_.Keys("Right Enter");
    ASSERT_TRUE(tmux_.WaitForText("status=0")) << tmux_.Screen();
    tmux_.Line("clear");
    ASSERT_TRUE(tmux_.WaitForGone("status=0")) << tmux_.Screen();
  }
  // The print command the program is waiting for, once the screen says it is printing.
  pid_t AwaitPrintingCommand() {
    EXPECT_TRUE(tmux_.WaitForText("Printing the play sheet ... Esc cancels")) << tmux_.Screen();
    std::vector<pid_t> children = ChildrenOf(tmux_.ProgramPid());
    EXPECT_EQ(children.size(), 1u);
    return children.empty() ? 0 : children.front();
  }

  TmuxSession tmux_;
};

TEST_F(PrinterE2E, APrintCommandThatNeverEndsIsShownAndEscapeCancelsIt) {
  WriteSeason(tmux_.Folder());
  Start("|sleep 30");
  PrintPlaySheet();
  pid_t command = AwaitPrintingCommand();
  ASSERT_GT(command, 0);
  // The games stay in view above the notice.
  EXPECT_NE(tmux_.Screen().find("NYY     MIN"), std::string::npos) << tmux_.Screen();

  tmux_.Keys("Escape");
  EXPECT_TRUE(tmux_.WaitForText("The play sheet was not printed: cancelled",
                                std::chrono::milliseconds(1000)))
      << tmux_.Screen();
  EXPECT_TRUE(GroupGone(command)) << "the sleep was ended";
  tmux_.Keys("Enter");
  EXPECT_TRUE(tmux_.WaitForText(kMenu)) << tmux_.Screen();
  tmux_.Keys("Right Enter");
  EXPECT_TRUE(tmux_.WaitForText("status=0")) << tmux_.Screen();
}

TEST_F(PrinterE2E, ATerminationSignalWhilePrintingEndsTheCommandAndTheProgram) {
  WriteSeason(tmux_.Folder());
  Start("|sleep 30");
  PrintPlaySheet();
  pid_t command = AwaitPrintingCommand();
  ASSERT_GT(command, 0);

  ASSERT_TRUE(tmux_.Signal(SIGTERM));
  EXPECT_TRUE(tmux_.WaitForText("status=143", std::chrono::milliseconds(2000))) << tmux_.Screen();
  EXPECT_TRUE(GroupGone(command)) << "the sleep went with the program";
  ExpectTerminalRestored(tmux_);
}

TEST_F(PrinterE2E, NotReadySaysWhyAndTheSeasonFilesAreNeverPrintedInto) {
  WriteSeason(tmux_.Folder());
  const Bytes index = ReadFile(tmux_.Folder() / "BASEDEX.D91");
  const Bytes games = ReadFile(tmux_.Folder() / "BASESCH.D91");
  const std::string folder = tmux_.Folder().string();
  fs::create_directories(tmux_.Folder() / "a folder");
  WriteFile(tmux_.Folder() / "ball2.dat", Bytes(28, 0));
  const struct {
    std::string setting;
    std::string why;
  } cases[] = {
      {"BASEDEX.D91", "DUGOUT_PRINTER is BASEDEX.D91, a season file"},
      {"./.dugout.lock", "DUGOUT_PRINTER is .dugout.lock, a season file"},
      {"|tee -a BASESCH.D91", "DUGOUT_PRINTER names BASESCH.D91, a season file"},
      {std::string(DUGOUT_SHARE_DIR) + "/baseS91.TSL",
       "DUGOUT_PRINTER is baseS91.TSL, a season file"},
      {folder + "/ball2.dat", "DUGOUT_PRINTER is ball2.dat, a season file"},
      {"a folder", "a folder is a directory"},
      {"no/such/sheet.txt", "folder no/such does not exist"},
      {"|no-such-print-command", "print command not found: no-such-print-command"},
      {"|sh -c \\\"exit 3", "DUGOUT_PRINTER has an unclosed \" quote"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    Start(c.setting);
    tmux_.Keys("Down Down Down Down Enter");
    ASSERT_TRUE(tmux_.WaitForText("Enter selection")) << tmux_.Screen();
    tmux_.Line("2");
    ASSERT_TRUE(tmux_.WaitForText("Printer not ready")) << tmux_.Screen();
    std::vector<std::string> rows = tmux_.Rows();
    ASSERT_GE(rows.size(), 12u);
    EXPECT_EQ(rows[11], std::string(9, ' ') + c.why) << tmux_.Screen();
    tmux_.Keys("Escape");
    ASSERT_TRUE(tmux_.WaitForText(kMenu)) << tmux_.Screen();
    QuitForTheNextRun();
  }
  EXPECT_EQ(ReadFile(tmux_.Folder() / "BASEDEX.D91"), index) << "the index was never written";
  EXPECT_EQ(ReadFile(tmux_.Folder() / "BASESCH.D91"), games) << "nor the games";
  EXPECT_EQ(ReadFile(tmux_.Folder() / "ball2.dat"), Bytes(28, 0));
}

TEST_F(PrinterE2E, QuotedWordsOfAPrintCommandStayWhole) {
  WriteSeason(tmux_.Folder());
  Start("|tee \\\"sheet copy.txt\\\"");
  PrintPlaySheet();
  ASSERT_TRUE(tmux_.WaitForText("Enter to return to menu")) << tmux_.Screen();
  tmux_.Keys("Enter");
  ASSERT_TRUE(tmux_.WaitForText(kMenu)) << tmux_.Screen();
  std::ifstream copy(tmux_.Folder() / "sheet copy.txt", std::ios::binary);
  std::stringstream sheet;
  sheet << copy.rdbuf();
  EXPECT_EQ(sheet.str().rfind("    BASEBALL PLAYS OF  04-08-1991 \n", 0), 0u) << sheet.str();
  tmux_.Keys("Right Enter");
  EXPECT_TRUE(tmux_.WaitForText("status=0")) << tmux_.Screen();
}

// Unset, the printer is PRINTER.TXT in the season folder, and the play sheet says it went there.
TEST_F(PrinterE2E, APrintSaysWhereItWent) {
  WriteSeason(tmux_.Folder());
  Start("");
  PrintPlaySheet();
  ASSERT_TRUE(tmux_.WaitForText("The play sheet went to PRINTER.TXT")) << tmux_.Screen();
  EXPECT_TRUE(tmux_.WaitForText("Enter to return to menu")) << tmux_.Screen();
  EXPECT_TRUE(fs::exists(tmux_.Folder() / "PRINTER.TXT"));
  tmux_.Keys("Enter");
  ASSERT_TRUE(tmux_.WaitForText(kMenu)) << tmux_.Screen();
  tmux_.Keys("Right Enter");
  EXPECT_TRUE(tmux_.WaitForText("status=0")) << tmux_.Screen();
}

// The match-up summary printed says where it went on the summary; a failed one says Enter goes
// on to the summary, and it does.
TEST_F(PrinterE2E, AMatchUpSummarySaysWhereItWentOrThatEnterGoesOnToTheSummary) {
  const struct {
    std::string printer;
    std::string after;  // what the print leaves on the screen
  } cases[] = {
      {"", "The match-up summary went to PRINTER.TXT"},
      {"|false", "Enter to go on to the summary?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printer);
    Start(c.printer);
    tmux_.Keys("Down Enter");
    ASSERT_TRUE(tmux_.WaitForText("SELECT AWAY TEAM")) << tmux_.Screen();
    tmux_.Keys("Enter");  // Atlanta Braves
    ASSERT_TRUE(tmux_.WaitForText("SELECT HOME TEAM")) << tmux_.Screen();
    tmux_.Keys("Down Down Enter");  // Cincinnati Reds
    ASSERT_TRUE(tmux_.WaitForText("Day or night")) << tmux_.Screen();
    tmux_.Line("d");
    ASSERT_TRUE(tmux_.WaitForText("ATL at CIN")) << tmux_.Screen();
    tmux_.Keys("Enter");
    ASSERT_TRUE(tmux_.WaitForText("Esc team stat review")) << tmux_.Screen();
    tmux_.Keys("Enter");
    ASSERT_TRUE(tmux_.WaitForText("Print the summary?")) << tmux_.Screen();
    tmux_.Keys("Enter");
    ASSERT_TRUE(tmux_.WaitForText(c.after)) << tmux_.Screen();
    if (c.printer == "|false") {
      EXPECT_NE(tmux_.Screen().find("The match-up summary was not printed: print command false "
                                    "failed with status 1"),
                std::string::npos)
          << tmux_.Screen();
      tmux_.Keys("Enter");
      ASSERT_TRUE(tmux_.WaitForText("Enter another match-up")) << tmux_.Screen();
      EXPECT_EQ(tmux_.Screen().find("went to"), std::string::npos) << tmux_.Screen();
    } else {
      EXPECT_NE(tmux_.Screen().find("Enter another match-up"), std::string::npos) << tmux_.Screen();
    }
    tmux_.Keys("Escape");
    ASSERT_TRUE(tmux_.WaitForText(kMenu)) << tmux_.Screen();
    QuitForTheNextRun();
  }
  EXPECT_TRUE(fs::exists(tmux_.Folder() / "PRINTER.TXT"));
}

}  // namespace
}  // namespace dugout::e2e
