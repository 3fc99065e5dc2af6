// Performance figures of the terminal path, measured on a pseudo-terminal with the real curses
// backend and the real binary:
//   - bytes written for a full repaint of the main menu and for one highlight move;
//   - time from a key to the presented screen (program side, and key-to-first-byte on the pty);
//   - start-up of the real program to its painted menu;
//   - real duration of screen transitions 5 and 8 against their nominal ticks;
//   - reading a full-size date index and game file whole against one read per record.
// Run: build/dugout_bench   (prints one line per figure)
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/RecordFileBench.h"
#include "shell/DUGOUT.h"
#include "ui/Console.h"
#include "ui/CursesBackend.h"
#include "ui/MenuColumn.h"
#include "ui/SCRNDISP.h"
#include "ui/ScreenSource.h"

namespace {

using Clock = std::chrono::steady_clock;
using dugout::Console;
using dugout::CursesBackend;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// A pseudo-terminal of 80 x 25 whose output is drained and counted by a reader thread.
class Pty {
 public:
  Pty() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) std::perror("openpty");
    reader_ = std::thread([this] { Drain(); });
  }
  ~Pty() {
    stop_ = true;
    reader_.join();
    ::close(slave_);
    ::close(master_);
  }
  int Slave() const { return slave_; }
  void Send(const std::string& bytes) {
    if (::write(master_, bytes.data(), bytes.size()) < 0) std::perror("write");
  }
  long Bytes() const { return bytes_; }
  Clock::time_point LastByte() {
    std::lock_guard lock(mutex_);
    return lastByte_;
  }
  Clock::time_point FirstByteAfter(Clock::time_point since) {
    std::lock_guard lock(mutex_);
    for (auto t : arrivals_) {
      if (t >= since) return t;
    }
    return {};
  }
  // Waits until no byte has come for the quiet period.
  void Settle(std::chrono::milliseconds quiet = std::chrono::milliseconds(60)) {
    auto start = Clock::now();
    while (Clock::now() - std::max(LastByte(), start) < quiet) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

 private:
  void Drain() {
    char buffer[65536];
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) continue;
      bytes_ += n;
      std::lock_guard lock(mutex_);
      lastByte_ = Clock::now();
      arrivals_.push_back(lastByte_);
    }
  }
  int master_ = -1, slave_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<long> bytes_{0};
  std::mutex mutex_;
  Clock::time_point lastByte_{};
  std::vector<Clock::time_point> arrivals_;
  std::thread reader_;
};

dugout::LibraryImage LoadShippedLibrary() {
  std::string path = std::string(DUGOUT_SHARE_DIR) + "/baseS91.TSL";
  dugout::LibraryImage library(static_cast<std::size_t>(dugout::LibraryWords(path)) + 1);
  if (dugout::LoadLibrary(path, library) != 0) std::fprintf(stderr, "cannot load %s\n", path.c_str());
  return library;
}

std::vector<std::string> MenuItems() {
  std::vector<std::string> items;
  for (const auto& text : dugout::FixedTables().menuTexts) {
    std::string item = "      " + text;
    item.resize(30, ' ');
    items.push_back(item);
  }
  return items;
}

