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

#include "logic/Cp437.h"
#include "ui/RowFold.h"
#include "ui/TermInput.h"
#include "ui/Terminfo.h"

namespace dugout {
namespace {

constexpr std::string_view kPointerOn = "\x1b[?1002h\x1b[?1006h";
constexpr std::string_view kPointerOff = "\x1b[?1006l\x1b[?1002l";
constexpr std::int64_t kEscapeWaitMicros = 10'000;
// Unchanged cells between two changed runs of a row that are sent again rather than skipped with
// a cursor move, which costs about as many bytes.
constexpr int kRewriteGap = 4;
// What a cursor move costs, roughly, when weighing an erase against writing blanks.
constexpr std::size_t kMoveBytes = 8;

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
// Signals nobody means for this program but whose default still ends it: whoever sends one gets
// the death they asked for, with the terminal given back first. One ignored at start stays so.
constexpr int kStraySignals[] = {SIGXCPU, SIGUSR1, SIGUSR2, SIGALRM, SIGPWR, SIGVTALRM, SIGPROF};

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

void AppendNumber(std::string& out, int n) {
  char digits[12];
  int length = 0;
  do {
    digits[length++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0 && length < 12);
  while (length > 0) out += digits[--length];
}

// The ANSI forms of cursor placement and erasing, which nearly every terminal uses: filling in the
// description's own string costs more than all the rest of a frame.
std::string AnsiCup(int row, int column) {
  std::string s = "\x1b[";
  AppendNumber(s, row + 1);
  s += ';';
  AppendNumber(s, column + 1);
  s += 'H';
  return s;
}

std::string AnsiEch(int n) {
  std::string s = "\x1b[";
  AppendNumber(s, n);
  s += 'X';
  return s;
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

// The terminal's (ANSI) palette numbers of the CGA colours 0-7.
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Video modes, as bits, in the order of kModeCapabilities.
enum Mode : std::uint8_t {
  kBold = 1 << 0,
  kDim = 1 << 1,
  kReverse = 1 << 2,
  kUnderline = 1 << 3,
  kBlink = 1 << 4,
};
constexpr const char* kModeCapabilities[] = {"bold", "dim", "rev", "smul", "blink"};
constexpr int kModeCount = 5;
// On a blank, these modes show nothing, so an erase that drops them draws the same cells.
constexpr std::uint8_t kModesBlanksHide = kBold | kDim;

constexpr int kDefaultColour = -1;  // the terminal's own foreground or background

// A cell attribute as the terminal shows it.
struct Look {
  std::uint8_t modes = 0;
  int fg = kDefaultColour;  // palette number
  int bg = kDefaultColour;
  bool blank = false;  // the character cannot be seen: draw a space
};

// A code page character as the terminal shows it.
struct Glyph {
  std::string text = " ";
  bool lineDrawing = false;  // from the alternate character set
  bool space = true;
  bool own = false;  // the code's own glyph, not a likeness of it
};

// What the terminal's pen holds, as far as the bytes sent tell.
struct Pen {
  bool known = false;
  std::uint8_t modes = 0;
  int fg = kDefaultColour;
  int bg = kDefaultColour;
  int lineDrawing = -1;  // -1 unknown, 0 off, 1 on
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
  std::unique_ptr<Terminfo> info;
  bool closed = false;

  // The terminal's strings, looked up once.
  std::string sgr0, clear, eraseLine, civis, cnorm, smcup, rmcup, smacs, rmacs, enacs, bell;
  std::string modeOn[kModeCount];
  std::string fgColour[16], bgColour[8];
  bool canErase = false;                  // ech
  bool ansiCup = false, ansiEch = false;  // the description's strings are the ANSI ones
  bool eraseKeepsColour = false;          // bce: an erased cell takes the pen's background
  bool skipLastCell = false;              // writing the bottom right cell would scroll the screen
  int termRows = 25, termColumns = 80;

  bool utf8 = true;
  bool monochrome = false;
  bool pointer = false;
  std::uint32_t ticksAtStart = 0;
  Look looks[256];
  Glyph glyphs[256];
  std::vector<std::pair<int, struct sigaction>> savedActions;
  struct termios programModes;
  bool haveModes = false;

  TermInputParser parser{true};
  std::int64_t escapeFlushAt = 0;
  bool hungUp = false;

  // The program's last frame, and what the terminal shows of it.
  std::vector<Cell> frame;
  int rows = 25;
  int cursorRow = 1, cursorColumn = 1;
  bool cursorVisible = false;
  bool haveFrame = false;
  // The frame as the terminal's rows hold it: all of it, or all but the row a terminal one row
  // short leaves out.
  RowFold fold;
  std::vector<Cell> view;
  int viewRows = 25;
  std::vector<Cell> shown;  // what the terminal shows of view; valid while screenValid
  bool screenValid = false;
  bool messageShown = false;
  bool entered = false;  // alternate screen, pointer reports: sent with the first frame
  int cursorState = -1;  // shown (1) or hidden (0) by the last bytes; -1 unknown

  // The frame being composed: handed to the terminal in one write.
  std::string out;
  Pen pen;
  int atRow = -1, atColumn = -1;  // where the terminal's cursor is; -1 unknown

  void Open(int in, int outDevice, const std::string& name);
  void ReadCapabilities();
  void InstallSignals();
  void RestoreSignals();
  void ChooseLooks();
  void ChooseGlyphs();
  void ReadSize();
  void EnterProgramMode();
  std::string LeaveProgramModeBytes() const;
  void Close();

  bool TooSmall() const {
    return termColumns < kScreenColumns || termRows < LeastTerminalRows(rows);
  }
  void Render(bool force);
  void FoldFrame();
  void ComposeFull();
  void ComposeChanges();
  void ComposeRun(int row, int begin, int end, bool afterClear);
  void ComposeMessage();
  void ComposeCursorEnd();
  void MoveTo(int row, int column);
  void UsePen(const Look& look);
  void UseLineDrawing(bool on);
  void StartFromClear();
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
    if (impl_->ownedFd < 0) throw TerminalRefused("dugout must be run on a terminal");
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

void CursesBackend::Impl::Open(int in, int outDevice, const std::string& name) {
  // Only the character set: numbers and dates are always written the one way.
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  utf8 = strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0;
  parser = TermInputParser(utf8);

  inFd = in;
  outFd = outDevice;
  termName = name;
  if (termName.empty() && std::getenv("TERM") != nullptr) termName = std::getenv("TERM");
  pointer = !termName.empty() && termName != "dumb" && std::getenv("DUGOUT_NO_MOUSE") == nullptr;
  if (termName.empty()) termName = "vt100";  // positions the cursor, and nearly everything is one
  info = std::make_unique<Terminfo>(termName, outFd);
  if (!info->Has("cup")) {
    info.reset();
    throw TerminalRefused("cannot drive a terminal of type \"" + termName +
                          "\": it cannot place the cursor");
  }
  ReadCapabilities();
  ChooseLooks();
  ChooseGlyphs();
  ReadSize();

  int pipeFds[2];
  if (pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
    info.reset();
    throw std::runtime_error("cannot create a pipe");
  }
  g_haveTermios = tcgetattr(inFd, &g_savedTermios) == 0;
  g_termiosFd = inFd;
  g_ttyFd = outFd;
  wakeRead = pipeFds[0];
  g_wakeWrite = pipeFds[1];
  g_quitSignal = 0;
  g_resized = 0;
  g_suspend = 0;
  g_continued = 0;
  InstallSignals();

  std::string reset = LeaveProgramModeBytes();
  g_resetLength = std::min(reset.size(), sizeof g_reset);
  std::memcpy(g_reset, reset.data(), g_resetLength);

  // Keys come one by one, unechoed, Enter as a carriage return; Ctrl-C still interrupts.
  if (g_haveTermios) {
    programModes = g_savedTermios;
    programModes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
    programModes.c_lflag |= NOFLSH;
    programModes.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
    programModes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    programModes.c_cc[VMIN] = 1;
    programModes.c_cc[VTIME] = 0;
    haveModes = true;
    tcsetattr(inFd, TCSANOW, &programModes);
  }

  ticksAtStart = TicksSinceMidnight();

  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    atExitRegistered = true;
    std::atexit(CloseActiveAtExit);
  }
}

void CursesBackend::Impl::ReadCapabilities() {
  sgr0 = info->String("sgr0");
  clear = info->String("clear");
  eraseLine = info->String("el");
  civis = info->String("civis");
  cnorm = info->String("cnorm");
  smcup = info->String("smcup");
  rmcup = info->String("rmcup");
  smacs = info->String("smacs");
  rmacs = info->String("rmacs");
  enacs = info->String("enacs");
  bell = info->Has("bel") ? info->String("bel") : "\a";
  for (int m = 0; m < kModeCount; ++m) modeOn[m] = info->String(kModeCapabilities[m]);
  canErase = info->Has("ech");
  ansiCup = true;
  ansiEch = canErase;
  for (auto [row, column] : {std::pair{0, 0}, std::pair{11, 37}, std::pair{49, 131}}) {
    ansiCup = ansiCup && info->Format("cup", row, column) == AnsiCup(row, column);
    ansiEch = ansiEch && info->Format("ech", column + 1) == AnsiEch(column + 1);
  }
  eraseKeepsColour = info->Flag("bce");
  skipLastCell = info->Flag("am") && !info->Flag("xenl");
}

void CursesBackend::Impl::ReadSize() {
  struct winsize ws;
  for (int fd : {outFd, inFd}) {
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
      termRows = ws.ws_row;
      termColumns = ws.ws_col;
      return;
    }
  }
  if (info != nullptr && info->Number("lines") > 0 && info->Number("cols") > 0) {
    termRows = info->Number("lines");
    termColumns = info->Number("cols");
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
  for (int sig : kStraySignals) install(sig, OnFatalSignal, true);
  // Past a file-size limit a write fails with EFBIG, which the record files report and undo;
  // the signal would kill the program with a torn record and the terminal still raw.
  install(SIGXFSZ, SIG_IGN, false);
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
  int colours = info->Number("colors");
  monochrome = EnvSet("NO_COLOR") || colours < 8 || !info->Has("setaf") || !info->Has("setab");
  bool sixteen = !monochrome && colours >= 16;
  if (!monochrome) {
    for (int c = 0; c < (sixteen ? 16 : 8); ++c) fgColour[c] = info->Format("setaf", c);
    for (int c = 0; c < 8; ++c) bgColour[c] = info->Format("setab", c);
  }
  bool hasDim = !modeOn[1].empty();

  for (int a = 0; a < 256; ++a) {
    int fg = a & 15, bg = (a >> 4) & 7;
    bool bright = (fg & 8) != 0;
    Look& look = looks[a];
    if (monochrome) {
      // As a monochrome adapter shows colour attributes: ink the colour of the paper is not
      // seen, blue ink on black underlines, bright ink is bold, and any paper but black is
      // reversed. Dark grey on black, the shadow, is dim where the terminal can dim, else
      // plain: a shadow falls on text the user must still read.
      if (fg == bg) {
        look.blank = true;
        look.modes = bg != 0 ? kReverse : 0;
      } else if (fg == 8 && bg == 0) {
        look.modes = hasDim ? kDim : 0;
      } else if (bg == 7 && (fg & 7) == 1) {
        // Blue on white is a blue panel's figure set apart in the panel's reverse colours. The
        // panel itself shows reversed and bold here, so the figure keeps both and adds the
        // underline of blue ink: more than its neighbours, never less.
        look.modes = kReverse | kBold | kUnderline;
      } else {
        if (bg != 0) look.modes |= kReverse;
        if (bg == 0 && (fg & 7) == 1) look.modes |= kUnderline;
        if (bright) look.modes |= kBold;
      }
    } else if (sixteen) {
      look.fg = kAnsiOf[fg & 7] + (fg & 8);
      look.bg = kAnsiOf[bg];
    } else {
      // Eight colours: the bright half of the palette is the bold form of the dark half.
      look.fg = kAnsiOf[fg & 7];
      look.bg = kAnsiOf[bg];
      if (bright) look.modes |= kBold;
    }
    if ((a & 0x80) != 0 && !look.blank) look.modes |= kBlink;
  }
}

void CursesBackend::Impl::ChooseGlyphs() {
  // The line-drawing set: which byte draws each of its letters on this terminal.
  std::string pairs = info->String("acsc");
  auto lineDrawingByte = [&](char letter) -> char {
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
      if (pairs[i] == letter) return pairs[i + 1];
    }
    return 0;
  };
  for (int code = 0; code < 256; ++code) {
    auto c = static_cast<std::uint8_t>(code);
    Glyph& g = glyphs[code];
    g.text.clear();
    if (utf8) {
      auto wc = static_cast<wchar_t>(Cp437ToUnicode(c));
      // A glyph the locale thinks wide or unprintable would shift the rest of the row.
      if (wcwidth(wc) == 1) {
        AppendUtf8(g.text, static_cast<char32_t>(wc));
        g.own = true;
      } else {
        g.text = std::string(1, AsciiStandIn(c));
      }
    } else if (char letter = AcsLetter(c);
               letter != 0 && !smacs.empty() && lineDrawingByte(letter) != 0) {
      g.text = std::string(1, lineDrawingByte(letter));
      g.lineDrawing = true;
    } else {
      g.text = std::string(1, AsciiStandIn(c));
    }
    g.space = g.text == " " && !g.lineDrawing;
  }
}

std::string CursesBackend::Impl::LeaveProgramModeBytes() const {
  std::string bytes(pointer ? kPointerOff : "");
  bytes += sgr0;
  bytes += cnorm;
  if (!rmcup.empty()) {
    bytes += rmcup;
  } else {
    // No screen of its own to leave: what follows starts below the program's screen.
    bytes += info->Format("cup", std::max(termRows - 1, 0), 0);
    bytes += "\r\n";
  }
  return bytes;
}

// ---- Composing a frame ------------------------------------------------------------------------

void CursesBackend::Impl::MoveTo(int row, int column) {
  if (row == atRow && column == atColumn) return;
  out += ansiCup ? AnsiCup(row, column) : info->Format("cup", row, column);
  atRow = row;
  atColumn = column;
}

void CursesBackend::Impl::UsePen(const Look& look) {
  bool backToDefault = (look.fg == kDefaultColour && pen.fg != kDefaultColour) ||
                       (look.bg == kDefaultColour && pen.bg != kDefaultColour);
  if (!pen.known || (pen.modes & ~look.modes) != 0 || backToDefault) {
    // A mode cannot be turned off on its own: start from plain.
    out += sgr0;
    pen.known = true;
    pen.modes = 0;
    pen.fg = pen.bg = kDefaultColour;
    pen.lineDrawing = -1;  // the reset may or may not have left the line-drawing set
  }
  for (int m = 0; m < kModeCount; ++m) {
    auto bit = static_cast<std::uint8_t>(1 << m);
    if ((look.modes & bit) != 0 && (pen.modes & bit) == 0) out += modeOn[m];
  }
  pen.modes = look.modes;
  if (look.fg != pen.fg && look.fg != kDefaultColour) out += fgColour[look.fg];
  if (look.bg != pen.bg && look.bg != kDefaultColour) out += bgColour[look.bg];
  pen.fg = look.fg;
  pen.bg = look.bg;
}

void CursesBackend::Impl::UseLineDrawing(bool on) {
  if (utf8 || pen.lineDrawing == (on ? 1 : 0)) return;
  out += on ? smacs : rmacs;
  pen.lineDrawing = on ? 1 : 0;
}

void CursesBackend::Impl::StartFromClear() {
  out += sgr0;
  pen = Pen{};
  pen.known = true;
  out += clear;
  atRow = atColumn = -1;  // home, but a terminal without clear has not moved
  if (!clear.empty()) atRow = atColumn = 0;
}

// Cells [begin, end) of a row. afterClear: the terminal shows the cleared screen there, so cells
// that look like it need nothing.
void CursesBackend::Impl::ComposeRun(int row, int begin, int end, bool afterClear) {
  const Cell* cells = &view[static_cast<std::size_t>(row) * kScreenColumns];
  for (int c = begin; c < end;) {
    const Look& look = looks[CellAttr(cells[c])];
    const Glyph& glyph = look.blank ? glyphs[std::uint8_t{' '}] : glyphs[CellChar(cells[c])];
    if (glyph.space && (look.modes & ~kModesBlanksHide) == 0) {
      int n = 1;
      while (c + n < end && CellAttr(cells[c + n]) == CellAttr(cells[c]) &&
             (look.blank || glyphs[CellChar(cells[c + n])].space)) {
        ++n;
      }
      bool defaultColours = look.fg == kDefaultColour && look.bg == kDefaultColour;
      if (afterClear && defaultColours) {
        c += n;
        continue;
      }
      if (defaultColours || eraseKeepsColour) {
        bool toLineEnd = c + n == kScreenColumns && termColumns == kScreenColumns;
        std::string erase = toLineEnd && !eraseLine.empty() ? eraseLine
                            : canErase ? (ansiEch ? AnsiEch(n) : info->Format("ech", n))
                                       : std::string();
        std::size_t cost = erase.size() + (toLineEnd ? 0 : kMoveBytes);
        if (!erase.empty() && cost < static_cast<std::size_t>(n)) {
          MoveTo(row, c);
          UsePen(look);
          out += erase;
          c += n;
          continue;
        }
      }
    }
    if (skipLastCell && row == termRows - 1 && c == termColumns - 1) {
      ++c;
      continue;
    }
    MoveTo(row, c);
    UsePen(look);
    UseLineDrawing(glyph.lineDrawing);
    out += glyph.text;
    ++c;
    ++atColumn;
    if (atColumn >= termColumns) atRow = atColumn = -1;  // a pending wrap, or a wrapped line
  }
}

void CursesBackend::Impl::ComposeFull() {
  StartFromClear();
  bool cleared = !clear.empty();  // without a way to clear, every cell is written
  for (int r = 0; r < viewRows; ++r) ComposeRun(r, 0, kScreenColumns, cleared);
  shown = view;
}

void CursesBackend::Impl::ComposeChanges() {
  for (int r = 0; r < viewRows; ++r) {
    const Cell* now = &view[static_cast<std::size_t>(r) * kScreenColumns];
    Cell* was = &shown[static_cast<std::size_t>(r) * kScreenColumns];
    for (int c = 0; c < kScreenColumns;) {
      if (now[c] == was[c]) {
        ++c;
        continue;
      }
      // A changed run, taking in short stretches of unchanged cells up to the next change.
      int end = c + 1;
      for (int next = end; next < kScreenColumns && next - end <= kRewriteGap; ++next) {
        if (now[next] != was[next]) end = next + 1;
      }
      ComposeRun(r, c, end, false);
      std::copy(now + c, now + end, was + c);
      c = end;
    }
  }
}

void CursesBackend::Impl::ComposeMessage() {
  std::string text = "dugout needs a terminal of at least 80 x " +
                     std::to_string(LeastTerminalRows(rows)) + " - this one is " +
                     std::to_string(termColumns) + " x " + std::to_string(termRows) +
                     ". Please enlarge it, or press Ctrl-C to leave dugout.";
  StartFromClear();
  // Word-wrapped to whatever width there is.
  int width = std::max(termColumns, 1), row = 0;
  std::string line;
  auto emit = [&] {
    MoveTo(row, 0);
    out += line.substr(0, static_cast<std::size_t>(width));
    atRow = atColumn = -1;
    ++row;
    line.clear();
  };
  std::size_t pos = 0;
  while (pos < text.size() && row < termRows) {
    std::size_t end = text.find(' ', pos);
    std::string word = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? text.size() : end + 1;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) emit();
    if (row >= termRows) break;
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty() && row < termRows) emit();
}

void CursesBackend::Impl::ComposeCursorEnd() {
  if (!cursorVisible) return;  // hidden before the cells were drawn
  // The fold never leaves out the row of a shown cursor.
  MoveTo(fold.TerminalRow(std::clamp(cursorRow, 1, rows)) - 1,
         std::clamp(cursorColumn, 1, kScreenColumns) - 1);
  if (cursorState != 1) {
    out += cnorm;
    cursorState = 1;
  }
}

void CursesBackend::Impl::FoldFrame() {
  Frame whole;
  whole.cells = frame.data();
  whole.rows = rows;
  whole.cursorRow = cursorRow;
  whole.cursorColumn = cursorColumn;
  whole.cursorVisible = cursorVisible;
  fold = ChooseRowFold(whole, termRows);
  viewRows = fold.hidden == 0 ? rows : rows - 1;
  view.resize(static_cast<std::size_t>(viewRows) * kScreenColumns);
  for (int t = 1; t <= viewRows; ++t) {
    const auto from =
        frame.begin() + static_cast<std::ptrdiff_t>(fold.FrameRow(t) - 1) * kScreenColumns;
    std::copy(from, from + kScreenColumns,
              view.begin() + static_cast<std::ptrdiff_t>(t - 1) * kScreenColumns);
  }
}

void CursesBackend::Impl::Render(bool force) {
  out.clear();
  FoldFrame();
  if (!entered) {
    // The first frame, or the first since the terminal was someone else's: all of it again.
    out += smcup;
    out += enacs;
    if (pointer) out += kPointerOn;
    entered = true;
    pen = Pen{};
    cursorState = -1;
    force = true;
  }
  bool hide = TooSmall() || !cursorVisible;
  if (hide && cursorState != 0 && !civis.empty()) {
    out += civis;  // first, so that it does not wander over the cells being drawn
    cursorState = 0;
  }
  if (TooSmall()) {
    if (force || !messageShown) ComposeMessage();
    messageShown = true;
    screenValid = false;
  } else {
    if (force || messageShown || !screenValid || shown.size() != view.size()) {
      ComposeFull();
    } else {
      ComposeChanges();
    }
    messageShown = false;
    screenValid = true;
    ComposeCursorEnd();
  }
  if (!out.empty()) WriteAll(outFd, out);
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

// ---- The terminal changing hands ------------------------------------------------------------

void CursesBackend::Impl::HandleResize() {
  ReadSize();
  if (haveFrame) Render(true);  // the terminal may have lost or rearranged what it showed
}

void CursesBackend::Impl::EnterProgramMode() {
  if (haveModes) tcsetattr(inFd, TCSANOW, &programModes);
  entered = false;  // the next frame enters the program's screen again
}

void CursesBackend::Impl::Suspend() {
  if (entered) WriteAll(outFd, LeaveProgramModeBytes());
  entered = false;
  if (g_haveTermios) tcsetattr(inFd, TCSANOW, &g_savedTermios);
  struct sigaction mine, dfl{};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, &mine);
  raise(SIGTSTP);  // stops here until the shell continues us
  sigaction(SIGTSTP, &mine, nullptr);
  g_continued = 0;  // the continue that ends this stop needs nothing more than what follows
  EnterProgramMode();
  HandleResize();  // the window may have changed while we were stopped
}

std::optional<InputEvent> CursesBackend::Impl::Admit(InputEvent e) const {
  // Input typed at a screen the user cannot see must not act.
  if (e.kind != InputEvent::Kind::kQuit && haveFrame && TooSmall()) return std::nullopt;
  if (e.kind == InputEvent::Kind::kPointer) {
    // Reported in the terminal's rows: the cell under the pointer is the frame's cell shown there.
    e.pointer.row = fold.FrameRow(std::clamp(e.pointer.row, 1, viewRows));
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
      s.EnterProgramMode();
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
  if (!impl_->closed) WriteAll(impl_->outFd, impl_->bell);
}

int CursesBackend::DisplayKind() {
  return impl_->monochrome ? 1 : 7;
}

bool CursesBackend::PointerPresent() {
  return impl_->pointer;
}

bool CursesBackend::ShowsGlyph(std::uint8_t code) {
  // Printable ASCII is itself everywhere.
  return (code >= 32 && code < 127) || impl_->glyphs[code].own;
}

std::string CursesBackend::Impl::FrameAsText() const {
  // The rows as the terminal showed them: on one row short, the row it left out stays out.
  int lastRow = -1;
  for (int r = 0; r < viewRows && haveFrame; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) {
      if (CellShowsInk(view[r * kScreenColumns + c])) lastRow = r;
    }
  }
  std::string text;
  for (int r = 0; r <= lastRow; ++r) {
    const Cell* row = &view[r * kScreenColumns];
    int end = kScreenColumns;
    while (end > 0 && !CellShowsInk(row[end - 1])) --end;
    for (int c = 0; c < end; ++c) {
      std::uint8_t ch = CellShowsInk(row[c]) ? CellChar(row[c]) : ' ';
      if (utf8) {
        AppendUtf8(text, Cp437ToUnicode(ch));
      } else {
        text += AsciiStandIn(ch);
      }
    }
    text += "\r\n";
  }
  return text;
}

void CursesBackend::Impl::Close() {
  if (closed) return;
  closed = true;
  // One write: the terminal given back, then the program's last words left readable on it.
  std::string bytes;
  if (entered) bytes = LeaveProgramModeBytes() + sgr0 + clear + FrameAsText();
  if (!bytes.empty()) WriteAll(outFd, bytes);
  if (g_haveTermios) tcsetattr(inFd, TCSANOW, &g_savedTermios);
  g_haveTermios = false;
  info.reset();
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
