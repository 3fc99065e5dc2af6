// The demo season on the real binary: its export imported into an empty folder gives the same
// season files, and the full-screen scoreboard's units page shows the figures of the report.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <sstream>

#include "tests/e2e/SeasonBytes.h"
#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

TEST(DemoSeasonE2E, ExportImportedIntoAnEmptyFolderGivesTheSameFiles) {
  TmuxSession tmux("demo-roundtrip");
  const std::string binary = DUGOUT_BINARY;
  tmux.Line(binary + " demo A && cd A && " + binary +
            " export > ../demo.csv && mkdir ../B && cd ../B && " + binary +
            " import ../demo.csv && cmp ../A/BASESCH.D91 BASESCH.D91 && cmp ../A/BASEDEX.D91 " +
            "BASEDEX.D91; echo \"status=$?.\"");
  // The typed line holds "status=$?." too: the wait is for a digit after it.
  ASSERT_TRUE(tmux.WaitFor(
      [](const std::string& screen) {
        const std::size_t at = screen.rfind("status=");
        return at != std::string::npos && at + 7 < screen.size() && std::isdigit(screen[at + 7]);
      },
      std::chrono::seconds(30)))
      << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("status=0."), std::string::npos) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("Imported 2096 games"), std::string::npos) << tmux.Screen();
  EXPECT_EQ(ReadFile(tmux.Folder() / "B" / "BASESCH.D91").size(), 2096u * 22);
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::stringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A report line's figures, after its 30 columns of label.
std::vector<std::string> ReportFigures(const std::string& line) {
  return Words(line.size() > 30 ? line.substr(30) : "");
}

// A units page row's figures: from column 23 (each row begins with the frame, three bytes of
// UTF-8, so column c is at byte c + 1) up to the frame at its end.
std::vector<std::string> ScreenFigures(const std::string& row) {
  std::vector<std::string> words = Words(row.size() > 24 ? row.substr(24) : "");
  while (!words.empty() && static_cast<unsigned char>(words.back()[0]) >= 0x80) words.pop_back();
  return words;
}

// A units page row's label starts at column 2: byte 4 after the frame's three bytes.
constexpr std::size_t kLabelByte = 4;

class DemoUnitsE2E : public ::testing::TestWithParam<const char*> {};

TEST_P(DemoUnitsE2E, UnitsPageShowsTheReportsFiguresForEachSelection) {
  const std::string environment = GetParam();
  TmuxSession tmux(std::string("demo-units-") + (environment.empty() ? "colour" : "nocolor"));
  const std::string binary = DUGOUT_BINARY;
  ASSERT_EQ(e2e::Run("cd " + Quote(tmux.Folder().string()) + " && " + binary +
                     " demo season >/dev/null; echo $?"),
            "0\n");
  // The reports first: the running program holds the folder's lock.
  std::map<std::string, std::vector<std::string>> reports;
  for (const char* word : {"all", "day", "night"}) {
    std::stringstream text(e2e::Run("cd " + Quote((tmux.Folder() / "season").string()) + " && " +
                                    binary + " report scoreboard " + word + " --units"));
    for (std::string line; std::getline(text, line);) reports[word].push_back(line);
  }
  tmux.Line("cd season");
  tmux.StartProgram("", environment + " DUGOUT_DATA=" + DUGOUT_SHARE_DIR);
  ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();
  const struct {
    const char* word;
    const char* key;
  } selections[] = {{"all", "3"}, {"day", "4"}, {"night", "5"}};
  for (const auto& s : selections) {
    SCOPED_TRACE(s.word);
    const std::vector<std::string>& report = reports[s.word];
    tmux.Keys("Down Down Down Down Down Down Enter");
    ASSERT_TRUE(tmux.WaitForText("Season scoreboard, night games only")) << tmux.Screen();
    tmux.Keys(s.key);
    ASSERT_TRUE(tmux.WaitForText("PgDn units and rules")) << tmux.Screen();
    tmux.Keys("NPage");
    ASSERT_TRUE(tmux.WaitForText("season units")) << tmux.Screen();
    // Each league's six categories from the pane's rows 6 and 13 (from 0), each row's figures
    // against the report's line of the row's league and category.
    const auto pairs = [&](const std::vector<std::string>& rows) {
      std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> found;
      for (const auto& [league, firstRow] :
           {std::pair<std::string, int>{"American League ", 6}, {"National League ", 13}}) {
        for (int row = firstRow; row < firstRow + 6 && row < static_cast<int>(rows.size()); ++row) {
          const std::string& text = rows[static_cast<std::size_t>(row)];
          const std::size_t end = text.find("  ", kLabelByte);
          if (text.size() <= kLabelByte || end == std::string::npos) continue;
          const std::string label = league + text.substr(kLabelByte, end - kLabelByte);
          // The won-lost part names the leagues too, and the luck table after the units table
          // its categories.
          bool inTable = false;
          for (const std::string& line : report) {
            if (inTable && line.empty()) break;
            inTable = inTable || line.starts_with("Category ");
            std::string head = line.substr(0, std::min<std::size_t>(30, line.size()));
            head.erase(head.find_last_not_of(' ') + 1);
            if (inTable && head == label)
              found.emplace_back(ReportFigures(line), ScreenFigures(text));
          }
        }
      }
      return found;
    };
    tmux.WaitFor([&](const std::string&) {
      const auto found = pairs(tmux.Rows());
      return found.size() == 12 && std::all_of(found.begin(), found.end(), [](const auto& p) {
               return !p.first.empty() && p.first == p.second;
             });
    });
    const std::vector<std::string> rows = tmux.Rows();
    const auto found = pairs(rows);
    ASSERT_EQ(found.size(), 12u) << tmux.Screen();
    for (const auto& [expected, shown] : found) {
      EXPECT_FALSE(expected.empty()) << tmux.Screen();
      EXPECT_EQ(shown, expected) << tmux.Screen();
    }
    tmux.Keys("Escape");
    ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();
  }
}

INSTANTIATE_TEST_SUITE_P(Colours, DemoUnitsE2E, ::testing::Values("", "NO_COLOR=1"),
                         [](const auto& info) {
                           return std::string(info.index == 0 ? "Colour" : "NoColor");
                         });

}  // namespace
}  // namespace dugout::e2e
