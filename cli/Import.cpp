#include "cli/Import.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

#include "cli/CommandStatus.h"
#include "logic/DATE2DAY.h"
#include "logic/DemoSeason.h"
#include "logic/IndexRefusal.h"
#include "logic/PlaySheet.h"

namespace dugout {

namespace {

std::string Summary(const ImportRows& rows) {
  const int games = rows.GameCount();
  std::string text = std::to_string(games) + (games == 1 ? " game" : " games") + " on " +
                     std::to_string(rows.dates.size()) +
                     (rows.dates.size() == 1 ? " date" : " dates");
  if (!rows.dates.empty()) {
    text += " (" + SeasonDayDate(rows.dates.front().day) + " to " +
            SeasonDayDate(rows.dates.back().day) + ")";
  }
  return text;
}

// A read stopped at a bound, told in one line.
int RefuseRead(const ImportInput& input, std::ostream& err) {
  err << "dugout import: " << *input.refusal << "; nothing imported\n";
  return kRefused;
}

// Checks the rows read against the season and (unless only checking) appends them; the status
// to exit with.
int ImportText(const std::filesystem::path& folder, Season& season, const ImportInput& input,
               const std::string& name, bool checkOnly, std::ostream& out, std::ostream& err) {
  if (input.refusal) return RefuseRead(input, err);
  SeasonEnd end;
  if (auto refusal = CheckSeasonForAppend(folder, season, end)) {
    err << "dugout import: " << *refusal << "\n";
    return kRefused;
  }
  const ImportRows rows = PlaceImportRows(input, name, end);
  for (const std::string& error : rows.errors) err << "dugout import: " << error << "\n";
  if (!rows.errors.empty()) {
    err << "dugout import: " << name << ": nothing imported (" << rows.errors.size()
        << (rows.errors.size() == 1 ? " row" : " rows") << " refused)\n";
    return kRefused;
  }
  if (checkOnly) {
    out << name << ": " << Summary(rows) << " would be imported; nothing written.\n";
    return kDone;
  }
  AppendDates(season, end, rows.dates, FixedTables());
  out << "Imported " << Summary(rows) << ".\n";
  return kDone;
}

}  // namespace

std::optional<std::string> CheckSeasonForAppend(const std::filesystem::path& folder, Season& season,
                                                SeasonEnd& end) {
  end = {};
  if (auto refusal = SeasonIndexRefusal(season)) return refusal;
  // A folder with no index yet is an empty season; opening it would create the file before a
  // single row is known to be good.
  if (!SeasonFileThere(folder / kDateIndexFileName)) return std::nullopt;
  end = season.ReadSeasonEnd();
  if (end.LastDay >= LastBuildableDay(FixedTables())) {
    return "The season is built to its last day, " + FixedTables().lastTypedDate +
           ": no later date can be built.";
  }
  return std::nullopt;
}

void AppendDates(Season& season, const SeasonEnd& end, const std::vector<ImportDate>& dates,
                 const Tables& tables) {
  SeasonAppend plan = PlanAppend(end, dates);
  if (plan.games.empty()) return;
  for (GameRecord& game : plan.games) {
    const Plays plays = PlaysOf(game, tables);
    game.TotalPlay = plays.TotalPlay;
    game.SidePlay = plays.SidePlay;
  }
  season.AppendGamesAndIndex(plan.firstGame, plan.games, plan.firstDay, plan.index);
}

int RunImport(std::span<const std::string> args, std::ostream& out, std::ostream& err,
              std::istream& standardInput) {
  std::optional<std::string> file;
  bool checkOnly = false;
  ImportDateOrder order = ImportDateOrder::kSettledByFile;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--check") {
      checkOnly = true;
    } else if (arg == "--dates") {
      if (i + 1 == args.size()) return UsageError(err, "import: --dates needs mdy or dmy");
      const std::string& value = args[++i];
      if (value != "mdy" && value != "dmy") {
        return UsageError(err, "import: --dates '" + value + "' is not mdy or dmy");
      }
      order = value == "mdy" ? ImportDateOrder::kMonthFirst : ImportDateOrder::kDayFirst;
    } else if (arg != "-" && arg.starts_with("-")) {
      return UsageError(err, "import: unknown option '" + arg + "'");
    } else if (file) {
      return UsageError(err, "import: one FILE only ('" + arg + "' is a second)");
    } else {
      file = arg;
    }
  }
  if (!file) return UsageError(err, "import: missing FILE (a CSV file, or - for standard input)");

  // The rows are read and checked before the season is locked: a pipe or a FIFO keeps the import
  // waiting for as long as its writer likes, and the season must stay free meanwhile.
  ImportInput input;
  std::string name = *file;
  if (*file == "-") {
    name = "(standard input)";
    input = ReadImportInput(standardInput, name, FixedTables(), order);
  } else {
    std::error_code error;
    if (std::filesystem::is_directory(*file, error)) {
      err << "dugout import: " << *file << ": a folder, not a file\n";
      return kRefused;
    }
    errno = 0;
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
      // The stream keeps no reason of its own; the failed open leaves it in errno.
      err << "dugout import: " << *file << ": cannot be read"
          << (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()) << "\n";
      return kRefused;
    }
    input = ReadImportInput(in, name, FixedTables(), order);
    if (!input.refusal && in.bad()) {
      err << "dugout import: " << *file << ": cannot be read\n";
      return kRefused;
    }
  }
  if (input.refusal) return RefuseRead(input, err);
  // The one place the import takes the season's lock, once its rows are in hand. A check only
  // reads, so an archived season (read-only files, no lock file) can still be checked against.
  SeasonLock lock(".", checkOnly ? SeasonLock::Use::kRead : SeasonLock::Use::kWrite);
  Season season(".", checkOnly ? RecordAccess::kReadOnly : RecordAccess::kReadWrite);
  return ImportText(".", season, input, name, checkOnly, out, err);
}

