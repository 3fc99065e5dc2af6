/*
 * Checks the path of a report from the DUGOUT_PRINTER setting to a file or a print command.
 * ParsePrinterSetting turns the setting into a target, TargetProblem says whether that target can
 * be used, and SendToTarget delivers the text; both of the latter return an empty string for
 * success and a reason otherwise. AwaitPrinter and DeliverReport put those reasons on a scripted
 * console, where keys, bells and time are under the test's control. Many tests use real files and
 * processes, so the environment, working directory and permissions they change have to be put
 * back.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/unit/FileTestSupport.h"
#include "ui/Flow.h"
#include "ui/Printer.h"
#include "ui/ScriptedBackend.h"

namespace dugout {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

// Gives each test a folder of its own and clears DUGOUT_PRINTER afterwards, so that neither files
// nor the setting carry over into the next test.
class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time apart, and the test name does
    // the same for tests within one program.
    folder_ = fs::temp_directory_path() /
              ("dugout-printer-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override {
    ::unsetenv("DUGOUT_PRINTER");
    fs::remove_all(folder_);
  }
  // Parses and probes a setting without sending anything, so a test can ask about a command
  // without running it.
  std::string Problem(const std::string& setting, const ProtectedFiles& seasonFiles = {}) {
    return TargetProblem(ParsePrinterSetting(setting.c_str()), seasonFiles);
  }
  fs::path folder_;
};

// ---- Words of a print command ----

struct SplitCase {
  const char* name;
  const char* text;
  // Stays empty in the rows that expect a problem: an unclosed quote yields no words at all, not
  // even those before it.
  Words words;
  const char* problem = "";
  bool shellAgrees = true;  // /bin/sh splits it the same way (nothing in it that sh expands)
};

TEST(CommandWords, SplitAsAShellSplitsQuotesAndBackslashes) {
  const SplitCase cases[] = {
      {"blanks of any kind and number separate", "lp  -d\toffice\n", {"lp", "-d", "office"}},
      {"double quotes keep a blank", R"(sh -c "exit 3")", {"sh", "-c", "exit 3"}},
      {"single quotes keep a blank", "a 'b c' d", {"a", "b c", "d"}},
      {"a backslash keeps a blank", R"(a\ b)", {"a b"}},
      {"quoted parts join their word", R"(a"b"'c'd)", {"abcd"}},
      {"empty quotes are an empty word", R"(x '' "" y)", {"x", "", "", "y"}},
      {"single quotes keep backslashes", R"('a\b\"')", {R"(a\b\")"}},
      {"a single quote inside double quotes", R"("it's")", {"it's"}},
      {"double quotes unescape only \\\" \\\\ \\$ \\`", R"("a\"b\\c\$d\`e\x")", {R"(a"b\c$d`e\x)"}},
      {"a backslash outside quotes keeps any character", R"(\"\'\\\x)", {R"("'\x)"}},
      {"backslash-newline joins the lines", "ab\\\ncd \"e\\\nf\"", {"abcd", "ef"}},
      {"nothing is expanded or run",
       "$HOME * ~ ; | > `x` $(y)",
       {"$HOME", "*", "~", ";", "|", ">", "`x`", "$(y)"},
       "",
       false},
      {"a backslash at the very end stays", R"(a\)", {R"(a\)"}, "", false},
      {"an unclosed double quote",
       R"(sh -c "exit 3)",
       {},
       R"(DUGOUT_PRINTER has an unclosed " quote)"},
      {"an unclosed single quote", "it's", {}, "DUGOUT_PRINTER has an unclosed ' quote"},
      {"a closed quote before an unclosed one",
       R"('a' "b)",
       {},
       R"(DUGOUT_PRINTER has an unclosed " quote)"},
  };
  // Our split is first compared with the expected words; those words are then compared with what a
  // real shell makes of the same text. The second step guards against a table that is wrong in the
  // same way as the code.
  for (const SplitCase& c : cases) {
    CommandWords split = SplitCommandWords(c.text);
    EXPECT_EQ(split.words, c.words) << c.name;
    EXPECT_EQ(split.problem, c.problem) << c.name;
    if (!c.shellAgrees || *c.problem != '\0') continue;
    // The shell itself, as the yardstick: each word it passes on, bracketed.
    std::string command = "sh -c 'printf \"<%s>\" \"$@\"' sh " + std::string(c.text);
    std::string fromShell;
    // popen hands the line to /bin/sh, which splits the text and passes the words to printf, and
    // printf repeats its format for each one. The brackets make empty words visible: x '' "" y
    // comes back as <x><><><y>. If popen fails, the text stays empty and the comparison below
    // fails, since each row that gets here has at least one word.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      char buffer[256];
      std::size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) fromShell.append(buffer, n);
      ::pclose(pipe);
    }
    std::string ours;
    for (const std::string& word : c.words) ours += "<" + word + ">";
    EXPECT_EQ(ours, fromShell) << c.name;
  }
}

TEST_F(PrinterTest, SettingForms) {
  // A null pointer stands for an unset variable, as getenv would return it. A leading | is what
  // separates a command from a file path.
  PrinterTarget byDefault = ParsePrinterSetting(nullptr);
  EXPECT_FALSE(byDefault.isCommand);
  EXPECT_EQ(byDefault.path, "PRINTER.TXT");
  EXPECT_EQ(ParsePrinterSetting("/dev/lp0").path, "/dev/lp0");
  PrinterTarget command = ParsePrinterSetting("|lp  -d 'office 2'");
  EXPECT_TRUE(command.isCommand);
  EXPECT_EQ(command.argv, (Words{"lp", "-d", "office 2"}));
  EXPECT_EQ(command.problem, "");
  // The last form does hold a word, but an empty one, and that counts as no command just as blanks
  // do.
  for (const char* empty : {"|", "|  ", "|''"}) {
    EXPECT_EQ(ParsePrinterSetting(empty).problem,
              "DUGOUT_PRINTER names no print command after the |")
        << empty;
  }
}

TEST_F(PrinterTest, QuotedCommandWordsReachTheCommandWhole) {
  // The status shows that "exit 3" arrived as a single word. Passed as two words, sh would run a
  // plain exit, take the 3 as its own name and end with status 0.
  EXPECT_EQ(SendToTarget(ParsePrinterSetting(R"(|sh -c "exit 3")"), "x"),
            "print command sh failed with status 3");
  auto out = folder_ / "a copy.txt";
  std::string setting = "|tee \"" + out.string() + "\"";
  EXPECT_EQ(SendToTarget(ParsePrinterSetting(setting.c_str()), "BASEBALL PLAYS\n"), "");
  EXPECT_EQ(FileText(out), "BASEBALL PLAYS\n");
}

// ---- Readiness and its reasons ----

TEST_F(PrinterTest, FileTargetAppendsAndTheProbeWritesNothing) {
  // The probe runs both before the file exists and after the first send. It must neither create
  // the file nor truncate it, or the final text would lack its first line.
  auto path = folder_ / "out.txt";
  PrinterTarget target = ParsePrinterSetting(path.c_str());
  EXPECT_EQ(TargetProblem(target, {}), "");
  EXPECT_FALSE(fs::exists(path)) << "the probe creates nothing";
  EXPECT_EQ(SendToTarget(target, "one\n"), "");
  EXPECT_EQ(TargetProblem(target, {}), "");
  EXPECT_EQ(SendToTarget(target, "two\f"), "");
  EXPECT_EQ(FileText(path), "one\ntwo\f");
}

TEST_F(PrinterTest, NotReadySaysWhy) {
  const std::string folder = folder_.string();
  // Serves two rows: as a plain file where a folder is expected, and as a command that lacks the
  // execute permission.
  std::ofstream(folder_ / "not-a-program") << "data\n";
  ::mkfifo((folder_ / "pipe").c_str(), 0600);
  // An empty problem means ready. For the pipe, an ordinary open for writing would block until a
  // reader came, so that row also shows that the probe returns instead of hanging.
  struct Case {
    const char* name;
    std::string setting;
    std::string problem;
  } cases[] = {
      {"a directory", folder, folder + " is a directory"},
      {"a missing folder", folder + "/no/such/p.txt",
       "folder " + folder + "/no/such does not exist"},
      {"a file for a folder", folder + "/not-a-program/p.txt",
       "cannot open " + folder + "/not-a-program/p.txt: Not a directory"},
      {"a pipe nobody reads", folder + "/pipe", "nothing reads from " + folder + "/pipe"},
      {"an unknown command", "|no-such-print-command-here",
       "print command not found: no-such-print-command-here"},
      {"an unknown command by path", "|" + folder + "/nothing",
       "print command not found: " + folder + "/nothing"},
      {"a command that is a directory", "|" + folder,
       "print command " + folder + " is a directory"},
      {"a command that may not be run", "|" + folder + "/not-a-program",
       "no permission to run " + folder + "/not-a-program"},
      {"an unclosed quote", R"(|sh -c "exit 3)", R"(DUGOUT_PRINTER has an unclosed " quote)"},
      {"no command", "|", "DUGOUT_PRINTER names no print command after the |"},
      {"a new file in a usable folder", folder + "/new.txt", ""},
      {"a command found on PATH", "|cat", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Problem(c.setting), c.problem) << c.name;

  // Permissions hold only for someone other than root, who must be able to enter the folder
  // whatever the umask made of it.
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
  fs::create_directories(folder_ / "locked");
  std::ofstream(folder_ / "read-only.txt") << "x";
  // Searchable by all, writable by none.
  fs::permissions(folder_ / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(folder_ / "read-only.txt", fs::perms::owner_read);
  // Root passes the permission checks whatever the mode bits say, so the two probes run in a child
  // process under another user. The child hands back only a status: 0 when the lambda returned
  // true, and 77 when it could not change user.
  int status = RunUnprivileged([&] {
    const std::string file = Problem(folder + "/read-only.txt");
    const std::string created = Problem(folder + "/locked/p.txt");
    const bool said = file == "no permission to write " + folder + "/read-only.txt" &&
                      created == "no permission to create " + folder + "/locked/p.txt";
    // The child has no test of its own to report to: what it was told goes to the log.
    if (!said) std::fprintf(stderr, "as another user: '%s', '%s'\n", file.c_str(), created.c_str());
    return said;
  });
  // Restored before the status is looked at, because the skip below leaves the test at once and
  // the folder should be open for TearDown on either path.
  fs::permissions(folder_ / "locked", fs::perms::owner_all);
  if (status == 77) GTEST_SKIP() << "cannot drop root's privileges here";
  EXPECT_EQ(status, 0) << "a read-only file and a folder that takes no new files say so";
}

TEST_F(PrinterTest, AwaitPrinterReturnsAtOnceWhenReady) {
  ::setenv("DUGOUT_PRINTER", (folder_ / "p.txt").c_str(), 1);
  ScriptedBackend backend;
  Console console(backend);
  // A marker on the screen: if AwaitPrinter drew its prompt although the printer was ready, the
  // text would be gone.
  console.PrintAt("keep", 1, 1, 31);
  AwaitPrinter(console, {});
  EXPECT_EQ(console.RowText(1).substr(0, 4), "keep");
  EXPECT_EQ(backend.Bells(), 0);
}

TEST_F(PrinterTest, AwaitPrinterHoldsTheUserUntilReadyOrEscapeAndSaysWhy) {
  auto blocked = folder_ / "blocked";
  fs::create_directories(blocked);
  ::setenv("DUGOUT_PRINTER", (blocked / "sub" / "p.txt").c_str(), 1);
  ScriptedBackend backend;
  Console console(backend);
  // The x makes it try again, which fails for the same reason and shows the prompt a second time;
  // Escape then gives up by throwing LeaveActivity.
  backend.Type("x").Key(KeyText(1, kEscape));
  EXPECT_THROW(AwaitPrinter(console, {}), LeaveActivity);
  EXPECT_EQ(console.RowText(10).substr(9, 58),
            "Printer not ready - press any key to resume, Esc to cancel");
  // The reason starts in column 10 of row 12 and goes on in column 1 of row 13. How much lands on
  // each row depends on the length of the temporary path, so the two rows are joined before
  // comparing.
  const std::string why = "folder " + (blocked / "sub").string() + " does not exist";
  // Too long for its row, it goes on on the next.
  EXPECT_EQ((console.RowText(12).substr(9) + console.RowText(13)).substr(0, why.size()), why);
  // The prompt starts in column 10 and is 58 characters long, so the cursor rests in column 68.
  EXPECT_EQ(console.CursorRow(), 10);
  EXPECT_EQ(console.CursorColumn(), 68) << "the cursor waits after the prompt";
  // Two showings of the prompt with two bells each make four.
  EXPECT_EQ(backend.Bells(), 4) << "the alert plays at each showing of the prompt";
}

// ---- The season's own files ----

TEST_F(PrinterTest, ASeasonFileIsNeverPrintedIntoHoweverItIsNamed) {
  const fs::path index = folder_ / "BASEDEX.D91";
  std::ofstream(index) << "INDEX";
  const ProtectedFiles seasonFiles = {(folder_ / "BASESCH.D91").string(),  // not made yet
                                      index.string()};
  // The folder has to exist for a path through sub/.. to lead anywhere.
  fs::create_directories(folder_ / "sub");
  fs::create_symlink(index, folder_ / "link.txt");
  // A hard link has no target to follow and shares no part of the name, so only the identity of
  // the file itself gives it away.
  fs::create_hard_link(index, folder_ / "hard.txt");
  const std::string refused = "DUGOUT_PRINTER is BASEDEX.D91, a season file";
  for (const fs::path& name : {index, folder_ / "sub" / ".." / "BASEDEX.D91", folder_ / "link.txt",
                               folder_ / "hard.txt"}) {
    PrinterTarget target = ParsePrinterSetting(name.c_str());
    EXPECT_EQ(TargetProblem(target, seasonFiles), refused) << name;
    // Sending is tried even though the probe has refused, since SendToTarget must make the check
    // itself and not count on its caller having probed first.
    EXPECT_EQ(SendToTarget(target, "PLAYS\n", seasonFiles), refused) << name;
  }
  EXPECT_EQ(FileText(index), "INDEX") << "nothing was written";

  // One the season has not made yet would become the file the season opens later.
  const fs::path games = folder_ / "BASESCH.D91";
  // A file that does not exist has no identity to compare, so here the match has to come from the
  // path, including one that goes through sub/..
  for (const fs::path& name : {games, folder_ / "sub" / ".." / "BASESCH.D91"}) {
    PrinterTarget target = ParsePrinterSetting(name.c_str());
    EXPECT_EQ(TargetProblem(target, seasonFiles), "DUGOUT_PRINTER is BASESCH.D91, a season file");
    EXPECT_EQ(SendToTarget(target, "PLAYS\n", seasonFiles),
              "DUGOUT_PRINTER is BASESCH.D91, a season file");
  }
  // A refused send must not leave even an empty file behind.
  EXPECT_FALSE(fs::exists(games));
  // Other files take reports.
  std::ofstream(folder_ / "other.txt") << "";
  EXPECT_EQ(Problem((folder_ / "other.txt").string(), seasonFiles), "");
  EXPECT_EQ(Problem((folder_ / "new.txt").string(), seasonFiles), "");
}

TEST_F(PrinterTest, APrintCommandWhoseArgumentsNameASeasonFileIsRefused) {
  // In the season's folder, with the season's files named as the program names them.
  const fs::path previous = fs::current_path();
  // The protected names and several rows are relative, so the working directory is part of the
  // test and is put back at the end.
  fs::current_path(folder_);
  std::ofstream("BASEDEX.D91") << "INDEX";
  const ProtectedFiles seasonFiles = {"./BASEDEX.D91", "./BASESCH.D91"};  // games not made yet
  fs::create_symlink("BASEDEX.D91", "link.txt");
  fs::create_hard_link("BASEDEX.D91", "hard.txt");
  // Stand-ins for the print spoolers, found on PATH as theirs would be.
  fs::create_directories("bin");
  // The rows for lp and lpr are only probed, never sent, but the probe has to find an executable
  // file of that name on PATH.
  for (const char* spooler : {"lp", "lpr"}) {
    std::ofstream(folder_ / "bin" / spooler) << "#!/bin/sh\ncat >/dev/null\n";
    fs::permissions(folder_ / "bin" / spooler, fs::perms::owner_all);
  }
  // Kept for putting PATH back at the end; the fallback covers an environment without one.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  ::setenv("PATH", ((folder_ / "bin").string() + ":" + path).c_str(), 1);

  const std::string games = "DUGOUT_PRINTER names BASESCH.D91, a season file";
  const std::string index = "DUGOUT_PRINTER names BASEDEX.D91, a season file";
  // A season file's name is refused in any letter case, in any folder, as an option's value or
  // inside a script for sh, but only as a whole name: BASESCH.D91.bak and MYBASESCH.D91 pass,
  // while -oBASESCH.D91 does not. The names link.txt and hard.txt say nothing, so those rows
  // depend on which file they lead to.
  const struct {
    std::string setting;
    std::string problem;
  } cases[] = {
      {"|tee -a BASESCH.D91", games},
      {"|dd of=BASEDEX.D91", index},
      {"|dd of=./BASESCH.D91", games},
      {"|tee " + (folder_ / "BASEDEX.D91").string(), index},
      {"|tee /another/season/BASESCH.D91", games},
      {"|tee -a basesch.d91", games},
      {"|tee 'BaseDex.D91'", index},
      {"|sort --output=BASESCH.D91", games},
      {"|sort -oBASESCH.D91", games},
      {"|sh -c 'cat >>BASESCH.D91'", games},
      {"|sh -c \"tee BASEDEX.D91|lp\"", index},
      {"|sh -c \"tee 'BASESCH.D91' >/dev/null\"", games},
      {"|tee link.txt", index},
      {"|dd of=hard.txt", index},
      // Harmless commands and names that only look alike.
      {"|lp", ""},
      {"|lpr -P office", ""},
      {"|lp -d BASESCH", ""},
      {"|tee BASESCH.D91.bak", ""},
      {"|tee MYBASESCH.D91", ""},
      {"|tee -a plays.txt", ""},
      {"|dd of=BASESCH.D90", ""},
  };
  for (const auto& c : cases) {
    PrinterTarget target = ParsePrinterSetting(c.setting.c_str());
    EXPECT_EQ(TargetProblem(target, seasonFiles), c.problem) << c.setting;
    // Only refused rows are sent. Sending the others would really run them, and tee or dd would
    // write files.
    if (!c.problem.empty()) {
      EXPECT_EQ(SendToTarget(target, "PLAYS\n", seasonFiles), c.problem) << c.setting;
    }
  }
  EXPECT_EQ(FileText("BASEDEX.D91"), "INDEX") << "nothing was written";
  EXPECT_FALSE(fs::exists("BASESCH.D91"));
  // The link is checked when the report goes out too: one made after the probe is caught.
  PrinterTarget later = ParsePrinterSetting("|tee -a late.txt");
  // At this point late.txt does not exist, so there is nothing to refuse yet.
  EXPECT_EQ(TargetProblem(later, seasonFiles), "");
  fs::create_symlink("BASEDEX.D91", "late.txt");
  EXPECT_EQ(SendToTarget(later, "PLAYS\n", seasonFiles), index);
  EXPECT_EQ(FileText("BASEDEX.D91"), "INDEX");

  ::setenv("PATH", path.c_str(), 1);
  // Must happen before TearDown deletes the folder, or later tests would start in a directory that
  // is gone. The test uses only EXPECT checks, so a failed one does not skip these last steps.
  fs::current_path(previous);
}

// ---- A print command that does not end ----

// The process runs (a zombie has ended; its parent is gone and it waits to be reaped).
bool Running(pid_t pid) {
  // Linux gives a line such as "123 (sleep) S ..." here, and no such file once the process has
  // been reaped.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  // The state letter stands two characters after the closing parenthesis. The search runs from the
  // end because a command's name may itself contain blanks and parentheses.
  auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z' &&
         line[close + 2] != 'X';
}

// Polls for up to 200 times 10 ms, about two seconds. It is meant for a process that is not our
// own child, whose end we cannot wait for directly.
bool GoneSoon(pid_t pid) {
  for (int i = 0; i < 200 && Running(pid); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return !Running(pid);
}

// Waits for the command to write its process id, then does what the test says.
class WatchUntilStarted : public PrintWatch {
 public:
  // kCancel answers false, which SendToTarget reports as "cancelled"; kThrow lets a ProgramEnd
  // pass out through SendToTarget while the command is still running.
  enum class Then { kCancel, kThrow };
  WatchUntilStarted(fs::path pidFile, Then then) : pidFile_(std::move(pidFile)), then_(then) {}
  bool KeepWaiting() override {
    ++calls;
    std::ifstream in(pidFile_);
    // The file may be missing, or already created by the shell but still empty. Both leave no
    // usable number, so the wait goes on and the test never acts before the command has started.
    if (!(in >> pid) || pid <= 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return true;
    }
    if (then_ == Then::kThrow) throw ProgramEnd{143};
    return false;
  }
  pid_t pid = 0;
  int calls = 0;

 private:
  fs::path pidFile_;
  Then then_;
};

TEST_F(PrinterTest, ACancelledCommandThatReadsNothingEndsAtOnce) {
  const fs::path pidFile = folder_ / "pid";
  // The exec replaces the shell with sleep under the same process id, so the number in the file
  // belongs to the command that SendToTarget started.
  const std::string setting = "|sh -c 'echo $$ > " + pidFile.string() + "; exec sleep 30'";
  // More than a pipe holds, to a command that never reads: no write may hold the program.
  const std::string report(1 << 20, 'x');
  WatchUntilStarted watch(pidFile, WatchUntilStarted::Then::kCancel);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(SendToTarget(ParsePrinterSetting(setting.c_str()), report, {}, watch), "cancelled");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  // Without a real id the next check would prove nothing, since Running also answers false for
  // process 0.
  ASSERT_GT(watch.pid, 0);
  // Asked once, without polling: the command must already have ended when SendToTarget returns.
  EXPECT_FALSE(Running(watch.pid)) << "the command was ended and reaped";
}

TEST_F(PrinterTest, ACommandThatIgnoresTheRequestToEndIsKilledWithItsWholeGroup) {
  const fs::path pidFile = folder_ / "pid";
  // The sleep is the shell's child: only a signal to the group reaches it.
  const std::string setting =
      "|sh -c 'trap \"\" TERM; sleep 30 & echo $! > " + pidFile.string() + "; wait'";
  // An ignored signal stays ignored in child processes, so the sleep does not react to TERM
  // either. The file holds the sleep's id, not the shell's, and the shell's wait keeps both alive.
  WatchUntilStarted watch(pidFile, WatchUntilStarted::Then::kCancel);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(SendToTarget(ParsePrinterSetting(setting.c_str()), "x", {}, watch), "cancelled");
  auto took = std::chrono::steady_clock::now() - start;
  // The lower bound shows that the command got its full grace period before being killed; the
  // upper one, that nothing waited for the 30 second sleep.
  EXPECT_GE(took, std::chrono::microseconds(kPrintEndGraceMicros));
  EXPECT_LT(took, std::chrono::seconds(2));
  ASSERT_GT(watch.pid, 0);
  // The sleep loses its parent along with the shell and is reaped elsewhere, possibly a little
  // after SendToTarget has returned, hence the polling.
  EXPECT_TRUE(GoneSoon(watch.pid)) << "the grandchild went with the group";
}

TEST_F(PrinterTest, TheProgramEndingWhileACommandRunsEndsTheCommandFirst) {
  const fs::path pidFile = folder_ / "pid";
  const std::string setting = "|sh -c 'echo $$ > " + pidFile.string() + "; exec sleep 30'";
  WatchUntilStarted watch(pidFile, WatchUntilStarted::Then::kThrow);
  // The exception has to reach the caller, but only after the command has been ended; otherwise
  // the sleep would outlive the program.
  EXPECT_THROW(SendToTarget(ParsePrinterSetting(setting.c_str()), "x", {}, watch), ProgramEnd);
  ASSERT_GT(watch.pid, 0);
  EXPECT_FALSE(Running(watch.pid));
}

TEST_F(PrinterTest, FailuresAreNeverTakenAsPrinted) {
  std::ofstream(folder_ / "garbage") << "neither a program nor a script\n";
  // With the execute permission set, the file gets past the check that stops not-a-program in the
  // readiness test, and the failure comes only from trying to run it.
  fs::permissions(folder_ / "garbage", fs::perms::owner_all);
  struct Case {
    std::string setting;
    std::string failure;
  } cases[] = {
      {"|false", "print command false failed with status 1"},
      {"|sh -c 'kill -TERM $$'", "print command sh was stopped by a signal"},
      // It ends without reading a report larger than a pipe holds.
      {"|sh -c 'exec sleep 0.1'", "print command sh did not take the whole report"},
      {"|" + (folder_ / "garbage").string(),
       "cannot run print command " + (folder_ / "garbage").string() + ": Exec format error"},
      {(folder_ / "no/such/p.txt").string(),
       "folder " + (folder_ / "no/such").string() + " does not exist"},
      {"|no-such-print-command-here", "print command not found: no-such-print-command-here"},
  };
  // One MiB is more than a pipe holds by default, so the writer notices a command that does not
  // read. The short sleep ends with status 0, and the status alone would pass for success; false
  // reads nothing either, but there its status is the reason given.
  const std::string report(1 << 20, 'x');
  for (const Case& c : cases) {
    EXPECT_EQ(SendToTarget(ParsePrinterSetting(c.setting.c_str()), report), c.failure) << c.setting;
  }
}

TEST_F(PrinterTest, CommandTargetGetsTheReportOnItsInputWithoutAShell) {
  auto out = folder_ / "copy.txt";
  // No shell: the ";" reaches tee as a file name instead of running a second command.
  std::string setting = "|tee " + out.string() + " ;touch";
  // The words are tee, the path and ;touch, so tee writes two files.
  PrinterTarget target = ParsePrinterSetting(setting.c_str());
  ASSERT_EQ(TargetProblem(target, {}), "");
  EXPECT_EQ(SendToTarget(target, "BASEBALL PLAYS\n"), "");
  EXPECT_EQ(FileText(out), "BASEBALL PLAYS\n");
  EXPECT_TRUE(fs::exists(";touch"));
  // The name is relative, so the file was made in the working directory, where TearDown does not
  // clean up.
  fs::remove(";touch");
}

// Named as the user set it: the command by its name, the file as written; a name too long for
// the room keeps its end.
TEST_F(PrinterTest, WhereAPrintWentIsSaidInTheSettingsOwnWords) {
  const struct {
    const char* setting;
    const char* line;
  } named[] = {
      {nullptr, "The play sheet went to PRINTER.TXT"},
      {"|lp -d 'office 2'", "The play sheet went to lp"},
      {"|/usr/bin/lpr", "The play sheet went to /usr/bin/lpr"},
      {"/dev/lp0", "The play sheet went to /dev/lp0"},
  };
  for (const auto& c : named) {
    EXPECT_EQ(PrintedWhere("play sheet", TargetName(ParsePrinterSetting(c.setting)), 80), c.line)
        << (c.setting ? c.setting : "(unset)");
  }
  ::setenv("DUGOUT_PRINTER", "|lp", 1);
  // No target is passed here: this form takes it from DUGOUT_PRINTER.
  EXPECT_EQ(PrintedWhereLine("match-up summary", 80), "The match-up summary went to lp");

  // "The match-up summary went to " takes 29 of 47 columns.
  const struct {
    const char* name;
    std::size_t width;
    const char* line;
  } fitted[] = {
      {"PRINTS/summary.txt", 47, "The match-up summary went to PRINTS/summary.txt"},
      {"/PRINTS/summary.txt", 47, "The match-up summary went to ...NTS/summary.txt"},
      {"/tmp/prints/of/today/summary.txt", 47, "The match-up summary went to ...day/summary.txt"},
      {"lp", 32, "The match-up summary went to lp"},
      {"lpr", 32, "The match-up summary went to lpr"},
      {"lpr2", 32, "The match-up summary went to lpr"},
  };
  // The room for a name is the width less 29. With 47 columns that is 18: PRINTS/summary.txt fits
  // exactly, while one character more leaves three dots and the last 15 characters. With 32
  // columns only 3 remain, too few for dots and a part of the name, so lpr2 is cut to its first
  // three letters.
  for (const auto& c : fitted) {
    EXPECT_EQ(PrintedWhere("match-up summary", c.name, c.width), c.line) << c.name;
  }
}

// ---- Delivering a report from an activity ----

TEST_F(PrinterTest, DeliveredReportIsSilentAndAFailedOneIsNamedOnTheRefusalScreen) {
  PrintedReport report;
  report.PrintLine("MATCH-UP");
  ::setenv("DUGOUT_PRINTER", (folder_ / "p.txt").c_str(), 1);
  ScriptedBackend backend;
  Console console(backend);
  console.PrintAt("keep", 1, 1, 31);
  backend.Type("y");  // typed ahead, for the question after the print
  EXPECT_TRUE(DeliverReport(console, report, "match-up summary", {}));
  EXPECT_EQ(FileText(folder_ / "p.txt"), "MATCH-UP\n");
  EXPECT_EQ(console.RowText(1).substr(0, 4), "keep");
  EXPECT_EQ(backend.Bells(), 0);
  // The waiting key is still there, so a print that succeeds takes no input meant for the next
  // question.
  EXPECT_EQ(console.WaitKeyText(), "y");

  ::setenv("DUGOUT_PRINTER", "|false", 1);
  backend.Key(KeyText(1, kEnter));
  EXPECT_FALSE(DeliverReport(console, report, "match-up summary", {}));
  // The message is 78 characters long and the two blanks fill the row to 80, so the comparison
  // also shows that nothing of the old row is left.
  EXPECT_EQ(console.RowText(1),
            "The match-up summary was not printed: print command false failed with status 1  ");
  EXPECT_EQ(console.RowText(2).substr(0, 25), "Enter to return to Menu? ");
  EXPECT_EQ(backend.Bells(), 2);
  // The Enter has been used up, which shows that the refusal screen waited for it.
  EXPECT_TRUE(backend.ScriptDone());

  // A caller that goes on elsewhere says where.
  backend.Key(KeyText(1, kEnter));
  // The optional last argument replaces the words before the question mark on the second row.
  EXPECT_FALSE(
      DeliverReport(console, report, "match-up summary", {}, "Enter to go on to the summary"));
  EXPECT_EQ(console.RowText(2).substr(0, 32), "Enter to go on to the summary?  ");
  EXPECT_TRUE(backend.ScriptDone());
}

// A frame stores its cells row after row, so row 25 starts at index 24 * kScreenColumns.
std::string BottomRow(const std::vector<Cell>& frame) {
  std::string text;
  for (int column = 0; column < kScreenColumns; ++column) {
    text += static_cast<char>(CellChar(frame[24 * kScreenColumns + column]));
  }
  return text;
}

TEST_F(PrinterTest, APrintThatTakesAWhileSaysSoAndEscapeCancelsIt) {
  PrintedReport report;
  report.PrintLine("BASEBALL PLAYS");
  ::setenv("DUGOUT_PRINTER", "|sleep 30", 1);
  ScriptedBackend backend;
  Console console(backend);
  // Gives the notice something to cover, so that finding it in a recorded frame means it was
  // really drawn there.
  console.PrintAt("the last row", 25, 1, attr::kNormal);
  backend.RecordFrames(true);
  const std::int64_t start = backend.NowMicros();
  // Scripted time moves 100 ms beyond the notice's delay. Escape then cancels the print, and Enter
  // leaves the refusal screen that follows.
  backend.Advance(kPrintingNoticeMicros + 100'000).Key(KeyText(1, kEscape)).Key(KeyText(1, kEnter));
  // The backend's clock is scripted, so real time is measured separately to show that the 30
  // second sleep was cut short.
  auto wallStart = std::chrono::steady_clock::now();
  EXPECT_FALSE(DeliverReport(console, report, "play sheet", {}));
  EXPECT_LT(std::chrono::steady_clock::now() - wallStart, std::chrono::seconds(1));

  std::string notice = "Printing the play sheet ... Esc cancels";
  // Padded to the full width, because the notice has to blank out the rest of the row as well.
  notice.resize(kScreenColumns, ' ');
  bool shown = false;
  // The notice is gone again by the time DeliverReport returns, so it is looked for among the
  // recorded frames, each with its scripted time.
  for (std::size_t i = 0; i < backend.Frames().size(); ++i) {
    if (BottomRow(backend.Frames()[i]) != notice) continue;
    shown = true;
    EXPECT_GE(backend.FrameTimes()[i] - start, kPrintingNoticeMicros) << "not before a moment";
    EXPECT_EQ(CellAttr(backend.Frames()[i][24 * kScreenColumns]), attr::kTitleBand);
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(console.RowText(1).substr(0, 41), "The play sheet was not printed: cancelled");
  EXPECT_TRUE(backend.ScriptDone());
}

TEST_F(PrinterTest, TheNoticeGivesItsRowBackAndAQuitEndsTheProgram) {
  PrintedReport report;
  report.PrintLine("BASEBALL PLAYS");
  ::setenv("DUGOUT_PRINTER", "|sleep 30", 1);
  ScriptedBackend backend;
  Console console(backend);
  console.PrintAt("the last row", 25, 1, attr::kNormal);
  backend.Advance(kPrintingNoticeMicros + 100'000).Quit(143);
  // Caught by hand and not with EXPECT_THROW, so that the status carried by the exception can be
  // compared too.
  try {
    DeliverReport(console, report, "play sheet", {});
    ADD_FAILURE() << "the quit did not end the print";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 143);
  }
  EXPECT_EQ(console.RowText(25).substr(0, 12), "the last row");
  // The row has to come back with its attribute as well as its text, even though the call was left
  // by an exception.
  EXPECT_EQ(console.At(25, 1), MakeCell('t', attr::kNormal));
}

// ABC fills columns 1 to 3, and moving to column 7 adds three blanks before the X. The next zone
// starts at column 15, so seven more blanks come before the Z.
TEST(PrintedReport, UsesTheSamePrintPositionsAsTheScreen) {
  PrintedReport report;
  report.Put("ABC");
  PrintAtColumn(report, 7);
  report.Put("X");
  NextZone(report);
  report.Put("Z");
  report.EndLine();
  report.FormFeed();
  EXPECT_EQ(report.Text(), "ABC   X       Z\n\f");  // Z in column 15
}

}  // namespace
}  // namespace dugout
