// `dugout check` and `dugout repair`: the season files' soundness told, and what can be mended
// from the files' own records mended, with the old files kept.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>

#include "logic/SeasonCheck.h"

namespace dugout {

// Both files of the folder read without creating them (a missing file reads as empty).
SeasonContents ReadSeasonContents(const std::filesystem::path& folder);

// Why the arguments of `check` or `repair` (command) are not its usage, in the line UsageError
// gives; nothing when they are.
std::optional<std::string> CheckUsageError(const std::string& command,
                                           std::span<const std::string> args);

// `check`: one line per fault, then the notes, then a summary; kDone when the season is sound,
// kRefused when not. args are those after the word, the season folder's lock already held.
int RunCheck(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// `repair [--drop-unindexed]`, on the current folder under its lock: rebuilds the index from the
// games' day numbers, or with --drop-unindexed cuts off the game records past the last indexed
// game; each file is copied to NAME.bak before it is changed. kDone when the season is sound
// afterwards, kRefused when nothing could be done or faults remain.
int RunRepair(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace dugout
