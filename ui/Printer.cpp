#include "ui/Printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "ui/Flow.h"
#include "ui/Refusal.h"

namespace dugout {

namespace {

namespace fs = std::filesystem;

std::string ErrorText(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

bool IsBlank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n';
}

// ---- Season files ----

std::string SeasonFileLine(const std::string& path) {
  return "DUGOUT_PRINTER is " + fs::path(path).filename().string() + ", a season file";
}

// The line above when the open file is one of the season's, else empty.
std::string SeasonFileProblem(int fd, const ProtectedFiles& seasonFiles) {
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) return {};
  for (const std::string& path : seasonFiles) {
    struct stat own {};
    if (::stat(path.c_str(), &own) == 0 && own.st_dev == opened.st_dev &&
        own.st_ino == opened.st_ino) {
      return SeasonFileLine(path);
    }
  }
  return {};
}

// The same for a print file that does not exist yet, by its name: printing would make the file
// the season later opens as its own.
std::string SeasonFileNamed(const std::string& target, const ProtectedFiles& seasonFiles) {
  std::error_code ignored;
  const fs::path wanted = fs::weakly_canonical(target, ignored);
  for (const std::string& path : seasonFiles) {
    if (!wanted.empty() && fs::weakly_canonical(path, ignored) == wanted) {
      return SeasonFileLine(path);
    }
  }
  return {};
}

// A command's arguments may name a season file in many spellings; what the command does with
// them is its own, so any argument that names one is refused, as the bare name is.

std::string CommandSeasonFileLine(const std::string& path) {
  return "DUGOUT_PRINTER names " + fs::path(path).filename().string() + ", a season file";
}

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// What may stand next to a file name that an argument gives: a folder's slash, an option's "=",
// and the blanks and operators of a command line handed to a shell ("sh -c 'cat >>FILE'").
constexpr std::string_view kBeforeName = "/= \t\n<>|;&()'\"`";
constexpr std::string_view kAfterName = "/ \t\n<>|;&()'\"`";

// Whether the word gives the file name, in any case (the season may live on a file system that
// does not tell case): as the whole word, a path's last part, an option's value after "=" or
// after its letter (-oFILE), or a file in a shell's command line. A longer name that contains
// it (BASESCH.D91.bak) is another file.
bool GivesName(std::string_view word, std::string_view name) {
  if (name.empty()) return false;
  for (std::size_t at = 0; at + name.size() <= word.size(); ++at) {
    if (!SameLetters(word.substr(at, name.size()), name)) continue;
    const std::size_t end = at + name.size();
    const bool startsName = at == 0 || kBeforeName.find(word[at - 1]) != std::string_view::npos ||
                            (at == 2 && word[0] == '-');
    const bool endsName =
        end == word.size() || kAfterName.find(word[end]) != std::string_view::npos;
    if (startsName && endsName) return true;
  }
  return false;
}

// The same file by device and inode: a link or another name for one of them.
bool IsSameFile(const std::string& path, const struct stat& own) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && info.st_dev == own.st_dev &&
         info.st_ino == own.st_ino;
}

std::string CommandSeasonFileProblem(const std::vector<std::string>& argv,
                                     const ProtectedFiles& seasonFiles) {
  for (std::size_t k = 1; k < argv.size(); ++k) {
    const std::string& word = argv[k];
    const auto equals = word.find('=');
    const std::string value = equals == std::string::npos ? std::string() : word.substr(equals + 1);
    for (const std::string& path : seasonFiles) {
      if (GivesName(word, fs::path(path).filename().string())) return CommandSeasonFileLine(path);
      struct stat own {};
      if (::stat(path.c_str(), &own) == 0 && (IsSameFile(word, own) || IsSameFile(value, own))) {
        return CommandSeasonFileLine(path);
      }
    }
  }
  return {};
}

// ---- File and device targets ----

