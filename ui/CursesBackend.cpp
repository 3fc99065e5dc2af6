#include "ui/CursesBackend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/Cp437.h"
#include "ui/TermInput.h"

// Last: curses defines macros (erase, clear, move, timeout...) that must not reach the headers
// above.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

namespace dugout {
namespace {

constexpr std::string_view kPointerOn = "\x1b[?1002h\x1b[?1006h";
constexpr std::string_view kPointerOff = "\x1b[?1006l\x1b[?1002l";
constexpr std::int64_t kEscapeWaitMicros = 10'000;

// ---- What the signal handlers touch: plain data, set before the handlers are installed. ----

volatile std::sig_atomic_t g_quitSignal = 0;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_suspend = 0;
volatile std::sig_atomic_t g_continued = 0;
int g_wakeWrite = -1;  // self-pipe: a signal wakes the poll in WaitInput
int g_ttyFd = -1;      // where the reset string goes
int g_termiosFd = -1;  // whose modes were saved
bool g_haveTermios = false;
struct termios g_savedTermios;
char g_reset[512];  // pointer modes off, attributes off, cursor on, normal screen
std::size_t g_resetLength = 0;

void Wake() {
  if (g_wakeWrite >= 0) {
    char b = 0;
    ssize_t ignored = write(g_wakeWrite, &b, 1);  // full pipe: a wake-up is pending anyway
    (void)ignored;
  }
}

void OnQuitSignal(int sig) {
  int saved = errno;
  g_quitSignal = sig;
  Wake();
  errno = saved;
}

void OnResize(int) {
  int saved = errno;
  g_resized = 1;
  Wake();
  errno = saved;
}

void OnSuspend(int) {
  int saved = errno;
  g_suspend = 1;
  Wake();
  errno = saved;
}

void OnContinue(int) {
  int saved = errno;
  g_continued = 1;
  Wake();
  errno = saved;
}

// The program is dying: leave the terminal usable, then die the way the signal says.
void OnFatalSignal(int sig) {
  if (g_ttyFd >= 0 && g_resetLength > 0) {
    ssize_t ignored = write(g_ttyFd, g_reset, g_resetLength);
    (void)ignored;
  }
  if (g_haveTermios && g_termiosFd >= 0) tcsetattr(g_termiosFd, TCSANOW, &g_savedTermios);
  signal(sig, SIG_DFL);
  raise(sig);
}

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};

// ---- Helpers ----

void WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = write(fd, data.data(), data.size());
    if (n > 0) {
      data.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, 100);
    } else if (!(n < 0 && errno == EINTR)) {
      return;  // the terminal is gone; nothing more to tell it
    }
  }
}

