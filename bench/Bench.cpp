// Performance figures of the terminal path. Everything a user would notice is measured on the real
// binary under a pseudo-terminal of 80 x 25, to the last byte of the frame it paints:
//   - start-up to the menu's last byte, side by side in one run with `dialog --menu` (a menu of
//     nine items on the same pty) and with `cat` of dugout's own start-up bytes (the transport's
//     floor), plus `dugout --version` (the loader's share: no terminal at all);
//   - bytes of the first frame under xterm-256color and tmux-256color;
//   - key to the last byte of the answering frame in the main menu;
//   - write(2) calls per frame, counted by strace on the real binary;
//   - in-process: the program's own share of a highlight move, and screen transitions 5 and 8
//     (the shipped library has none, so a library of two test screens is built) from starts
//     spread over one tick;
//   - reading a full-size index and game file whole against one read per record;
//   - import of a demo season through the binary against writing its two files once;
//   - over a full-size season (32,767 games and an index that covers them): the scoreboard, its
//     units, rule and risk pages and the match-up history, each from its key to its frame's last
//     byte, `dugout export` and `dugout backtest` from their start to their exit;
// and ends with a Markdown table of the figures a user meets, each beside its bound: start-up
// beside `cat` of the same bytes, a key beside raw `cat` echoing the same bytes, the bytes of a
// highlight move beside the least bytes that paint the cells it changes (bench/CellModel.h), the
// screens beside a screen change that reads nothing plus one read of the two season files, the
// export beside `cat` of the two files and beside `dugout --version` plus one read of them.
// Run: build/dugout_bench [runs [binary]]   (prints figures; never fails on a slow machine).
//      build/dugout_bench export [binary]   (the export figures alone).
//      build/dugout_bench backtest [binary] (the backtest figures alone).
//      build/dugout_bench import [binary]   (the import figures alone).
// Another build's binary can be named to measure it on the same machine; the in-process figures are
// always of the code the benchmark was built with.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/DUGOUT.h"
#include "bench/BacktestBench.h"
#include "bench/CellModel.h"
#include "bench/ExportBench.h"
#include "bench/FullSeason.h"
#include "bench/ImportBench.h"
#include "bench/RecordFileBench.h"
#include "bench/ReviewBench.h"
#include "bench/Summary.h"
#include "bench/Timing.h"
#include "logic/SeasonFiles.h"
#include "ui/Console.h"
#include "ui/CursesBackend.h"
#include "ui/MenuColumn.h"
#include "ui/SCRNDISP.h"
#include "ui/ScreenSource.h"

