/*
 * Runs one command given on the command line, without the screen: the first word chooses the
 * handler, the rest are its arguments, and the result is the exit status. A request for help is
 * answered before anything else is done. Demo, import and backtest are then handed over with no
 * lock taken here, while the other commands have their name and part of their usage judged first
 * and run under a lock on the current folder. An exception from any of this ends as one line on
 * the error stream and a refusal.
 */
#include "app/Commands.h"

#include <algorithm>
#include <exception>
#include <istream>
#include <optional>
#include <ostream>

#include "cli/Backtest.h"
#include "cli/Check.h"
#include "cli/Export.h"
#include "cli/Import.h"
#include "cli/Reports.h"
#include "logic/SeasonFiles.h"

namespace dugout {

namespace {

// Adjacent literals are joined while compiling, so DUGOUT_DATA_FROM_PROGRAM and DUGOUT_DATA_DIR
// must be macros that expand to string literals. The command names are repeated by hand in
// RunCommand: a command added or renamed there needs its lines here too.
constexpr const char* kUsage =
    "Usage: dugout [/B] [--help] [--version]\n"
    "       dugout import FILE [--check] [--dates mdy|dmy]\n"
    "       dugout export [--from DATE] [--to DATE]\n"
    "       dugout report plays DATE | review DATE\n"
    "       dugout report scoreboard [all|day|night] [--units] | rules [all|day|night]\n"
    "       dugout report risk [all|day|night] [--csv]\n"
    "       dugout report breakdown month|price|side [all|day|night]\n"
    "       dugout backtest VARIANT [--split DATE] [all|day|night]\n"
    "       dugout check | repair [--drop-unindexed]\n"
    "       dugout demo DIR [--seed N]\n"
    "\n"
    "Full-screen season tracker and handicapper for baseball betting. Run it in the\n"
    "folder that holds (or will hold) the season files BASEDEX.D91 and BASESCH.D91.\n"
    "\n"
    "  /B         use the monochrome colour set (any letter case, anywhere on the line)\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Commands (on the season folder they run in, without the screen):\n"
    "  import     add games from CSV rows (FILE, or - for standard input) after the\n"
    "             last built date; the header names the columns, in any order among\n"
    "             others: date,away,home,daynight and any of line,total,away_score,\n"
    "             home_score. Commas, semicolons or tabs separate them (with the\n"
    "             last two, 7,5 is 7.5); rows of empty cells are skipped. Dates as\n"
    "             04-08-1991, 1991-04-08 or 4/8/1991: slashed ones in the order the\n"
    "             file's dates settle (13/4 is day first), or as --dates mdy|dmy\n"
    "             says. A line or total of 0 is one not entered; the scores come\n"
    "             both or neither. Every row is checked before anything is written;\n"
    "             --check only checks, and writes no file at all.\n"
    "               dugout import season.csv --check\n"
    "  export     every stored game as CSV, with its plays, grades and units won,\n"
    "             in the forms import reads back\n"
    "               dugout export --from 05-01-1991 --to 05-31-1991 > may.csv\n"
    "  report     the play sheet or review of a date, the scoreboard (with --units\n"
    "             its units won and return, and how likely luck alone would do as\n"
    "             well), each rule's figures, the season's risk (its running units\n"
    "             date by date, the largest fall, the longest runs; --csv the\n"
    "             running units for a spreadsheet), or its units by month, by band\n"
    "             of the price taken or by side, as text\n"
    "               dugout report plays 05-14-1991\n"
    "               dugout report review 05-14-1991\n"
    "               dugout report scoreboard night --units\n"
    "               dugout report rules\n"
    "               dugout report risk night\n"
    "               dugout report breakdown price\n"
    "  backtest   the season graded again with a changed rule table, beside the\n"
    "             tables as they stand: each category, all plays and each rule.\n"
    "             VARIANT is a file of changes, one a line, such as N3 off,\n"
    "             N3 line -180 -140 (above the first, below the second; - for\n"
    "             none), N3 totals 6.5 7.5 8 or N3 when night artificial; #\n"
    "             starts a comment. --split shows the games before DATE and from\n"
    "             it on apart\n"
    "               dugout backtest tighter-n3.txt --split 07-01-1991 night\n"
    "  check      read both season files and the statistics files and list every\n"
    "             fault, one a line; exit 0 when all are sound\n"
    "  repair     mend what check finds: rebuild BASEDEX.D91 from the games' own day\n"
    "             numbers, or with --drop-unindexed remove the games no date names;\n"
    "             each file changed is kept first as NAME.bak\n"
    "  demo       write a sample season (about 2,100 games) into a new or empty\n"
    "             folder\n"
    "               dugout demo ~/demo-season --seed 7\n"
    "Exit status: 0 done, 1 refused (bad rows, a damaged file, a folder in use),\n"
    "2 bad usage.\n"
    "\n"
    "Settings:\n"
    "  DUGOUT_DATA     folder of the shipped files (screen library, statistics) when\n"
    "                  they are not in the current folder; the installed folder\n"
    "                  (" DUGOUT_DATA_FROM_PROGRAM
    " from the program's folder, then\n"
    "                  " DUGOUT_DATA_DIR
    ") comes after it\n"
    "  DUGOUT_PRINTER  printer 1: a file or device, or '|command args' to pipe reports\n"
    "                  to a print command (default: append to PRINTER.TXT). The words\n"
    "                  split as a shell splits them, without running one: '...' and\n"
    "                  \"...\" group, a backslash escapes (in \"...\" only \\\" \\\\ \\$ \\`);\n"
    "                  nothing is expanded. Esc cancels a print that keeps you waiting.\n"
    "                  A setting naming one of the season's own files is refused.\n"
    "  NO_COLOR        treat the terminal as monochrome\n"
    "  DUGOUT_NO_MOUSE do not use the mouse\n";

}  // namespace

// Hands out the constant itself, not a copy: it stays valid for the whole run and is not the
// caller's to free.
const char* UsageText() {
  return kUsage;
}

// Tells by form alone whether a word could be a command: "import" passes, while "", "/B", "--help"
// and "-" do not. Known names are not looked up, so "imprt" passes as well and is refused later by
// RunCommand. Capitals pass too, though RunCommand matches lower case only, so "Import" ends there
// as an unknown command.
bool IsCommandWord(std::string_view word) {
  if (word.empty()) return false;
  for (char c : word) {
    // Compared as plain ranges, so the locale has no say, and the bytes of an accented letter fall
    // outside both.
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

int RunCommand(std::span<const std::string> words, std::ostream& out, std::ostream& err,
               std::istream& standardInput) {
  // Has to come before front(), which is undefined on an empty span.
  if (words.empty()) return UsageError(err, "missing command");
  const std::string& command = words.front();
  // A command without arguments gives an empty span here, not an error.
  const std::span<const std::string> args = words.subspan(1);
  for (const std::string& arg : args) {
    // Looked for in every place after the command, so "import season.csv --help" shows the text
    // and imports nothing. The command word is not yet judged: an unknown one followed by --help
    // also gets the text and counts as done.
    if (arg == "--help" || arg == "-h") {
      out << kUsage;
      return kDone;
    }
  }
  try {
    // Demo and import lock the season themselves: demo its own folder, import once its rows
    // are read.
    if (command == "demo") return RunDemo(args, out, err);
    // The one handler that is given standard input, which it needs when its FILE is "-".
    if (command == "import") return RunImport(args, out, err, standardInput);
    // The backtest reads its variant before it takes the lock, so a bad line is told as such
    // even while the folder is in use.
    if (command == "backtest") return RunBacktest(args, out, err);
    // This list and the returns at the end belong together: whatever passes here and has no return
    // of its own below is run as a report. A new command that runs under the lock needs both.
    if (command != "export" && command != "report" && command != "check" && command != "repair") {
      return UsageError(err, "unknown command '" + command + "'");
    }
    // Usage is judged before the lock, so a typing slip is told as such even while the folder
    // is in use.
    if (command == "report" && args.empty()) {
      // Only a missing kind is caught here; a wrong one, as in "report foo", goes on to RunReport
      // with the lock already taken.
      return UsageError(err, "report: missing plays, review or scoreboard");
    }
    if (command == "check" || command == "repair") {
      // Both commands share one judge, told apart by the command word; an empty result means the
      // arguments pass.
      if (auto usage = CheckUsageError(command, args)) return UsageError(err, *usage);
    }
    // Export, the reports and check only read, so an archived season in a folder that takes no
    // lock file is still theirs to read; repair writes. The import takes its own lock once its
    // rows are in hand.
    SeasonLock lock(".", command == "repair" ? SeasonLock::Use::kWrite : SeasonLock::Use::kRead);
    if (command == "export") return RunExport(args, out, err);
    if (command == "check") return RunCheck(args, out, err);
    if (command == "repair") return RunRepair(args, out, err);
    // Only "report" can still be left at this point, so it is not compared again.
    return RunReport(args, out, err);
  } catch (const std::exception& error) {
    // Goes to err and not to out, so that an export redirected into a file does not get the
    // message among its rows. What a handler had already written to out stays there. Anything
    // thrown that is not a std::exception passes on to the caller.
    err << "dugout " << command << ": " << error.what() << "\n";
    return kRefused;
  }
}

}  // namespace dugout
