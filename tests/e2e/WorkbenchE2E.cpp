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

// The words of a row between its frames.
std::vector<std::string> RowWords(const std::string& row) {
  std::vector<std::string> words = Words(WithoutFrame(row));
  if (!words.empty()) words.erase(words.begin());
  return words;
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

// The program started in the demo season's folder, on the scoreboard of all games.
void ToScoreboard(TmuxSession& tmux, const std::string& environment) {
  tmux.Line("cd season");
  tmux.StartProgram("", environment + " DUGOUT_DATA=" + DUGOUT_SHARE_DIR);
  ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();
  tmux.Keys("Down Down Down Down Down Down Enter");
  ASSERT_TRUE(tmux.WaitForText("Season scoreboard, night games only")) << tmux.Screen();
  tmux.Keys("3");
  ASSERT_TRUE(tmux.WaitForText("PgDn units and rules")) << tmux.Screen();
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

  ASSERT_NO_FATAL_FAILURE(ToScoreboard(tmux, environment));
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
  EXPECT_NE(rows[22].find("each needs a chance below about 0.3% (5% / 15) to stand out."),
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

// What if, from the rule page: N3 switched off and N5's lower bound moved up by five cents, the
// season graded again with each; W writes the variant for `dugout backtest`; Escape forgets it
// and the rule page is as it was.
TEST_P(WorkbenchE2E, WhatIfRegradesAndWritesTheVariant) {
  const std::string environment = std::get<0>(GetParam());
  const int height = std::get<1>(GetParam());
  TmuxSession tmux("whatif-" + std::to_string(height) + "-" +
                       (environment.empty()                               ? "colour"
                        : environment.find("LANG=C") != std::string::npos ? "ascii"
                                                                          : "nocolor"),
                   80, height);
  const std::string binary = DUGOUT_BINARY;
  ASSERT_EQ(e2e::Run("cd " + Quote(tmux.Folder().string()) + " && " + binary +
                     " demo season >/dev/null; echo $?"),
            "0\n");
  const std::filesystem::path season = tmux.Folder() / "season";
  const Bytes before = ReadFile(season / "BASESCH.D91");
  ASSERT_NO_FATAL_FAILURE(ToScoreboard(tmux, environment));
  tmux.Keys("NPage NPage");
  ASSERT_TRUE(tmux.WaitForText("W what if")) << tmux.Screen();
  const std::string rulePage = tmux.Rows()[7];  // N3
  tmux.Keys("w");
  ASSERT_TRUE(tmux.WaitForText("what if")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForText("All plays")) << tmux.Screen();
  std::vector<std::string> rows = tmux.Rows();
  // As the tables stand, both sides alike.
  const std::vector<std::string> n3 = RowWords(rows[7]);
  ASSERT_EQ(n3.size(), 9u) << rows[7];
  EXPECT_EQ(n3[1], "on");
  EXPECT_EQ(n3[4], n3[6]);
  EXPECT_EQ(n3[5], n3[7]);
  EXPECT_EQ(n3[8], "0.0");

  tmux.Keys("Down Down Space");
  ASSERT_TRUE(tmux.WaitForText("N3  off")) << tmux.Screen();
  tmux.Keys("Down Down Right");
  ASSERT_TRUE(tmux.WaitForText("N5   on   -170")) << tmux.Screen();
  rows = tmux.Rows();
  const std::vector<std::string> off = RowWords(rows[7]);
  ASSERT_EQ(off.size(), 9u) << rows[7];
  // Off, it makes no play; the change is what its plays had won, turned round.
  EXPECT_EQ(off[6], "0");
  EXPECT_EQ(off[7], "0.0");
  EXPECT_EQ(off[8], off[5].starts_with("-") ? off[5].substr(1) : "-" + off[5]) << rows[7];
  EXPECT_NE(rows[9].find(">N5"), std::string::npos) << tmux.Screen();

  tmux.Keys("W");
  ASSERT_TRUE(tmux.WaitForText("VARIANT written: dugout backtest VARIANT")) << tmux.Screen();
  const Bytes variant = ReadFile(season / "VARIANT");
  EXPECT_EQ(std::string(variant.begin(), variant.end()), "N3 off\nN5 line -170 -145\n");
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitForText("W what if")) << tmux.Screen();
  EXPECT_EQ(tmux.Rows()[7], rulePage) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();
  // The stored plays untouched.
  EXPECT_EQ(ReadFile(season / "BASESCH.D91"), before);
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
