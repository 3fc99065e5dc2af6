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

// `export [--from DATE] [--to DATE]` and `report plays|review|scoreboard ...`: args after the
// subcommand word, the season folder's lock already held, on the current folder.
int RunExport(std::span<const std::string> args, std::ostream& out, std::ostream& err);
int RunReport(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace dugout