void MenuFigures() {
  Pty pty;
  auto library = LoadShippedLibrary();
  CursesBackend backend(pty.Slave(), pty.Slave(), "xterm-256color");
  Console console(backend);
  pty.Settle();
  long before = pty.Bytes();
  console.ClearScreen();
  dugout::ShowLibraryScreen(console, library, "comp");
  auto items = MenuItems();
  dugout::MenuLayout layout{.first = 1, .topRow = 8, .leftColumn = 26};
  std::thread menu([&] {
    // Up and Down never end the menu; Enter does, after the measured moves.
    dugout::MenuColumn(console, items, layout);
  });
  pty.Settle();
  long repaint = pty.Bytes() - before;

  std::vector<double> moveBytes, keyToByte;
  for (int i = 0; i < 40; ++i) {
    long start = pty.Bytes();
    auto sent = Clock::now();
    pty.Send(i % 2 == 0 ? "\x1b[B" : "\x1b[A");
    pty.Settle();
    moveBytes.push_back(static_cast<double>(pty.Bytes() - start));
    keyToByte.push_back(Millis(pty.FirstByteAfter(sent) - sent));
  }
  pty.Send("\r");
  menu.join();

  // The program's own share of a move: drawing the page and presenting the changed cells.
  std::vector<double> presentMicros;
  for (int i = 0; i < 200; ++i) {
    for (int k = 0; k < 9; ++k) {
      console.PrintAt(items[static_cast<std::size_t>(k)], 8 + k, 26, k == i % 9 ? 63 : 15);
    }
    auto start = Clock::now();
    console.Present();
    presentMicros.push_back(Millis(Clock::now() - start) * 1000);
  }
  backend.Close();
  std::printf("menu full repaint: %ld bytes\n", repaint);
  std::printf("menu highlight move: median %.0f bytes, max %.0f bytes (60 cells change)\n",
              Median(moveBytes), *std::max_element(moveBytes.begin(), moveBytes.end()));
  std::printf("key to first output byte on the pty: median %.3f ms\n", Median(keyToByte));
  std::printf("highlight move, draw + present in the program: median %.1f us\n",
              Median(presentMicros));
}

void StartupFigure() {
  auto folder = std::filesystem::temp_directory_path() / ("dugout-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::vector<double> times;
  for (int run = 0; run < 10; ++run) {
    int master = -1;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    auto start = Clock::now();
    pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
    if (child == 0) {
      if (::chdir(folder.c_str()) != 0) ::_exit(126);
      ::setenv("TERM", "xterm-256color", 1);
      ::setenv("LANG", "C.UTF-8", 1);
      ::setenv("DUGOUT_DATA", DUGOUT_SHARE_DIR, 1);
      ::execl(DUGOUT_BINARY, DUGOUT_BINARY, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    std::string seen;
    char buffer[8192];
    while (seen.find("Team Stat Review") == std::string::npos) {
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, 5000) <= 0) break;
      ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      seen.append(buffer, static_cast<std::size_t>(n));
    }
    times.push_back(Millis(Clock::now() - start));
    if (::write(master, "\x1b[C\r", 4) < 0) std::perror("write");
    // Drain until the program has gone.
    while (true) {
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0 || ::read(master, buffer, sizeof buffer) <= 0) break;
    }
    ::waitpid(child, nullptr, 0);
    ::close(master);
  }
  std::filesystem::remove_all(folder);
  std::printf("start-up to painted menu (real binary, pty): median %.1f ms over %zu runs\n",
              Median(times), times.size());
}

void TransitionFigures() {
  std::vector<dugout::ScreenSource> screens;
  for (int t : {5, 8}) {
    dugout::ScreenSource s;
    s.name = "T";
    s.name += std::to_string(t);
    s.transition = t;
    s.cells.assign(80 * 25, dugout::MakeCell(static_cast<std::uint8_t>('A' + t), 31));
    screens.push_back(s);
  }
  auto bytes = dugout::BuildLibrary(screens);
  auto file = std::filesystem::temp_directory_path() / ("dugout-bench-" + std::to_string(::getpid()) + ".TSL");
  if (FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  dugout::LibraryImage library(static_cast<std::size_t>(dugout::LibraryWords(file)) + 1);
  dugout::LoadLibrary(file, library);
  std::filesystem::remove(file);

  Pty pty;
  CursesBackend backend(pty.Slave(), pty.Slave(), "xterm-256color");
  Console console(backend);
  const double nominal = 24 / 18.2 * 1000;  // B - 1 = 24 waits of one tick
  for (const char* name : {"T5", "T8", "T5", "T8"}) {
    console.ClearScreen();
    console.Present();
    auto start = Clock::now();
    dugout::ShowLibraryScreen(console, library, name);
    console.Present();
    double real = Millis(Clock::now() - start);
    std::printf("transition %c: %.1f ms against nominal %.1f ms (%+.1f%%)\n", name[1], real,
                nominal, (real / nominal - 1) * 100);
  }
  backend.Close();
}

}  // namespace

int main() {
  MenuFigures();
  StartupFigure();
  TransitionFigures();
  RecordFileFigures();
  return 0;
}
