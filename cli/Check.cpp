/*
 * Reads the folder's two season files into one SeasonContents and judges it with SeasonFaults, for
 * both commands. Check prints the faults, the notes and a summary. Repair takes one of two ways:
 * it cuts the game file back to the games the index names, or replaces the index with one built
 * from the games' day numbers. Its refusals all come before the first write, since their message
 * says that nothing was written. After a change the folder is read again, and what is then found
 * sets the exit status. Files that cannot be opened or read end either command with an exception.
 */
#include "cli/Check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <ostream>
#include <system_error>

#include "cli/CommandStatus.h"
#include "logic/DATE2DAY.h"
#include "logic/DataFiles.h"
#include "logic/Files.h"
#include "logic/PlaySheet.h"
#include "logic/TeamStats.h"

namespace dugout {

namespace {

namespace fs = std::filesystem;

// Takes the error number as an argument because errno may change before the exception is built.
// Being noreturn, it lets callers carry on below without a return of their own.
[[noreturn]] void Fail(const fs::path& path, const std::string& what, int error) {
  throw FileFailure(path, what, error);
}

// Reads one season file whole, its records decoded: every whole record, and whether a part of
// one follows them.
template <typename Record>
std::vector<Record> ReadRecords(const fs::path& path, std::size_t length,
                                Record (*decode)(std::span<const std::uint8_t>), bool& torn) {
  // Set before the early return, so a missing file counts as empty and not as torn.
  torn = false;
  if (!SeasonFileThere(path)) return {};
  const WholeFile file = RecordFile(path, length, RecordAccess::kReadOnly).ReadAll();
  // An empty file has no part of a record in it, whatever WholeRecords says of it.
  torn = !file.WholeRecords() && file.length > 0;
  // The division drops a partial record at the end: with records of 10 bytes, a file of 25 gives 2
  // whole ones and is torn.
  const int whole = static_cast<int>(file.length / static_cast<std::int64_t>(length));
  std::vector<Record> records;
  // Record numbers start at 1. The smaller of the two counts keeps the loop within the records
  // actually held, even if the length promises more.
  for (int n = 1; n <= std::min(whole, file.records.Count()); ++n) {
    records.push_back(decode(file.records.Record(n)));
  }
  return records;
}

// The file byte for byte, with any partial record at its end, which decoding into records would
// lose. Both the kept copy and the cut file are made from this.
std::vector<std::uint8_t> RawBytes(const fs::path& path) {
  std::vector<std::uint8_t> bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail(path, "cannot be opened", errno);
  std::uint8_t block[65536];
  while (true) {
    const ssize_t got = ::read(fd, block, sizeof block);
    // A signal broke the read off before any byte came, so it is simply tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Saved first, since close may overwrite errno.
      const int error = errno;
      ::close(fd);
      Fail(path, "cannot be read", error);
    }
    // Zero bytes mean the end of the file. A short read does not, so the loop goes on after one.
    if (got == 0) break;
    bytes.insert(bytes.end(), block, block + got);
  }
  ::close(fd);
  return bytes;
}

// Keeps the file as NAME.bak before it changes; a missing file has nothing to keep.
std::string KeepCopy(const fs::path& path) {
  const std::string name = path.filename().string();
  if (!SeasonFileThere(path)) return name + " was not there: nothing to keep.";
  fs::path copy = path;
  // += joins the suffix to the name itself, where /= would make it an entry inside a folder.
  copy += ".bak";
  // A failure here throws out of the repair before the caller reaches its own write, so the
  // original is not changed without a copy.
  ReplaceFile(copy, RawBytes(path));
  return "Kept the old " + name + " as " + copy.filename().string() + ".";
}

std::string Plural(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Index records that are not usable, such as those of skipped days, are passed over, so the count
// can be lower than the number of index records.
int DateCount(const std::vector<DateIndexRecord>& index) {
  int dates = 0;
  for (const DateIndexRecord& record : index) dates += IsUsableIndexRecord(record) ? 1 : 0;
  return dates;
}

// One line per date whose games' stored plays are not what the rules give their fields now.
std::vector<std::string> PlayNotes(const SeasonContents& season, const Tables& tables) {
  // The map keeps its days sorted, so the notes come out in date order whatever order the games
  // are in.
  std::map<int, std::vector<int>> differing;  // day -> game records
  for (const DatedGame& dated : SoundDatedGames(season, tables)) {
    // dated.record counts from 1 and the vector from 0.
    const GameRecord& game = season.games[static_cast<std::size_t>(dated.record - 1)];
    if (StoredPlaysDiffer(game, tables)) {
      differing[dated.day].push_back(dated.record);
    }
  }
  std::vector<std::string> notes;
  for (const auto& [day, records] : differing) {
    std::string list;
    for (std::size_t k = 0; k < records.size(); ++k) {
      list += (k == 0 ? "" : ", ") + std::to_string(records[k]);
    }
    notes.push_back("note: " + SeasonDayDate(day) + ": the stored plays of " +
                    (records.size() == 1 ? "game record " : "game records ") + list +
                    " differ from what the rules give their fields now: run Predictions on " +
                    SeasonDayDate(day) + ".");
  }
  return notes;
}

// Kept apart because the two weigh differently: faults make check give kRefused, notes leave its
// status alone.
struct StatisticsCheck {
  std::vector<std::string> faults;  // one line per damaged file
  std::vector<std::string> notes;   // files not there, whose figures read as zeros
};

// A statistics file that is not there is a season without past figures, as the screens take it;
// one that is there and damaged shows figures no real record holds.
StatisticsCheck CheckStatisticsFiles(const StatisticsPaths& paths) {
  StatisticsCheck check;
  for (const std::string& path : {paths.situations, paths.totals, paths.headToHead}) {
    const std::vector<std::string> faults = StatisticsFileFaults(path);
    if (faults.empty()) continue;
    // The match is on the whole list: exactly one fault with exactly this text. If
    // StatisticsFileFaults words it otherwise, a missing file is reported as a damaged one.
    if (faults == std::vector<std::string>{"not found"}) {
      check.notes.push_back("note: " + path +
                            ": not found: the statistics screens show zeros for its figures.");
    } else {
      check.faults.push_back(StatisticsDamageLine(path, faults));
    }
  }
  return check;
}

std::string SoundLine(const SeasonContents& season) {
  return "The season is sound: " + Plural(static_cast<int>(season.games.size()), "game", "games") +
         " on " + Plural(DateCount(season.index), "date", "dates") + ".";
}

// The way to the part of a record a game file ends in, after a "; ", or nothing.
std::string TornHint(const SeasonContents& season) {
  // Only --drop-unindexed shortens the game file. Rebuilding the index leaves a torn end where it
  // is, so the messages point to the other way.
  return season.gamesTorn ? std::string(
                                "; 'dugout repair --drop-unindexed' cuts off the part of a "
                                "record at the end of ") +
                                kGameFileName
                          : std::string();
}

// What is left wrong after a repair, told in one line; the status to exit with.
int Outcome(const fs::path& folder, std::ostream& out) {
  // Read afresh from disk, so the verdict is on the files as they now stand and not on what the
  // repair meant to write.
  const SeasonContents after = ReadSeasonContents(folder);
  const std::vector<std::string> left = SeasonFaults(after, FixedTables());
  if (left.empty()) {
    out << SoundLine(after) << "\n";
    return kDone;
  }
  out << Plural(static_cast<int>(left.size()), "fault remains", "faults remain")
      << ": 'dugout check' lists " << (left.size() == 1 ? "it" : "them") << TornHint(after)
      << ".\n";
  return kRefused;
}

// To be called only before the first write, as its message promises.
int Refuse(std::ostream& err, const std::string& why) {
  err << "dugout repair: " << why << "; nothing written.\n";
  return kRefused;
}

}  // namespace

SeasonContents ReadSeasonContents(const fs::path& folder) {
  SeasonContents season;
  season.index = ReadRecords<DateIndexRecord>(folder / kDateIndexFileName, kDateIndexRecordLength,
                                              &DecodeDateIndex, season.indexTorn);
  season.games = ReadRecords<GameRecord>(folder / kGameFileName, kGameRecordLength, &DecodeGame,
                                         season.gamesTorn);
  return season;
}

std::optional<std::string> CheckUsageError(const std::string& command,
                                           std::span<const std::string> args) {
  // The first bad argument is the one reported. For check any argument is bad, while for repair
  // --drop-unindexed may be repeated without harm.
  for (const std::string& arg : args) {
    if (command == "check") return "check: takes no arguments ('" + arg + "' given)";
    if (arg != "--drop-unindexed") return "repair: unknown argument '" + arg + "'";
  }
  return std::nullopt;
}

int RunCheck(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (auto usage = CheckUsageError("check", args)) return UsageError(err, *usage);
  const Tables& tables = FixedTables();
  const SeasonContents season = ReadSeasonContents(".");
  // Each line names its file; faults of files other than the season's join these.
  std::vector<std::string> faults = SeasonFaults(season, tables);
  for (const std::string& fault : faults) out << fault << "\n";
  for (const std::string& note : PlayNotes(season, tables)) out << note << "\n";
  const StatisticsCheck statistics = CheckStatisticsFiles(FindStatisticsFiles());
  for (const std::string& note : statistics.notes) out << note << "\n";
  for (const std::string& fault : statistics.faults) out << fault << "\n";
  // This summary speaks of the season files alone, so it can say the season is sound while the
  // statistics files are damaged.
  if (faults.empty()) {
    out << SoundLine(season) << "\n";
  } else {
    out << "The season is not sound: " << Plural(static_cast<int>(faults.size()), "fault", "faults")
        << " in " << Plural(static_cast<int>(season.index.size()), "index record", "index records")
        << " and " << Plural(static_cast<int>(season.games.size()), "game record", "game records")
        << ".\n";
  }
  // The shipped figures are not the season, but the screens show them beside it.
  if (!statistics.faults.empty()) {
    out << "The statistics files are not sound: "
        << Plural(static_cast<int>(statistics.faults.size()), "file is", "files are")
        << " damaged.\n";
  }
  // Either kind of fault gives the refused status. Notes, such as plays that differ from the
  // rules, do not.
  return faults.empty() && statistics.faults.empty() ? kDone : kRefused;
}

int RunRepair(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (auto usage = CheckUsageError("repair", args)) return UsageError(err, *usage);
  // The usage check has let nothing but --drop-unindexed through, so having any argument at all
  // means that option.
  const bool dropUnindexed = !args.empty();
  const Tables& tables = FixedTables();
  const fs::path folder = ".";
  for (const char* name : {kDateIndexFileName, kGameFileName}) {
    std::error_code error;
    // symlink_status looks at the link itself and not at its target. With the error code passed, a
    // missing file does not throw and is no link, so a lost index can still be rebuilt.
    if (fs::is_symlink(fs::symlink_status(folder / name, error))) {
      return Refuse(err, std::string(name) +
                             " is a symbolic link: repair changes only the folder's own files");
    }
  }
  const SeasonContents season = ReadSeasonContents(folder);
  const std::vector<std::string> faults = SeasonFaults(season, tables);
  if (faults.empty()) {
    out << "Nothing to repair. " << SoundLine(season) << "\n";
    return kDone;
  }
  const int games = static_cast<int>(season.games.size());
  const int lastIndexed = LastIndexedGame(season.index);

  if (dropUnindexed) {
    // The cut trusts the index to say where the season's games end, so any fault in the index
    // rules it out.
    const std::vector<std::string> indexFaults = IndexFaults(season);
    if (!indexFaults.empty()) {
      return Refuse(err, std::string(kDateIndexFileName) + " is itself damaged (" +
                             Plural(static_cast<int>(indexFaults.size()), "fault", "faults") +
                             ": 'dugout check' lists " + (indexFaults.size() == 1 ? "it" : "them") +
                             "), so it cannot say which games are "
                             "the season's: 'dugout repair' rebuilds it");
    }
    // A lost or emptied index says nothing of which games are the season's: it would take them
    // all.
    if (lastIndexed == 0 && games > 0) {
      return Refuse(err, std::string(kDateIndexFileName) + " names no games, so all " +
                             std::to_string(games) +
                             " would go: 'dugout repair' rebuilds it from their day numbers");
    }
    // A torn end is reason enough to go on, even when no whole record follows the last indexed
    // game.
    if (games == lastIndexed && !season.gamesTorn) {
      return Refuse(err, std::string("no game records follow the last indexed game ") +
                             std::to_string(lastIndexed) +
                             ": the faults are in the games' own fields ('dugout check' lists "
                             "them)");
    }
    const fs::path path = folder / kGameFileName;
    std::vector<std::uint8_t> bytes = RawBytes(path);
    // The copy has to be made before the file is replaced, or it would hold the cut file instead
    // of the old one.
    out << KeepCopy(path) << "\n";
    // One cut takes off both the unindexed records and a partial one. With 120 games and 100
    // indexed, the first 100 records stay and 101 to 120 go.
    bytes.resize(static_cast<std::size_t>(lastIndexed) * kGameRecordLength);
    ReplaceFile(path, bytes);
    if (games > lastIndexed) {
      out << "Removed game records " << lastIndexed + 1 << " to " << games << " ("
          << Plural(games - lastIndexed, "game", "games") << ") from " << kGameFileName
          << ": no date named them.\n";
    }
    if (season.gamesTorn) {
      out << "Cut off the part of a record at the end of " << kGameFileName << ".\n";
    }
    return Outcome(folder, out);
  }

  // A sound index is the season's word on its dates: the day numbers may add dates after it,
  // never move a game it names.
  const bool indexSound = IndexFaults(season).empty();
  // With every game already named there is nothing for a rebuilt index to add, so the faults must
  // lie elsewhere.
  if (indexSound && games == lastIndexed) {
    return Refuse(err, std::string(kDateIndexFileName) +
                           " is sound and names every game: what is wrong is beyond repair "
                           "('dugout check' lists it" +
                           TornHint(season) + ")");
  }
  // Offered only where the option would not be turned down at once: it refuses a damaged index and
  // one that names no games.
  const std::string dropHint =
      indexSound && lastIndexed > 0
          ? " ('dugout repair --drop-unindexed' removes the games past the last indexed "
            "one)"
          : "";
  const ImpliedIndex implied = RebuildIndex(season.games, tables);
  if (!implied.index) {
    return Refuse(err,
                  "the games' day numbers do not give one index: " + implied.whyNot + dropHint);
  }
  // A sound index is replaced only by one that keeps its dates. A damaged index has no such claim,
  // so the test is skipped for it.
  if (indexSound && !KeepsTheDatesOf(*implied.index, season.index)) {
    return Refuse(err, "the games' day numbers do not keep the dates " +
                           std::string(kDateIndexFileName) + " names" + dropHint);
  }
  const fs::path path = folder / kDateIndexFileName;
  // The new index is encoded in full before anything is written.
  std::vector<std::uint8_t> bytes;
  for (const DateIndexRecord& record : *implied.index) {
    const DateIndexBytes encoded = EncodeDateIndex(record);
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
  }
  out << KeepCopy(path) << "\n";
  ReplaceFile(path, bytes);
  out << "Rebuilt " << kDateIndexFileName
      << " from the games' day numbers: " << Plural(DateCount(*implied.index), "date", "dates")
      << " naming " << Plural(games, "game", "games") << " (it named " << lastIndexed << ").\n";
  // A rebuilt index can still leave faults in the games themselves, so success is not taken for
  // granted here.
  return Outcome(folder, out);
}

}  // namespace dugout
