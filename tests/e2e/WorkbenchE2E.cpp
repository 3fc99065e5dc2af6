// The scoreboard's luck and risk pages on the real binary over the demo season: each figure the
// text reports give, on its row; in colour, without, and where the locale has no glyph for a block,
// on 25 rows and on 24 (a vt100 in the C locale: monochrome and without blocks).
#include <gtest/gtest.h>

#include <sstream>
#include <tuple>

#include "tests/e2e/SeasonBytes.h"
#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::stringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A row without the frame at its end: its glyph in UTF-8, or its line-drawing letter where the
// locale has none. The last figure ends against it.
std::string WithoutFrame(std::string row) {
  if (row.ends_with("║")) return row.substr(0, row.size() - std::string("║").size());
  if (row.ends_with("x")) row.pop_back();
  return row;
}

// The last six words of a report line or a row, the luck figures.
std::vector<std::string> LuckFigures(const std::string& line) {
  const std::vector<std::string> words = Words(WithoutFrame(line));
  if (words.size() < 6) return {};
  return {words.end() - 6, words.end()};
}

// The lines of a report's "Is it real?" table: those after its heading up to the blank line.
std::vector<std::string> LuckTable(const std::vector<std::string>& report) {
  std::vector<std::string> table;
  bool inTable = false, afterTitle = false;
  for (const std::string& line : report) {
    if (inTable && line.empty()) break;
    if (inTable) table.push_back(line);
    afterTitle = afterTitle || line.starts_with("Is it real?");
    inTable = inTable || (afterTitle && line.find("Break-even") != std::string::npos);
  }
  return table;
}

