#include "ui/Printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "ui/Flow.h"
#include "ui/Refusal.h"

namespace dugout {

namespace {

std::string ErrorText(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// The command's program as execv wants it: a name with a slash as is, else searched on PATH.
std::string ResolveCommand(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) {
    return ::access(name.c_str(), X_OK) == 0 ? name : std::string();
  }
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    struct stat info {};
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return {};
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// O_NONBLOCK makes a device or a pipe without a reader answer at once instead of hanging.
int OpenForPrinting(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                0644);
}

std::string SendToFile(const std::string& path, std::string_view report) {
  int fd = OpenForPrinting(path);
  if (fd < 0) return ErrorText("cannot open " + path);
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  bool ok = WriteAll(fd, report);
  std::string error = ok ? std::string() : ErrorText("cannot write " + path);
  if (::close(fd) != 0 && error.empty()) error = ErrorText("cannot write " + path);
  return error;
}

std::string SendToCommand(const std::vector<std::string>& argv, std::string_view report) {
  std::string program = argv.empty() ? std::string() : ResolveCommand(argv[0]);
  if (program.empty()) return "print command not found: " + (argv.empty() ? "" : argv[0]);
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return ErrorText("cannot start " + argv[0]);

  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  pid_t child = ::fork();
  if (child < 0) {
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return ErrorText("cannot start " + argv[0]);
  }
  if (child == 0) {
    // The command must not write over the screen: its own output goes nowhere.
    int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(pipeFds[0], STDIN_FILENO);
    if (devNull >= 0) {
      ::dup2(devNull, STDOUT_FILENO);
      ::dup2(devNull, STDERR_FILENO);
    }
    ::signal(SIGPIPE, SIG_DFL);
    ::execv(program.c_str(), args.data());
    ::_exit(127);
  }
  ::close(pipeFds[0]);
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &previous);
  bool written = WriteAll(pipeFds[1], report);
  ::close(pipeFds[1]);
  ::sigaction(SIGPIPE, &previous, nullptr);

  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && written) return {};
  if (WIFEXITED(status)) {
    return "print command " + argv[0] + " failed with status " +
           std::to_string(WEXITSTATUS(status));
  }
  return "print command " + argv[0] + " was stopped by a signal";
}

}  // namespace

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
  std::istringstream words(value.substr(1));
  std::string word;
  while (words >> word) target.argv.push_back(word);
  return target;
}

PrinterTarget PrinterSetting() {
  return ParsePrinterSetting(std::getenv("DUGOUT_PRINTER"));
}

bool TargetReady(const PrinterTarget& target) {
  if (target.isCommand) return !target.argv.empty() && !ResolveCommand(target.argv[0]).empty();
  // Probe without creating: a missing print file is ready when its folder takes new files.
  int fd = ::open(target.path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  if (errno != ENOENT) return false;
  auto slash = target.path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : target.path.substr(0, slash + 1);
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

int PrinterReady(int printer) {
  if (printer != 1) return 0;
  return TargetReady(PrinterSetting()) ? -1 : 0;
}

std::string SendToTarget(const PrinterTarget& target, std::string_view report) {
  return target.isCommand ? SendToCommand(target.argv, report) : SendToFile(target.path, report);
}

std::string SendToPrinter(std::string_view report) {
  return SendToTarget(PrinterSetting(), report);
}

void AwaitPrinter(Console& console) {
  while (true) {
    console.SetTextAttribute(attr::kNormal);
    if (PrinterReady(1) == -1) return;
    console.ClearScreen();
    console.SetTextAttribute(attr::kNormal);
    console.PlaceCursor(10, 10);
    console.PrintText("Printer not ready - press any key to resume, Esc to cancel");
    console.AlertTone();
    if (IsKey(console.WaitKeyText(), kEscape)) throw LeaveActivity{};
    console.ClearScreen();
  }
}

bool DeliverReport(Console& console, const PrintedReport& report, std::string_view reportName) {
  const std::string failure = SendToPrinter(report.Text());
  if (failure.empty()) return true;
  ShowRefusal(console, {"The " + std::string(reportName) + " was not printed: " + failure});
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