namespace {

using Clock = std::chrono::steady_clock;
using dugout::Console;
using dugout::CursesBackend;
using dugout::bench::AddSummaryRow;
using dugout::bench::CellModel;
namespace fs = std::filesystem;

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr const char* kDown = "\x1b[B";
constexpr const char* kUp = "\x1b[A";
constexpr const char* kLeaveMenu = "\x1b[C\r";  // Right: the last item, END; Enter starts it

double Millis(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

// "median 3.41 ms (min 3.10, 10% 3.20, 90% 3.90, max 5.02; 50 runs)"
std::string Spread(const std::vector<double>& values, const char* unit, int decimals = 2) {
  if (values.empty()) return "no runs";
  char buffer[200];
  std::snprintf(buffer, sizeof buffer,
                "median %.*f %s (min %.*f, 10%% %.*f, 90%% %.*f, max %.*f; %zu runs)", decimals,
                Percentile(values, 0.5), unit, decimals, Percentile(values, 0), decimals,
                Percentile(values, 0.1), decimals, Percentile(values, 0.9), decimals,
                Percentile(values, 1), values.size());
  return buffer;
}

// The program measured: the one built beside the benchmark, unless another is named.
std::string g_binary = DUGOUT_BINARY;
const std::string& Binary() {
  return g_binary;
}

bool Executable(const std::string& path) {
  return ::access(path.c_str(), X_OK) == 0;
}

std::string FindProgram(const std::string& name) {
  for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin", "/usr/sbin"}) {
    std::string path = std::string(dir) + "/" + name;
    if (Executable(path)) return path;
  }
  return {};
}

// A program started on a pseudo-terminal of its own, 80 x 25, with exactly the environment given.
class Session {
 public:
  Session(const std::vector<std::string>& argv, const std::vector<std::string>& env,
          const fs::path& folder, bool rawTerminal = false) {
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    std::vector<char*> args, vars;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& v : env) vars.push_back(const_cast<char*>(v.c_str()));
    vars.push_back(nullptr);
    start_ = Clock::now();
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (rawTerminal) {
        termios t;
        ::tcgetattr(STDIN_FILENO, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &t);
      }
      if (::chdir(folder.c_str()) != 0) ::_exit(126);
      ::execve(args[0], args.data(), vars.data());
      ::_exit(127);
    }
    if (pid_ < 0) std::perror("forkpty");
  }
  ~Session() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);  // only when Finish did not see it end
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Clock::time_point Started() const { return start_; }
  const std::string& Output() const { return out_; }
  std::size_t Size() const { return out_.size(); }

  Clock::time_point Send(const std::string& bytes) {
    auto now = Clock::now();
    if (::write(master_, bytes.data(), bytes.size()) < 0) std::perror("write to pty");
    return now;
  }

  // Reads until done(output) holds; the time is the arrival of the read that completed it.
  std::optional<Clock::time_point> ReadUntil(const std::function<bool(const std::string&)>& done,
                                             std::chrono::milliseconds limit) {
    auto deadline = Clock::now() + limit;
    while (!done(out_)) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()) + 1)) return std::nullopt;
    }
    return last_;
  }
  // The output to come, once nothing more has come for the quiet period.
  std::string ReadQuiet(std::chrono::milliseconds quiet = std::chrono::milliseconds(250)) {
    std::size_t from = out_.size();
    while (ReadSome(static_cast<int>(quiet.count()))) {
    }
    return out_.substr(from);
  }
  // Waits for the frame whose bytes a reference run produced, starting at output offset from.
  std::optional<Clock::time_point> ReadFrame(
      std::size_t from, const std::string& reference,
      std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    return ReadUntil(
        [&](const std::string& out) {
          return out.size() >= from + reference.size() &&
                 out.compare(from, reference.size(), reference) == 0;
        },
        limit);
  }

  // Sends the keys that end the program (if any) and waits for it to go.
  bool Finish(const std::string& keys) {
    if (!keys.empty()) Send(keys);
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline && ReadSome(100)) {
    }
    for (int i = 0; i < 100; ++i) {
      int status;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid_, SIGTERM);
    return false;
  }

 private:
  bool ReadSome(int timeoutMs) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    char buffer[65536];
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;  // EIO: the program has gone and the pty closed
    last_ = Clock::now();
    out_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  Clock::time_point start_, last_;
  std::string out_;
};

