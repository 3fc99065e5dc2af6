// The real program in a real terminal: the main menu, its keys, and every way out leaving a
// working shell behind.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

const std::string kData = std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR;

// The row of the first screen line that holds the text, with its colour escapes.
std::string ColouredRowWith(const TmuxSession& tmux, const std::string& text) {
  auto plain = tmux.Rows();
  auto coloured = tmux.Rows(true);
  for (std::size_t i = 0; i < plain.size() && i < coloured.size(); ++i) {
    if (plain[i].find(text) != std::string::npos) return coloured[i];
  }
  return {};
}

bool HasCyanBackgroundBefore(const std::string& row, const std::string& text) {
  auto at = row.find(text);
  if (at == std::string::npos) return false;
  // The colour escapes just before the item (its leading blanks skipped) set cyan (46) behind it.
  std::string before = row.substr(0, at);
  while (!before.empty() && before.back() == ' ') before.pop_back();
  // Each escape is ESC [ parameters m, the parameters digits separated by ';'.
  while (!before.empty() && before.back() == 'm') {
    const auto start = before.rfind("\x1b[");
    if (start == std::string::npos) return false;
    const std::string parameters = before.substr(start + 2, before.size() - start - 3);
    if (parameters.find_first_not_of("0123456789;") != std::string::npos) return false;
    std::size_t from = 0;
    while (from <= parameters.size()) {
      const auto end = std::min(parameters.find(';', from), parameters.size());
      if (parameters.compare(from, end - from, "46") == 0) return true;
      from = end + 1;
    }
    before.erase(start);
  }
  return false;
}

// 1-based screen column of the text in a captured UTF-8 row.
int ColumnOf(const std::string& row, const std::string& text) {
  auto at = row.find(text);
  if (at == std::string::npos) return 0;
  int column = 1;
  for (std::size_t i = 0; i < at; ++i) {
    if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) ++column;
  }
  return column;
}

TEST(MainMenuE2E, ArrowKeysMoveTheCyanHighlightAndEscapeStartsTheItem) {
  TmuxSession tmux("menu");
  tmux.StartProgram("", kData);
  ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();
  EXPECT_TRUE(
      HasCyanBackgroundBefore(ColouredRowWith(tmux, "Team Stat Review"), "Team Stat Review"));
  EXPECT_FALSE(HasCyanBackgroundBefore(ColouredRowWith(tmux, "Team Match-ups"), "Team Match-ups"));

  tmux.Keys("Down");
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return HasCyanBackgroundBefore(ColouredRowWith(tmux, "Team Match-ups"), "Team Match-ups");
  })) << tmux.ScreenWithColours();
  EXPECT_FALSE(
      HasCyanBackgroundBefore(ColouredRowWith(tmux, "Team Stat Review"), "Team Stat Review"));

  // Escape starts item 2, the match-up; Escape in its team list goes back to the menu, shown anew
  // on item 1.
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitForText("SELECT AWAY TEAM")) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return HasCyanBackgroundBefore(ColouredRowWith(tmux, "Team Stat Review"), "Team Stat Review");
  })) << tmux.ScreenWithColours();
  EXPECT_EQ(tmux.Screen().find("status="), std::string::npos) << "Escape does not end the program";

  tmux.Keys("Right");  // to END
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return HasCyanBackgroundBefore(ColouredRowWith(tmux, "END"), "END");
  }));
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitForText("status=0")) << tmux.Screen();
  auto rows = tmux.Rows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], "status=0") << "END leaves a cleared screen";
  EXPECT_EQ(tmux.Screen().find("Team Stat Review"), std::string::npos);
  ExpectTerminalRestored(tmux);
}

struct WayOut {
  const char* name;
  int signo;        // 0: a key instead
  const char* key;  // tmux key name
  int status;
};

class SignalWayOut : public ::testing::TestWithParam<WayOut> {};

