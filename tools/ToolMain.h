// The start and end both build tools share: the words after the tool's name go to its work, and a
// failure comes back as one line after the name, with the usage after a usage error.
#pragma once

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace dugout::tool {

// Thrown for words the tool cannot take; exit status 2.
struct UsageError {
  std::string message;
};

// run(words) gives the status to exit with; any other exception is a failure, exit status 1.
template <typename Run>
int ToolMain(const char* name, const char* usage, int argc, char** argv, Run run) {
  try {
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& error) {
    std::cerr << name << ": " << error.message << "\n" << usage;
    return 2;
  } catch (const std::exception& error) {
    std::cerr << name << ": " << error.what() << "\n";
    return 1;
  }
}

}  // namespace dugout::tool