struct Scratch {
  fs::path folder;
  Scratch() {
    folder = fs::temp_directory_path() / ("dugout-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

std::vector<std::string> Environment(const std::string& term) {
  return {"TERM=" + term, "LANG=C.UTF-8", "PATH=/usr/bin:/bin", "HOME=/nonexistent",
          std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR};
}

// The bytes of dugout's start-up up to its painted menu, from one run that waits for quiet.
std::string ReferenceStart(const Scratch& scratch, const std::string& term) {
  Session s({Binary()}, Environment(term), scratch.folder);
  std::string frame = s.ReadQuiet(std::chrono::milliseconds(400));
  s.Finish(kLeaveMenu);
  return frame;
}

std::vector<std::string> DialogMenu(const std::string& dialog) {
  std::vector<std::string> argv = {dialog,      "--title", "dugout", "--menu",
                                   "Main menu", "19",      "40",     "9"};
  const char* items[] = {"Team Stat Review", "Team Match-ups", "Schedule",
                         "Line Input",       "Predictions",    "Score Update",
                         "Review",           "Corrections",    "END"};
  for (int i = 0; i < 9; ++i) {
    argv.push_back(std::to_string(i + 1));
    argv.push_back(items[i]);
  }
  return argv;
}

struct Contender {
  Contender(std::string name, std::vector<std::string> argv, bool raw, std::string leave,
            std::string reference)
      : name(std::move(name)),
        argv(std::move(argv)),
        raw(raw),
        leave(std::move(leave)),
        reference(std::move(reference)) {}
  std::string name;
  std::vector<std::string> argv;
  bool raw;               // the pty in raw mode, for a program that sets no modes itself
  std::string leave;      // keys that end it after the frame
  std::string reference;  // its complete first frame
  std::vector<double> millis;
  int failed = 0;
};

void StartupFigures(const Scratch& scratch, int runs) {
  std::string xtermFrame = ReferenceStart(scratch, "xterm-256color");
  std::string tmuxFrame = ReferenceStart(scratch, "tmux-256color");
  std::printf(
      "first frame (start-up to the painted menu), real binary: %zu bytes under "
      "xterm-256color, %zu bytes under tmux-256color\n",
      xtermFrame.size(), tmuxFrame.size());

  fs::path catFile = scratch.folder / "menu-frame.bin";
  std::ofstream(catFile, std::ios::binary) << xtermFrame;

  std::vector<Contender> contenders;
  contenders.emplace_back("dugout", std::vector<std::string>{Binary()}, false, kLeaveMenu,
                          xtermFrame);
  std::string dialog = FindProgram("dialog");
  if (!dialog.empty()) {
    Contender d("dialog --menu", DialogMenu(dialog), false, "\r", "");
    Session s(d.argv, Environment("xterm-256color"), scratch.folder);
    d.reference = s.ReadQuiet(std::chrono::milliseconds(400));
    s.Finish(d.leave);
    contenders.push_back(d);
  } else {
    std::printf("dialog: not installed (apt-get install dialog), no yardstick\n");
  }
  std::string cat = FindProgram("cat");
  if (!cat.empty()) {
    contenders.emplace_back("cat of dugout's bytes",
                            std::vector<std::string>{cat, catFile.string()}, true, "", xtermFrame);
  }
  contenders.emplace_back("dugout --version", std::vector<std::string>{Binary(), "--version"},
                          false, "", std::string("dugout ") + DUGOUT_VERSION + "\r\n");

  // Interleaved, so that a busy moment of the machine falls on all of them alike.
  for (int run = 0; run < runs; ++run) {
    for (Contender& c : contenders) {
      Session s(c.argv, Environment("xterm-256color"), scratch.folder, c.raw);
      auto done = s.ReadFrame(0, c.reference);
      if (done) {
        c.millis.push_back(Millis(*done - s.Started()));
      } else {
        ++c.failed;
      }
      s.Finish(c.leave);
    }
  }
  const Contender* floor = nullptr;
  for (const Contender& c : contenders)
    if (c.name.rfind("cat", 0) == 0) floor = &c;
  AddSummaryRow(
      {"start-up to the painted menu (fork to the frame's last byte)", contenders.front().millis,
       "ms", floor ? "`cat` of dugout's own start-up bytes on the same pty" : "no floor (no cat)",
       floor ? floor->millis : std::vector<double>{}, ""});
  std::printf(
      "start-up to the frame's last byte (fork to last byte read on the pty master, 80 x "
      "25, TERM=xterm-256color, LANG=C.UTF-8):\n");
  for (const Contender& c : contenders) {
    std::printf("  %-22s %s, %zu bytes", c.name.c_str(), Spread(c.millis, "ms").c_str(),
                c.reference.size());
    if (c.failed > 0) std::printf(", %d runs did not paint the reference frame", c.failed);
    std::printf("\n");
  }
}

void KeyFigures(const Scratch& scratch, int presses) {
  auto env = Environment("xterm-256color");
  std::string startFrame = ReferenceStart(scratch, "xterm-256color");
  // The bytes of a move depend a little on the frame before it (the attributes left set), so
  // the references are moves in the steady back-and-forth, after one round of warming up.
  auto warmUp = [&](Session& s) {
    s.ReadFrame(0, startFrame);
    for (const char* key : {kDown, kUp}) {
      s.Send(key);
      s.ReadQuiet();
    }
  };
  std::string down, up;
  {
    Session s({Binary()}, env, scratch.folder);
    warmUp(s);
    CellModel before(kRows, kColumns);
    before.Feed(s.Output());
    s.Send(kDown);
    down = s.ReadQuiet();
    CellModel between = before;
    between.Feed(down);
    s.Send(kUp);
    up = s.ReadQuiet();
    CellModel after = between;
    after.Feed(up);
    s.Finish(kLeaveMenu);
    const CellModel::Change toDown = before.LeastBytesTo(between);
    const CellModel::Change toUp = between.LeastBytesTo(after);
    AddSummaryRow({"bytes written per highlight move (down, up)",
                   {static_cast<double>(down.size()), static_cast<double>(up.size())},
                   "bytes",
                   "least bytes found that reach and paint the changed cells (" +
                       std::to_string(toDown.cells) + " down, " + std::to_string(toUp.cells) +
                       " up)",
                   {static_cast<double>(toDown.bytes), static_cast<double>(toUp.bytes)},
                   ""});
  }
  Session s({Binary()}, env, scratch.folder);
  warmUp(s);
  std::vector<double> latency;
  int failed = 0;
  for (int i = 0; i < presses; ++i) {
    const std::string& want = i % 2 == 0 ? down : up;
    std::size_t from = s.Size();
    auto sent = s.Send(i % 2 == 0 ? kDown : kUp);
    if (auto done = s.ReadFrame(from, want, std::chrono::milliseconds(500))) {
      latency.push_back(Millis(*done - sent));
    } else {
      ++failed;
      s.ReadQuiet();
    }
  }
  s.Finish(kLeaveMenu);

  // The floor of a key's round trip: a program that answers with the same bytes at once.
  std::vector<double> echo;
  if (std::string cat = FindProgram("cat"); !cat.empty()) {
    Session e({cat}, env, scratch.folder, true);
    for (int i = 0; i < presses; ++i) {
      const std::string& frame = i % 2 == 0 ? down : up;
      std::size_t from = e.Size();
      auto sent = e.Send(frame);
      if (auto done = e.ReadFrame(from, frame, std::chrono::milliseconds(500))) {
        echo.push_back(Millis(*done - sent));
      }
    }
    e.Send("\x04");
    e.Finish("");
  }
  AddSummaryRow({"menu highlight move, key to the frame's last byte", latency, "ms",
                 "raw `cat` on the same pty echoing the move's bytes", echo, ""});
  std::printf("menu highlight move: %zu bytes down, %zu bytes up\n", down.size(), up.size());
  std::printf("key to the answering frame's last byte (real binary, menu Down/Up): %s",
              Spread(latency, "ms", 3).c_str());
  if (failed > 0) std::printf(", %d presses without the reference frame", failed);
  std::printf("\n");
}

// Counts write(2) calls of the real binary, frame by frame, with strace.
void WriteFigures(const Scratch& scratch) {
  std::string strace = FindProgram("strace");
  if (strace.empty()) {
    std::printf("write calls per frame: strace not installed, not counted\n");
    return;
  }
  fs::path log = scratch.folder / "writes.log";
  Session s({strace, "-f", "-qq", "-ttt", "-e", "trace=write", "-o", log.string(), Binary()},
            Environment("xterm-256color"), scratch.folder);
  struct Step {
    std::string what, keys;
    double sentAt = 0;  // wall clock seconds, as strace stamps its lines
  };
  std::vector<Step> steps = {{"start-up", ""}};
  for (int i = 0; i < 10; ++i) {
    steps.push_back({"menu move", kDown});
    steps.push_back({"menu move", kUp});
  }
  for (int i = 0; i < 3; ++i) {
    steps.push_back({"menu move", kDown});
    steps.push_back({"menu move", kDown});
    steps.push_back({"screen change (menu to the schedule's date list)", "\r"});
    steps.push_back({"screen change (date list back to the menu)", "\x1b"});
  }
  steps.push_back(
      {"leaving (Right, Enter: END's frame, the cleared one, then the terminal given back)",
       kLeaveMenu});
  auto wall = [] {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
  };
  steps[0].sentAt = 0;
  s.ReadQuiet(std::chrono::milliseconds(600));
  for (std::size_t i = 1; i < steps.size(); ++i) {
    steps[i].sentAt = wall();
    s.Send(steps[i].keys);
    s.ReadQuiet(std::chrono::milliseconds(300));
  }
  s.Finish("");

  std::vector<int> count(steps.size(), 0);
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string pid, stamp, call;
    fields >> pid >> stamp >> call;
    if (call.rfind("write(", 0) != 0) continue;
    double at = std::atof(stamp.c_str());
    std::size_t step = 0;
    while (step + 1 < steps.size() && steps[step + 1].sentAt <= at) ++step;
    ++count[step];
  }
  std::map<std::string, std::vector<int>> byKind;
  std::vector<std::string> order;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (!byKind.count(steps[i].what)) order.push_back(steps[i].what);
    byKind[steps[i].what].push_back(count[i]);
  }
  std::printf("write(2) calls per frame (strace -f -e trace=write on the real binary):\n");
  for (const auto& what : order) {
    const auto& counts = byKind[what];
    int lo = *std::min_element(counts.begin(), counts.end());
    int hi = *std::max_element(counts.begin(), counts.end());
    std::printf("  %-84s %d", what.c_str(), lo);
    if (hi != lo) std::printf("..%d", hi);
    std::printf(" (%zu time%s)\n", counts.size(), counts.size() == 1 ? "" : "s");
  }
}

// ---- Screens over a full-size season -----------------------------------------------------------

constexpr const char* kPageDown = "\x1b[6~";
constexpr const char* kPageUp = "\x1b[5~";
constexpr const char* kRight = "\x1b[C";

// One key (or keys) of a route through the screens; a named step is timed, from the key to the
// last byte of the frame it answers with.
struct RouteStep {
  std::string keys;
  std::string timed;
};

// Walks the route once for its frames, then `runs` times against them, each run a fresh start of
// the program in the folder; returns the times of each named step.
std::map<std::string, std::vector<double>> WalkRoute(const fs::path& folder,
                                                     const std::vector<RouteStep>& route,
                                                     const std::string& leave, int runs,
                                                     int& failed) {
  auto env = Environment("xterm-256color");
  std::string start;
  std::vector<std::string> frames;
  {
    Session s({Binary()}, env, folder);
    start = s.ReadQuiet(std::chrono::milliseconds(600));
    for (const RouteStep& step : route) {
      s.Send(step.keys);
      frames.push_back(s.ReadQuiet(std::chrono::milliseconds(600)));
    }
    s.Finish(leave);
  }
  std::map<std::string, std::vector<double>> times;
  for (int run = 0; run < runs; ++run) {
    Session s({Binary()}, env, folder);
    bool ok = s.ReadFrame(0, start).has_value();
    for (std::size_t i = 0; ok && i < route.size(); ++i) {
      std::size_t from = s.Size();
      auto sent = s.Send(route[i].keys);
      auto done = s.ReadFrame(from, frames[i]);
      ok = done.has_value();
      if (ok && !route[i].timed.empty()) times[route[i].timed].push_back(Millis(*done - sent));
    }
    if (!ok) ++failed;
    s.Finish(leave);
  }
  return times;
}

void ScreenFigures(const Scratch& scratch, int runs) {
  const fs::path folder = scratch.folder / "full-season";
  fs::create_directories(folder);
  WriteFullSeason(folder);
  dugout::Season season(folder);
  std::size_t sink = 0;
  // The program's own read of the two season files into records, warm in this process and in a
  // fresh one, for the line below the table; the bound is the files' raw bytes read in a fresh
  // process, which no decoder of the program's is in.
  const std::vector<double> warmRead = dugout::bench::SampleMillis(
      [&] {
        sink += season.ReadWholeDateIndex().records.size();
        sink += season.ReadGames(1, season.GameRecordCount()).size();
      },
      runs);
  const std::vector<double> recordsRead = FreshProcessReads(folder, runs, ReadKind::kRecords);
  const std::vector<double> read = FreshProcessReads(folder, 2 * runs, ReadKind::kRawBytes);

  std::string downs;
  for (int i = 0; i < 6; ++i) downs += kDown;  // Review is the seventh item of the menu
  const char* change = "review menu";
  int failed = 0;
  auto board = WalkRoute(folder,
                         {{downs, ""},
                          {"\r", change},
                          {"3", "scoreboard"},
                          {kPageDown, "units"},
                          {kPageDown, "rules"},
                          {"w", "what if"},
                          {kRight, "what-if bound"},
                          {"\x1b", ""},
                          {kPageDown, "luck of the plays"},
                          {kPageDown, "luck of the rules"},
                          {kPageDown, "risk"},
                          {"\x1b", ""}},
                         kLeaveMenu, runs, failed);
  auto history = WalkRoute(folder,
                           {{downs, ""},
                            {"\r", change},
                            {"2", ""},
                            {"\r", ""},
                            {"C", ""},
                            {"\r", ""},
                            {"C", ""},
                            {"\r", "history"},
                            {"\r", ""}},
                           kLeaveMenu, runs, failed);
  std::vector<double> changes = board[change];
  changes.insert(changes.end(), history[change].begin(), history[change].end());
  std::vector<double> bound;
  for (std::size_t i = 0; i < changes.size(); ++i)
    bound.push_back(changes[i] + read[i % read.size()]);
  std::printf(
      "screens over %d game records (fresh start each run, key to the frame's last byte): "
      "screen change that reads nothing %s; the two season files' raw bytes read in a fresh "
      "process %s; the program's read of them into records in a fresh process %s, warm in this "
      "one %s%s\n",
      dugout::kMaxRecordNumber, Spread(changes, "ms").c_str(), Spread(read, "ms", 3).c_str(),
      Spread(recordsRead, "ms", 3).c_str(), Spread(warmRead, "ms", 3).c_str(),
      failed > 0 ? ", SOME RUNS DID NOT PAINT THE REFERENCE FRAMES" : "");
  const std::string boundText =
      "a screen change that reads nothing (menu to the review menu) plus a raw read of the two "
      "season files' bytes (timed in a fresh process)";
  const std::string records = " over " + std::to_string(dugout::kMaxRecordNumber) + " records";
  AddSummaryRow({"season scoreboard (key 3 of the review menu)" + records, board["scoreboard"],
                 "ms", boundText, bound, "2x"});
  AddSummaryRow(
      {"scoreboard's units page (PgDn)" + records, board["units"], "ms", boundText, bound, "2x"});
  AddSummaryRow(
      {"scoreboard's rule page (PgDn)" + records, board["rules"], "ms", boundText, bound, "2x"});
  AddSummaryRow({"scoreboard's risk page (PgDn from the rules' luck)" + records, board["risk"],
                 "ms", "the season scoreboard's own time (key 3 of the review menu)",
                 board["scoreboard"], "2x"});
  AddSummaryRow({"what-if page, a bound moved (Right)" + records, board["what-if bound"], "ms",
                 "50 ms", std::vector<double>(1, 50.0), "1x"});
  AddSummaryRow({"match-up history (Enter on the second team)" + records, history["history"], "ms",
                 boundText, bound, "2x"});
  if (sink == 0) std::printf("(nothing read)\n");
}

// ---- In-process figures ------------------------------------------------------------------------

// A pseudo-terminal of 80 x 25 whose output is drained by a reader thread.
class Pty {
 public:
  Pty() {
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) std::perror("openpty");
    reader_ = std::thread([this] {
      char buffer[65536];
      while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0 && ::read(master_, buffer, sizeof buffer) <= 0) continue;
      }
    });
  }
  ~Pty() {
    stop_ = true;
    reader_.join();
    ::close(slave_);
    ::close(master_);
  }
  int Slave() const { return slave_; }

 private:
  int master_ = -1, slave_ = -1;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

