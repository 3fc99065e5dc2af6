// The backend for a real terminal, on the terminal descriptions of ncurses (terminfo). The backend
// composes each frame's bytes itself, only the cells that changed, and hands the frame to the
// terminal in one write, so a slow link never shows half of it; it reads and parses the terminal's
// input bytes itself, so that a lone Escape and pointer reports arrive at once. On a terminal one
// row short of the frame it leaves out the row ui/RowFold.h chooses, and maps pointer rows back.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "ui/Backend.h"
#include "ui/TerminalRefused.h"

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

  // Gives the terminal back: pointer reports off, its modes as they were, the normal screen, and
  // the last frame written there as plain text so it can still be read. Idempotent; the
  // destructor calls it.
  void Close();

  void Present(const Frame& frame) override;
  std::optional<InputEvent> WaitInput(std::int64_t deadlineMicros) override;
  std::int64_t NowMicros() override;
  std::uint32_t TicksAtStart() override;
  void Bell() override;
  int DisplayKind() override;
  bool PointerPresent() override;
  bool ShowsGlyph(std::uint8_t code) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;  // keeps the terminal's state out of every file that includes this
};

}  // namespace dugout
