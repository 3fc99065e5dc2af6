/*
 * Gives the subcommands their shared endings, each turning a bad command line or a failed write
 * into a message and a status or an exception.
 */
#include "cli/CommandStatus.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>

#include "logic/DATE2DAY.h"
#include "logic/StoredSeason.h"
#include "logic/Tables.h"

namespace dugout {

int UsageError(std::ostream& err, const std::string& line) {
  err << "dugout: " << line << "\nTry 'dugout --help'.\n";
  return kBadUsage;
}

bool AsksForHelp(std::span<const std::string> args) {
  return std::any_of(args.begin(), args.end(),
                     [](const std::string& arg) { return arg == "--help" || arg == "-h"; });
}

int SeasonDayArgument(const std::string& option, const std::string& text) {
  const int day = SeasonDayOfText(text);
  // Day 0 means that the text gave no season day. DateToSerial then tells a real date outside the
  // season from a text that is no date.
  if (day == 0) {
    const bool isDate = DateToSerial(text) != kErrorSerial;
    throw std::invalid_argument(option + " " + text + ": " +
                                (isDate ? "not a date of the season (" + FixedTables().openingDay +
                                              " to " + FixedTables().lastTypedDate + ")"
                                        : std::string("not a date")));
  }
  return day;
}

int FlushOrRefuse(std::ostream& out, std::ostream& err, std::string_view command) {
  // Buffered text may fail only when it is flushed, on a full disk for instance, so the stream is
  // tested afterwards.
  out.flush();
  if (out) return kDone;
  err << "dugout " << command << ": the output could not be written\n";
  return kRefused;
}

}  // namespace dugout