dugout::LibraryImage LoadLibraryFile(const std::string& path) {
  dugout::LibraryImage library(static_cast<std::size_t>(dugout::LibraryWords(path)) + 1);
  if (dugout::LoadLibrary(path, library) != 0)
    std::fprintf(stderr, "cannot load %s\n", path.c_str());
  return library;
}

void PresentFigure() {
  Pty pty;
  auto library = LoadLibraryFile(std::string(DUGOUT_SHARE_DIR) + "/baseS91.TSL");
  CursesBackend backend(pty.Slave(), pty.Slave(), "xterm-256color");
  Console console(backend);
  dugout::ShowLibraryScreen(console, library, "comp");
  std::vector<std::string> items;
  for (const auto& text : dugout::FixedTables().menuTexts) {
    std::string item = "      " + text;
    item.resize(30, ' ');
    items.push_back(item);
  }
  std::vector<double> micros;
  for (int i = 0; i < 400; ++i) {
    auto start = Clock::now();
    for (int k = 0; k < 9; ++k) {
      console.PrintAt(items[static_cast<std::size_t>(k)], 8 + k, 26,
                      k == i % 9 ? dugout::attr::kHighlight : dugout::attr::kBright);
    }
    console.Present();
    micros.push_back(Millis(Clock::now() - start) * 1000);
  }
  backend.Close();
  std::printf("highlight move, drawing the page and presenting it (in-process): %s\n",
              Spread(micros, "us", 1).c_str());
}

