// What both build tools share: the words after the tool's name go to its work, a failure comes
// back as one line after the name (with the usage after a usage error), and a built file is
// written whole or not at all.
#pragma once

#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <stdexcept>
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

// Written beside the target and renamed, so a failed run never leaves half a file that the build
// would then take as up to date.
inline void WriteWhole(const std::string& output, const std::vector<std::uint8_t>& bytes) {
  const std::string temporary = output + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error(temporary + ": cannot be written");
  }
  if (std::rename(temporary.c_str(), output.c_str()) != 0) {
    std::remove(temporary.c_str());
    throw std::runtime_error(output + ": cannot be written");
  }
}

}  // namespace dugout::tool
