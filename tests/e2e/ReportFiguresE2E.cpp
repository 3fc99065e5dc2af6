// The real binary's risk and breakdown reports typed at a shell: the chart in block characters
// on a UTF-8 terminal and in ASCII under LANG=C, the running units as CSV, the units by price,
// and a typing slip told in one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/e2e/SeasonBytes.h"
#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

class ReportFiguresE2E : public ::testing::Test {
 protected:
  TmuxSession tmux{std::string("figures-") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()};

  // CHC at CIN on three dates: the visitor at +160 won 5-2, +1.60; the over on 8 and the home
  // side at -110 lost 5-2, -2.00; the over won 2-7, +0.91. Running 1.60, -0.40, 0.51.
  void SetUp() override {
    Bytes games;
    for (const Bytes& game :
         {Le({2, 5, 3, 2, -1600, 80, 0, 1, 0, -1, 0}), Le({2, 5, 3, 2, -1100, 80, 0, 2, 1, 1, 0}),
          Le({2, 2, 3, 7, -1100, 80, 0, 3, 1, 0, 0})}) {
      games.insert(games.end(), game.begin(), game.end());
    }
    WriteFile(tmux.Folder() / "BASESCH.D91", games);
    WriteFile(tmux.Folder() / "BASEDEX.D91", Le({1, 1, 2, 1, 3, 1}));
  }

  // The command's standard output and error together, then its exit status.
  std::string Run(const std::string& environment, const std::string& arguments) const {
    return e2e::Run("cd " + Quote(tmux.Folder().string()) + " && env " + environment + " " +
                    DUGOUT_BINARY + " " + arguments + " 2>&1; echo status=$?");
  }
};

TEST_F(ReportFiguresE2E, RiskDrawsItsChartWithTheGlyphsTheLocaleHas) {
  // On the pane, as a user at a UTF-8 terminal reads it: 0 lies in the middle of the tenth row,
  // where the first bar ends in an upper half, the second starts in a lower one, the third ends.
  tmux.Line(std::string(DUGOUT_BINARY) + " report risk | head -14");
  ASSERT_TRUE(tmux.WaitForText("     0.0 ┤▀▄▀")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("     1.6 ┤█"), std::string::npos) << tmux.Screen();

  const std::string utf8 = Run("LC_ALL=C.UTF-8", "report risk");
  EXPECT_NE(utf8.find("\n    -0.4 ┤ █\n"), std::string::npos) << utf8;
  const std::string ascii = Run("-u LC_ALL -u LC_CTYPE LANG=C", "report risk");
  // Without UTF-8, the page's own ASCII: the half rows as ' and . where the blocks are halves.
  EXPECT_NE(ascii.find("\n     0.0 +'.'\n"), std::string::npos) << ascii;
  EXPECT_NE(ascii.find("\n         |# .\n"), std::string::npos) << ascii;
  EXPECT_NE(ascii.find("\n         |# #\n"), std::string::npos) << ascii;
  for (const char* line : {
           "Largest fall            2.0 from 1.6 on 04-08-1991 to -0.4 on 04-09-1991",
           "Longest winning run       1 play, on 04-08-1991",
           "Longest losing run        2 plays, on 04-09-1991",
           "Best date               1.6 on 04-08-1991",
           "Worst date             -2.0 on 04-09-1991",
       }) {
    EXPECT_NE(ascii.find(std::string("\n") + line + "\n"), std::string::npos) << line << ascii;
  }
  EXPECT_TRUE(ascii.ends_with("\nstatus=0\n")) << ascii;
  // Nothing else differs: twelve scale marks and seventeen blocks, each two bytes more in UTF-8.
  EXPECT_EQ(ascii.size(), utf8.size() - 2 * (12 + 17));

  EXPECT_EQ(Run("", "report risk --csv"),
            "date,units,running\n04-08-1991,1.60,1.60\n04-09-1991,-2.00,-0.40\n"
            "04-10-1991,0.91,0.51\nstatus=0\n");
}

TEST_F(ReportFiguresE2E, BreakdownByPriceAndTypingSlips) {
  const std::string prices = Run("", "report breakdown price");
  EXPECT_TRUE(prices.starts_with("Season units by the price taken: DAY & NIGHT\n")) << prices;
  for (const char* line : {
           "Favourite -100 to -124            1      0     1     0      -1.0    -100.0%",
           "Underdog                          1      1     0     0       1.6     160.0%",
           // 10/11 - 1 on two.
           "Total                             2      1     1     0      -0.1      -4.5%",
           "All plays                         4      2     2     0       0.5      12.7%",
       }) {
    EXPECT_NE(prices.find(std::string("\n") + line + "\n"), std::string::npos) << line << prices;
  }

  for (const char* slip : {"report risk dusk", "report breakdown", "report breakdown week",
                           "report risk --units", "report breakdown side --csv"}) {
    const std::string said = Run("", slip);
    EXPECT_TRUE(said.starts_with("dugout report: ")) << slip << ": " << said;
    EXPECT_NE(said.find("usage: dugout report "), std::string::npos) << slip << ": " << said;
    EXPECT_TRUE(said.ends_with("\nstatus=2\n")) << slip << ": " << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << slip << ": " << said;
  }
}

}  // namespace
}  // namespace dugout::e2e