void TransitionFigures(int phases) {
  std::vector<dugout::ScreenSource> screens;
  for (int t : {5, 8}) {
    dugout::ScreenSource s;
    s.name = "T";
    s.name += std::to_string(t);
    s.transition = t;
    s.cells.assign(kColumns * kRows, dugout::MakeCell(static_cast<std::uint8_t>('A' + t), 31));
    screens.push_back(s);
  }
  auto bytes = dugout::BuildLibrary(screens);
  fs::path file =
      fs::temp_directory_path() / ("dugout-bench-" + std::to_string(::getpid()) + ".TSL");
  if (FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  auto library = LoadLibraryFile(file.string());
  fs::remove(file);

  Pty pty;
  CursesBackend backend(pty.Slave(), pty.Slave(), "xterm-256color");
  Console console(backend);
  const double tickMs = 1000 / Console::kTicksPerSecond;
  std::printf(
      "screen transitions (in-process, 24 one-tick waits each; a tick is %.2f ms). The "
      "first wait ends at the next tick, so a transition lasts 23 whole ticks plus the "
      "rest of the tick it starts in:\n",
      tickMs);
  for (const char* name : {"T5", "T8"}) {
    std::printf("  transition %c:", name[1]);
    for (int phase = 0; phase < phases; ++phase) {
      console.ClearScreen();
      console.Present();
      // Start at a known point of a tick: phase / phases of the way through it.
      std::int64_t tick = console.ElapsedTicks() + 1;
      std::int64_t at =
          console.TickStartMicros(tick) +
          (console.TickStartMicros(tick + 1) - console.TickStartMicros(tick)) * phase / phases;
      while (console.NowMicros() < at) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      auto start = Clock::now();
      dugout::ShowLibraryScreen(console, library, name);
      console.Present();
      double ticks = Millis(Clock::now() - start) / tickMs;
      std::printf(" %.2f", ticks);
      std::fflush(stdout);
    }
    std::printf(" ticks from starts 0/%d..%d/%d into a tick (expected 24 - start)\n", phases,
                phases - 1, phases);
  }
  backend.Close();
}

}  // namespace