std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Why a print file that does not exist yet cannot be made; empty when its folder takes it.
std::string FolderProblem(const std::string& path) {
  const std::string folder = FolderOf(path);
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    if (errno == ENOENT) return "folder " + folder + " does not exist";
    return ErrorText("cannot reach folder " + folder, errno);
  }
  if (!S_ISDIR(info.st_mode)) return folder + " is not a folder";
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return "no permission to create " + path;
  return {};
}

// Why the print file or device cannot be opened for writing, in the user's words.
std::string OpenProblem(const std::string& path, int error) {
  switch (error) {
    case ENOENT: {
      std::string folder = FolderProblem(path);
      return folder.empty() ? ErrorText("cannot open " + path, error) : folder;
    }
    case EISDIR:
      return path + " is a directory";
    case EACCES:
    case EPERM:
      return "no permission to write " + path;
    case ENXIO: {
      // A pipe that nobody reads, or a device with nothing behind it.
      struct stat info {};
      if (::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) {
        return "nothing reads from " + path;
      }
      return "device " + path + " is not connected";
    }
    default:
      return ErrorText("cannot open " + path, error);
  }
}

// O_NONBLOCK makes a device or a pipe without a reader answer at once instead of hanging, and
// lets a slow one be waited for with the watch.
int OpenForPrinting(const std::string& path, int extraFlags) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | extraFlags,
                0644);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

std::string FileTargetProblem(const std::string& path, const ProtectedFiles& seasonFiles) {
  // Probe without creating: a missing print file is ready when its folder takes new files.
  int fd = OpenForPrinting(path, 0);
  if (fd < 0) {
    int error = errno;
    if (error != ENOENT) return OpenProblem(path, error);
    std::string problem = SeasonFileNamed(path, seasonFiles);
    return problem.empty() ? FolderProblem(path) : problem;
  }
  std::string problem = SeasonFileProblem(fd, seasonFiles);
  ::close(fd);
  return problem;
}

enum class Fed { kAll, kWaiting, kRefused };

// Writes what the file descriptor takes now; the rest stays in data.
Fed Feed(int fd, std::string_view& data, int& error) {
  while (!data.empty()) {
    ssize_t written = ::write(fd, data.data(), data.size());
    if (written >= 0) {
      data.remove_prefix(static_cast<std::size_t>(written));
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      return Fed::kWaiting;
    } else if (errno != EINTR) {
      error = errno;
      return Fed::kRefused;
    }
  }
  return Fed::kAll;
}

std::string SendToFile(const std::string& path, std::string_view report,
                       const ProtectedFiles& seasonFiles, PrintWatch& watch) {
  int fd = OpenForPrinting(path, 0);
  if (fd < 0 && errno == ENOENT) {
    if (std::string problem = SeasonFileNamed(path, seasonFiles); !problem.empty()) return problem;
    fd = OpenForPrinting(path, O_CREAT);
  }
  if (fd < 0) return OpenProblem(path, errno);
  // Checked on the open file, so no rename in between can slip a season file in.
  if (std::string problem = SeasonFileProblem(fd, seasonFiles); !problem.empty()) {
    ::close(fd);
    return problem;
  }
  std::string error;
  int writeError = 0;
  while (true) {
    Fed fed = Feed(fd, report, writeError);
    if (fed == Fed::kAll) break;
    if (fed == Fed::kRefused) {
      error = ErrorText("cannot write " + path, writeError);
      break;
    }
    if (!watch.KeepWaiting()) {
      error = kPrintCancelled;
      break;
    }
  }
  if (::close(fd) != 0 && error.empty() && errno != EINTR) {
    error = ErrorText("cannot write " + path, errno);
  }
  return error;
}

// ---- Command targets ----

struct Program {
  std::string path;     // what execv runs
  std::string problem;  // why there is none
};

