// Stand-ins for the export and report commands until they are built.
#include <ostream>

#include "cli/Commands.h"

namespace dugout {

int RunExport(std::span<const std::string>, std::ostream&, std::ostream& err) {
  err << "dugout: export: not built yet\n";
  return kRefused;
}

int RunReport(std::span<const std::string>, std::ostream&, std::ostream& err) {
  err << "dugout: report: not built yet\n";
  return kRefused;
}

}  // namespace dugout