int main(int argc, char** argv) {
  // The season every figure is measured over, left in a folder for a profiler to run on.
  if (argc > 2 && std::strcmp(argv[1], "write-full-season") == 0) {
    std::filesystem::create_directories(argv[2]);
    WriteFullSeason(argv[2]);
    return 0;
  }
  if (argc > 2 && std::strcmp(argv[1], "read-once") == 0)
    return ReadOnceCommand(argv[2], ReadKind::kRecords);
  if (argc > 2 && std::strcmp(argv[1], "read-bytes-once") == 0)
    return ReadOnceCommand(argv[2], ReadKind::kRawBytes);
  if (argc > 1 && std::strcmp(argv[1], "screens") == 0) {
    // The screens that read the season, alone: how the reads are worked on.
    if (argc > 2) g_binary = argv[2];
    ::signal(SIGPIPE, SIG_IGN);
    Scratch scratch;
    ScreenFigures(scratch, 20);
    dugout::bench::PrintSummary();
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "export") == 0) {
    ExportFigures(argc > 2 ? argv[2] : DUGOUT_BINARY);
    dugout::bench::PrintSummary();
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "backtest") == 0) {
    BacktestBenchFigures(argc > 2 ? argv[2] : DUGOUT_BINARY);
    dugout::bench::PrintSummary();
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "import") == 0) {
    ImportFigures(argc > 2 ? argv[2] : DUGOUT_BINARY);
    return 0;
  }
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
  if (argc > 2) g_binary = argv[2];
  ::signal(SIGPIPE, SIG_IGN);
  Scratch scratch;
  std::printf("dugout %s benchmark of %s, %d start-up runs each\n", DUGOUT_VERSION,
              Binary().c_str(), runs);
  StartupFigures(scratch, runs);
  KeyFigures(scratch, 10 * runs);
  WriteFigures(scratch);
  ScreenFigures(scratch, std::max(5, runs / 2));
  PresentFigure();
  TransitionFigures(6);
  RecordFileFigures();
  ReviewFigures();
  ExportFigures(Binary());
  BacktestBenchFigures(Binary());
  ImportFigures(g_binary.c_str());
  dugout::bench::PrintSummary();
  return 0;
}
