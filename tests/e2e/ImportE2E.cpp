// The import command on the real binary: rows in, the dates they built offered by the
// full-screen program's date list; a bad row and a typing slip told on standard error; an
// export as a spreadsheet saves it back in; a check that leaves an empty folder empty.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/SeasonBytes.h"
#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

TEST(ImportE2E, ImportedDatesAreOfferedByTheFullScreenDateList) {
  TmuxSession tmux("import");
  const std::string inFolder = "cd " + Quote(tmux.Folder().string()) + " && " + DUGOUT_BINARY;
  std::ofstream(tmux.Folder() / "bad.csv")
      << "date,away,home,daynight\n04-09-1991,ATL,Atlanta Braves,N\n";
  EXPECT_EQ(e2e::Run(inFolder + " import bad.csv 2>&1; echo status=$?"),
            "dugout import: bad.csv:2: the same team twice (ATL)\n"
            "dugout import: bad.csv: nothing imported (1 row refused)\nstatus=1\n");
  EXPECT_EQ(e2e::Run(inFolder + " import 2>&1; echo status=$?"),
            "dugout: import: missing FILE (a CSV file, or - for standard input)\n"
            "Try 'dugout --help'.\nstatus=2\n");
  EXPECT_FALSE(std::filesystem::exists(tmux.Folder() / "BASESCH.D91"));

  std::ofstream(tmux.Folder() / "rows.csv")
      << "date,away,home,daynight,line,total\n04-09-1991,CHC,CIN,D,-110,7\n04-12-1991,NYY,MIN,N\n";
  EXPECT_EQ(e2e::Run(inFolder + " import - < rows.csv 2>&1; echo status=$?"),
            "Imported 2 games on 2 dates (04-09-1991 to 04-12-1991).\nstatus=0\n");

  tmux.StartProgram("", std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR);
  ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();
  tmux.Keys("Down Down Down Enter");  // line input's date list: every day to the last built
  ASSERT_TRUE(tmux.WaitForText("Fri    04-12-1991")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("Tue    04-09-1991"), std::string::npos) << tmux.Screen();
  tmux.Keys("Up Up Up Enter");  // 04-09-1991: its game comes up for its line
  ASSERT_TRUE(tmux.WaitForText("Cincinnati Reds")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("Chicago Cubs"), std::string::npos) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();
  tmux.Keys("Right Enter");
  ASSERT_TRUE(tmux.WaitForText("status=0")) << tmux.Screen();
}

// The export as a day-first spreadsheet saves it: separated by semicolons, the columns moved and
// a note added (with a line break in one), decimal commas and trailing zeros, dates DD/MM/YYYY,
// CRLF, a byte-order mark, and now and then a row of empty cells.
constexpr const char* kDayFirstSpreadsheet = R"(BEGIN { FS = ","; OFS = ";" }
NR == 1 {
  print "\357\273\277home;away;note;date;total;line;daynight;home_score;away_score;total_play;side_play;total_grade;side_grade;units\r"
  next
}
{
  split($1, d, "-")
  total = $6
  if (total ~ /^[0-9]+$/) total = total ",00"; else sub(/\./, ",", total)
  line = $5
  if (line ~ /^[0-9]+$/) line = "+" line
  if (line ~ /^[-+][0-9]+$/) line = line ",00"
  units = $13
  sub(/\./, ",", units)
  away = $7
  if (away != "" && NR % 2 == 0) away = away ",0"
  note = NR % 97 == 0 ? "\"rain delay;\nsecond game \"\"maybe\"\"\"" : ""
  print $3, $2, note, d[2] "/" d[1] "/" d[3], total, line, $4, $8, away, $9, $10, $11, $12, units "\r"
  if (NR % 50 == 0) print ";;;;;;;;;;;;;\r"
}
)";

TEST(ImportE2E, AnExportSavedByADayFirstSpreadsheetImportsToTheSameBytes) {
  TmuxSession tmux("import-spreadsheet");
  const std::filesystem::path folder = tmux.Folder();
  std::ofstream(folder / "spreadsheet.awk") << kDayFirstSpreadsheet;
  const std::string binary = Quote(DUGOUT_BINARY);
  ASSERT_EQ(e2e::Run("cd " + Quote(folder.string()) + " && " + binary +
                     " demo season > /dev/null && cd season && " + binary +
                     " export > ../season.csv && cd .. && awk -f spreadsheet.awk season.csv > "
                     "saved.csv && grep -c '^;;;;' saved.csv"),
            "41\n")
      << "the script wrote no rows of empty cells";
  const std::string said =
      e2e::Run("cd " + Quote(folder.string()) + " && mkdir copy && cd copy && " + binary +
               " import ../saved.csv 2>&1; echo status=$?");
  EXPECT_TRUE(said.starts_with("Imported ") && said.find(" (04-08-1991 to ") != std::string::npos &&
              said.ends_with(").\nstatus=0\n"))
      << said;
  for (const char* name : {"BASESCH.D91", "BASEDEX.D91"}) {
    EXPECT_EQ(ReadFile(folder / "copy" / name), ReadFile(folder / "season" / name)) << name;
  }
}

// A check, and what only reads, make no file in an empty folder: not even the lock file.
TEST(ImportE2E, ACheckInAnEmptyFolderLeavesItEmpty) {
  TmuxSession tmux("import-check-empty");
  const std::filesystem::path folder = tmux.Folder();
  std::ofstream(folder / "rows.csv") << "date;away;home;daynight;total\n1991-04-09;ATL;CIN;N;7,5\n";
  EXPECT_EQ(e2e::Run("cd " + Quote(folder.string()) + " && mkdir empty && cd empty && " +
                     Quote(DUGOUT_BINARY) + " import ../rows.csv --check && " +
                     Quote(DUGOUT_BINARY) + " export && ls -A; echo status=$?"),
            "../rows.csv: 1 game on 1 date (04-09-1991 to 04-09-1991) would be imported; nothing "
            "written.\n" +
                std::string("date,away,home,daynight,line,total,away_score,home_score,total_play,"
                            "side_play,total_grade,side_grade,units\nstatus=0\n"));
  EXPECT_TRUE(std::filesystem::is_empty(folder / "empty"));
}

}  // namespace
}  // namespace dugout::e2e
