// A private tmux server for end-to-end runs of the real binary: keys go in with send-keys, the
// screen comes out with capture-pane, and waits are for what the screen shows.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace dugout::e2e {

inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char ch : text) {
    if (ch == '\'')
      quoted += "'\\''";
    else
      quoted += ch;
  }
  return quoted + "'";
}

// The tmux the build found, by its full path, so the tests run the one that was checked for.
#ifdef DUGOUT_TMUX
inline constexpr const char* kTmux = DUGOUT_TMUX;
#else
inline constexpr const char* kTmux = "tmux";
#endif

inline std::string Run(const std::string& command) {
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    ::pclose(pipe);
  }
  return output;
}

// The words that run a command as nobody, for the cases where root's own rights would hide a
// permission the program lacks.
inline constexpr const char* kAsNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups";

// Why the program cannot be run as nobody here, or nothing when it can: setpriv may be refused,
// and a checkout under a folder only its owner may enter (root's home is one) keeps nobody from
// the program itself.
inline std::string WhyNobodyCannotRunTheProgram() {
  if (std::system((std::string(kAsNobody) + " true 2>/dev/null").c_str()) != 0) {
    return "cannot run a program as another user here";
  }
  // Through env, as the cases run it: setpriv's own exec of the program can pass where the exec
  // of a program it started cannot.
  if (std::system(
          (std::string(kAsNobody) + " env " + Quote(DUGOUT_BINARY) + " --version >/dev/null 2>&1")
              .c_str()) != 0) {
    return std::string("another user cannot reach ") + DUGOUT_BINARY +
           " (a folder above it is closed to others): build in a checkout others may enter to "
           "run this case";
  }
  return {};
}

