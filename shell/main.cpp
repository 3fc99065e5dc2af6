// dugout: season tracker and handicapper for baseball betting.
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Export.h"
#include "cli/Reports.h"
#include "season/SeasonFiles.h"
#include "shell/DUGOUT.h"
#include "ui/CursesBackend.h"
#include "ui/Flow.h"

namespace {

// The pieces are joined at compile time, so DUGOUT_DATA_FROM_PROGRAM and DUGOUT_DATA_DIR must be
// string literals.
constexpr const char* kUsage =
    "Usage: dugout [/B] [--help] [--version]\n"
    "\n"
    "Full-screen season tracker and handicapper for baseball betting. Run it in the\n"
    "folder that holds (or will hold) the season files BASEDEX.D91 and BASESCH.D91.\n"
    "\n"
    "  /B         use the monochrome colour set (any letter case, anywhere on the line)\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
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

// The exit status is 1 when the terminal is refused or export or report throws, and 70 for any
// other exception; otherwise it is what the program or subcommand gives.
int main(int argc, char** argv) {
  // export / report, until the subcommand dispatcher takes them over.
  if (argc >= 2 && (std::strcmp(argv[1], "export") == 0 || std::strcmp(argv[1], "report") == 0)) {
    const std::vector<std::string> args(argv + 2, argv + argc);
    try {
      // Held until the subcommand has returned its status. If another copy has the folder, the
      // constructor throws and the handler below prints the reason.
      const dugout::SeasonLock lock(".");
      return std::strcmp(argv[1], "export") == 0 ? dugout::RunExport(args, std::cout, std::cerr)
                                                 : dugout::RunReport(args, std::cout, std::cerr);
    } catch (const std::exception& error) {
      std::cerr << "dugout " << argv[1] << ": " << error.what() << '\n';
      return 1;
    }
  }
  std::string commandLine;
  // The words are joined with single blanks into the one line RunDugout takes. Help and version
  // return as soon as they are met, before the terminal is touched.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("dugout %s\n", DUGOUT_VERSION);
      return 0;
    }
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += argv[i];
  }

  int status = 0;
  try {
    dugout::CursesBackend backend;
    dugout::Console console(backend);
    // The inner try keeps the console alive while ProgramEnd is handled, so the screen can still
    // be cleared; the exception's status becomes the exit status.
    try {
      status = dugout::RunDugout(console, commandLine);
    } catch (const dugout::ProgramEnd& end) {
      console.SetTextAttribute(dugout::attr::kNormal);
      console.ClearScreen();
      console.Present();
      status = end.status;
    }
    // Reached after a normal return and after ProgramEnd. Other exceptions skip it, but unwinding
    // destroys the console and the backend before a handler below prints its message.
    backend.Close();
  } catch (const dugout::TerminalRefused& refused) {
    std::fprintf(stderr, "dugout: %s\n", refused.what());
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "dugout: %s\n", error.what());
    return 70;
  }
  return status;
}