// The command's program as execv wants it: a name with a slash as is, else searched on PATH.
Program ResolveCommand(const std::string& name) {
  const std::string notFound = "print command not found: " + name;
  if (name.find('/') != std::string::npos) {
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0) {
      return {{}, errno == ENOENT ? notFound : ErrorText("cannot reach " + name, errno)};
    }
    if (S_ISDIR(info.st_mode)) return {{}, "print command " + name + " is a directory"};
    if (::access(name.c_str(), X_OK) != 0) return {{}, "no permission to run " + name};
    return {name, {}};
  }
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  bool foundUnrunnable = false;
  while (std::getline(dirs, dir, ':')) {
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    struct stat info {};
    if (::stat(candidate.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (::access(candidate.c_str(), X_OK) == 0) return {candidate, {}};
    foundUnrunnable = true;
  }
  return {{}, foundUnrunnable ? "no permission to run " + name : notFound};
}

std::string CommandTargetProblem(const PrinterTarget& target, const ProtectedFiles& seasonFiles) {
  if (!target.problem.empty()) return target.problem;
  if (std::string problem = CommandSeasonFileProblem(target.argv, seasonFiles); !problem.empty()) {
    return problem;
  }
  return ResolveCommand(target.argv[0]).problem;
}

void SleepMicros(std::int64_t micros) {
  timespec delay{static_cast<time_t>(micros / 1'000'000),
                 static_cast<long>(micros % 1'000'000 * 1000)};
  while (::nanosleep(&delay, &delay) != 0 && errno == EINTR) {
  }
}

// A print command running in a process group of its own, with the report to come on its
// standard input. However the program leaves it (the report taken, a cancelled print, the
// program ending while it runs), nothing of it is left running or unreaped.
class PrintCommand {
 public:
  PrintCommand() = default;
  PrintCommand(const PrintCommand&) = delete;
  PrintCommand& operator=(const PrintCommand&) = delete;
  ~PrintCommand() {
    if (pid_ > 0 && !reaped_) Stop();
    CloseInput();
    if (execError_ >= 0) ::close(execError_);
  }

  // Empty on success, else why the command could not be started.
  std::string Start(const std::string& program, const std::vector<std::string>& argv) {
    int input[2], execError[2];
    if (::pipe2(input, O_CLOEXEC) != 0) return ErrorText("cannot start " + argv[0], errno);
    if (::pipe2(execError, O_CLOEXEC) != 0) {
      int error = errno;
      ::close(input[0]);
      ::close(input[1]);
      return ErrorText("cannot start " + argv[0], error);
    }
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    pid_t child = ::fork();
    if (child < 0) {
      int error = errno;
      for (int fd : {input[0], input[1], execError[0], execError[1]}) ::close(fd);
      return ErrorText("cannot start " + argv[0], error);
    }
    if (child == 0) RunChild(program, args.data(), input[0], execError[1]);
    // Set from both sides, so the group exists before either goes on.
    ::setpgid(child, child);
    pid_ = child;
    ::close(input[0]);
    ::close(execError[1]);
    input_ = input[1];
    execError_ = execError[0];
    // The report goes in as the command takes it, so a command that reads nothing cannot hold
    // the program in a write.
    ::fcntl(input_, F_SETFL, ::fcntl(input_, F_GETFL) | O_NONBLOCK);
    return {};
  }

  int Input() const { return input_; }
  void CloseInput() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
  }

  // True once the command has ended; Status() then tells how.
  bool Ended() {
    if (reaped_) return true;
    pid_t got;
    do {
      got = ::waitpid(pid_, &status_, WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got == 0) return false;
    reaped_ = true;
    return true;
  }
  int Status() const { return status_; }
  // The errno of a failed exec, 0 when the program was run.
  int ExecError() {
    int error = 0;
    ssize_t got;
    do {
      got = ::read(execError_, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
  }

  // Asks the whole group to end, kills what is left of it after the grace, and reaps.
  void Stop() {
    Signal(SIGTERM);
    Signal(SIGCONT);  // a stopped command (one that tried to read the terminal) hears it now
    // The report's end must not reach the command before the request to stop: a print command
    // would take a cut-off report as whole and print it.
    CloseInput();
    for (std::int64_t waited = 0; waited < kPrintEndGraceMicros && !HasExited();
         waited += kPrintPollMicros) {
      SleepMicros(kPrintPollMicros);
    }
    // While the leader is unreaped its number cannot be reused, so this reaches only the group.
    Signal(SIGKILL);
    while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
  }

 private:
  // Only async-signal-safe calls between fork and exec.
  [[noreturn]] static void RunChild(const std::string& program, char* const* args, int input,
                                    int execError) {
    ::setpgid(0, 0);
    // The command must not write over the screen: its own output goes nowhere.
    int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(input, STDIN_FILENO);
    if (devNull >= 0) {
      ::dup2(devNull, STDOUT_FILENO);
      ::dup2(devNull, STDERR_FILENO);
    }
    // The command gets none of the program's files (the terminal, the season files, the lock).
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    // What the program chose to ignore is its own business, not the command's.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (int sig : {SIGPIPE, SIGXFSZ}) ::sigaction(sig, &byDefault, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv(program.c_str(), args);
    int error = errno;
    ssize_t ignored = ::write(execError, &error, sizeof error);
    (void)ignored;
    ::_exit(127);
  }

  bool HasExited() const {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid_;
  }
  void Signal(int sig) const {
    if (::kill(-pid_, sig) != 0) ::kill(pid_, sig);
  }

  pid_t pid_ = -1;
  int input_ = -1;
  int execError_ = -1;
  int status_ = 0;
  bool reaped_ = false;
};

// A command that stops reading must give the writer EPIPE, not end the program.
class SigpipeIgnored {
 public:
  SigpipeIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous_);
  }
  ~SigpipeIgnored() { ::sigaction(SIGPIPE, &previous_, nullptr); }
  SigpipeIgnored(const SigpipeIgnored&) = delete;
  SigpipeIgnored& operator=(const SigpipeIgnored&) = delete;

 private:
  struct sigaction previous_ {};
};

std::string SendToCommand(const PrinterTarget& target, std::string_view report,
                          const ProtectedFiles& seasonFiles, PrintWatch& watch) {
  if (!target.problem.empty()) return target.problem;
  // Asked again when the report goes out: a link made since the probe counts too.
  if (std::string problem = CommandSeasonFileProblem(target.argv, seasonFiles); !problem.empty()) {
    return problem;
  }
  const std::string& name = target.argv[0];
  Program program = ResolveCommand(name);
  if (program.path.empty()) return program.problem;

  SigpipeIgnored sigpipeIgnored;
  PrintCommand command;
  if (std::string failure = command.Start(program.path, target.argv); !failure.empty()) {
    return failure;
  }
  bool taken = report.empty();
  while (true) {
    if (command.Input() >= 0) {
      int error = 0;
      Fed fed = Feed(command.Input(), report, error);
      if (fed == Fed::kAll) taken = true;
      // Everything sent, or the command stopped reading (EPIPE): no more input either way.
      if (fed != Fed::kWaiting) command.CloseInput();
    }
    if (command.Ended()) break;
    if (!watch.KeepWaiting()) {
      command.Stop();
      return kPrintCancelled;
    }
  }
  if (int error = command.ExecError(); error != 0) {
    return ErrorText("cannot run print command " + name, error);
  }
  const int status = command.Status();
  if (!WIFEXITED(status)) return "print command " + name + " was stopped by a signal";
  if (WEXITSTATUS(status) != 0) {
    return "print command " + name + " failed with status " + std::to_string(WEXITSTATUS(status));
  }
  if (!taken) return "print command " + name + " did not take the whole report";
  return {};
}

// Waits without a console, as long as it takes.
class PatientWatch final : public PrintWatch {
 public:
  bool KeepWaiting() override {
    SleepMicros(kPrintPollMicros);
    return true;
  }
};

// The console's side of a print that makes the user wait: the notice on the bottom row once the
// print has taken a moment, and Escape. Other keys stay where they are, for the questions after
// the print.
class PrintingNotice final : public PrintWatch {
 public:
  PrintingNotice(Console& console, std::string_view reportName)
      : console_(console),
        text_("Printing the " + std::string(reportName) + " ... Esc cancels"),
        startMicros_(console.NowMicros()) {}
  ~PrintingNotice() override {
    if (shown_) console_.RestoreRect(row_, 1, row_, kScreenColumns, saved_);
  }
  PrintingNotice(const PrintingNotice&) = delete;
  PrintingNotice& operator=(const PrintingNotice&) = delete;

  bool KeepWaiting() override {
    if (!shown_ && console_.NowMicros() - startMicros_ >= kPrintingNoticeMicros) Show();
    console_.WaitForInput(console_.NowMicros() + kPrintPollMicros);
    return !console_.TakeWaitingKey(KeyText(1, kEscape));
  }

 private:
  void Show() {
    row_ = console_.Rows();
    saved_ = console_.SaveRect(row_, 1, row_, kScreenColumns);
    std::string band = text_;
    band.resize(kScreenColumns, ' ');
    console_.PrintAt(band, row_, 1, attr::kTitleBand);
    shown_ = true;
  }

  Console& console_;
  std::string text_;
  std::int64_t startMicros_;
  bool shown_ = false;
  int row_ = 0;
  CellImage saved_;
};

}  // namespace

