/*
 * Grades the season's games again under a variant of the rule tables and prints the result. The
 * arguments are parsed first, then the variant file is read and checked, and only then is the
 * season locked and read, so a bad command line or variant never touches the season. Each game
 * visited is counted into one of two sets of figures, chosen by the split date. The report is
 * built in memory and written to the output at the end, so a failure while reading or grading
 * leaves only an error line.
 */
#include "cli/Backtest.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "cli/CommandStatus.h"
#include "logic/Backtest.h"
#include "logic/DATE2DAY.h"
#include "logic/RuleVariant.h"
#include "logic/SeasonFiles.h"
#include "logic/StoredSeason.h"
#include "ui/Printer.h"

namespace dugout {

namespace {

constexpr const char* kBacktestUsage =
    "usage: dugout backtest VARIANT [--split DATE] [all|day|night]";

// A variant is a few lines; a file far larger is no variant, and is not read whole.
constexpr std::size_t kMostVariantBytes = 64 * 1024;

// The defaults stand for what the command line leaves out. Day 0 can mean no split because
// SeasonDayArgument throws rather than return 0.
struct Arguments {
  std::string variant;
  int splitDay = 0;  // 0: the season whole
  Selection selection = Selection::kAll;
};

// How the report's heading names the games it grades.
const char* SelectionWords(Selection selection) {
  switch (selection) {
    case Selection::kDay:
      return "DAY";
    case Selection::kNight:
      return "NIGHT";
    // Leaves the switch for the return below it, which also gives the function a value on every
    // path.
    case Selection::kAll:
      break;
  }
  return "DAY & NIGHT";
}

// Options are taken out wherever they stand and the other words are kept in order, so "night
// --split DATE" and "--split DATE night" leave the same words. Every fault is thrown as
// std::invalid_argument, the one type RunBacktest turns into a usage error.
Arguments ParseArguments(std::span<const std::string> args) {
  Arguments parsed;
  std::vector<std::string> words;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string option = args[i];
    std::string value;
    // Both spellings end as the same option and value: "--split=05-01-1991" is cut after its first
    // 8 characters, leaving "05-01-1991".
    if (option.starts_with("--split=")) {
      value = option.substr(8);
      option = "--split";
    } else if (option == "--split") {
      if (i + 1 == args.size()) {
        throw std::invalid_argument(std::string("--split needs a date; ") + kBacktestUsage);
      }
      // Moves past the date, so that the loop does not take it for the variant's name.
      value = args[++i];
    } else if (option.starts_with("--")) {
      throw std::invalid_argument("unknown option " + option + "; " + kBacktestUsage);
    } else {
      words.push_back(option);
      continue;
    }
    // Tested before the new date is parsed, so a second --split is refused as a repeat even when
    // its date is bad.
    if (parsed.splitDay != 0) {
      throw std::invalid_argument(std::string("--split is given twice; ") + kBacktestUsage);
    }
    parsed.splitDay = SeasonDayArgument(option, value);
  }
  if (words.empty()) throw std::invalid_argument(std::string("missing VARIANT; ") + kBacktestUsage);
  if (words.size() > 2) {
    throw std::invalid_argument("unknown argument " + words[2] + "; " + kBacktestUsage);
  }
  parsed.variant = words[0];
  if (words.size() == 2) {
    const std::optional<Selection> selection = SelectionOfWord(words[1]);
    if (!selection) {
      throw std::invalid_argument("unknown selection " + words[1] + "; " + kBacktestUsage);
    }
    parsed.selection = *selection;
  }
  return parsed;
}

// The variant file's text, or why it cannot be had.
std::optional<std::string> VariantFileText(const std::string& name, std::string& why) {
  std::error_code error;
  // Asked first because on POSIX a folder can be opened for reading and fails only at the read. An
  // error from this test is passed over, and the open below then gives the reason.
  if (std::filesystem::is_directory(name, error)) {
    why = "a folder, not a file";
    return std::nullopt;
  }
  // Cleared so that an older failure is not reported as the reason for this one.
  errno = 0;
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    // The stream keeps no reason of its own; the failed open leaves it in errno.
    why = std::string("cannot be read") +
          (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
    return std::nullopt;
  }
  std::string text;
  char block[4096];
  // The last, short read marks the stream as failed but still counts its bytes, so they are
  // appended before the next read gives 0 and ends the loop. A file of exactly 65,536 bytes gets
  // one more read, which tells it from a longer one. At most one block past the limit is held.
  while (text.size() <= kMostVariantBytes && in.read(block, sizeof block).gcount() > 0) {
    text.append(block, static_cast<std::size_t>(in.gcount()));
  }
  // The end of the file also sets the fail state, so only bad() shows a real read error.
  if (in.bad()) {
    why = "cannot be read";
    return std::nullopt;
  }
  if (text.size() > kMostVariantBytes) {
    why = "more than " + std::to_string(kMostVariantBytes) +
          " bytes: a variant is a few lines, one change a line";
    return std::nullopt;
  }
  return text;
}

}  // namespace

