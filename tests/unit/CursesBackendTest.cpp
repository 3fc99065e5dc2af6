// The terminal backend driven on a pseudo-terminal: the test reads what a terminal would be sent
// and types what a terminal would send.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>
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
    reader_ = std::thread([this] {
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

TEST_F(CursesBackendTest, AttributesReachTheTerminal) {
  struct Case {
    const char* term;
    bool noColour;
    std::uint8_t attribute;
    std::set<int> wanted;  // SGR parameters that must appear
  };
  const Case kCases[] = {
      {"xterm-256color", false, 0x1F, {97, 44}},     // bright white on blue
      {"xterm-256color", false, 0x4E, {93, 41}},     // yellow on red: CGA and ANSI orders differ
      {"xterm-256color", false, 0x36, {33, 46}},     // brown on cyan
      {"xterm-256color", false, 0x07, {37, 40}},     // normal text is explicit, not the default
      {"xterm-256color", false, 0x08, {90, 40}},     // the shadow
      {"xterm-256color", false, 0x9A, {92, 44, 5}},  // blink
      {"xterm", false, 0x08, {1, 30, 40}},           // eight colours: bright is bold
      {"xterm", false, 0x1E, {1, 33, 44}},          {"xterm", false, 0x70, {30, 47}},
      {"xterm-256color", true, 0x70, {7}},  // monochrome: reverse
      {"xterm-256color", true, 0x01, {4}},  // underline
      {"xterm-256color", true, 0x0F, {1}},  // bold
      {"xterm-256color", true, 0x08, {2}},  // dim shadow
      {"xterm-256color", true, 0x8F, {1, 5}},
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
    EXPECT_EQ(backend.DisplayKind(), c.noColour ? 1 : 7);
    pty.Take();
    Grid grid;
    grid.Put(3, 3, "Abc", c.attribute);
    backend.Present(grid.AsFrame());
    std::set<int> got = SgrParameters(pty.Take());
    for (int p : c.wanted) EXPECT_TRUE(got.count(p)) << "missing " << p;
    if (c.noColour) {
      for (int p : got) EXPECT_FALSE((p >= 30 && p <= 49) || (p >= 90 && p <= 107)) << p;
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
  const std::string kClear = "\x1b[0m\x1b[H\x1b[2J";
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
    std::size_t off = out.find("\x1b[?1006l\x1b[?1002l");
    EXPECT_NE(off, std::string::npos);
    EXPECT_LT(off, out.size() - kClear.size() - c.left.size());
  }
}

TEST_F(CursesBackendTest, PointerModesFollowTheEnvironment) {
  struct Case {
    const char* term;
    bool noMouse;
    bool pointer;
  };
  const Case kCases[] = {
      {"xterm-256color", false, true}, {"xterm-256color", true, false}, {"dumb", false, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.term);
    if (c.noMouse) {
      setenv("DUGOUT_NO_MOUSE", "1", 1);
    } else {
      unsetenv("DUGOUT_NO_MOUSE");
    }
    Pty pty(25, 80);
    std::string out;
    {
      CursesBackend backend(pty.Slave(), pty.Slave(), c.term);
      EXPECT_EQ(backend.PointerPresent(), c.pointer);
      EXPECT_LT(backend.TicksAtStart(), 1'573'040u);
      out = pty.Take();
    }
    EXPECT_EQ(out.find("\x1b[?1002h\x1b[?1006h") != std::string::npos, c.pointer);
    EXPECT_EQ(pty.Take().find("\x1b[?1006l") != std::string::npos, c.pointer);
  }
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

TEST_F(CursesBackendTest, TooSmallATerminalGetsAMessageUntilEnlarged) {
  Pty pty(20, 70);
  CursesBackend backend(pty.Slave(), pty.Slave(), "xterm-256color");
  Grid grid;
  grid.Put(1, 1, "Main menu");
  backend.Present(grid.AsFrame());
  std::string out = pty.Take();
  EXPECT_NE(out.find("this one is 70 x 20"), std::string::npos) << testing::PrintToString(out);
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
