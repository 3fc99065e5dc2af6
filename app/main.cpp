// dugout: season tracker and handicapper for baseball betting.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/DUGOUT.h"
#include "ui/CursesBackend.h"
#include "ui/Flow.h"

// A first argument made only of letters runs a subcommand on the standard streams; anything else
// leads to the full-screen program. There, help and version are answered before the terminal is
// opened. The other arguments reach RunDugout as one string, and its result is the exit status
// unless an exception decides it.
int main(int argc, char** argv) {
  if (argc > 1 && dugout::IsCommandWord(argv[1])) {
    // A full disk or a size limit must come back as an error to report, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> words(argv + 1, argv + argc);
    const int status = dugout::RunCommand(words, std::cout, std::cerr, std::cin);
    // Flushed before the test, since a failed write may surface only now; it then overrides even a
    // zero status.
    std::cout.flush();
    return std::cout ? status : dugout::kRefused;
  }
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(dugout::UsageText(), stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("dugout %s\n", DUGOUT_VERSION);
      return 0;
    }
    // Arguments "/b" and "x" become "/b x".
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += argv[i];
  }

  int status = 0;
  try {
    dugout::CursesBackend backend;
    dugout::Console console(backend);
    // This inner handler still has a live console to clear; the outer ones run after console and
    // backend are destroyed.
    try {
      status = dugout::RunDugout(console, commandLine);
    } catch (const dugout::ProgramEnd& end) {
      console.SetTextAttribute(dugout::attr::kNormal);
      console.ClearScreen();
      console.Present();
      status = end.status;
    }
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