int RunDemo(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> folder;
  std::uint64_t seed = kDefaultDemoSeed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--seed") {
      if (i + 1 == args.size()) return UsageError(err, "demo: --seed needs a number");
      const std::string& value = args[++i];
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
      if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
        return UsageError(err, "demo: --seed '" + value + "' is not a whole number 0 or more");
      }
    } else if (arg.starts_with("-")) {
      return UsageError(err, "demo: unknown option '" + arg + "'");
    } else if (folder) {
      return UsageError(err, "demo: one DIR only ('" + arg + "' is a second)");
    } else {
      folder = arg;
    }
  }
  if (!folder) return UsageError(err, "demo: missing DIR (the folder to write the season into)");

  const std::filesystem::path path(*folder);
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error || !std::filesystem::is_directory(path)) {
    err << "dugout demo: " << *folder << ": cannot be made a folder"
        << (error ? ": " + error.message() : std::string()) << "\n";
    return kRefused;
  }
  SeasonLock lock(path);
  for (const char* name : {kDateIndexFileName, kGameFileName}) {
    if (std::filesystem::exists(std::filesystem::symlink_status(path / name))) {
      err << "dugout demo: " << (path / name).string()
          << ": the folder already holds a season; the demo needs a new or empty one\n";
      return kRefused;
    }
  }
  const std::string csv = DemoSeasonCsv(seed, FixedTables());
  std::ostringstream said;
  int status = kRefused;
  try {
    Season season(path);
    status = ImportText(path, season, ReadImportText(csv, "demo", FixedTables()), "demo", false,
                        said, err);
  } catch (...) {
    // The files were not there when the lock was taken, so they are the demo's own: a season cut
    // off by a full disk would be taken for a real one, and would make the next demo refuse the
    // folder.
    std::error_code ignored;
    for (const char* name : {kDateIndexFileName, kGameFileName}) {
      std::filesystem::remove(path / name, ignored);
    }
    throw;
  }
  if (status == kDone) {
    out << "Wrote a demo season (seed " << seed << ") into " << *folder << ": "
        << said.str().substr(std::string("Imported ").size());
  }
  return status;
}

}  // namespace dugout
