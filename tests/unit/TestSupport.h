// Shared by the scenario tests: each runs in a scratch folder of its own (the season files land
// there), with the built screen library loaded.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "logic/SeasonFiles.h"
#include "tests/unit/FileTestSupport.h"
#include "ui/SCRNDISP.h"
#include "ui/ScriptedBackend.h"

namespace dugout {

// A stored game with its result, line, total and plays, on season day 1.
inline GameRecord PlayedGame(int away, int home, int awayScore, int homeScore, float line,
                             float total, int totalPlay, int sidePlay, int dayGame = 0) {
  return {.AwayTeam = away,
          .AwayScore = awayScore,
          .HomeTeam = home,
          .HomeScore = homeScore,
          .MoneyLine = line,
          .Total = total,
          .DayGame = dayGame,
          .DayNumber = 1,
          .TotalPlay = totalPlay,
          .SidePlay = sidePlay};
}

// A console over the scripted terminal, with the screen read back as text and attributes.
class OnScriptedConsole : public ::testing::Test {
 protected:
  ScriptedBackend backend;
  Console console{backend};

  std::string Text(int row, int column, int length) const {
    return console.RowText(row).substr(static_cast<std::size_t>(column - 1),
                                       static_cast<std::size_t>(length));
  }
  int AttrAt(int row, int column) const { return CellAttr(console.At(row, column)); }
};

// Runs in a scratch folder of its own, made the current folder, with the screen library loaded.
class InScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    folder_ = FreshScratchFolder();
    std::filesystem::current_path(folder_);
    library_.assign(static_cast<std::size_t>(LibraryWords(DUGOUT_LIBRARY_FILE)) + 1, 0);
    ASSERT_EQ(LoadLibrary(DUGOUT_LIBRARY_FILE, library_), 0);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path previous_, folder_;
  LibraryImage library_;
};

}  // namespace dugout
