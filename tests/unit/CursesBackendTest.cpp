// The terminal backend driven on a pseudo-terminal: the test reads what a terminal would be sent
// and types what a terminal would send.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ui/CursesBackend.h"

namespace dugout {
namespace {

using namespace std::chrono_literals;

class Pty {
 public:
  Pty(int rows, int columns) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    grantpt(master_);
    unlockpt(master_);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave_, 0);
    // Raw, so the bytes read back are exactly the bytes the backend wrote.
    termios t;
    tcgetattr(slave_, &t);
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
    Resize(rows, columns);
    // Drained all the time: a full pty would block the backend's writes.
    std::atomic<bool> started = false;
    reader_ = std::thread([this, &started] {
      started = true;
      while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0) continue;
        char buffer[4096];
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        output_.append(buffer, static_cast<std::size_t>(n));
        lastOutput_ = std::chrono::steady_clock::now();
      }
    });
    // A test that forks must not do so while the thread is still being set up: the address
    // sanitizer's allocator may be locked then, and the child's first allocation would wait for
    // it forever.
    while (!started) std::this_thread::yield();
  }
  ~Pty() {
    stop_ = true;
    reader_.join();
    close(slave_);
    close(master_);
  }

  int Slave() const { return slave_; }

  void Resize(int rows, int columns) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &ws);
  }

  void Type(std::string_view bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Everything written since the last call, once the output has been quiet for a moment.
  std::string Take() {
    for (;;) {
      std::this_thread::sleep_for(10ms);
      std::lock_guard<std::mutex> lock(mutex_);
      if (std::chrono::steady_clock::now() - lastOutput_ > 40ms) {
        std::string out;
        out.swap(output_);
        return out;
      }
    }
  }

 private:
  int master_ = -1, slave_ = -1;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string output_;
  std::chrono::steady_clock::time_point lastOutput_ = std::chrono::steady_clock::now();
};

// The numbers of every SGR sequence (ESC [ ... m) in the output.
std::set<int> SgrParameters(std::string_view out) {
  std::set<int> params;
  for (std::size_t at = out.find("\x1b["); at != std::string_view::npos;
       at = out.find("\x1b[", at + 1)) {
    std::size_t end = out.find_first_not_of("0123456789;", at + 2);
    if (end == std::string_view::npos || out[end] != 'm') continue;
    int n = 0;
    for (std::size_t i = at + 2; i <= end; ++i) {
      if (out[i] == ';' || out[i] == 'm') {
        params.insert(n);
        n = 0;
      } else {
        n = n * 10 + (out[i] - '0');
      }
    }
  }
  return params;
}

struct Grid {
  std::vector<Cell> cells;
  explicit Grid(int rows = 25, Cell fill = MakeCell(' ', attr::kNormal))
      : cells(static_cast<std::size_t>(rows) * kScreenColumns, fill) {}
  void Put(int row, int column, std::string_view text, std::uint8_t attribute = attr::kNormal) {
    for (char c : text) {
      cells[(row - 1) * kScreenColumns + column - 1] =
          MakeCell(static_cast<std::uint8_t>(c), attribute);
      ++column;
    }
  }
  Frame AsFrame() const {
    Frame f;
    f.cells = cells.data();
    f.rows = static_cast<int>(cells.size() / kScreenColumns);
    return f;
  }
};

InputEvent KeyEvent(KeyText key) {
  InputEvent e;
  e.key = std::move(key);
  return e;
}

bool SameEvent(const std::optional<InputEvent>& got, const InputEvent& want) {
  if (!got || got->kind != want.kind) return false;
  switch (want.kind) {
    case InputEvent::Kind::kKey:
      return got->key == want.key;
    case InputEvent::Kind::kQuit:
      return got->status == want.status;
    case InputEvent::Kind::kPointer:
      return got->pointer.kind == want.pointer.kind && got->pointer.button == want.pointer.button &&
             got->pointer.row == want.pointer.row && got->pointer.column == want.pointer.column;
  }
  return false;
}

class CursesBackendTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"LC_ALL", "NO_COLOR", "DUGOUT_NO_MOUSE"}) {
      const char* v = std::getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("NO_COLOR");
    unsetenv("DUGOUT_NO_MOUSE");
  }
  void TearDown() override {
    for (auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    std::setlocale(LC_ALL, "C");
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(CursesBackendTest, SendsOnlyWhatChanged) {
  Pty pty(25, 80);
  CursesBackend backend(pty.Slave(), pty.Slave(), "xterm-256color");
  Grid grid(25, MakeCell('.', attr::kPanel));
  backend.Present(grid.AsFrame());
  std::string first = pty.Take();
  EXPECT_GT(first.size(), 2000u);

  for (int row = 5; row < 8; ++row) grid.Put(row, 30, std::string(20, 'X'), attr::kHighlight);
  backend.Present(grid.AsFrame());
  std::string change = pty.Take();
  EXPECT_LT(change.size(), 200u) << testing::PrintToString(change);
  EXPECT_NE(change.find(std::string(20, 'X')), std::string::npos);

  backend.Present(grid.AsFrame());
  EXPECT_LT(pty.Take().size(), 10u);
}

// Each frame reaches the terminal in one write, so a slow link never shows half of one. The
// frames go out through a socket that keeps the boundary of every write; keys and the size still
// come from the pseudo-terminal.
TEST_F(CursesBackendTest, EachFrameIsOneWrite) {
  Pty pty(25, 80);
  int out[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, out), 0);
  auto writes = [&] {
    std::vector<std::size_t> sizes;
    std::vector<char> buffer(1 << 16);
    while (true) {
      pollfd p{out[1], POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) return sizes;
      ssize_t n = recv(out[1], buffer.data(), buffer.size(), 0);
      if (n <= 0) return sizes;
      sizes.push_back(static_cast<std::size_t>(n));
    }
  };
  {
    CursesBackend backend(pty.Slave(), out[0], "xterm-256color");
    EXPECT_EQ(writes().size(), 0u);  // nothing before the first frame
    Grid grid;
    for (int row = 1; row <= 25; ++row) grid.Put(row, 1, std::string(80, '#'), attr::kPanel);
    backend.Present(grid.AsFrame());
    EXPECT_EQ(writes().size(), 1u);  // the screen entered and the whole frame painted
    for (int row = 3; row < 20; row += 2) grid.Put(row, 10, "changed", attr::kHighlight);
    Frame frame = grid.AsFrame();
    frame.cursorVisible = true;
    frame.cursorRow = 12;
    backend.Present(frame);
    EXPECT_EQ(writes().size(), 1u);  // nine runs and the cursor
    backend.Present(frame);
    EXPECT_EQ(writes().size(), 0u);
    backend.Close();
    EXPECT_EQ(writes().size(), 1u);  // handed back and the last words left, together
  }
  close(out[0]);
  close(out[1]);
}

// A screen is painted once: every cell written a single time, with no clearing pass of blanks
// before it, on a terminal that can erase in colour and on one that cannot.
TEST_F(CursesBackendTest, TheFirstFrameIsPaintedOnce) {
  for (const char* term : {"xterm-256color", "tmux-256color", "xterm", "vt100"}) {
    SCOPED_TRACE(term);
    Pty pty(25, 80);
    CursesBackend backend(pty.Slave(), pty.Slave(), term);
    Grid grid(25, MakeCell('X', attr::kNormal));
    backend.Present(grid.AsFrame());
    std::string out = pty.Take();
    EXPECT_EQ(std::count(out.begin(), out.end(), 'X'), 25 * 80);
    EXPECT_EQ(std::count(out.begin(), out.end(), ' '), 0);
  }
}

// What the terminal would show at the first cell of marker: the SGR parameters in force there,
// as a sorted list with colours included; nullopt when marker was never drawn.
std::optional<std::vector<int>> LookAt(std::string_view out, std::string_view marker) {
  std::vector<int> state;
  for (std::size_t i = 0; i < out.size();) {
    if (out.compare(i, marker.size(), marker) == 0) {
      std::sort(state.begin(), state.end());
      return state;
    }
    if (out[i] == '\x1b' && i + 1 < out.size() && out[i + 1] == '[') {
      std::size_t end = out.find_first_not_of("0123456789;?", i + 2);
      if (end == std::string_view::npos) break;
      if (out[end] == 'm') {
        std::vector<int> params{0};
        for (std::size_t k = i + 2; k < end; ++k) {
          if (out[k] == ';') {
            params.push_back(0);
          } else {
            params.back() = params.back() * 10 + (out[k] - '0');
          }
        }
        for (int p : params) {
          if (p == 0) {
            state.clear();
            continue;
          }
          // A colour replaces the colour of its kind.
          auto kind = [](int q) { return q >= 90 ? (q - 60) / 10 : q / 10; };
          if ((p >= 30 && p <= 49) || p >= 90) {
            std::erase_if(state, [&](int q) { return q >= 30 && kind(q) == kind(p); });
          }
          if (std::find(state.begin(), state.end(), p) == state.end()) state.push_back(p);
        }
      }
      i = end + 1;
      continue;
    }
    ++i;
  }
  return std::nullopt;
}

TEST_F(CursesBackendTest, AttributesReachTheTerminal) {
  struct Case {
    const char* term;
    bool noColour;
    std::uint8_t attribute;
    std::optional<std::vector<int>> shown;  // exactly these SGR parameters; nullopt: not drawn
  };
  using V = std::vector<int>;
  const Case kCases[] = {
      {"xterm-256color", false, 0x1F, V{44, 97}},     // bright white on blue
      {"xterm-256color", false, 0x4E, V{41, 93}},     // yellow on red: CGA and ANSI orders differ
      {"xterm-256color", false, 0x36, V{33, 46}},     // brown on cyan
      {"xterm-256color", false, 0x07, V{37, 40}},     // normal text is explicit, not the default
      {"xterm-256color", false, 0x08, V{40, 90}},     // the shadow
      {"xterm-256color", false, 0x9A, V{5, 44, 92}},  // blink
      {"xterm", false, 0x08, V{1, 30, 40}},           // eight colours: bright is bold
      {"xterm", false, 0x1E, V{1, 33, 44}},
      {"xterm", false, 0x70, V{30, 47}},
      // Monochrome, as the adapter shows colour attributes: blue ink on black underlines, bright
      // ink is bold, any paper but black is reversed, ink the colour of its paper is unseen.
      {"xterm-256color", true, 0x07, V{}},
      {"xterm-256color", true, 0x0F, V{1}},     // the main menu's items...
      {"xterm-256color", true, 0x3F, V{1, 7}},  // ...and its highlighted one
      {"xterm-256color", true, 0x70, V{7}},     // a pick list's rows; its highlight is 15
      {"xterm-256color", true, 0x1F, V{1, 7}},  // a panel's titles
      {"xterm-256color", true, 0x17, V{7}},     // and its labels
      {"xterm-256color", true, 0x30, V{7}},
      {"xterm-256color", true, 0x01, V{4}},
      {"xterm-256color", true, 0x09, V{1, 4}},
      {"xterm-256color", true, 0x31, V{7}},  // blue ink on paper: reverse, not underline
      // A match-up mean above the mark, blue on white on a panel shown as 1 and 7: all of the
      // panel's marks and the underline besides.
      {"xterm-256color", true, 0x71, V{1, 4, 7}},
      {"xterm-256color", true, 0x79, V{1, 4, 7}},
      {"xterm-256color", true, 0x08, V{2}},  // the shadow, dim
      {"xterm-256color", true, 0x8F, V{1, 5}},
      {"xterm-256color", true, 0x00, std::nullopt},
      {"xterm-256color", true, 0x77, std::nullopt},
      // A terminal without colours is monochrome by itself; without dim the text under a shadow
      // is plain, never hidden.
      {"vt100", false, 0x3F, V{1, 7}},
      {"vt100", false, 0x0F, V{1}},
      {"vt100", false, 0x08, V{}},
      {"vt100", false, 0x71, V{1, 4, 7}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << c.term << (c.noColour ? " NO_COLOR " : " ") << int(c.attribute));
    if (c.noColour) {
      setenv("NO_COLOR", "1", 1);
    } else {
      unsetenv("NO_COLOR");
    }
    Pty pty(25, 80);
    CursesBackend backend(pty.Slave(), pty.Slave(), c.term);
    bool monochrome = c.noColour || std::string_view(c.term) == "vt100";
    EXPECT_EQ(backend.DisplayKind(), monochrome ? 1 : 7);
    Grid grid;
    grid.Put(3, 3, "Abc", c.attribute);
    backend.Present(grid.AsFrame());
    std::string out = pty.Take();
    EXPECT_EQ(LookAt(out, "Abc"), c.shown) << testing::PrintToString(out);
    if (monochrome) {
      for (int p : SgrParameters(out)) {
        EXPECT_FALSE((p >= 30 && p <= 49) || (p >= 90 && p <= 107)) << p;
      }
    }
  }
}

TEST_F(CursesBackendTest, DrawsTheCodePage) {
  Pty pty(25, 80);
  {
    CursesBackend backend(pty.Slave(), pty.Slave(), "xterm-256color");
    Grid grid;
    grid.Put(2, 2, "\xC9\xCD\xBB\x01\x82\x18");
    backend.Present(grid.AsFrame());
    EXPECT_NE(pty.Take().find("╔═╗☺é↑"), std::string::npos);
  }
  pty.Take();

  // Without UTF-8, frames come from the terminal's line-drawing set, the rest from stand-ins.
  setenv("LC_ALL", "C", 1);
  CursesBackend backend(pty.Slave(), pty.Slave(), "xterm");
  Grid grid;
  grid.Put(2, 2, "\xC9\xCD\xBB");
  grid.Put(4, 2, "\x82\x18z");
  backend.Present(grid.AsFrame());
  std::string out = pty.Take();
  std::size_t lineDrawing =
      out.find("\x1b(0");  // the set's designation, as xterm's terminfo has it
  EXPECT_NE(lineDrawing, std::string::npos) << testing::PrintToString(out);
  EXPECT_NE(out.find("lqk", lineDrawing), std::string::npos) << testing::PrintToString(out);
  EXPECT_NE(out.find("e^z"), std::string::npos) << testing::PrintToString(out);
}

TEST_F(CursesBackendTest, CloseLeavesTheLastFrameReadable) {
  const std::string kClear = "\x1b(B\x1b[m\x1b[H\x1b[2J";  // xterm's attributes off and clear
  struct Case {
    std::vector<std::pair<int, std::string>> rows;  // row number, text at column 1
    std::string left;
  };
  const Case kCases[] = {
      {{}, ""},
      {{{1, "Season saved."}}, "Season saved.\r\n"},
      {{{1, "A    "}, {3, "    \xC9\xCD\xBB"}}, "A\r\n\r\n    ╔═╗\r\n"},
  };
  for (const Case& c : kCases) {
    Pty pty(25, 80);
    CursesBackend backend(pty.Slave(), pty.Slave(), "xterm-256color");
    Grid grid;
    for (const auto& [row, text] : c.rows) grid.Put(row, 1, text);
    grid.Put(6, 10, "hidden", 0x00);  // black on black never showed, so it does not stay
    backend.Present(grid.AsFrame());
    pty.Take();
    backend.Close();
    backend.Close();
    std::string out = pty.Take();
    ASSERT_GE(out.size(), kClear.size() + c.left.size());
    EXPECT_EQ(out.substr(out.size() - kClear.size() - c.left.size()), kClear + c.left);
    std::size_t normalScreen = out.find("\x1b[?1049l");
    EXPECT_LT(out.find("\x1b[?1006l\x1b[?1002l"), normalScreen);
    EXPECT_LT(normalScreen, out.size() - kClear.size() - c.left.size());
  }
}

// The terminal's modes are the program's only while it runs: keys unechoed and one at a time,
// Ctrl-C still a signal; afterwards exactly as they were.
TEST_F(CursesBackendTest, TerminalModesAreGivenBack) {
  Pty pty(25, 80);
  termios before;
  tcgetattr(pty.Slave(), &before);
  before.c_lflag |= ICANON | ECHO | ISIG;
  tcsetattr(pty.Slave(), TCSANOW, &before);
  {
    CursesBackend backend(pty.Slave(), pty.Slave(), "xterm-256color");
    termios during;
    tcgetattr(pty.Slave(), &during);
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_NE(during.c_lflag & ISIG, 0u);
    backend.Present(Grid().AsFrame());
  }
  termios after;
  tcgetattr(pty.Slave(), &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
}

TEST_F(CursesBackendTest, PointerModesFollowTheEnvironment) {
  for (bool noMouse : {false, true}) {
    SCOPED_TRACE(noMouse);
    if (noMouse) {
      setenv("DUGOUT_NO_MOUSE", "1", 1);
    } else {
      unsetenv("DUGOUT_NO_MOUSE");
    }
    Pty pty(25, 80);
    std::string out;
    {
      CursesBackend backend(pty.Slave(), pty.Slave(), "xterm-256color");
      EXPECT_EQ(backend.PointerPresent(), !noMouse);
      EXPECT_LT(backend.TicksAtStart(), 1'573'040u);
      backend.Present(Grid().AsFrame());
      out = pty.Take();
    }
    EXPECT_EQ(out.find("\x1b[?1002h\x1b[?1006h") != std::string::npos, !noMouse);
    EXPECT_EQ(pty.Take().find("\x1b[?1006l") != std::string::npos, !noMouse);
  }
}

// A terminal type that is unknown, or that cannot place the cursor, is refused with its name, and
// leaves nothing behind: the next backend opens as if it had never been tried.
TEST_F(CursesBackendTest, RefusesATerminalItCannotDrive) {
  Pty pty(25, 80);
  for (const char* term : {"dumb", "no-such-terminal-type"}) {
    SCOPED_TRACE(term);
    try {
      CursesBackend backend(pty.Slave(), pty.Slave(), term);
      ADD_FAILURE() << "opened";
    } catch (const std::runtime_error& refused) {
      const std::string what = refused.what();
      EXPECT_NE(what.find(term), std::string::npos) << what;
      // Only the one the system has no description of is sent to the package of more.
      EXPECT_EQ(what.find("ncurses-term") != std::string::npos, std::string(term) != "dumb")
          << what;
    }
    struct sigaction now;
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
  }
  CursesBackend backend(pty.Slave(), pty.Slave(), "xterm-256color");
  backend.Present(Grid().AsFrame());
  EXPECT_NE(pty.Take().find("\x1b[?1049h"), std::string::npos);
}

TEST_F(CursesBackendTest, ReadsKeysAndPointer) {
  Pty pty(30, 100);
  CursesBackend backend(pty.Slave(), pty.Slave(), "xterm-256color");
  backend.Present(Grid().AsFrame());
  PointerEvent clamped;
  clamped.kind = PointerEvent::Kind::kPress;
  clamped.button = 1;
  clamped.row = 25;
  clamped.column = 80;
  InputEvent pointer;
  pointer.kind = InputEvent::Kind::kPointer;
  pointer.pointer = clamped;
  struct Case {
    std::string typed;
    InputEvent want;
  };
  const Case kCases[] = {
      {"q", KeyEvent("q")},
      {"\x1b[A", KeyEvent(ExtendedKey(scan::kUp))},
      {"\x1b", KeyEvent(std::string(1, kEscape))},  // alone: comes out without a following key
      {"\x1b[<2;95;29M", pointer},                  // beyond the grid: held to its edge
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.typed));
    pty.Type(c.typed);
    auto start = std::chrono::steady_clock::now();
    std::optional<InputEvent> got = backend.WaitInput(backend.NowMicros() + 2'000'000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_TRUE(SameEvent(got, c.want));
  }
}

TEST_F(CursesBackendTest, WaitsUntilTheDeadline) {
  Pty pty(25, 80);
  CursesBackend backend(pty.Slave(), pty.Slave(), "xterm-256color");
  backend.Present(Grid().AsFrame());
  std::int64_t start = backend.NowMicros();
  EXPECT_FALSE(backend.WaitInput(start + 30'000));
  std::int64_t waited = backend.NowMicros() - start;
  EXPECT_GE(waited, 30'000);
  EXPECT_LT(waited, 500'000);

  // A deadline already past still sees what was typed.
  pty.Type("k");
  std::this_thread::sleep_for(30ms);
  EXPECT_TRUE(SameEvent(backend.WaitInput(0), KeyEvent("k")));
  EXPECT_FALSE(backend.WaitInput(0));
}

TEST_F(CursesBackendTest, SignalsEndTheWaitWithAnExitStatus) {
  const std::pair<int, int> kCases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
  for (auto [sig, status] : kCases) {
    SCOPED_TRACE(sig);
    Pty pty(25, 80);
    CursesBackend backend(pty.Slave(), pty.Slave(), "xterm-256color");
    backend.Present(Grid().AsFrame());
    std::thread sender([sig = sig] {
      std::this_thread::sleep_for(50ms);
      kill(getpid(), sig);
    });
    auto start = std::chrono::steady_clock::now();
    std::optional<InputEvent> got = backend.WaitInput(backend.NowMicros() + 5'000'000);
    auto waited = std::chrono::steady_clock::now() - start;
    sender.join();
    InputEvent quit;
    quit.kind = InputEvent::Kind::kQuit;
    quit.status = status;
    EXPECT_TRUE(SameEvent(got, quit));
    EXPECT_LT(waited, 1s);  // the deadline was 5 s away
  }
}

// A signal that ends the program by default leaves the terminal usable before it does; a
// file-size limit does not end it at all (the write fails instead).
TEST_F(CursesBackendTest, SignalsThatEndTheProgramGiveTheTerminalBackFirst) {
  for (int sig : {SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGPWR, SIGVTALRM, SIGPROF, SIGXFSZ}) {
    SCOPED_TRACE(sig);
    Pty pty(25, 80);
    termios before;
    tcgetattr(pty.Slave(), &before);
    before.c_lflag |= ICANON | ECHO;
    tcsetattr(pty.Slave(), TCSANOW, &before);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      CursesBackend backend(pty.Slave(), pty.Slave(), "xterm-256color");
      backend.Present(Grid().AsFrame());
      raise(sig);
      _exit(sig == SIGXFSZ ? 0 : 99);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (sig == SIGXFSZ) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
      termios after;
      tcgetattr(pty.Slave(), &after);
      EXPECT_EQ(after.c_lflag, before.c_lflag);
      std::this_thread::sleep_for(50ms);
      EXPECT_NE(pty.Take().find("\x1b[?1006l"), std::string::npos);
    }
  }
}

// What an xterm would show after these bytes, as far as the backend's frames use it: cursor
// placement, erasing, the clear, UTF-8 glyphs; other sequences change nothing that is read here.
// Any cell written below the given rows is counted, since the terminal has no such row.
struct Replay {
  explicit Replay(int rows) : rows(rows), cells(static_cast<std::size_t>(rows) * 80, " ") {}
  int rows;
  std::vector<std::string> cells;
  int row = 0, column = 0;
  int writtenOffScreen = 0;

  void Feed(std::string_view out) {
    for (std::size_t i = 0; i < out.size();) {
      if (out[i] == '\x1b') {
        i = Escape(out, i + 1);
      } else if (out[i] == '\r') {
        column = 0;
        ++i;
      } else if (out[i] == '\n') {
        ++row;
        ++i;
      } else {
        std::size_t length = 1;
        while (i + length < out.size() &&
               (static_cast<unsigned char>(out[i + length]) & 0xC0) == 0x80) {
          ++length;
        }
        Put(std::string(out.substr(i, length)));
        i += length;
      }
    }
  }
  std::string Row(int r) const {  // 1-based, trailing blanks cut
    std::string text;
    for (int c = 0; c < 80; ++c) text += cells[static_cast<std::size_t>((r - 1) * 80 + c)];
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

 private:
  void Put(std::string glyph) {
    if (row >= rows || column >= 80) {
      ++writtenOffScreen;
    } else {
      cells[static_cast<std::size_t>(row * 80 + column)] = std::move(glyph);
    }
    ++column;
  }
  void Erase(int from, int count) {
    for (int c = from; c < std::min(from + count, 80) && row < rows; ++c) {
      cells[static_cast<std::size_t>(row * 80 + c)] = " ";
    }
  }
  std::size_t Escape(std::string_view out, std::size_t i) {
    if (i >= out.size()) return i;
    if (out[i] == '(') return i + 2;
    if (out[i] != '[') return i + 1;
    std::size_t end = out.find_first_not_of("0123456789;?", i + 1);
    if (end == std::string_view::npos) return out.size();
    std::vector<int> params{0};
    for (std::size_t k = i + 1; k < end; ++k) {
      if (out[k] == ';') {
        params.push_back(0);
      } else if (out[k] != '?') {
        params.back() = params.back() * 10 + (out[k] - '0');
      }
    }
    switch (out[end]) {
      case 'H':
        row = std::max(params[0], 1) - 1;
        column = params.size() > 1 ? std::max(params[1], 1) - 1 : 0;
        break;
      case 'X':
        Erase(column, std::max(params[0], 1));
        break;
      case 'K':
        Erase(column, 80);
        break;
      case 'J':
        std::fill(cells.begin(), cells.end(), " ");
        break;
    }
    return end + 1;
  }
};

// A date list's screen as the library draws it: title on row 1, the frame's bottom border with a
// divider's join on row 24, the help band on row 25.
Grid DateScreen() {
  Grid grid;
  grid.Put(1, 1, "\xC9\xCD Title \xCD\xBB");
  grid.Put(23, 1, "\xBA last row of content");
  std::string border = "\xC8" + std::string(78, '\xCD') + "\xBC";
  border[26] = '\xCF';
  grid.Put(24, 1, border);
  grid.Put(25, 1, " Enter choose  Esc menu", attr::kTitleBand);
  return grid;
}

TEST_F(CursesBackendTest, OnTwentyFourRowsTheHelpBandTakesTheBorderRowOrTheTitleRowGivesWay) {
  Pty pty(24, 80);
  CursesBackend backend(pty.Slave(), pty.Slave(), "xterm-256color");
  Replay screen(24);
  Grid grid = DateScreen();
  backend.Present(grid.AsFrame());
  screen.Feed(pty.Take());
  EXPECT_EQ(screen.Row(1), "╔═ Title ═╗");
  EXPECT_EQ(screen.Row(23), "║ last row of content");
  EXPECT_EQ(screen.Row(24), " Enter choose  Esc menu");
  EXPECT_EQ(screen.writtenOffScreen, 0);

  // A question written into the border: everything moves up a row, the title row gives way.
  grid.Put(24, 4, " Print the summary? ");
  backend.Present(grid.AsFrame());
  screen.Feed(pty.Take());
  EXPECT_EQ(screen.Row(1), "");
  EXPECT_EQ(screen.Row(22), "║ last row of content");
  EXPECT_EQ(screen.Row(23).rfind("╚══ Print the summary? ═══╧═", 0), 0u) << screen.Row(23);
  EXPECT_EQ(screen.Row(24), " Enter choose  Esc menu");

  // The text cursor on the help band's row is on the terminal's last row.
  Frame frame = grid.AsFrame();
  frame.cursorVisible = true;
  frame.cursorRow = 25;
  frame.cursorColumn = 17;
  backend.Present(frame);
  screen.Feed(pty.Take());
  EXPECT_EQ(screen.row, 23);
  EXPECT_EQ(screen.column, 16);

  // Back to the bare border: rows 1..23 where they were.
  grid = DateScreen();
  backend.Present(grid.AsFrame());
  screen.Feed(pty.Take());
  EXPECT_EQ(screen.Row(1), "╔═ Title ═╗");
  EXPECT_EQ(screen.Row(23), "║ last row of content");
  EXPECT_EQ(screen.Row(24), " Enter choose  Esc menu");
  EXPECT_EQ(screen.writtenOffScreen, 0);

  // What is left readable at the end is what the terminal showed.
  backend.Close();
  std::string out = pty.Take();
  const std::string kClear = "\x1b(B\x1b[m\x1b[H\x1b[2J";
  std::string left = "╔═ Title ═╗\r\n";
  for (int r = 2; r <= 22; ++r) left += "\r\n";
  left += "║ last row of content\r\n Enter choose  Esc menu\r\n";
  ASSERT_GE(out.size(), left.size());
  EXPECT_EQ(out.substr(out.size() - kClear.size() - left.size()), kClear + left)
      << testing::PrintToString(out);
}

// A click lands on the frame's cell shown under it: the terminal's row 24 is the help band's row
// when the border gave way, and every row is one on when the title row did.
TEST_F(CursesBackendTest, PointerRowsMapBackThroughTheFold) {
  Pty pty(24, 80);
  CursesBackend backend(pty.Slave(), pty.Slave(), "xterm-256color");
  auto press = [](int row, int column) {
    InputEvent e;
    e.kind = InputEvent::Kind::kPointer;
    e.pointer.kind = PointerEvent::Kind::kPress;
    e.pointer.row = row;
    e.pointer.column = column;
    return e;
  };
  struct Case {
    bool questionInTheBorder;
    std::string typed;
    InputEvent want;
  };
  const Case kCases[] = {
      {false, "\x1b[<0;10;5M", press(5, 10)},  {false, "\x1b[<0;10;23M", press(23, 10)},
      {false, "\x1b[<0;3;24M", press(25, 3)},  {false, "\x1b[<0;3;30M", press(25, 3)},
      {true, "\x1b[<0;10;1M", press(2, 10)},   {true, "\x1b[<0;10;23M", press(24, 10)},
      {true, "\x1b[<0;90;24M", press(25, 80)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.typed));
    Grid grid = DateScreen();
    if (c.questionInTheBorder) grid.Put(24, 4, " Print the summary? ");
    backend.Present(grid.AsFrame());
    pty.Type(c.typed);
    EXPECT_TRUE(SameEvent(backend.WaitInput(backend.NowMicros() + 2'000'000), c.want));
  }
}

// Between 24 and 25 rows and back, each resize repaints the frame the way the new size shows it.
TEST_F(CursesBackendTest, AResizeBetweenTwentyFourAndTwentyFiveRowsRepaints) {
  Pty pty(25, 80);
  CursesBackend backend(pty.Slave(), pty.Slave(), "xterm-256color");
  backend.Present(DateScreen().AsFrame());
  Replay tall(25);
  tall.Feed(pty.Take());
  EXPECT_EQ(tall.Row(24).rfind("╚══", 0), 0u) << tall.Row(24);
  EXPECT_EQ(tall.Row(25), " Enter choose  Esc menu");

  pty.Resize(24, 80);
  raise(SIGWINCH);
  EXPECT_FALSE(backend.WaitInput(backend.NowMicros() + 50'000));
  Replay shorter(24);
  shorter.Feed(pty.Take());
  EXPECT_EQ(shorter.Row(23), "║ last row of content");
  EXPECT_EQ(shorter.Row(24), " Enter choose  Esc menu");
  EXPECT_EQ(shorter.writtenOffScreen, 0);

  pty.Resize(25, 80);
  raise(SIGWINCH);
  EXPECT_FALSE(backend.WaitInput(backend.NowMicros() + 50'000));
  Replay again(25);
  again.Feed(pty.Take());
  EXPECT_EQ(again.Row(24).rfind("╚══", 0), 0u) << again.Row(24);
  EXPECT_EQ(again.Row(25), " Enter choose  Esc menu");
}

// 24 rows are enough and 23 are not; the message names the 24.
TEST_F(CursesBackendTest, TwentyThreeRowsAreTooFew) {
  for (int rows : {23, 24}) {
    SCOPED_TRACE(rows);
    Pty pty(rows, 80);
    CursesBackend backend(pty.Slave(), pty.Slave(), "xterm-256color");
    backend.Present(DateScreen().AsFrame());
    const std::string out = pty.Take();
    EXPECT_EQ(out.find("at least 80 x 24 - this one is 80 x 23") != std::string::npos, rows == 23)
        << testing::PrintToString(out);
    EXPECT_EQ(out.find("Enter choose") != std::string::npos, rows == 24);
  }
}

TEST_F(CursesBackendTest, TooSmallATerminalGetsAMessageUntilEnlarged) {
  Pty pty(20, 70);
  CursesBackend backend(pty.Slave(), pty.Slave(), "xterm-256color");
  Grid grid;
  grid.Put(1, 1, "Main menu");
  backend.Present(grid.AsFrame());
  std::string out = pty.Take();
  EXPECT_NE(out.find("at least 80 x 24 - this one is 70 x 20"), std::string::npos)
      << testing::PrintToString(out);
  EXPECT_NE(out.find("Ctrl-C to leave"), std::string::npos) << testing::PrintToString(out);
  EXPECT_EQ(out.find("Main menu"), std::string::npos);

  pty.Type("z");  // typed blind: must not act
  EXPECT_FALSE(backend.WaitInput(backend.NowMicros() + 50'000));

  pty.Resize(25, 80);
  raise(SIGWINCH);
  EXPECT_FALSE(backend.WaitInput(backend.NowMicros() + 50'000));  // a resize is no event
  EXPECT_NE(pty.Take().find("Main menu"), std::string::npos);
  pty.Type("y");
  EXPECT_TRUE(SameEvent(backend.WaitInput(backend.NowMicros() + 1'000'000), KeyEvent("y")));
}

}  // namespace
}  // namespace dugout
