// The real program on terminals that differ from the usual one: without colours, where what is
// highlighted must still stand out, and too small, where the user must learn how to leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/CellLooks.h"
#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

const std::string kData = std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR;

bool Reversed(const std::string& look) {
  return look.substr(0, look.find('|')).find(";7;") != std::string::npos;
}

// True when no cell of the screen has a colour of its own.
bool Colourless(const TmuxSession& tmux) {
  for (const auto& row : CellLooks(tmux.ScreenWithColours())) {
    for (const std::string& look : row) {
      if (look.substr(look.find('|')) != "|/") return false;
    }
  }
  return true;
}

struct Monochrome {
  const char* name;
  const char* environment;
};

class MonochromeTerminal : public ::testing::TestWithParam<Monochrome> {};

// Without colours the menu's highlight is reversed and its other items are not, and in a pick list
// the highlighted row is the one that is not reversed; no colour reaches the terminal.
TEST_P(MonochromeTerminal, KeepsTheHighlightApart) {
  TmuxSession tmux(GetParam().name);
  tmux.StartProgram("", kData + " " + GetParam().environment);
  ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();
  EXPECT_TRUE(Reversed(LookOf(tmux, "Team Stat Review"))) << LookOf(tmux, "Team Stat Review");
  EXPECT_FALSE(Reversed(LookOf(tmux, "Team Match-ups"))) << LookOf(tmux, "Team Match-ups");
  EXPECT_NE(LookOf(tmux, "Team Stat Review"), LookOf(tmux, "Team Match-ups"));
  EXPECT_TRUE(Colourless(tmux)) << tmux.ScreenWithColours();

  tmux.Keys("Down");
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return Reversed(LookOf(tmux, "Team Match-ups"));
  })) << tmux.ScreenWithColours();
  EXPECT_FALSE(Reversed(LookOf(tmux, "Team Stat Review")));

  // Schedule's date list: the first date is highlighted.
  tmux.Keys("Down Enter");
  ASSERT_TRUE(tmux.WaitForText("04-09-1991")) << tmux.Screen();
  std::string highlighted = LookOf(tmux, "04-08-1991"), next = LookOf(tmux, "04-09-1991");
  EXPECT_FALSE(Reversed(highlighted)) << highlighted;
  EXPECT_TRUE(Reversed(next)) << next;
  tmux.Keys("Down");
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return !Reversed(LookOf(tmux, "04-09-1991"));
  })) << tmux.ScreenWithColours();
  EXPECT_TRUE(Reversed(LookOf(tmux, "04-08-1991")));

  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();
  tmux.Keys("Right Enter");
  ASSERT_TRUE(tmux.WaitForText("status=0")) << tmux.Screen();
  ExpectTerminalRestored(tmux);
}

INSTANTIATE_TEST_SUITE_P(Terminals, MonochromeTerminal,
                         ::testing::Values(Monochrome{"nocolor", "NO_COLOR=1"},
                                           Monochrome{"vt100", "TERM=vt100"},
                                           Monochrome{"eightnocolor", "NO_COLOR=1 TERM=xterm"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Shrunk below 80 x 24 while the menu shows: the message says what is needed, what there is and how
// to leave; Ctrl-C then ends the program and gives the terminal back as it was.
TEST(TerminalE2E, TooSmallATerminalSaysHowToLeaveAndCtrlCRestoresIt) {
  TmuxSession tmux("shrunk");
  tmux.StartProgram("", kData);
  ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();
  tmux.Tmux("resize-window -t main -x 60 -y 20");
  ASSERT_TRUE(tmux.WaitForText("Ctrl-C")) << tmux.Screen();
  std::string message;
  for (const std::string& row : tmux.Rows()) message += row + " ";
  EXPECT_NE(message.find("at least 80 x 24"), std::string::npos) << message;
  EXPECT_NE(message.find("this one is 60 x 20"), std::string::npos) << message;
  EXPECT_NE(message.find("press Ctrl-C to leave"), std::string::npos) << message;
  EXPECT_EQ(message.find("Team Stat Review"), std::string::npos);

  tmux.Keys("C-c");
  ASSERT_TRUE(tmux.WaitForText("status=130")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("Ctrl-C"), std::string::npos) << tmux.Screen();
  ExpectTerminalRestored(tmux);
}

// A terminal the program cannot drive is refused before anything is sent to it: one line that
// names it, status 1, and the shell's terminal as it was. One the system has no description of
// names the package that brings more; one it knows but cannot place the cursor on does not.
TEST(TerminalE2E, ATerminalThatCannotPlaceTheCursorIsRefusedInOneLine) {
  const std::string unknown =
      ": the system has no description of it (Debian's package ncurses-term has more)";
  for (const std::string term : {"dumb", "no-such-terminal"}) {
    SCOPED_TRACE(term);
    TmuxSession tmux("refused-" + term);
    tmux.StartProgram("", kData + " TERM=" + term);
    ASSERT_TRUE(tmux.WaitForText("status=1")) << tmux.Screen();
    // Joined as written: the line is wider than the pane.
    const std::string screen = tmux.Tmux("capture-pane -p -J -t main");
    const std::string refused = "dugout: cannot drive a terminal of type \"" + term + "\"";
    EXPECT_NE(screen.find(refused), std::string::npos) << screen;
    EXPECT_EQ(screen.find(refused + unknown + "\n") != std::string::npos, term != "dumb") << screen;
    ExpectTerminalRestored(tmux);
  }
}

}  // namespace
}  // namespace dugout::e2e
