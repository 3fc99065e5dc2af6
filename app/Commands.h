// The subcommands: import, export, report and demo, each run without the screen, writing to
// the given streams. Everything but demo works on the season folder it runs in, under its lock.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "cli/CommandStatus.h"

namespace dugout {

// The --help text.
const char* UsageText();

// Whether a first word names a subcommand rather than starting the full-screen program: a word
// of letters only (the full-screen program's own words start with "/" or "-").
bool IsCommandWord(std::string_view word);

// words[0] is the subcommand, the rest its arguments. Errors go to err, one line each, starting
// "dugout: "; the status to exit with comes back.
int RunCommand(std::span<const std::string> words, std::ostream& out, std::ostream& err,
               std::istream& standardInput);

}  // namespace dugout