CommandWords SplitCommandWords(std::string_view text) {
  CommandWords result;
  std::string word;
  bool inWord = false;  // quotes alone make a word, an empty one
  auto endWord = [&] {
    if (inWord) result.words.push_back(word);
    word.clear();
    inWord = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (IsBlank(ch)) {
      endWord();
    } else if (ch == '\\') {
      if (i + 1 == text.size()) {
        word += ch;  // nothing left to escape: kept, as bash keeps it
        inWord = true;
      } else if (text[++i] != '\n') {  // backslash-newline only joins lines
        word += text[i];
        inWord = true;
      }
    } else if (ch == '\'') {
      auto close = text.find('\'', i + 1);
      if (close == std::string_view::npos) return {{}, "DUGOUT_PRINTER has an unclosed ' quote"};
      word.append(text.substr(i + 1, close - i - 1));
      inWord = true;
      i = close;
    } else if (ch == '"') {
      inWord = true;
      bool closed = false;
      for (++i; i < text.size(); ++i) {
        const char inside = text[i];
        if (inside == '"') {
          closed = true;
          break;
        }
        if (inside == '\\' && i + 1 < text.size()) {
          const char next = text[i + 1];
          if (next == '\n') {
            ++i;
            continue;
          }
          if (next == '"' || next == '\\' || next == '$' || next == '`') {
            word += next;
            ++i;
            continue;
          }
        }
        word += inside;
      }
      if (!closed) return {{}, "DUGOUT_PRINTER has an unclosed \" quote"};
    } else {
      word += ch;
      inWord = true;
    }
  }
  endWord();
  return result;
}

