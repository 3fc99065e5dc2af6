/*
 * Looks for a read-only file in a fixed order of folders and settles on the first that holds it.
 * FindDataFile joins the parts: it hands LocateDataFile the DUGOUT_DATA setting and the folders
 * from InstalledDataFolders, and falls back to the bare name. No result is kept, so each lookup
 * asks the environment and the disk again.
 */
#include "logic/DataFiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "logic/Files.h"

namespace dugout {

std::optional<std::string> LocateDataFile(const std::string& name, const char* configured,
                                          const std::vector<std::string>& installed) {
  if (FileExists(name)) return name;
  // A DUGOUT_DATA that lacks the file does not hide the installed one.
  std::vector<std::string> folders{configured ? configured : ""};
  folders.insert(folders.end(), installed.begin(), installed.end());
  for (const std::string& folder : folders) {
    // An unset DUGOUT_DATA arrives here as an empty text; joined with "/" it would point at the
    // root folder.
    if (folder.empty()) continue;
    std::string candidate = folder + "/" + name;
    if (FileExists(candidate)) return candidate;
  }
  return std::nullopt;
}

std::string DataFolderBesideProgram(const std::string& program, const std::string& relative) {
  std::filesystem::path folder = std::filesystem::path(program).parent_path();
  // A bare program name has no parent folder. With one, "/opt/x/bin/prog" and "../share" give
  // "/opt/x/share".
  if (folder.empty()) return {};
  return (folder / relative).lexically_normal().string();
}

std::vector<std::string> InstalledDataFolders() {
  std::vector<std::string> folders;
  // The kernel's link names the program itself, whatever folder or symbolic link started it.
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // When the link cannot be read, the error code is set instead of an exception, and only the
  // compiled-in folder remains.
  if (!error) {
    std::string beside = DataFolderBesideProgram(program.string(), DUGOUT_DATA_FROM_PROGRAM);
    if (!beside.empty()) folders.push_back(beside);
  }
  std::string compiled = std::filesystem::path(DUGOUT_DATA_DIR).lexically_normal().string();
  // Both texts are normalised by spelling alone, so two spellings of one folder through a symbolic
  // link still count as two.
  if (std::find(folders.begin(), folders.end(), compiled) == folders.end()) {
    folders.push_back(compiled);
  }
  return folders;
}

std::string FindDataFile(const std::string& name) {
  return LocateDataFile(name, std::getenv("DUGOUT_DATA"), InstalledDataFolders()).value_or(name);
}

std::string DataFileMissingLine(const std::string& name, const char* configured,
                                const std::vector<std::string>& installed) {
  // An empty setting reads as "not set", matching LocateDataFile, which skips it.
  std::string setting = configured && *configured ? configured : "not set";
  std::string line =
      name + " was not found: looked in the current folder, in DUGOUT_DATA (" + setting + ")";
  for (std::size_t i = 0; i < installed.size(); ++i) {
    // The last folder takes "and": two folders A and B end the line with ", in A and in B."
    line += (i + 1 == installed.size() ? " and in " : ", in ") + installed[i];
  }
  return line + ".";
}

StatisticsPaths FindStatisticsFiles() {
  return {FindDataFile(kSituationFileName), FindDataFile(kTotalsFileName),
          FindDataFile(kHeadToHeadFileName)};
}

}  // namespace dugout
