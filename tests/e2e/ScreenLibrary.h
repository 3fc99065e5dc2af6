// Copies of the shipped screen library with one screen left out, for runs where a screen the
// program needs is missing.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>

#include "tests/e2e/Tmux.h"

namespace dugout::e2e {

// Writes into folder a copy of the shipped library without the named screen, made with tslib from
// the shipped one (each other screen decompiled to its source, then all compiled together).
inline void WriteLibraryWithout(const std::filesystem::path& folder, const std::string& left) {
  std::filesystem::create_directories(folder / "screens");
  const std::string shipped = std::string(DUGOUT_SHARE_DIR) + "/baseS91.TSL";
  std::istringstream listing(Run(Quote(DUGOUT_TSLIB) + " list " + Quote(shipped)));
  std::string line;
  std::getline(listing, line);  // the heading
  std::string sources;
  while (std::getline(listing, line)) {
    const std::string name = line.substr(0, line.find(' '));
    if (name.empty() || name == left) continue;
    const std::string source = (folder / "screens" / (name + ".scr")).string();
    Run(Quote(DUGOUT_TSLIB) + " decompile " + Quote(shipped) + " " + name + " > " + Quote(source));
    sources += " " + Quote(source);
  }
  Run(Quote(DUGOUT_TSLIB) + " compile -o " + Quote((folder / "baseS91.TSL").string()) + sources);
}

}  // namespace dugout::e2e