PrinterTarget ParsePrinterSetting(const char* setting) {
  PrinterTarget target;
  std::string value = setting ? setting : "";
  if (value.empty()) {
    target.path = kDefaultPrintFile;
    return target;
  }
  if (value[0] != '|') {
    target.path = value;
    return target;
  }
  target.isCommand = true;
  CommandWords split = SplitCommandWords(std::string_view(value).substr(1));
  target.argv = std::move(split.words);
  target.problem = std::move(split.problem);
  if (target.problem.empty() && (target.argv.empty() || target.argv[0].empty())) {
    target.problem = "DUGOUT_PRINTER names no print command after the |";
  }
  return target;
}

PrinterTarget PrinterSetting() {
  return ParsePrinterSetting(std::getenv("DUGOUT_PRINTER"));
}

std::string TargetName(const PrinterTarget& target) {
  if (!target.isCommand) return target.path;
  return target.argv.empty() ? std::string() : target.argv.front();
}

std::string PrintedWhere(std::string_view reportName, std::string_view targetName,
                         std::size_t width) {
  const std::string opening = "The " + std::string(reportName) + " went to ";
  constexpr std::string_view kCut = "...";
  if (opening.size() + targetName.size() <= width) return opening + std::string(targetName);
  // Without room for the cut and a character of the name, the line is only cut to the width.
  if (opening.size() + kCut.size() >= width) {
    return (opening + std::string(targetName)).substr(0, width);
  }
  const std::size_t kept = width - opening.size() - kCut.size();
  return opening + std::string(kCut) + std::string(targetName.substr(targetName.size() - kept));
}