// A terminfo string as bytes to write directly: delays ($<5>) are for tputs, not for the terminal.
std::string TerminfoString(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  for (const char* p = s; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

std::int64_t MonotonicMicros() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

// The clock the machine's timer chip drove: 1,573,040 ticks a day (about 18.2 a second).
std::uint32_t TicksSinceMidnight() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm local;
  localtime_r(&ts.tv_sec, &local);
  std::int64_t micros =
      (static_cast<std::int64_t>(local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) *
          1'000'000 +
      ts.tv_nsec / 1000;
  return static_cast<std::uint32_t>(micros * 1'573'040 / 86'400'000'000LL);
}

// CGA colour numbers in the order of the terminal's (ANSI) palette.
constexpr short kAnsiOf[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                              COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// A cell attribute as curses shows it.
struct Look {
  attr_t attrs = A_NORMAL;
  short pair = 0;
  bool blank = false;  // the character cannot be seen: draw a space
};

// A code page character as curses shows it.
struct Glyph {
  wchar_t wc = L' ';
  attr_t attrs = A_NORMAL;  // A_ALTCHARSET for line drawing
};

CursesBackend* g_active = nullptr;  // the one terminal backend open, for the exit hook

// std::exit skips the destructors of the objects on the stack; the terminal still needs handing
// back.
void CloseActiveAtExit() {
  if (g_active != nullptr) g_active->Close();
}

}  // namespace

struct CursesBackend::Impl {
  int inFd = -1;
  int outFd = -1;
  int ownedFd = -1;
  int wakeRead = -1;
  std::string termName;
  SCREEN* screen = nullptr;
  FILE* outFile = nullptr;
  FILE* inFile = nullptr;
  bool closed = false;

  bool utf8 = true;
  bool monochrome = false;
  bool pointer = false;
  std::uint32_t ticksAtStart = 0;
  Look looks[256];
  Glyph glyphs[256];
  std::vector<std::pair<int, struct sigaction>> savedActions;

  TermInputParser parser{true};
  std::int64_t escapeFlushAt = 0;
  bool hungUp = false;

  // The program's last frame, and what stdscr holds of it.
  std::vector<Cell> frame;
  int rows = 25;
  int cursorRow = 1, cursorColumn = 1;
  bool cursorVisible = false;
  bool haveFrame = false;
  std::vector<Cell> shown;  // valid while screenValid
  bool screenValid = false;
  bool messageShown = false;
  int cursorState = -1;  // what curs_set last made it; -1 unknown

  void Open(int in, int out, const std::string& name);
  void InstallSignals();
  void RestoreSignals();
  void ChooseLooks();
  void ChooseGlyphs();
  void Close();

  bool TooSmall() const { return COLS < kScreenColumns || LINES < rows; }
  void Render(bool force);
  void DrawCells(int row, int column, const Cell* cells, int count);
  void DrawMessage();
  void PlaceCursor(bool visible);
  void HandleResize();
  void Suspend();
  std::optional<InputEvent> Admit(InputEvent e) const;
  std::string FrameAsText() const;
};

CursesBackend::CursesBackend() : impl_(std::make_unique<Impl>()) {
  if (g_active != nullptr) throw std::logic_error("only one terminal backend at a time");
  int in = STDIN_FILENO, out = STDOUT_FILENO;
  if (!isatty(in) || !isatty(out)) {
    impl_->ownedFd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (impl_->ownedFd < 0) throw std::runtime_error("dugout must be run on a terminal");
    in = out = impl_->ownedFd;
  }
  try {
    impl_->Open(in, out, "");
  } catch (...) {
    close(impl_->ownedFd);
    throw;
  }
  g_active = this;
}

CursesBackend::CursesBackend(int inFd, int outFd, const std::string& termName)
    : impl_(std::make_unique<Impl>()) {
  if (g_active != nullptr) throw std::logic_error("only one terminal backend at a time");
  impl_->Open(inFd, outFd, termName);
  g_active = this;
}

CursesBackend::~CursesBackend() {
  Close();
}

void CursesBackend::Close() {
  impl_->Close();
  if (g_active == this) g_active = nullptr;
}

void CursesBackend::Impl::Open(int in, int out, const std::string& name) {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  utf8 = strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0;
  parser = TermInputParser(utf8);

  inFd = in;
  outFd = out;
  termName = name;
  if (termName.empty() && std::getenv("TERM") != nullptr) termName = std::getenv("TERM");
  pointer = !termName.empty() && termName != "dumb" && std::getenv("DUGOUT_NO_MOUSE") == nullptr;
  if (termName.empty()) termName = "vt100";  // positions the cursor, and nearly everything is one

  int pipeFds[2];
  if (pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("cannot create a pipe");
  g_haveTermios = tcgetattr(inFd, &g_savedTermios) == 0;
  g_termiosFd = inFd;
  g_ttyFd = outFd;
  wakeRead = pipeFds[0];
  g_wakeWrite = pipeFds[1];
  g_quitSignal = 0;
  g_resized = 0;
  g_suspend = 0;
  g_continued = 0;
  // Before newterm: curses installs its own handlers only where it finds the defaults.
  InstallSignals();

  int outCopy = dup(outFd), inCopy = dup(inFd);
  outFile = outCopy >= 0 ? fdopen(outCopy, "w") : nullptr;
  inFile = inCopy >= 0 ? fdopen(inCopy, "r") : nullptr;
  if (outFile != nullptr && inFile != nullptr) {
    use_tioctl(TRUE);  // the size the terminal reports wins over stale LINES/COLUMNS
    screen = newterm(termName.c_str(), outFile, inFile);
  }
  if (screen == nullptr) {
    if (outFile != nullptr) {
      fclose(outFile);
    } else if (outCopy >= 0) {
      close(outCopy);
    }
    if (inFile != nullptr) {
      fclose(inFile);
    } else if (inCopy >= 0) {
      close(inCopy);
    }
    outFile = inFile = nullptr;
    RestoreSignals();
    close(wakeRead);
    close(g_wakeWrite);
    g_wakeWrite = -1;
    g_ttyFd = g_termiosFd = -1;
    throw std::runtime_error("cannot drive a terminal of type \"" + termName + "\"");
  }
  set_term(screen);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  // Curses would otherwise cut an update short whenever it sees input waiting on the terminal; the
  // rest would only follow with the next change.
  typeahead(-1);
  ChooseLooks();
  ChooseGlyphs();

  std::string reset(pointer ? kPointerOff : "");
  reset += TerminfoString("sgr0");
  reset += TerminfoString("cnorm");
  reset += TerminfoString("rmcup");
  g_resetLength = std::min(reset.size(), sizeof g_reset);
  std::memcpy(g_reset, reset.data(), g_resetLength);

  ticksAtStart = TicksSinceMidnight();
  werase(stdscr);
  wnoutrefresh(stdscr);
  doupdate();  // also enters the alternate screen, so the pointer modes go to the right one
  if (pointer) WriteAll(outFd, kPointerOn);

  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    atExitRegistered = true;
    std::atexit(CloseActiveAtExit);
  }
}

void CursesBackend::Impl::InstallSignals() {
  auto install = [this](int sig, void (*handler)(int), bool unlessIgnored) {
    struct sigaction old;
    sigaction(sig, nullptr, &old);
    // A signal ignored when the program started (nohup, no job control) stays ignored.
    if (unlessIgnored && old.sa_handler == SIG_IGN) return;
    struct sigaction act {};
    act.sa_handler = handler;
    sigemptyset(&act.sa_mask);
    act.sa_flags = 0;
    sigaction(sig, &act, nullptr);
    savedActions.emplace_back(sig, old);
  };
  for (int sig : kQuitSignals) install(sig, OnQuitSignal, true);
  for (int sig : kFatalSignals) install(sig, OnFatalSignal, false);
  install(SIGWINCH, OnResize, false);
  install(SIGTSTP, OnSuspend, true);
  install(SIGCONT, OnContinue, false);
  install(SIGPIPE, SIG_IGN, false);
}

void CursesBackend::Impl::RestoreSignals() {
  for (auto it = savedActions.rbegin(); it != savedActions.rend(); ++it) {
    sigaction(it->first, &it->second, nullptr);
  }
  savedActions.clear();
}

void CursesBackend::Impl::ChooseLooks() {
  monochrome = EnvSet("NO_COLOR") || !has_colors();
  if (!monochrome) {
    start_color();
    monochrome = COLORS < 8 || COLOR_PAIRS < 64;
  }
  bool sixteen = !monochrome && COLORS >= 16 && COLOR_PAIRS > 128;
  // With only 64 pairs (pair 0 being the terminal's default) one of the 64 combinations must
  // give way: white on white, whose text an eight-colour terminal barely shows anyway.
  bool only64 = !monochrome && !sixteen && COLOR_PAIRS <= 64;

  if (sixteen) {
    for (int fg = 0; fg < 16; ++fg) {
      for (int bg = 0; bg < 8; ++bg) {
        init_pair(static_cast<short>(1 + fg * 8 + bg),
                  static_cast<short>(kAnsiOf[fg & 7] + (fg & 8)), kAnsiOf[bg]);
      }
    }
  } else if (!monochrome) {
    for (int fg = 0; fg < 8; ++fg) {
      for (int bg = 0; bg < 8; ++bg) {
        int pair = !only64 ? 1 + fg * 8 + bg : fg == 0 && bg == 0 ? 63 : fg * 8 + bg;
        if (only64 && fg == 7 && bg == 7) continue;
        init_pair(static_cast<short>(pair), kAnsiOf[fg], kAnsiOf[bg]);
      }
    }
  }

  for (int a = 0; a < 256; ++a) {
    int fg = a & 15, bg = (a >> 4) & 7;
    bool bright = (fg & 8) != 0;
    Look& look = looks[a];
    if (monochrome) {
      // As a monochrome adapter shows colour attributes.
      if (bg == 7 && (fg & 7) == 0) {
        look.attrs = A_REVERSE | (bright ? A_BOLD : A_NORMAL);
      } else if (fg == 0 && bg == 0) {
        look.blank = true;
      } else if ((fg & 7) == 1 && bg == 0) {
        look.attrs = A_UNDERLINE | (bright ? A_BOLD : A_NORMAL);
      } else if (fg == 8 && bg == 0) {
        look.attrs = A_DIM;
      } else if (bright) {
        look.attrs = A_BOLD;
      }
    } else if (sixteen) {
      look.pair = static_cast<short>(1 + fg * 8 + bg);
    } else {
      // Eight colours: the bright half of the palette is the bold form of the dark half.
      int dark = fg & 7;
      look.attrs = bright ? A_BOLD : A_NORMAL;
      if (!only64) {
        look.pair = static_cast<short>(1 + dark * 8 + bg);
      } else if (dark == 7 && bg == 7) {
        look.pair = 7;  // black on white, drawn as blanks: only the white shows
        look.attrs = A_NORMAL;
        look.blank = true;
      } else {
        look.pair = static_cast<short>(dark == 0 && bg == 0 ? 63 : dark * 8 + bg);
      }
    }
    if ((a & 0x80) != 0 && !look.blank) look.attrs |= A_BLINK;
  }
}

void CursesBackend::Impl::ChooseGlyphs() {
  for (int code = 0; code < 256; ++code) {
    auto c = static_cast<std::uint8_t>(code);
    Glyph& g = glyphs[code];
    if (utf8) {
      auto wc = static_cast<wchar_t>(Cp437ToUnicode(c));
      // A glyph the locale thinks wide or unprintable would shift the rest of the row.
      g.wc = wcwidth(wc) == 1 ? wc : static_cast<wchar_t>(AsciiStandIn(c));
    } else if (char letter = AcsLetter(c)) {
      chtype acs = NCURSES_ACS(letter);
      g.wc = static_cast<wchar_t>(acs & A_CHARTEXT);
      g.attrs = acs & A_ALTCHARSET;
    } else {
      g.wc = static_cast<wchar_t>(AsciiStandIn(c));
    }
  }
}

void CursesBackend::Impl::DrawCells(int row, int column, const Cell* cells, int count) {
  cchar_t buffer[kScreenColumns];
  for (int i = 0; i < count; ++i) {
    const Look& look = looks[CellAttr(cells[i])];
    const Glyph& glyph = look.blank ? glyphs[' '] : glyphs[CellChar(cells[i])];
    wchar_t text[2] = {glyph.wc, L'\0'};
    setcchar(&buffer[i], text, look.attrs | glyph.attrs, look.pair, nullptr);
  }
  mvwadd_wchnstr(stdscr, row, column, buffer, count);
}

void CursesBackend::Impl::DrawMessage() {
  std::string text = "dugout needs a terminal of at least 80 x " + std::to_string(rows) +
                     " - this one is " + std::to_string(COLS) + " x " + std::to_string(LINES) +
                     ". Please enlarge it.";
  werase(stdscr);
  wattr_set(stdscr, looks[attr::kNormal].attrs, looks[attr::kNormal].pair, nullptr);
  // Word-wrapped to whatever width there is.
  int width = std::max(COLS, 1), row = 0;
  std::string line;
  std::size_t pos = 0;
  while (pos < text.size() && row < LINES) {
    std::size_t end = text.find(' ', pos);
    std::string word = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? text.size() : end + 1;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      mvwaddnstr(stdscr, row++, 0, line.c_str(), width);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty() && row < LINES) mvwaddnstr(stdscr, row, 0, line.c_str(), width);
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
}

void CursesBackend::Impl::PlaceCursor(bool visible) {
  int want = visible ? 1 : 0;
  if (visible) {
    leaveok(stdscr, FALSE);
    wmove(stdscr, std::clamp(cursorRow, 1, rows) - 1,
          std::clamp(cursorColumn, 1, kScreenColumns) - 1);
  } else {
    leaveok(stdscr, TRUE);  // spares moving a cursor nobody sees
  }
  if (want != cursorState) {
    curs_set(want);
    cursorState = want;
  }
}

void CursesBackend::Impl::Render(bool force) {
  if (TooSmall()) {
    if (force || !messageShown) DrawMessage();
    messageShown = true;
    screenValid = false;
    PlaceCursor(false);
  } else {
    std::size_t cells = frame.size();
    if (force || messageShown || !screenValid || shown.size() != cells) {
      werase(stdscr);
      for (int r = 0; r < rows; ++r) DrawCells(r, 0, &frame[r * kScreenColumns], kScreenColumns);
      shown = frame;
    } else {
      // Only the changed runs go to curses; it works out the bytes for them.
      for (int r = 0; r < rows; ++r) {
        const Cell* now = &frame[r * kScreenColumns];
        Cell* was = &shown[r * kScreenColumns];
        for (int c = 0; c < kScreenColumns;) {
          if (now[c] == was[c]) {
            ++c;
            continue;
          }
          int end = c;
          while (end < kScreenColumns && now[end] != was[end]) {
            was[end] = now[end];
            ++end;
          }
          DrawCells(r, c, now + c, end - c);
          c = end;
        }
      }
    }
    messageShown = false;
    screenValid = true;
    PlaceCursor(cursorVisible);
  }
  if (force) clearok(curscr, TRUE);  // the terminal may have lost or rearranged what it showed
  wnoutrefresh(stdscr);
  doupdate();
}

void CursesBackend::Present(const Frame& frame) {
  Impl& s = *impl_;
  if (s.closed) return;
  s.rows = std::max(frame.rows, 1);
  std::size_t cells = static_cast<std::size_t>(s.rows) * kScreenColumns;
  if (frame.cells != nullptr) {
    s.frame.assign(frame.cells, frame.cells + cells);
  } else {
    s.frame.assign(cells, MakeCell(' ', attr::kNormal));
  }
  s.cursorRow = frame.cursorRow;
  s.cursorColumn = frame.cursorColumn;
  s.cursorVisible = frame.cursorVisible;
  s.haveFrame = true;
  s.Render(false);
}

void CursesBackend::Impl::HandleResize() {
  struct winsize ws;
  if (ioctl(outFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    resizeterm(ws.ws_row, ws.ws_col);
  }
  if (haveFrame) {
    Render(true);
  } else {
    clearok(curscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
  }
}

void CursesBackend::Impl::Suspend() {
  if (pointer) WriteAll(outFd, kPointerOff);
  endwin();
  struct sigaction mine, dfl{};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, &mine);
  raise(SIGTSTP);  // stops here until the shell continues us
  sigaction(SIGTSTP, &mine, nullptr);
  g_continued = 0;  // the continue that ends this stop needs nothing more than what follows
  cursorState = -1;
  // The window may have changed while we were stopped; the repaint's update also puts the
  // terminal back into program mode.
  HandleResize();
  if (pointer) WriteAll(outFd, kPointerOn);
}

std::optional<InputEvent> CursesBackend::Impl::Admit(InputEvent e) const {
  // Input typed at a screen the user cannot see must not act.
  if (e.kind != InputEvent::Kind::kQuit && haveFrame && TooSmall()) return std::nullopt;
  if (e.kind == InputEvent::Kind::kPointer) {
    e.pointer.row = std::clamp(e.pointer.row, 1, rows);
    e.pointer.column = std::clamp(e.pointer.column, 1, kScreenColumns);
  }
  return e;
}

std::optional<InputEvent> CursesBackend::WaitInput(std::int64_t deadlineMicros) {
  Impl& s = *impl_;
  if (s.closed) return std::nullopt;
  bool polled = false;
  for (;;) {
    if (int sig = g_quitSignal) {
      g_quitSignal = 0;
      InputEvent e;
      e.kind = InputEvent::Kind::kQuit;
      e.status = 128 + sig;
      return e;
    }
    if (s.hungUp) {
      InputEvent e;
      e.kind = InputEvent::Kind::kQuit;
      e.status = 128 + SIGHUP;
      return e;
    }
    if (g_suspend) {
      g_suspend = 0;
      s.Suspend();
    }
    if (g_continued) {
      // Stopped by someone else (SIGSTOP): whoever had the terminal meanwhile may have changed
      // its modes and contents.
      g_continued = 0;
      reset_prog_mode();
      s.cursorState = -1;
      if (s.pointer) WriteAll(s.outFd, kPointerOn);
      g_resized = 1;
    }
    if (g_resized) {
      g_resized = 0;
      s.HandleResize();
    }
    while (auto e = s.parser.Next()) {
      if (auto admitted = s.Admit(std::move(*e))) return admitted;
    }

    std::int64_t now = NowMicros();
    bool incomplete = s.parser.HasIncomplete();
    if (incomplete && now >= s.escapeFlushAt) {
      s.parser.FlushIncomplete();
      continue;
    }
    if (polled && now >= deadlineMicros) return std::nullopt;

    std::int64_t wakeAt = incomplete ? std::min(deadlineMicros, s.escapeFlushAt) : deadlineMicros;
    int timeoutMs = -1;
    if (wakeAt != kForever) {
      std::int64_t ms = (std::max<std::int64_t>(wakeAt - now, 0) + 999) / 1000;
      timeoutMs = static_cast<int>(std::min<std::int64_t>(ms, INT_MAX));
    }
    pollfd fds[2] = {{s.inFd, POLLIN, 0}, {s.wakeRead, POLLIN, 0}};
    int ready = poll(fds, 2, timeoutMs);
    polled = true;
    if (ready < 0) {
      if (errno == EINTR) continue;
      s.hungUp = true;
      continue;
    }
    if (fds[1].revents != 0) {
      char drain[64];
      while (read(s.wakeRead, drain, sizeof drain) > 0) {
      }
    }
    if (fds[0].revents != 0) {
      char bytes[4096];
      ssize_t n = read(s.inFd, bytes, sizeof bytes);
      if (n > 0) {
        s.parser.Feed(std::string_view(bytes, static_cast<std::size_t>(n)));
        s.escapeFlushAt = NowMicros() + kEscapeWaitMicros;
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        s.hungUp = true;  // the terminal went away
      }
    }
  }
}

std::int64_t CursesBackend::NowMicros() {
  return MonotonicMicros();
}

std::uint32_t CursesBackend::TicksAtStart() {
  return impl_->ticksAtStart;
}

void CursesBackend::Bell() {
  if (!impl_->closed) beep();
}

int CursesBackend::DisplayKind() {
  return impl_->monochrome ? 1 : 7;
}

bool CursesBackend::PointerPresent() {
  return impl_->pointer;
}

std::string CursesBackend::Impl::FrameAsText() const {
  auto visible = [](Cell c) {
    std::uint8_t ch = CellChar(c), a = CellAttr(c);
    bool invisibleInk = (a & 15) == ((a >> 4) & 7);
    return ch != 0 && ch != ' ' && ch != 255 && !invisibleInk;
  };
  int lastRow = -1;
  for (int r = 0; r < rows && haveFrame; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) {
      if (visible(frame[r * kScreenColumns + c])) lastRow = r;
    }
  }
  std::string out;
  for (int r = 0; r <= lastRow; ++r) {
    const Cell* row = &frame[r * kScreenColumns];
    int end = kScreenColumns;
    while (end > 0 && !visible(row[end - 1])) --end;
    for (int c = 0; c < end; ++c) {
      std::uint8_t ch = visible(row[c]) ? CellChar(row[c]) : ' ';
      if (utf8) {
        AppendUtf8(out, Cp437ToUnicode(ch));
      } else {
        out += AsciiStandIn(ch);
      }
    }
    out += "\r\n";
  }
  return out;
}

void CursesBackend::Impl::Close() {
  if (closed) return;
  closed = true;
  if (pointer) WriteAll(outFd, kPointerOff);
  endwin();
  // endwin went back to the normal screen; leave the program's last words readable there.
  WriteAll(outFd, "\x1b[0m\x1b[H\x1b[2J" + FrameAsText());
  delscreen(screen);
  screen = nullptr;
  fclose(outFile);
  fclose(inFile);
  outFile = inFile = nullptr;
  g_resetLength = 0;
  g_ttyFd = g_termiosFd = -1;
  RestoreSignals();
  close(g_wakeWrite);
  g_wakeWrite = -1;
  close(wakeRead);
  wakeRead = -1;
  if (ownedFd >= 0) close(ownedFd);
  ownedFd = -1;
}

}  // namespace dugout