TEST_P(SignalWayOut, RestoresTheTerminal) {
  const WayOut& way = GetParam();
  TmuxSession tmux(way.name);
  tmux.StartProgram("", kData);
  ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();
  if (way.signo != 0) {
    ASSERT_TRUE(tmux.Signal(way.signo));
  } else {
    tmux.Keys(way.key);
  }
  std::string status = "status=" + std::to_string(way.status);
  ASSERT_TRUE(tmux.WaitForText(status)) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("Team Stat Review"), std::string::npos);
  ExpectTerminalRestored(tmux);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, SignalWayOut,
                         ::testing::Values(WayOut{"sigterm", SIGTERM, "", 128 + SIGTERM},
                                           WayOut{"sighup", SIGHUP, "", 128 + SIGHUP},
                                           WayOut{"ctrlc", 0, "C-c", 128 + SIGINT},
                                           WayOut{"sigsegv", SIGSEGV, "", 128 + SIGSEGV}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MainMenuE2E, MissingLibraryNamesWhereItWasLookedForAndFails) {
  TmuxSession tmux("nolib");
  tmux.StartProgram("", "DUGOUT_DATA=" + tmux.Folder().string());
  ASSERT_TRUE(tmux.WaitFor([](const std::string& screen) {
    // "status=1", not the "status=$?" of the command line, which shows until the screen clears.
    return screen.find("status=1") != std::string::npos ||
           screen.find("Team Stat Review") != std::string::npos;
  })) << tmux.Screen();
  if (tmux.Screen().find("Team Stat Review") != std::string::npos) {
    tmux.Keys("Right Enter");
    GTEST_SKIP() << "a screen library is installed, and it is found after DUGOUT_DATA";
  }
  // One line, wrapped at the screen's edge, then the shell's status line.
  std::string shown;
  for (const std::string& row : tmux.Rows()) {
    if (row.rfind("status=", 0) == 0) {
      EXPECT_EQ(row, "status=1");
      break;
    }
    shown += row + std::string(80 - std::min<std::size_t>(row.size(), 80), ' ');
  }
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  // The installed folders: the one beside the program (the kernel names it by its real path),
  // then the one of the configured prefix, each once.
  const std::string beside =
      (std::filesystem::canonical(DUGOUT_BINARY).parent_path() / "../share/dugout")
          .lexically_normal()
          .string();
  const std::string compiled = std::filesystem::path(DUGOUT_DATA_DIR).lexically_normal().string();
  EXPECT_EQ(shown, "baseS91.TSL was not found: looked in the current folder, in DUGOUT_DATA (" +
                       tmux.Folder().string() + ")" + (beside == compiled ? "" : ", in " + beside) +
                       " and in " + compiled + ".");
  ExpectTerminalRestored(tmux);
}

TEST(MainMenuE2E, DamagedLibraryGivesItsOneLineAndFails) {
  TmuxSession tmux("badlib");
  std::ofstream(tmux.Folder() / "baseS91.TSL") << "not a library";
  tmux.StartProgram("", "DUGOUT_DATA=" + std::string(DUGOUT_SHARE_DIR));
  ASSERT_TRUE(tmux.WaitForText("status=1")) << tmux.Screen();
  auto rows = tmux.Rows();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], "baseS91.TSL is not a Tessera compatable library.");
  EXPECT_EQ(rows[1], "status=1");
  ExpectTerminalRestored(tmux);
}

TEST(MainMenuE2E, SmallTerminalIsAskedToGrowThenShowsTheMenu) {
  TmuxSession tmux("small", 70, 20);
  tmux.StartProgram("", kData);
  ASSERT_TRUE(tmux.WaitForText("80 x 24")) << tmux.Screen();
  tmux.Tmux("resize-window -t main -x 100 -y 30");
  ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();
  auto rows = tmux.Rows();
  ASSERT_GE(rows.size(), 8u);
  EXPECT_EQ(ColumnOf(rows[7], "Team Stat Review"), 32) << "the 80x25 screen stays at the top left";
  tmux.Keys("Right Enter");
  ASSERT_TRUE(tmux.WaitForText("status=0")) << tmux.Screen();
}

}  // namespace
}  // namespace dugout::e2e
