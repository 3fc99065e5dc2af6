// What every subcommand answers with: its exit status, the bad-usage line, the --help test and
// the end of its output. Below the dispatch and the subcommands alike, so neither reaches the
// other.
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

// Writes "dugout: <line>" and the pointer to --help; gives the bad-usage status.
int UsageError(std::ostream& err, const std::string& line);

// Whether the words after a subcommand ask for its usage line (--help or -h anywhere).
bool AsksForHelp(std::span<const std::string> args);

// The season day of an option's date ("--from 05-01-1991"); std::invalid_argument, with the
// bad-usage line, for a text that is no date or a date outside the season.
int SeasonDayArgument(const std::string& option, const std::string& text);

// The end of a command whose text went to out: flushed, and when it could not all be written,
// "dugout <command>: the output could not be written" on err and the refused status; else done.
int FlushOrRefuse(std::ostream& out, std::ostream& err, std::string_view command);

}  // namespace dugout
