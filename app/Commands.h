// The subcommands: import, export, report and demo, each run without the screen, writing to
// the given streams. Everything but demo works on the season folder it runs in, under its lock.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace dugout {

// Exit statuses: done, refused (bad rows, a damaged file, a locked folder), bad usage.
inline constexpr int kDone = 0;
inline constexpr int kRefused = 1;
inline constexpr int kBadUsage = 2;

// The --help text.
const char* UsageText();

// Whether a first word names a subcommand rather than starting the full-screen program: a word
// of letters only (the full-screen program's own words start with "/" or "-").
bool IsCommandWord(std::string_view word);

// words[0] is the subcommand, the rest its arguments. Errors go to err, one line each, starting
// "dugout: "; the status to exit with comes back.
int RunCommand(std::span<const std::string> words, std::ostream& out, std::ostream& err,
               std::istream& standardInput);

// Writes "dugout: <line>" and the pointer to --help; gives the bad-usage status.
int UsageError(std::ostream& err, const std::string& line);

// Whether the words after a subcommand ask for its usage line (--help or -h anywhere).
bool AsksForHelp(std::span<const std::string> args);

// The end of a command whose text went to out: flushed, and when it could not all be written,
// "dugout <command>: the output could not be written" on err and the refused status; else done.
int FlushOrRefuse(std::ostream& out, std::ostream& err, std::string_view command);

}  // namespace dugout
