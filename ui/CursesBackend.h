// The backend for a real terminal, on ncursesw. Curses draws the grid; the backend reads and parses
// the terminal's input bytes itself, so that a lone Escape and pointer reports arrive at once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ui/Backend.h"

namespace dugout {

class CursesBackend : public Backend {
 public:
  // The controlling terminal: standard input and output when both are terminals, /dev/tty
  // otherwise; the terminal type from TERM. Throws std::runtime_error when there is no terminal
  // or its type is unknown.
  CursesBackend();

  // The terminal on inFd/outFd (often the same device; the backend does not close them) as type
  // termName (empty: TERM). For tests and benchmarks on a pseudo-terminal.
  CursesBackend(int inFd, int outFd, const std::string& termName);

  ~CursesBackend() override;

  CursesBackend(const CursesBackend&) = delete;
  CursesBackend& operator=(const CursesBackend&) = delete;

  // Gives the terminal back: pointer reports off, curses ended, and the last frame written as
  // plain text on the normal screen so it can still be read. Idempotent; the destructor calls it.
  void Close();

  void Present(const Frame& frame) override;
  std::optional<InputEvent> WaitInput(std::int64_t deadlineMicros) override;
  std::int64_t NowMicros() override;
  std::uint32_t TicksAtStart() override;
  void Bell() override;
  int DisplayKind() override;
  bool PointerPresent() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;  // keeps curses' macros out of every file that includes this
};

}  // namespace dugout
