// The team statistics from the real binary, with the shipped sample figures: a review of a
// National and of an American League team.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

const std::string kData = std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR;

// A shipped figure, not a zero: "##.#" with a digit before the point that is not a lone 0.
bool IsFigure(const std::string& text) {
  return std::regex_match(text, std::regex(R"( [1-9]\.\d|[1-9]\d\.\d)"));
}

// The SGR parameters in force at a 1-based column of a row captured with its escapes: 1 bold,
// 4 underline, 7 reverse, "fg:N" and "bg:N" colours (only what a row sets since its start; tmux
// starts each captured row afresh).
std::set<std::string> StyleAt(const TmuxSession& tmux, int row, int column) {
  const auto rows = tmux.Rows(true);
  std::set<std::string> style;
  if (row > static_cast<int>(rows.size())) return style;
  const std::string& line = rows[static_cast<std::size_t>(row - 1)];
  int at = 1;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
      const auto end = line.find('m', i);
      if (end == std::string::npos) break;
      std::string params = line.substr(i + 2, end - i - 2);
      std::size_t start = 0;
      do {
        const auto semicolon = params.find(';', start);
        const std::string p = params.substr(start, semicolon - start);
        const int n = p.empty() ? 0 : std::stoi(p);
        if (n == 0) style.clear();
        if (n == 1 || n == 4 || n == 7) style.insert(std::to_string(n));
        if (n == 22) style.erase("1");
        if (n == 24) style.erase("4");
        if (n == 27) style.erase("7");
        if (n >= 30 && n <= 37) {
          std::erase_if(style, [](const std::string& s) { return s.rfind("fg:", 0) == 0; });
          style.insert("fg:" + std::to_string(n - 30));
        }
        if (n >= 40 && n <= 47) {
          std::erase_if(style, [](const std::string& s) { return s.rfind("bg:", 0) == 0; });
          style.insert("bg:" + std::to_string(n - 40));
        }
        if (n == 38 || n == 48) break;  // extended colours are not used here
        start = semicolon == std::string::npos ? semicolon : semicolon + 1;
      } while (start != std::string::npos);
      i = end + 1;
      continue;
    }
    std::size_t next = i + 1;
    while (next < line.size() && (static_cast<unsigned char>(line[next]) & 0xC0) == 0x80) ++next;
    if (at == column) return style;
    ++at;
    i = next;
  }
  return style;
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
  // The match-up screens carry "Team Match-ups" in their titles: the menu is known by its own.
  ASSERT_TRUE(tmux.WaitForText("Main menu")) << tmux.Screen();
  tmux.Keys("Right Enter");
  ASSERT_TRUE(tmux.WaitForText("status=0")) << tmux.Screen();
}

// Atlanta at Cincinnati by day with the shipped figures, through the summary screens to the
// printed summary.
TEST(TeamStatsE2E, AMatchUpThroughToThePrintedSummary) {
  TmuxSession tmux("matchup");
  const auto printed = tmux.Folder() / "printed.txt";
  tmux.StartProgram("", kData + " DUGOUT_PRINTER=" + printed.string());
  ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();
  tmux.Keys("Down Enter");
  ASSERT_TRUE(tmux.WaitForText("SELECT AWAY TEAM")) << tmux.Screen();
  tmux.Keys("Enter");  // Atlanta Braves
  ASSERT_TRUE(tmux.WaitForText("SELECT HOME TEAM")) << tmux.Screen();
  tmux.Keys("Down Down Enter");  // Cincinnati Reds
  ASSERT_TRUE(tmux.WaitForText("Day or night")) << tmux.Screen();
  tmux.Line("d");
  ASSERT_TRUE(tmux.WaitForText("ATL at CIN")) << tmux.Screen();
  EXPECT_EQ(TextAt(tmux, 3, 31, 3), "Day");
  EXPECT_EQ(TextAt(tmux, 3, 44, 10), "Artificial");
  EXPECT_TRUE(IsFigure(TextAt(tmux, 9, 12, 4))) << tmux.Screen();
  EXPECT_TRUE(IsFigure(TextAt(tmux, 13, 47, 4))) << tmux.Screen();
  EXPECT_TRUE(IsFigure(TextAt(tmux, 7, 67, 4))) << tmux.Screen();   // the visitor's rating
  EXPECT_TRUE(IsFigure(TextAt(tmux, 9, 67, 4))) << tmux.Screen();   // the home team's
  EXPECT_TRUE(IsFigure(TextAt(tmux, 22, 71, 4))) << tmux.Screen();  // the average total
  EXPECT_EQ(StyleAt(tmux, 9, 12).count("bg:4"), 1u) << "figures on the blue panel";
  const std::string visitorRating = TextAt(tmux, 7, 67, 4);
  const std::string averageTotal = TextAt(tmux, 22, 71, 4);

  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitForText("Esc team stat review")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitForText("Print the summary?")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitForText("Enter another match-up")) << tmux.Screen();
  EXPECT_EQ(TextAt(tmux, 16, 42, 14), "Atlanta Braves");
  EXPECT_EQ(TextAt(tmux, 17, 42, 15), "Cincinnati Reds");
  std::ifstream in(printed);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  const std::regex summary(
      "Atlanta Braves {9}[0-9.]+ % +Day\n"
      "Cincinnati Reds {8}[0-9.]+ % +Artificial +Ave total =  [0-9.]+ \n={77}\n");
  EXPECT_TRUE(std::regex_match(text, summary)) << text;
  // The shown rating, less a trailing ".0" that the printed form leaves out, is the printed one.
  std::string rating = visitorRating.substr(visitorRating.find_first_not_of(' '));
  if (rating.ends_with(".0")) rating.resize(rating.size() - 2);
  EXPECT_NE(text.find(" " + rating + " %"), std::string::npos) << text;
  EXPECT_NE(text.find("Ave total =  " + averageTotal.substr(averageTotal.find_first_not_of(' '))),
            std::string::npos)
      << text;

  tmux.Keys("Escape");
  // The match-up screens carry "Team Match-ups" in their titles: the menu is known by its own.
  ASSERT_TRUE(tmux.WaitForText("Main menu")) << tmux.Screen();
  tmux.Keys("Right Enter");
  ASSERT_TRUE(tmux.WaitForText("status=0")) << tmux.Screen();
}

