// Apart from the backend so that the terminal description, which the backend reads, can refuse a
// terminal without reaching back up into the backend.
#pragma once

#include <stdexcept>

namespace dugout {

// The program cannot be shown here: no terminal, or a terminal type it cannot drive. The user's
// mistake to mend (another TERM, a real terminal), not the program's failure.
struct TerminalRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace dugout
