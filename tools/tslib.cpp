// tslib: compiles screen sources into the screen library and looks inside libraries.
#include <cctype>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/ToolMain.h"
#include "ui/Console.h"
#include "ui/CursesBackend.h"
#include "ui/Flow.h"
#include "ui/SCRNDISP.h"
#include "ui/ScreenSource.h"

namespace {

using namespace dugout;

constexpr const char* kUsage =
    "usage: tslib compile -o OUT.TSL FILE.scr...   compile screen sources into a library\n"
    "       tslib list LIB                         name, rows, transition, rectangle of each\n"
    "       tslib decompile LIB NAME               print the named screen's source\n"
    "       tslib show LIB NAME                    paint the screen here; any key ends\n"
    "       tslib --help\n"
    "LIB without '.' means LIB.TSL.\n";

using tool::UsageError;

// Takes options and sources in any order; the sources keep their order on the way into
// BuildLibrary, and a repeated -o replaces the earlier name.
int Compile(const std::vector<std::string>& args) {
  std::string output;
  std::vector<std::string> inputs;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o") {
      if (++i == args.size()) throw UsageError{"-o needs a file name"};
      output = args[i];
    } else {
      inputs.push_back(args[i]);
    }
  }
  if (output.empty()) throw UsageError{"compile needs -o OUT.TSL"};
  if (inputs.empty()) throw UsageError{"compile needs at least one screen source"};

  std::vector<ScreenSource> screens;
  // Every source is read and the library built in memory before the output is touched, so an error
  // in the last source leaves an existing library as it was.
  for (const std::string& input : inputs) screens.push_back(ReadScreenSource(input));
  std::vector<std::uint8_t> bytes = BuildLibrary(screens);

  tool::WriteWhole(output, bytes);
  return 0;
}

// Asks for the size first, because the caller has to supply the buffer. A size of 0 counts as
// failure and skips the load; either failure gives the same message, so callers receive a loaded
// library or an exception.
LibraryImage Load(const std::string& name) {
  int words = LibraryWords(name);
  LibraryImage library(static_cast<std::size_t>(words) + 1);
  if (words == 0 || LoadLibrary(name, library) != 0) {
    throw std::runtime_error(name + ": not a screen library (missing, too short, or wrong marker)");
  }
  return library;
}

int List(const std::vector<std::string>& args) {
  if (args.size() != 1) throw UsageError{"list takes one library"};
  LibraryImage library = Load(args[0]);
  // An empty directory is an error only when the first word is not 0; with 0 there, the library
  // simply lists no screens and just the heading is printed.
  if (library[0] != 0 && LibraryDirectory(library).empty()) {
    throw std::runtime_error(args[0] + ": the directory runs past the end of the file");
  }
  std::printf("%-8s  %4s  %10s  %s\n", "name", "rows", "transition",
              "rect (top left bottom right)");
  for (const ScreenEntry& entry : LibraryDirectory(library)) {
    std::printf("%-8s  %4d  %10d  ", entry.Name().c_str(), entry.rows, entry.transition);
    // Name, rows and transition come from the directory, the rectangle from the record itself. A
    // damaged record therefore spoils only its own line, and the listing goes on.
    if (auto record = DecodeScreen(library, entry)) {
      std::printf("%d %d %d %d\n", record->top, record->left, record->bottom, record->right);
    } else {
      std::printf("damaged record at word %u\n", static_cast<unsigned>(entry.position));
    }
  }
  return 0;
}

ScreenEntry Find(const LibraryImage& library, const std::string& libraryName, std::string name) {
  // The same normalisation the program applies before it looks a screen up.
  auto first = name.find_first_not_of(' ');
  // Trims spaces at both ends: in ' menu ' the first letter is at 1 and the last at 4, so 4
  // characters are kept. A blank name becomes empty, as the positions would be npos.
  name =
      first == std::string::npos ? "" : name.substr(first, name.find_last_not_of(' ') - first + 1);
  // The cast to unsigned char is required, since toupper is undefined for negative values other
  // than EOF.
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  auto entry = FindScreen(library, name);
  if (!entry) throw std::runtime_error(libraryName + ": no screen named '" + name + "'");
  return *entry;
}

// Find fails when the name is not in the directory, ScreenFromLibrary when the record cannot be
// read, so the two cases get different messages. The source goes to standard output and can be
// redirected into a file.
int Decompile(const std::vector<std::string>& args) {
  if (args.size() != 2) throw UsageError{"decompile takes a library and a screen name"};
  LibraryImage library = Load(args[0]);
  ScreenEntry entry = Find(library, args[0], args[1]);
  auto screen = ScreenFromLibrary(library, entry);
  if (!screen)
    throw std::runtime_error(args[0] + ": the record of '" + entry.Name() + "' is damaged");
  std::cout << FormatScreenSource(*screen);
  return 0;
}

int Show(const std::vector<std::string>& args) {
  if (args.size() != 2) throw UsageError{"show takes a library and a screen name"};
  LibraryImage library = Load(args[0]);
  ScreenEntry entry = Find(library, args[0], args[1]);
  // Checked before the terminal is taken over, so the reason prints on a normal screen.
  if (!DecodeScreen(library, entry)) {
    throw std::runtime_error(args[0] + ": the record of '" + entry.Name() + "' is damaged");
  }

  // Declared before the console that works through it, so it is also destroyed after it.
  CursesBackend backend;
  Console console(backend);
  int status = 0;
  try {
    status = ShowLibraryScreen(console, library, args[1]);
    // Waits only when the screen was painted; after a failure there is nothing to look at and the
    // message should come at once.
    if (status == 0) console.WaitKeyText();
  } catch (const ProgramEnd& end) {
    // The terminal is given back before leaving, and the status carried by the exception becomes
    // the tool's exit status.
    backend.Close();
    return end.status;
  }
  // Must come before the throw below, so that ToolMain prints the message on the normal screen.
  backend.Close();
  if (status == 2) {
    throw std::runtime_error("'" + entry.Name() + "' needs " + std::to_string(entry.rows) +
                             " rows, more than this display offers");
  }
  // Status 2 has been turned into a message above; any other failure becomes a plain exit status
  // of 1.
  return status == 0 ? 0 : 1;
}

int Run(const std::vector<std::string>& argv) {
  if (argv.empty()) throw UsageError{"no command given"};
  const std::string& command = argv[0];
  // Only the words after the command are passed on, so each command counts its own arguments from
  // 0.
  std::vector<std::string> args(argv.begin() + 1, argv.end());
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kUsage;
    return 0;
  }
  if (command == "compile") return Compile(args);
  if (command == "list") return List(args);
  if (command == "decompile") return Decompile(args);
  if (command == "show") return Show(args);
  throw UsageError{"unknown command '" + command + "'"};
}

}  // namespace

int main(int argc, char** argv) {
  return dugout::tool::ToolMain("tslib", kUsage, argc, argv, Run);
}