int RunBacktest(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (AsksForHelp(args)) {
    out << kBacktestUsage << '\n';
    return kDone;
  }
  Arguments parsed;
  try {
    parsed = ParseArguments(args);
  } catch (const std::invalid_argument& bad) {
    err << "dugout backtest: " << bad.what() << '\n';
    return kBadUsage;
  }
  std::string why;
  const std::optional<std::string> text = VariantFileText(parsed.variant, why);
  if (!text) {
    err << "dugout backtest: " << parsed.variant << ": " << why << '\n';
    return kRefused;
  }
  const RuleVariant variant = ReadVariant(*text);
  // All the faults are listed at once, so the variant can be mended in one go.
  if (!variant.faults.empty()) {
    for (const VariantFault& fault : variant.faults) {
      err << parsed.variant << ':' << fault.line << ": " << fault.reason << '\n';
    }
    err << "dugout backtest: " << parsed.variant << ": nothing run (" << variant.faults.size()
        << (variant.faults.size() == 1 ? " line" : " lines") << " refused)\n";
    return kBadUsage;
  }

  // Only reads: an archived season that takes no lock file is still the backtest's to read.
  SeasonLock lock(".", SeasonLock::Use::kRead);
  PrintedReport report;
  try {
    StoredSeason season = StoredSeason::Read(".");
    const Tables& tables = FixedTables();
    // Two tables' worth of tallies a part: too large for the stack, and the part before the
    // split date only when there is one.
    const auto fromFigures = std::make_unique<BacktestFigures>();
    // Null without a split. The days visited start at 1, and none is below a splitDay of 0, so the
    // null pointer is never followed.
    const auto beforeFigures = parsed.splitDay != 0 ? std::make_unique<BacktestFigures>() : nullptr;
    const BacktestVariant prepared(variant.rules);
    season.VisitDates(
        1, season.LastDay(), [&](const IndexedDate& date, std::span<const GameRecord> games) {
          // The split date itself belongs to the later part: with a split on day 10, day 9 is
          // counted before it and day 10 from it on.
          BacktestFigures& part = date.day < parsed.splitDay ? *beforeFigures : *fromFigures;
          for (const GameRecord& game : games) {
            CountBacktestGame(part, game, parsed.selection, tables, prepared);
          }
        });
    report.Put("Backtest of " + parsed.variant + ": " + SelectionWords(parsed.selection) + ", " +
               std::to_string(variant.changes) + (variant.changes == 1 ? " change" : " changes") +
               " to the rule tables");
    report.EndLine();
    WriteVariantRules(report, variant.rules);
    report.EndLine();
    if (parsed.splitDay != 0) {
      const std::string date = SeasonDayDate(parsed.splitDay);
      WriteBacktest(report, *beforeFigures, "Games before " + date);
      report.EndLine();
      WriteBacktest(report, *fromFigures, "Games from " + date + " on");
    } else {
      WriteBacktest(report, *fromFigures, "The whole season");
    }
    report.EndLine();
    WriteBacktestNotes(report);
  } catch (const std::exception& failure) {
    err << "dugout backtest: " << failure.what() << '\n';
    return kRefused;
  }
  // Reached only when every part has been graded, so the output never holds half a report.
  out << report.Text();
  return FlushOrRefuse(out, err, "backtest");
}

}  // namespace dugout
