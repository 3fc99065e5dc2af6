// The team statistics from the real binary, with the shipped sample figures: a review of a
// National and of an American League team.
#include <gtest/gtest.h>

#include <regex>

#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

const std::string kData = std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR;

// The text at a 1-based row and column of the plain capture, counting characters, not bytes.
std::string TextAt(const TmuxSession& tmux, int row, int column, int length) {
  const auto rows = tmux.Rows();
  if (row > static_cast<int>(rows.size())) return {};
  const std::string& line = rows[static_cast<std::size_t>(row - 1)];
  std::string text;
  int at = 1;
  for (std::size_t i = 0; i < line.size(); ++at) {
    std::size_t next = i + 1;
    while (next < line.size() && (static_cast<unsigned char>(line[next]) & 0xC0) == 0x80) ++next;
    if (at >= column && at < column + length) text += line.substr(i, next - i);
    i = next;
  }
  return text;
}

// A shipped figure, not a zero: "##.#" with a digit before the point that is not a lone 0.
bool IsFigure(const std::string& text) {
  return std::regex_match(text, std::regex(R"( [1-9]\.\d|[1-9]\d\.\d)"));
}

TEST(TeamStatsE2E, ReviewsANationalAndAnAmericanLeagueTeam) {
  TmuxSession tmux("statreview");
  tmux.StartProgram("", kData);
  ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitForText("Pick a team to review")) << tmux.Screen();
  tmux.Keys("Down Down Down Down Enter");  // Los Angeles Dodgers
  ASSERT_TRUE(tmux.WaitForText("NL - West")) << tmux.Screen();
  EXPECT_EQ(TextAt(tmux, 2, 13, 19), "Los Angeles Dodgers");
  EXPECT_EQ(TextAt(tmux, 3, 30, 5), "Grass");
  EXPECT_TRUE(IsFigure(TextAt(tmux, 8, 16, 4))) << tmux.Screen();   // Atlanta at LAD, block 3
  EXPECT_TRUE(IsFigure(TextAt(tmux, 12, 71, 4))) << tmux.Screen();  // SFG at LAD, block 5
  EXPECT_TRUE(IsFigure(TextAt(tmux, 19, 16, 4))) << tmux.Screen();  // home, block 2
  EXPECT_TRUE(IsFigure(TextAt(tmux, 23, 66, 4))) << tmux.Screen();  // turf, block 4

  tmux.Keys("Enter");  // another team
  ASSERT_TRUE(tmux.WaitForText("Pick a team to review")) << tmux.Screen();
  tmux.Keys("End Escape");  // Escape in this list takes the highlighted team
  ASSERT_TRUE(tmux.WaitForText("AL - East")) << tmux.Screen();
  EXPECT_EQ(TextAt(tmux, 2, 13, 17), "Toronto Blue Jays");
  EXPECT_EQ(TextAt(tmux, 3, 30, 10), "Artificial");
  EXPECT_EQ(TextAt(tmux, 7, 11, 3), "BAL");
  EXPECT_TRUE(IsFigure(TextAt(tmux, 8, 10, 4))) << tmux.Screen();   // Baltimore at TOR
  EXPECT_TRUE(IsFigure(TextAt(tmux, 12, 70, 4))) << tmux.Screen();  // Texas at TOR
  EXPECT_TRUE(IsFigure(TextAt(tmux, 21, 46, 4))) << tmux.Screen();  // night, block 3

  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitForText("Team Match-ups")) << tmux.Screen();
  tmux.Keys("Right Enter");
  ASSERT_TRUE(tmux.WaitForText("status=0")) << tmux.Screen();
}

}  // namespace
}  // namespace dugout::e2e