std::string PrintedWhereLine(std::string_view reportName, std::size_t width) {
  return PrintedWhere(reportName, TargetName(PrinterSetting()), width);
}

std::string TargetProblem(const PrinterTarget& target, const ProtectedFiles& seasonFiles) {
  return target.isCommand ? CommandTargetProblem(target, seasonFiles)
                          : FileTargetProblem(target.path, seasonFiles);
}

int PrinterReady(int printer, const ProtectedFiles& seasonFiles) {
  if (printer != 1) return 0;
  return TargetProblem(PrinterSetting(), seasonFiles).empty() ? -1 : 0;
}

std::string SendToTarget(const PrinterTarget& target, std::string_view report,
                         const ProtectedFiles& seasonFiles, PrintWatch& watch) {
  return target.isCommand ? SendToCommand(target, report, seasonFiles, watch)
                          : SendToFile(target.path, report, seasonFiles, watch);
}

std::string SendToTarget(const PrinterTarget& target, std::string_view report,
                         const ProtectedFiles& seasonFiles) {
  PatientWatch watch;
  return SendToTarget(target, report, seasonFiles, watch);
}

namespace {
constexpr int kNotReadyRow = 10, kNotReadyColumn = 10;
constexpr int kReasonRow = 12;
}  // namespace

void AwaitPrinter(Console& console, const ProtectedFiles& seasonFiles) {
  while (true) {
    console.SetTextAttribute(attr::kNormal);
    const std::string problem = TargetProblem(PrinterSetting(), seasonFiles);
    if (problem.empty()) return;
    console.ClearScreen();
    console.SetTextAttribute(attr::kNormal);
    // The reason first, so the cursor ends after the prompt.
    console.PlaceCursor(kReasonRow, kNotReadyColumn);
    console.PrintText(problem);
    console.PlaceCursor(kNotReadyRow, kNotReadyColumn);
    console.PrintText("Printer not ready - press any key to resume, Esc to cancel");
    console.AlertTone();
    if (IsKey(console.WaitKeyText(), kEscape)) throw LeaveActivity{};
    console.ClearScreen();
  }
}

bool DeliverReport(Console& console, const PrintedReport& report, std::string_view reportName,
                   const ProtectedFiles& seasonFiles, std::string_view afterFailure) {
  std::string failure;
  {
    // The notice gives its row back before anything else is shown.
    PrintingNotice notice(console, reportName);
    failure = SendToTarget(PrinterSetting(), report.Text(), seasonFiles, notice);
  }
  if (failure.empty()) return true;
  ShowRefusal(console, {"The " + std::string(reportName) + " was not printed: " + failure},
              attr::kNormal, afterFailure);
  return false;
}

void PrintedReport::Put(std::string_view text) {
  text_ += text;
  column_ += static_cast<int>(text.size());
}

void PrintedReport::EndLine() {
  text_ += '\n';
  column_ = 1;
}

}  // namespace dugout