// The text of a row from column 3, without its frame or the blanks before it.
std::string FromColumn3(const std::string& row) {
  std::string text = WithoutFrame(row);
  text = text.substr(std::min(text.size(), text.find(' ') + 1));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class WorkbenchE2E : public ::testing::TestWithParam<std::tuple<const char*, int>> {};

TEST_P(WorkbenchE2E, LuckAndRiskPagesShowTheReportsFigures) {
  const std::string environment = std::get<0>(GetParam());
  const int height = std::get<1>(GetParam());
  const bool ascii = environment.find("LANG=C ") != std::string::npos;
  TmuxSession tmux("workbench-" + std::to_string(height) + "-" +
                       (environment.empty() ? "colour"
                        : ascii             ? "ascii"
                                            : "nocolor"),
                   80, height);
  const std::string binary = DUGOUT_BINARY;
  const std::string season = Quote((tmux.Folder() / "season").string());
  ASSERT_EQ(e2e::Run("cd " + Quote(tmux.Folder().string()) + " && " + binary +
                     " demo season >/dev/null; echo $?"),
            "0\n");
  // The reports first: the running program holds the folder's lock.
  const std::vector<std::string> plays = LuckTable(
      Lines(e2e::Run("cd " + season + " && " + binary + " report scoreboard all --units")));
  const std::vector<std::string> rules =
      LuckTable(Lines(e2e::Run("cd " + season + " && " + binary + " report rules all")));
  const std::vector<std::string> risk =
      Lines(e2e::Run("cd " + season + " && " + binary + " report risk all"));
  ASSERT_EQ(plays.size(), 13u);
  ASSERT_EQ(rules.size(), 15u);

  tmux.Line("cd season");
  tmux.StartProgram("", environment + " DUGOUT_DATA=" + DUGOUT_SHARE_DIR);
  ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();
  tmux.Keys("Down Down Down Down Down Down Enter");
  ASSERT_TRUE(tmux.WaitForText("Season scoreboard, night games only")) << tmux.Screen();
  tmux.Keys("3");
  ASSERT_TRUE(tmux.WaitForText("PgDn units and rules")) << tmux.Screen();
  const auto lastRow = [&] { return tmux.Rows()[static_cast<std::size_t>(height - 1)]; };

  // The plays' luck: the rows of the units page, the report's in its order, all plays last.
  tmux.Keys("NPage NPage NPage");
  ASSERT_TRUE(tmux.WaitForText("PgDn is it real? of the rules")) << tmux.Screen();
  std::vector<std::string> rows = tmux.Rows();
  ASSERT_GE(rows.size(), static_cast<std::size_t>(height));
  EXPECT_EQ(lastRow().rfind(" Enter menu  Esc menu  PgUp rule figures", 0), 0u) << tmux.Screen();
  const int playRows[] = {6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19};
  for (std::size_t i = 0; i < plays.size(); ++i) {
    const std::string& row = rows[static_cast<std::size_t>(playRows[i])];
    EXPECT_FALSE(LuckFigures(plays[i]).empty()) << plays[i];
    EXPECT_EQ(LuckFigures(row), LuckFigures(plays[i])) << plays[i] << "\n" << tmux.Screen();
  }
  EXPECT_NE(rows[19].find("All plays"), std::string::npos) << tmux.Screen();
  EXPECT_NE(rows[20].find("A push risks nothing and is left out"), std::string::npos);

  // The rules' luck, N1 to A8, and how low a chance must be with fifteen of them.
  tmux.Keys("NPage");
  ASSERT_TRUE(tmux.WaitForText("PgDn risk")) << tmux.Screen();
  rows = tmux.Rows();
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const std::string& row = rows[5 + i];
    EXPECT_EQ(row.find(rules[i].substr(0, 2)), row.find(' ') + 1) << row;
    EXPECT_EQ(LuckFigures(row), LuckFigures(rules[i])) << rules[i] << "\n" << tmux.Screen();
  }
  EXPECT_NE(rows[22].find("a rule needs a chance below about 0.3% (5% / 15) to stand out."),
            std::string::npos)
      << tmux.Screen();

  // The risk: the chart, in blocks or in ASCII, and each figure line of the report.
  tmux.Keys("NPage");
  ASSERT_TRUE(tmux.WaitForText("season risk")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForText("Worst date")) << tmux.Screen();
  rows = tmux.Rows();
  EXPECT_EQ(lastRow().rfind(" Enter menu  Esc menu  PgUp is it real? of the rules", 0), 0u)
      << tmux.Screen();
  EXPECT_NE(rows[1].find("Running units won, one column for every 3 dates"), std::string::npos)
      << tmux.Screen();
  std::string chart;
  for (int r = 2; r <= 11; ++r) chart += rows[static_cast<std::size_t>(r)] + "\n";
  EXPECT_NE(chart.find(ascii ? "     0.0 +" : "     0.0 ┤"), std::string::npos) << chart;
  EXPECT_NE(chart.find(ascii ? "#" : "█"), std::string::npos) << chart;
  EXPECT_EQ(chart.find(ascii ? "█" : "#"), std::string::npos) << chart;
  EXPECT_NE(rows[12].find("04-08-1991"), std::string::npos) << tmux.Screen();
  for (const char* label : {"Units won ", "Largest fall ", "Longest winning run ",
                            "Longest losing run ", "Best date ", "Worst date "}) {
    std::string reported;
    for (const std::string& line : risk) {
      if (line.starts_with(label)) reported = line;
    }
    ASSERT_FALSE(reported.empty()) << label;
    bool shown = false;
    for (std::size_t r = 14; r <= 19; ++r) shown = shown || FromColumn3(rows[r]) == reported;
    EXPECT_TRUE(shown) << reported << "\n" << tmux.Screen();
  }

  tmux.Keys("PPage");
  ASSERT_TRUE(tmux.WaitForText("PgDn risk")) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();
}

INSTANTIATE_TEST_SUITE_P(Terminals, WorkbenchE2E,
                         ::testing::Combine(::testing::Values("", "NO_COLOR=1",
                                                              "TERM=vt100 LANG=C LC_ALL=C "),
                                            ::testing::Values(25, 24)),
                         [](const auto& info) {
                           const std::string environment = std::get<0>(info.param);
                           return std::string(environment.empty() ? "Colour"
                                              : environment.find("LANG=C") != std::string::npos
                                                  ? "Ascii"
                                                  : "NoColor") +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace dugout::e2e