// A statistics file cut short in the season folder, which is looked in first: the review shows
// what the file still holds, zeros past its end, and one line above the figures that names the
// file and what is wrong, in the warning colours or, without colours, reversed.
TEST(TeamStatsE2E, ADamagedFileIsNamedAboveTheReviewInColourAndWithout) {
  for (const bool colour : {true, false}) {
    SCOPED_TRACE(colour ? "in colour" : "NO_COLOR");
    TmuxSession tmux(colour ? "statdamage" : "statdamagemono");
    const auto situations = tmux.Folder() / "ball1.dat";
    std::filesystem::copy_file(std::filesystem::path(DUGOUT_SHARE_DIR) / "ball1.dat", situations);
    std::filesystem::resize_file(situations, 1200);  // 100 of its 104 records
    tmux.StartProgram("", (colour ? "" : "NO_COLOR=1 ") + kData);
    ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitForText("Pick a team to review")) << tmux.Screen();
    tmux.Keys("End Enter");  // Toronto Blue Jays: block 4 is record 104
    ASSERT_TRUE(tmux.WaitForText("AL - East")) << tmux.Screen();
    EXPECT_EQ(TextAt(tmux, 4, 3, 37), "ball1.dat: short: 1200 of 1248 bytes ") << tmux.Screen();
    EXPECT_TRUE(IsFigure(TextAt(tmux, 19, 16, 4))) << tmux.Screen();  // home, block 2
    EXPECT_EQ(TextAt(tmux, 23, 66, 4), " 0.0") << tmux.Screen();      // turf, block 4
    const auto notice = StyleAt(tmux, 4, 3);
    const auto plain = StyleAt(tmux, 4, 45);
    if (colour) {
      EXPECT_EQ(notice.count("bg:1"), 1u) << tmux.ScreenWithColours();  // red
      EXPECT_EQ(plain.count("bg:1"), 0u) << tmux.ScreenWithColours();
    } else {
      EXPECT_EQ(notice, (std::set<std::string>{"1", "7"})) << tmux.ScreenWithColours();
      EXPECT_EQ(plain.count("7"), 0u) << tmux.ScreenWithColours();
    }
    tmux.Keys("Escape");
    ASSERT_TRUE(tmux.WaitForText("Main menu")) << tmux.Screen();
    tmux.Keys("Right Enter");
    ASSERT_TRUE(tmux.WaitForText("status=0")) << tmux.Screen();
  }
}

// Without colours, and with no statistics file anywhere: the pick's highlight and the means above
// 60.0 (the host's 99.9) still stand out, and nothing is created.
TEST(TeamStatsE2E, InMonochromeTheHighlightAndStrongMeansStandOut) {
  TmuxSession tmux("matchupmono");
  std::filesystem::copy_file(std::filesystem::path(DUGOUT_SHARE_DIR) / "baseS91.TSL",
                             tmux.Folder() / "baseS91.TSL");
  tmux.StartProgram("", "NO_COLOR=1 DUGOUT_DATA=" + tmux.Folder().string());
  ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();
  tmux.Keys("Down Enter");
  ASSERT_TRUE(tmux.WaitForText("SELECT AWAY TEAM")) << tmux.Screen();
  // The list's items are reversed (black on cyan); the bar on Atlanta Braves is bold and not.
  EXPECT_EQ(StyleAt(tmux, 3, 11), (std::set<std::string>{"1"})) << tmux.ScreenWithColours();
  EXPECT_EQ(StyleAt(tmux, 4, 11).count("7"), 1u) << tmux.ScreenWithColours();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitForText("SELECT HOME TEAM")) << tmux.Screen();
  tmux.Keys("Down Down Enter");
  ASSERT_TRUE(tmux.WaitForText("Day or night")) << tmux.Screen();
  tmux.Line("n");
  ASSERT_TRUE(tmux.WaitForText("ATL at CIN")) << tmux.Screen();
  EXPECT_EQ(TextAt(tmux, 23, 56, 4), "99.9");
  EXPECT_EQ(TextAt(tmux, 9, 67, 4), "25.0");
  EXPECT_EQ(TextAt(tmux, 13, 12, 4), " 0.0");
  // The blue panel's bright white figures are reversed and bold; blue on white keeps both and
  // is underlined besides.
  const auto strong = StyleAt(tmux, 23, 57);
  const auto plain = StyleAt(tmux, 23, 45);
  EXPECT_EQ(plain, (std::set<std::string>{"1", "7"})) << tmux.ScreenWithColours();
  EXPECT_EQ(strong, (std::set<std::string>{"1", "4", "7"})) << tmux.ScreenWithColours();
  tmux.Keys("Escape");
  // The match-up screens carry "Team Match-ups" in their titles: the menu is known by its own.
  ASSERT_TRUE(tmux.WaitForText("Main menu")) << tmux.Screen();
  tmux.Keys("Right Enter");
  ASSERT_TRUE(tmux.WaitForText("status=0")) << tmux.Screen();
  for (const char* name : {"ball1.dat", "ball2.dat", "ball3.dat"})
    EXPECT_FALSE(std::filesystem::exists(tmux.Folder() / name)) << name;
}

}  // namespace
}  // namespace dugout::e2e