class TmuxSession {
 public:
  // Starts a server of its own with one 80x25 pane running a plain shell in a scratch folder.
  explicit TmuxSession(const std::string& name, int width = 80, int height = 25)
      : socket_("dugout-e2e-" + std::to_string(::getpid()) + "-" + name) {
    // Without this, a missing tmux shows only as every test waiting out its time for a shell.
    if (std::string(kTmux).find('/') != std::string::npos && ::access(kTmux, X_OK) != 0) {
      throw std::runtime_error(std::string("tmux not found: ") + kTmux + " (Debian package tmux)");
    }
    folder_ = std::filesystem::temp_directory_path() / socket_;
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "tmux.conf") << "set -g default-terminal tmux-256color\n"
                                            "set -g status off\n"
                                            "set -g escape-time 0\n";
    std::string started = Tmux("-f " + Quote((folder_ / "tmux.conf").string()) +
                               " new-session -d -s main -x " + std::to_string(width) + " -y " +
                               std::to_string(height) + " -c " + Quote(folder_.string()) + " " +
                               Quote("env LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='e2e$ ' /bin/sh"));
    if (!WaitFor(
            [](const std::string& screen) { return screen.find("e2e$") != std::string::npos; })) {
      throw std::runtime_error("tmux session did not start: " + started);
    }
    socketPath_ = Tmux("display-message -p '#{socket_path}'");
    while (!socketPath_.empty() && socketPath_.back() == '\n') socketPath_.pop_back();
  }
  ~TmuxSession() {
    ExpectNoReportOnThePane();
    Tmux("kill-server");
    // The server leaves its socket behind when killed; a suite run would leave one a test.
    std::error_code notThere;
    if (!socketPath_.empty()) std::filesystem::remove(socketPath_, notThere);
    WaitForProgramEnd();
    ExpectNoSanitizerReport();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }

  std::string Tmux(const std::string& arguments) const {
    return Run(Quote(kTmux) + " -L " + Quote(socket_) + " " + arguments + " 2>&1");
  }
  // Keys by tmux's names (Down, Escape, Enter, C-c).
  void Keys(const std::string& names) const { Tmux("send-keys -t main " + names); }
  void Type(const std::string& text) const { Tmux("send-keys -t main -l " + Quote(text)); }
  void Line(const std::string& text) const {
    Type(text);
    Keys("Enter");
  }

  // Bytes exactly as a terminal would send them (pointer reports, say).
  void Raw(const std::string& bytes) const {
    std::string hex;
    char buffer[4];
    for (unsigned char byte : bytes) {
      std::snprintf(buffer, sizeof buffer, "%02x ", byte);
      hex += buffer;
    }
    Tmux("send-keys -t main -H " + hex);
  }
  // A left double click at a 1-based cell, as xterm's SGR pointer reports.
  void DoubleClick(int row, int column) const {
    std::string at = std::to_string(column) + ";" + std::to_string(row);
    std::string click = "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
    Raw(click + click);
  }

  std::string Screen() const { return Tmux("capture-pane -p -t main"); }
  std::string ScreenWithColours() const { return Tmux("capture-pane -p -e -t main"); }
  std::vector<std::string> Rows(bool colours = false) const {
    std::vector<std::string> rows;
    std::string screen = colours ? ScreenWithColours() : Screen();
    std::size_t start = 0;
    while (start < screen.size()) {
      auto end = screen.find('\n', start);
      if (end == std::string::npos) end = screen.size();
      rows.push_back(screen.substr(start, end - start));
      start = end + 1;
    }
    return rows;
  }
  std::string Format(const std::string& format) const {
    std::string value = Tmux("display -p -t main " + Quote(format));
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }

  bool WaitFor(const std::function<bool(const std::string&)>& ready,
               std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      if (ready(Screen())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  bool WaitForText(const std::string& text,
                   std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
    return WaitFor([&](const std::string& s) { return s.find(text) != std::string::npos; }, limit);
  }
  bool WaitForGone(const std::string& text,
                   std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
    return WaitFor([&](const std::string& s) { return s.find(text) == std::string::npos; }, limit);
  }

  // Starts the program from the pane's shell; its process id lands in a file so a test can signal
  // exactly that process.
  void StartProgram(const std::string& arguments = "", const std::string& environment = "") {
    std::string pidFile = (folder_ / "dugout.pid").string();
    std::filesystem::remove(pidFile);
    Line("sh -c 'echo $$ > " + pidFile + "; exec env " + environment + " " + SanitizerOptions() +
         " " + DUGOUT_BINARY + " " + arguments + "'; echo \"status=$?\"");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      std::ifstream in(pidFile);
      if (in >> pid_ && pid_ > 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("the program did not start");
  }
  pid_t ProgramPid() const { return pid_; }
  bool Signal(int signo) const { return pid_ > 0 && ::kill(pid_, signo) == 0; }

 private:
  // A sanitizer build of the program writes its memory reports to files of the session's own: on
  // the pane they would land under the program's screen, or after the test stopped looking.
  // Programs built without sanitizers ignore these.
  std::string SanitizerOptions() const {
    const std::string log = (folder_ / kSanitizerLog).string();
    return "ASAN_OPTIONS=log_path=" + log + " UBSAN_OPTIONS=print_stacktrace=1:log_path=" + log;
  }
  static constexpr const char* kSanitizerLog = "sanitizer-report";

  // GCC's undefined-behaviour runtime, linked beside the address sanitizer's, writes to the
  // terminal whatever log_path says; the program stops at the first such report.
  void ExpectNoReportOnThePane() const {
    const std::string pane = Tmux("capture-pane -p -S - -t main");
    if (pane.find("runtime error:") != std::string::npos) {
      ADD_FAILURE() << "the program's undefined behaviour report:\n" << pane;
    }
  }

  // The program ends on the hang-up that ending the server sends; its last words (a leak report
  // at exit) come before the process is gone.
  void WaitForProgramEnd() const {
    if (pid_ <= 0) return;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline && ::kill(pid_, 0) == 0) {
      // A process nobody has reaped yet has ended all the same.
      std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
      std::string pid, command, state;
      if (stat >> pid >> command >> state && state == "Z") return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  void ExpectNoSanitizerReport() const {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
      if (entry.path().filename().string().rfind(kSanitizerLog, 0) != 0) continue;
      std::ifstream in(entry.path());
      ADD_FAILURE() << "the program's sanitizer report:\n"
                    << std::string(std::istreambuf_iterator<char>(in), {});
    }
  }

  std::string socket_;
  std::string socketPath_;
  std::filesystem::path folder_;
  pid_t pid_ = 0;
};

// After the program has ended, by any way out, the terminal is the shell's again: no pointer
// reporting, the cursor shown, the normal screen, and keys read by line and echoed.
inline void ExpectTerminalRestored(const TmuxSession& tmux) {
  EXPECT_EQ(tmux.Format("#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}"), "000")
      << "pointer reporting is switched off";
  EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1") << "the cursor is visible again";
  EXPECT_EQ(tmux.Format("#{alternate_on}"), "0");
  tmux.Line(
      "stty -a | tr ' ' '\\n' | grep -x -e icanon -e echo | tr '\\n' +; echo \"ok-$((40+2))\"");
  EXPECT_TRUE(tmux.WaitForText("icanon+echo+ok-42")) << "keys are read by line and echoed again\n"
                                                     << tmux.Screen();
}

// The text at a 1-based row and column of a plain capture (TmuxSession::Rows), counting cells,
// not bytes.
inline std::string TextAt(const std::vector<std::string>& rows, int row, int column, int length) {
  if (row < 1 || row > static_cast<int>(rows.size())) return {};
  const std::string& line = rows[static_cast<std::size_t>(row - 1)];
  std::string text;
  int at = 1;
  for (std::size_t i = 0; i < line.size(); ++at) {
    std::size_t next = i + 1;
    while (next < line.size() && (static_cast<unsigned char>(line[next]) & 0xC0) == 0x80) ++next;
    if (at >= column && at < column + length) text += line.substr(i, next - i);
    i = next;
  }
  return text;
}
inline std::string TextAt(const TmuxSession& tmux, int row, int column, int length) {
  return TextAt(tmux.Rows(), row, column, length);
}

}  // namespace dugout::e2e
