#include "cli/CommandStatus.h"

#include <algorithm>
#include <ostream>

namespace dugout {

int UsageError(std::ostream& err, const std::string& line) {
  err << "dugout: " << line << "\nTry 'dugout --help'.\n";
  return kBadUsage;
}

bool AsksForHelp(std::span<const std::string> args) {
  return std::any_of(args.begin(), args.end(),
                     [](const std::string& arg) { return arg == "--help" || arg == "-h"; });
}

int FlushOrRefuse(std::ostream& out, std::ostream& err, std::string_view command) {
  out.flush();
  if (out) return kDone;
  err << "dugout " << command << ": the output could not be written\n";
  return kRefused;
}

}  // namespace dugout
