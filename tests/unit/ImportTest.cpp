// The command-line import and demo season: every bad row refused with its line and nothing
// written, the forms a row may take, the folder lock, usage errors, and the demo's exact bytes.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "activities/Predictions.h"
#include "app/Commands.h"
#include "cli/Import.h"
#include "logic/CsvImport.h"
#include "logic/DemoSeason.h"
#include "logic/SeasonFiles.h"
#include "tests/unit/FileTestSupport.h"
#include "tests/unit/TestSupport.h"

namespace dugout {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr const char* kHeader = "date,away,home,daynight,line,total,away_score,home_score\n";

struct Outcome {
  int status = 0;
  std::string out, err;
};

Outcome Command(std::vector<std::string> words, const std::string& input = "") {
  std::ostringstream out, err;
  std::istringstream in(input);
  Outcome outcome;
  outcome.status = RunCommand(words, out, err, in);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

void Store(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class ImportTest : public InScratchFolder {};

TEST_F(ImportTest, EveryBadRowIsReportedWithItsLineAndNothingIsWritten) {
  std::string forty;
  for (int i = 0; i < 41; ++i) forty += "04-11-1991,ATL,CIN,N\n";
  struct Case {
    std::string rows;  // after the header
    std::string error;
  };
  const std::vector<Case> cases = {
      {"04-09-1991,XYZ,CIN,N\n", "rows.csv:2: unknown away team 'XYZ'"},
      {"04-09-1991,ATL,27,N\n", "rows.csv:2: unknown home team '27'"},
      {"04-09-1991,atl,ATLANTA BRAVES,N\n", "rows.csv:2: the same team twice (ATL)"},
      {"04-08-1991,ATL,CIN,N\n",
       "rows.csv:2: 04-08-1991 is not after the last built date 04-08-1991"},
      {"04-10-1991,ATL,CIN,N\n04-09-1991,CHC,HOU,N\n",
       "rows.csv:3: 04-09-1991 is out of order: it comes after 04-10-1991"},
      {"04-09-1991,ATL,CIN,N\n04-10-1991,CHC,HOU,N\n04-09-1991,NYM,PHI,D\n",
       "rows.csv:4: the rows of 04-09-1991 are not together"},
      {forty, "rows.csv:42: a 41st game on 04-11-1991: a date holds at most 40 games"},
      {"04-09-1991,ATL,CIN,N,-110,8.5,31,2\n", "rows.csv:2: away score '31' is not 0 to 30"},
      {"04-09-1991,ATL,CIN,N,-110,8.5,3,-1\n", "rows.csv:2: home score '-1' is not 0 to 30"},
      {"04-09-1991,ATL,CIN,N,-110,8.5,2,31\n", "rows.csv:2: home score '31' is not 0 to 30"},
      {"04-09-1991,ATL,CIN,N,-110,8.5,3,\n",
       "rows.csv:2: away score given and the other left empty: a row gives both scores or neither"},
      {"04-09-1991,ATL,CIN,N,-110,8.5,,0\n", "rows.csv:2: home score given and the other left"},
      {"04-09-1991,ATL,CIN,N,-110,4.5\n", "rows.csv:2: total '4.5' is not in the total list"},
      {"04-09-1991,ATL,CIN,N,-110,0.5\n", "rows.csv:2: total '0.5' is not in the total list"},
      {"04-09-1991,\"ATL\"x,CIN,N\n", "rows.csv:2: a malformed row (a quote left open or text"},
      {"04-09-1991,\"ATL\" \"\",CIN,N\n", "rows.csv:2: a malformed row (a quote left open"},
      {"04-09-1991,ATL,CIN,N,-100,8.5\n", "rows.csv:2: line '-100' is not in the line list"},
      {"04-09-1991,ATL,CIN,N,99,8.5\n", "rows.csv:2: line '99' is not in the line list"},
      {"04-09-1991,ATL,CIN,N,-110,8.25\n", "rows.csv:2: total '8.25' is not in the total list"},
      {"04-09-1991,ATL,CIN,N,-110,14.5\n", "rows.csv:2: total '14.5' is not in the total list"},
      {"04-09-1991,ATL,CIN,X\n", "rows.csv:2: daynight 'X' is not D, N, day or night"},
      {"04-31-1991,ATL,CIN,N\n", "rows.csv:2: '04-31-1991' is not a date"},
      {"11-20-1991,ATL,CIN,N\n", "rows.csv:2: 11-20-1991 is outside the season"},
      {"04-09-1991,ATL,CIN\n", "rows.csv:2: a malformed row: 3 fields"},
      {"04-09-1991,ATL,CIN,N,,,,,\n", "rows.csv:2: a malformed row: 9 fields"},
      {"04-09-1991,\"ATL,CIN,N\n", "rows.csv:2: a malformed row (a quote left open"},
  };
  // A season of one date to append to, so the files are there to stay byte-identical.
  Season season(".");
  AppendDates(season, {}, {{1, {{.AwayTeam = 1, .HomeTeam = 3, .DayNumber = 1}}}}, FixedTables());
  const Bytes games = FileBytes(kGameFileName), index = FileBytes(kDateIndexFileName);
  for (const Case& c : cases) {
    // A good row before the bad one is not written either.
    Store("rows.csv", std::string(kHeader) + c.rows);
    const Outcome outcome = Command({"import", "rows.csv"});
    EXPECT_EQ(outcome.status, kRefused) << c.rows;
    EXPECT_NE(outcome.err.find("dugout import: " + c.error), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(FileBytes(kGameFileName), games) << c.rows;
    EXPECT_EQ(FileBytes(kDateIndexFileName), index) << c.rows;
  }

  // Every failing row is told, not only the first, and into an empty folder nothing is created.
  std::filesystem::create_directory("empty");
  std::filesystem::current_path("empty");
  Store("rows.csv",
        std::string(kHeader) +
            "04-09-1991,ATL,CIN,N\n04-09-1991,ATL,ATL,N\n04-10-1991,ATL,CIN,N,-110,3\n");
  const Outcome outcome = Command({"import", "rows.csv"});
  EXPECT_EQ(outcome.err,
            "dugout import: rows.csv:3: the same team twice (ATL)\n"
            "dugout import: rows.csv:4: total '3' is not in the total list (5 to 14 in halves)\n"
            "dugout import: rows.csv: nothing imported (2 rows refused)\n");
  EXPECT_FALSE(std::filesystem::exists(kGameFileName));
  EXPECT_FALSE(std::filesystem::exists(kDateIndexFileName));
  // A row's own fault and one of its place among the others are told in line order.
  Store("rows.csv", std::string(kHeader) +
                        "04-10-1991,ATL,CIN,N\n04-10-1991,ATL,ATL,N\n04-09-1991,CHC,HOU,N\n"
                        "04-11-1991,XYZ,CIN,N\n");
  EXPECT_EQ(Command({"import", "rows.csv"}).err,
            "dugout import: rows.csv:3: the same team twice (ATL)\n"
            "dugout import: rows.csv:4: 04-09-1991 is out of order: it comes after 04-10-1991\n"
            "dugout import: rows.csv:5: unknown away team 'XYZ'\n"
            "dugout import: rows.csv: nothing imported (3 rows refused)\n");

  // No header at all is told at the last line there is, the first of an empty file.
  for (const auto& [text, line] :
       {std::pair{"04-09-1991,ATL,CIN,N\n", 1}, {"", 1}, {"\n \r\n", 2}}) {
    Store("rows.csv", text);
    EXPECT_NE(
        Command({"import", "rows.csv"})
            .err.find("rows.csv:" + std::to_string(line) + ": the first row must be the header"),
        std::string::npos)
        << text;
  }
}

// A season the import cannot append to is refused as schedule building refuses it, and no file
// changes or comes to be: a refused import must not create the game file it never wrote.
TEST_F(ImportTest, ADamagedSeasonIsRefusedAndNoFileIsChangedOrMade) {
  struct Case {
    std::optional<std::string> index, games;  // nothing: no such file
    std::string error;
  };
  const std::string oneDate("\x01\x00\x02\x00", 4);  // games 1 and 2 on opening day
  const std::string twoGames(2 * kGameRecordLength, '\x01');
  const std::vector<Case> cases = {
      {oneDate, std::nullopt, "BASESCH.D91 lacks the last date's games"},
      {oneDate, twoGames.substr(0, 30), "BASESCH.D91 lacks the last date's games"},
      {oneDate + "\x01", twoGames, "BASEDEX.D91 ends in a half-written record"},
      {oneDate + std::string("\x03\x00\x29\x00", 4), twoGames,
       "BASEDEX.D91: the last date's record is damaged"},
  };
  Store("rows.csv", std::string(kHeader) + "04-09-1991,ATL,CIN,N\n");
  for (const Case& c : cases) {
    std::filesystem::remove(kDateIndexFileName);
    std::filesystem::remove(kGameFileName);
    if (c.index) Store(kDateIndexFileName, *c.index);
    if (c.games) Store(kGameFileName, *c.games);
    for (const char* check : {"", "--check"}) {
      std::vector<std::string> words = {"import", "rows.csv"};
      if (*check) words.emplace_back(check);
      const Outcome outcome = Command(words);
      EXPECT_EQ(outcome.status, kRefused) << c.error;
      EXPECT_NE(outcome.err.find("dugout import: " + c.error), std::string::npos) << outcome.err;
      EXPECT_EQ(std::filesystem::exists(kGameFileName), c.games.has_value()) << c.error;
      if (c.games) {
        EXPECT_EQ(FileBytes(kGameFileName), Bytes(c.games->begin(), c.games->end()));
      }
      EXPECT_EQ(FileBytes(kDateIndexFileName), Bytes(c.index->begin(), c.index->end()));
    }
  }
}

TEST_F(ImportTest, RowsTakeEveryFormAndStoreWhatTheScreensWould) {
  const std::string rows = std::string("Date,Away,Home,DayNight,Line,Total\n") +
                           " 04/09/91 , 2 , cincinnati reds , day , -110 , 7 \n"
                           "\"04-09-1991\",\"nym\",\"Philadelphia Phillies\",NIGHT,+120,\n"
                           "04-09-1991,LAD,SFG,n,,9.0\n"
                           "04-09-1991,LAD,SFG,N,no line,No Total\n"
                           "\r\n"
                           "04-12-1991,NYY,MIN,D\r\n";
  // The one slashed date reads either way, so the order is stated.
  const Outcome check = Command({"import", "-", "--check", "--dates", "mdy"}, rows);
  EXPECT_EQ(check.status, kDone) << check.err;
  EXPECT_EQ(check.out,
            "(standard input): 5 games on 2 dates (04-09-1991 to 04-12-1991) would be imported; "
            "nothing written.\n");
  EXPECT_FALSE(std::filesystem::exists(kGameFileName)) << "--check writes nothing";
  EXPECT_FALSE(std::filesystem::exists(kDateIndexFileName));

  const Outcome done = Command({"import", "-", "--dates", "mdy"}, rows);
  EXPECT_EQ(done.status, kDone) << done.err;
  EXPECT_EQ(done.out, "Imported 5 games on 2 dates (04-09-1991 to 04-12-1991).\n");
  Season season(".");
  const std::vector<GameRecord> games = season.ReadGames(1, 5);
  struct Expected {
    int away, home, day;
    float line, total;
  };
  const Expected expected[] = {{2, 3, 1, -110, 7},
                               {7, 8, 0, 120, kNoLine},
                               {5, 12, 0, kNoLine, 9},
                               {5, 12, 0, kNoLine, kNoLine},
                               {22, 21, 1, 0, 0}};
  for (int i = 0; i < 5; ++i) {
    const GameRecord& game = games[static_cast<std::size_t>(i)];
    const Expected& e = expected[i];
    EXPECT_EQ(game.AwayTeam, e.away) << i;
    EXPECT_EQ(game.HomeTeam, e.home) << i;
    EXPECT_EQ(game.DayGame, e.day) << i;
    EXPECT_EQ(game.MoneyLine, e.line) << i;
    EXPECT_EQ(game.Total, e.total) << i;
    EXPECT_EQ(game.DayNumber, i < 4 ? 2 : 5) << i;
    EXPECT_EQ((Plays{game.TotalPlay, game.SidePlay}), PlaysOf(game, FixedTables())) << i;
  }
  EXPECT_NE(games[0].TotalPlay, 0) << "a game with a line and a total has its plays";
  // Day 1 was never built and days 3 and 4 were skipped: zero records, as schedule building
  // leaves them.
  EXPECT_EQ(season.ReadWholeDateIndex().records,
            (std::vector<DateIndexRecord>{{0, 0}, {1, 4}, {0, 0}, {0, 0}, {5, 1}}));
}

// The ends of each list and of the scores are taken, and each form a stored record can take reads
// back to its fields: 0 for a line or total not entered beside one that was.
TEST_F(ImportTest, TheListsEndsAndEveryStoredFormAreTaken) {
  struct Case {
    std::string fields;  // line, total, away score, home score
    float line, total;
    int away, home;
  };
  const std::vector<Case> cases = {
      {"-110,5,30,0", -110, 5, 30, 0},
      {"-220,14,0,30", -220, 14, 0, 30},
      {"220,13.5,,", 220, 13.5f, 0, 0},
      {"-105,8.0,1,2", -105, 8, 1, 2},
      {"100,No total,3,3", 100, kNoLine, 3, 3},
      {"-110,0,5,3", -110, 0, 5, 3},
      {"0,8.5,,", 0, 8.5f, 0, 0},
      {"NO LINE,0,,", kNoLine, 0, 0, 0},
      {"0,No total,,", 0, kNoLine, 0, 0},
      {"0,,,", 0, kNoLine, 0, 0},
      {"0,0,0,0", 0, 0, 0, 0},
      {",,,", 0, 0, 0, 0},
  };
  std::string rows = kHeader;
  for (const Case& c : cases) rows += "04-09-1991,ATL,CIN,N," + c.fields + "\n";
  const Outcome outcome = Command({"import", "-"}, rows);
  ASSERT_EQ(outcome.status, kDone) << outcome.err;
  const std::vector<GameRecord> games = Season(".").ReadGames(1, static_cast<int>(cases.size()));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(games[i].MoneyLine, c.line) << c.fields;
    EXPECT_EQ(games[i].Total, c.total) << c.fields;
    EXPECT_EQ(games[i].AwayScore, c.away) << c.fields;
    EXPECT_EQ(games[i].HomeScore, c.home) << c.fields;
  }
  // The season's last buildable day, 11-19-1991 (day 226), is taken; the day after it is refused
  // in the table above.
  const Outcome last = Command({"import", "-"}, std::string(kHeader) + "11-19-1991,ATL,CIN,N\n");
  ASSERT_EQ(last.status, kDone) << last.err;
  EXPECT_EQ(Season(".").ReadGame(static_cast<int>(cases.size()) + 1).DayNumber, 226);
}

// What a read gave: each row's day, or the first reason it was refused (a row's or the read's).
struct Read {
  std::vector<int> days;
  std::vector<GameRecord> games;
  std::string problem;
};

Read ReadText(const std::string& text, ImportDateOrder order = ImportDateOrder::kSettledByFile) {
  const ImportInput input = ReadImportText(text, "in", FixedTables(), order);
  Read read;
  for (const ImportInput::Row& row : input.rows) {
    read.days.push_back(row.game.DayNumber);
    read.games.push_back(row.game);
  }
  if (input.refusal) {
    read.problem = *input.refusal;
  } else if (!input.errors.empty()) {
    read.problem = input.errors.front().second;
  }
  return read;
}

// Day 1 is 04-08-1991: 04-25 is day 18, 05-06 day 29, 06-05 day 59. A slashed or dotted date
// reads in the order the file's dates settle; a dashed one is the program's own, month first.
TEST(ImportInput, DatesReadInTheOrderTheFileSettlesOrTheCommandStates) {
  using Order = ImportDateOrder;
  struct Case {
    std::vector<std::string> rows;  // a date alone stands for its row with ATL at CIN at night
    Order order;
    std::vector<int> days;
    std::string problem;  // empty: none
  };
  const std::string unsettled =
      "' may be month first or day first, and no date of the file "
      "says which: give --dates mdy or --dates dmy";
  const std::vector<Case> cases = {
      {{"1991-04-08", "1991/04/09", "1991-4-25", "04-25-1991", "042591"},
       Order::kSettledByFile,
       {1, 2, 18, 18, 18},
       ""},
      {{"4/8/1991", "04/25/1991"}, Order::kSettledByFile, {1, 18}, ""},
      {{"08/04/1991", "25/04/1991"}, Order::kSettledByFile, {1, 18}, ""},
      {{"8/4/91", "13/4/91"}, Order::kSettledByFile, {1, 6}, ""},
      {{"08.04.1991", "30.04.1991"}, Order::kSettledByFile, {1, 23}, ""},
      // 12 settles nothing; 13 does.
      {{"12/04/1991", "13/04/1991"}, Order::kSettledByFile, {5, 6}, ""},
      {{"04/12/1991", "04/13/1991"}, Order::kSettledByFile, {5, 6}, ""},
      {{"04/12/1991", "12/04/1991"}, Order::kSettledByFile, {}, "in:2: '04/12/1991" + unsettled},
      // A day and month before the year that read alike either way need no order.
      {{"05/05/1991"}, Order::kSettledByFile, {28}, ""},
      {{"06/05/1991"}, Order::kSettledByFile, {}, "in:2: '06/05/1991" + unsettled},
      {{"06/05/1991"}, Order::kDayFirst, {29}, ""},
      {{"06/05/1991"}, Order::kMonthFirst, {59}, ""},
      // The program's own forms say nothing of how a slashed date is written.
      {{"04-08-1991", "040991", "06/05/1991"},
       Order::kSettledByFile,
       {},
       "in:4: '06/05/1991" + unsettled},
      {{"04/25/1991", "06/05/1991", "25/04/1991"},
       Order::kSettledByFile,
       {},
       "in:4: '25/04/1991' is a date only day first, but line 2's '04/25/1991' only month first: "
       "a file's dates come in one order"},
      {{"25/04/1991", "06/05/1991", "04/25/1991"},
       Order::kSettledByFile,
       {},
       "in:4: '04/25/1991' is a date only month first, but line 2's '25/04/1991' only day "
       "first"},
      {{"25/04/1991", "06/05/1991"},
       Order::kMonthFirst,
       {59},
       "in:2: '25/04/1991' is not a date month first, as --dates mdy reads it"},
      {{"04/25/1991"}, Order::kDayFirst, {}, "in:2: '04/25/1991' is not a date day first, as"},
      // A date the order settled later is judged as that date, before the rest of its row.
      {{"03/05/1991", "25/04/1991"}, Order::kSettledByFile, {26, 18}, ""},
      {{"03/05/1991,ATL,ATL,N", "04/25/1991"},
       Order::kSettledByFile,
       {18},
       "in:2: 03-05-1991 is outside the season (04-08-1991 to 11-19-1991)"},
      {{"03/05/1991,ATL,ATL,N", "25/04/1991"},
       Order::kSettledByFile,
       {18},
       "in:2: the same team twice (ATL)"},
      {{"1991-02-30"}, Order::kSettledByFile, {}, "in:2: '1991-02-30' is not a date"},
      {{"13/13/1991"}, Order::kSettledByFile, {}, "in:2: '13/13/1991' is not a date"},
      {{"4/8/199"}, Order::kSettledByFile, {}, "in:2: '4/8/199' is not a date"},
      {{"4-8-1991"}, Order::kSettledByFile, {}, "in:2: '4-8-1991' is not a date"},
      {{"1991-04-08 12:00"}, Order::kSettledByFile, {}, "in:2: '1991-04-08 12:00' is not a"},
  };
  for (const Case& c : cases) {
    std::string text = "date,away,home,daynight\n";
    for (const std::string& row : c.rows) {
      text += row + (row.find(',') == std::string::npos ? ",ATL,CIN,N\n" : "\n");
    }
    const Read read = ReadText(text, c.order);
    EXPECT_EQ(read.days, c.days) << text;
    EXPECT_TRUE(read.problem.starts_with(c.problem) && read.problem.empty() == c.problem.empty())
        << text << read.problem;
  }
}

// Numbers as spreadsheets write them: trailing zeros, a sign, and in a file separated by
// semicolons or tabs a decimal comma; any other form is refused as before.
TEST(ImportInput, NumbersTakeTheFormsSpreadsheetsWrite) {
  struct Case {
    char separator;
    std::string fields;  // line, total, away score, home score
    float line, total;
    int away, home;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {',', "-120.00,7.00,3.0,2", -120, 7, 3, 2, ""},
      {',', "+120,8.50,0.00,10", 120, 8.5f, 0, 10, ""},
      {',', "105.0,13.5,,", 105, 13.5f, 0, 0, ""},
      {';', "-120,00;7,5;3,0;2", -120, 7.5f, 3, 2, ""},
      {';', "-110;8.5;3;2", -110, 8.5f, 3, 2, ""},
      {'\t', "+120\t8,50\t1\t0", 120, 8.5f, 1, 0, ""},
      {',', "-110,8.5,3.5,2", 0, 0, 0, 0, "in:2: away score '3.5' is not 0 to 30"},
      {';', "-110;8,5;2;3,5", 0, 0, 0, 0, "in:2: home score '3,5' is not 0 to 30"},
      {',', "-120.50,8.5,,", 0, 0, 0, 0, "in:2: line '-120.50' is not in the line list"},
      {',', "-110,8.2,,", 0, 0, 0, 0, "in:2: total '8.2' is not in the total list"},
      {',', "-110,8.25,,", 0, 0, 0, 0, "in:2: total '8.25' is not in the total list"},
      {',', "-110,8.55,,", 0, 0, 0, 0, "in:2: total '8.55' is not in the total list"},
      {',', "-110,8.,,", 0, 0, 0, 0, "in:2: total '8.' is not in the total list"},
      {',', "-110,.5,,", 0, 0, 0, 0, "in:2: total '.5' is not in the total list"},
      {',', "-110,+8.5,,", 0, 0, 0, 0, "in:2: total '+8.5' is not in the total list"},
      {',', "-110,\"7,5\",,", 0, 0, 0, 0, "in:2: total '7,5' is not in the total list"},
      {';', "-110;7,25;;", 0, 0, 0, 0, "in:2: total '7,25' is not in the total list"},
  };
  for (const Case& c : cases) {
    std::string text = "date,away,home,daynight,line,total,away_score,home_score\n";
    std::replace(text.begin(), text.end(), ',', c.separator);
    text += "04-09-1991" + std::string(1, c.separator) + "ATL" + c.separator + "CIN" + c.separator +
            "N" + c.separator + c.fields + "\n";
    const Read read = ReadText(text);
    if (!c.problem.empty()) {
      EXPECT_TRUE(read.problem.starts_with(c.problem)) << text << read.problem;
      EXPECT_TRUE(read.games.empty()) << text;
      continue;
    }
    ASSERT_EQ(read.games.size(), 1u) << text << read.problem;
    const GameRecord& game = read.games.front();
    EXPECT_EQ(game.MoneyLine, c.line) << text;
    EXPECT_EQ(game.Total, c.total) << text;
    EXPECT_EQ(game.AwayScore, c.away) << text;
    EXPECT_EQ(game.HomeScore, c.home) << text;
  }
}

// The header names the columns in any order among others; rows of empty cells are empty lines;
// a quoted cell may go on over lines, the row counted at the line it begins on.
TEST(ImportInput, TheHeaderNamesTheColumnsAndSpreadsheetRowsAreRead) {
  struct Case {
    std::string text;
    std::vector<std::string> games;  // "AWAY@HOME line total", in row order
    std::string problem;
  };
  const std::string row = "04-09-1991,ATL,CIN,N\n";
  const std::string note = "04-09-1991,ATL,CIN,N,\"";  // 22 characters, a note's quote open
  const std::vector<Case> cases = {
      {"daynight,home,away,date\nN,CIN,ATL,04-09-1991\n", {"ATL@CIN 0 0"}, ""},
      {"Note,DATE,away,extra,home,daynight,total\nhi,04-09-1991,ATL,x,CIN,N,8.5\n",
       {"ATL@CIN 99 8.5"},
       ""},
      {"date,away,home\n" + row,
       {},
       "in:1: the header has no daynight column (date, away, home "
       "and daynight are needed)"},
      {"away,date,line\n" + row, {}, "in:1: the header has no home or daynight columns"},
      {"date,away,home,daynight,date\n" + row, {}, "in:1: the header names the column date twice"},
      {"away,home,daynight,date\nATL,CIN,N\n",
       {},
       "in:2: a malformed row: 3 fields where the "
       "header has 4"},
      {",,,\n \"\" , ,\n\ndate,away,home,daynight\n,,,\n" + row + " , ,\t,\r\n,,,,\n" +
           "04-09-1991,XYZ,CIN,N\n",
       {"ATL@CIN 0 0"},
       "in:9: unknown away team 'XYZ'"},
      {";;;\r\ndate;home;away;daynight\r\n;;;\r\n04-09-1991;CIN;ATL;N\r\n;;;;\r\n",
       {"ATL@CIN 0 0"},
       ""},
      {"\xEF\xBB\xBF"
       "date\taway\thome\tdaynight\ttotal\n04-09-1991\tATL\tCIN\tN\t7,5\n\t\t\t\t\n",
       {"ATL@CIN 99 7.5"},
       ""},
      {"date,away,home,daynight,note\n" + note + "rain,\n\"\"late\"\"\r\n\nend\"\n" +
           "04-09-1991,XYZ,CIN,N,\n",
       {"ATL@CIN 0 0"},
       "in:6: unknown away team 'XYZ'"},
      // A line break in a cell the row needs is shown, the refusal kept to one line.
      {"date,away,home,daynight\n04-09-1991,\"AT\r\nL\",CIN,N\n",
       {},
       "in:2: unknown away team 'AT\\r\\nL'"},
      // A row at the bound with a line break in its note is read; one character more is not.
      {"date,away,home,daynight,note\n" + note + std::string(244, 'x') + "\n" +
           std::string(244, 'x') + "\"\n",
       {"ATL@CIN 0 0"},
       ""},
      {"date,away,home,daynight,note\n" + note + std::string(244, 'x') + "\n" +
           std::string(245, 'x') + "\"\n",
       {},
       "in:2: a row whose quoted cell goes on over lines for more than 512 characters, longer "
       "than any row can be (a quote left open?)"},
      // A quote left open takes the rest of the file into its row.
      {"date,away,home,daynight\n04-09-1991,\"ATL,CIN,N\n" + row,
       {},
       "in:2: a malformed row (a "
       "quote left open"},
  };
  for (const Case& c : cases) {
    const Read read = ReadText(c.text);
    std::vector<std::string> games;
    for (const GameRecord& game : read.games) {
      std::ostringstream text;
      text << FixedTables().TeamNumber(game.AwayTeam).abbreviation << "@"
           << FixedTables().TeamNumber(game.HomeTeam).abbreviation << " " << game.MoneyLine << " "
           << game.Total;
      games.push_back(text.str());
      EXPECT_EQ(game.DayNumber, 2) << c.text;
    }
    EXPECT_EQ(games, c.games) << c.text;
    EXPECT_TRUE(read.problem.starts_with(c.problem) && read.problem.empty() == c.problem.empty())
        << c.text << "\n"
        << read.problem;
  }
}

// The order stated on the command line, and its misuse.
TEST_F(ImportTest, TheDatesOptionStatesTheOrderOfSlashedDates) {
  const std::string rows = std::string(kHeader) + "06/05/1991,ATL,CIN,N\n";
  const Outcome unsettled = Command({"import", "-", "--check"}, rows);
  EXPECT_EQ(unsettled.status, kRefused);
  EXPECT_EQ(unsettled.err,
            "dugout import: (standard input):2: '06/05/1991' may be month first or day first, and "
            "no date of the file says which: give --dates mdy or --dates dmy; nothing imported\n");
  const Outcome dayFirst = Command({"import", "--dates", "dmy", "-"}, rows);
  EXPECT_EQ(dayFirst.status, kDone) << dayFirst.err;
  EXPECT_EQ(dayFirst.out, "Imported 1 game on 1 date (05-06-1991 to 05-06-1991).\n");
  for (const auto& words : std::vector<std::vector<std::string>>{
           {"import", "-", "--dates"}, {"import", "-", "--dates", "ymd"}}) {
    const Outcome outcome = Command(words, rows);
    EXPECT_EQ(outcome.status, kBadUsage);
    EXPECT_EQ(outcome.err, std::string("dugout: import: ") +
                               (words.size() == 3 ? "--dates needs mdy or dmy"
                                                  : "--dates 'ymd' is not mdy or dmy") +
                               "\nTry 'dugout --help'.\n");
  }
}

// Nothing at all is made by a check, not even the folder's lock file.
TEST_F(ImportTest, ACheckInAnEmptyFolderLeavesItEmpty) {
  const Outcome check =
      Command({"import", "-", "--check"}, std::string(kHeader) + "04-09-1991,ATL,CIN,N\n");
  EXPECT_EQ(check.status, kDone) << check.err;
  EXPECT_TRUE(std::filesystem::is_empty(".")) << "import --check created a file";
}

std::string Repeated(const std::string& line, int times) {
  std::string text;
  text.reserve(line.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

// The read stops at the first line past a bound and names it, keeping nothing else; up to the
// bound every row is read. A line's length counts its carriage return, not its newline; blank
// lines are not rows but count as lines and as bytes.
TEST(ImportInput, EachBoundIsTheLastThatIsReadAndTheNextIsRefused) {
  const std::string header = "date,away,home,daynight\n";                   // 24 bytes
  const std::string full = std::string(492, ' ') + "04-09-1991,ATL,CIN,N";  // 512
  const std::string crlf = std::string(491, ' ') + "04-09-1991,ATL,CIN,N\r";
  const std::string rows = Repeated("04-09-1991,ATL,CIN,N\n", 32767);
  // The header's 24 bytes, then newlines to the most bytes the read takes, the last ending
  // line 1 + 16809960.
  const std::string most = header + std::string(kMostImportBytes - 24, '\n');
  struct Case {
    std::string text;
    std::size_t rows;
    std::string refusal;  // empty: read to the end
  };
  const std::vector<Case> cases = {
      {header + full + "\n" + full, 2, ""},
      {header + crlf + "\n", 1, ""},
      {header + "\n" + full + "x\n", 0,
       "in:3: a line of more than 512 characters, longer than any row can be"},
      {header + crlf + "x\n", 0, "in:2: a line of more than 512"},
      {header + rows, 32767, ""},
      {" \t\r\n" + header + rows + "\r\n", 32767, ""},
      {header + rows + " r", 0, "in:32769: more than 32767 rows, the most a game file holds"},
      {"\n\n" + header + rows + "\n r", 0, "in:32772: more than 32767 rows"},
      {most, 0, ""},
      {most + "\n", 0,
       "in:16809962: more than 16809984 bytes, more than a header and 32767 rows can be"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    const ImportInput input = ReadImportInput(in, "in", FixedTables());
    const std::string shown = c.text.size() < 100 ? c.text : c.refusal;
    EXPECT_EQ(input.rows.size(), c.rows) << shown;
    EXPECT_EQ(input.errors.size(), 0u) << input.errors.front().second;
    if (c.refusal.empty()) {
      EXPECT_FALSE(input.refusal) << *input.refusal;
    } else {
      ASSERT_TRUE(input.refusal) << shown;
      EXPECT_TRUE(input.refusal->starts_with(c.refusal)) << *input.refusal;
    }
  }
}

// A stream that never ends, and a row as long as a line may be, on the command's own path: the
// endless one is refused in one line without reading on, the long row imported.
TEST_F(ImportTest, AnEndlessLineIsRefusedInOneLineAndARowAtTheBoundIsTaken) {
  const Outcome endless = Command({"import", "/dev/zero"});
  EXPECT_EQ(endless.status, kRefused);
  EXPECT_EQ(endless.err,
            "dugout import: /dev/zero:1: a line of more than 512 characters, longer than any row "
            "can be; nothing imported\n");
  EXPECT_FALSE(std::filesystem::exists(kDateIndexFileName));

  const std::string row = "04-09-1991,ATL,CIN,N,-110,8.5,5,3\r";
  const std::string padded = std::string(512 - row.size(), ' ') + row;
  ASSERT_EQ(padded.size(), 512u);
  const Outcome taken = Command({"import", "-", "--check"}, kHeader + padded + "\n");
  EXPECT_EQ(taken.status, kDone) << taken.err;
  const Outcome refused = Command({"import", "-", "--check"}, kHeader + (" " + padded) + "\n");
  EXPECT_EQ(refused.status, kRefused);
  EXPECT_EQ(refused.err,
            "dugout import: (standard input):2: a line of more than 512 characters, longer than "
            "any row can be; nothing imported\n");
}

TEST_F(ImportTest, ALockedFolderAndBadUsageAreRefused) {
  Store("rows.csv", std::string(kHeader) + "04-09-1991,ATL,CIN,N\n");
  {
    SeasonLock held(".");
    const Outcome locked = Command({"import", "rows.csv"});
    EXPECT_EQ(locked.status, kRefused);
    EXPECT_EQ(locked.err, "dugout import: Another dugout is working on this season folder.\n");
    EXPECT_FALSE(std::filesystem::exists(kGameFileName));
  }
  EXPECT_EQ(Command({"import", "rows.csv"}).status, kDone);

  const std::vector<std::vector<std::string>> bad = {
      {"frob"},           {"import"}, {"import", "a", "b"},    {"import", "--force", "a"},
      {"report"},         {"demo"},   {"demo", "d", "--seed"}, {"demo", "d", "--seed", "-3"},
      {"demo", "d", "e"},
  };
  for (const auto& words : bad) {
    const Outcome outcome = Command(words);
    EXPECT_EQ(outcome.status, kBadUsage) << words.front();
    EXPECT_TRUE(outcome.err.starts_with("dugout: ")) << outcome.err;
    EXPECT_TRUE(outcome.err.ends_with("\nTry 'dugout --help'.\n")) << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 2) << outcome.err;
  }
}

TEST_F(ImportTest, AFailedGameWriteLeavesTheSeasonAsItWasAndReportsNothingDone) {
  Store("rows.csv", std::string(kHeader) + "04-09-1991,ATL,CIN,N\n04-09-1991,CHC,HOU,N\n");
  ASSERT_EQ(Command({"import", "rows.csv"}).status, kDone);
  const Bytes games = FileBytes(kGameFileName), index = FileBytes(kDateIndexFileName);
  std::string more = kHeader;
  for (int i = 0; i < 30; ++i) more += "04-10-1991,NYM,PHI,D,-110,8.5,1,2\n";
  Store("more.csv", more);

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  limited.rlim_cur = 200;  // the 30 new games would end at 704
  const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const Outcome outcome = Command({"import", "more.csv"});
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedHandler);

  EXPECT_EQ(outcome.status, kRefused);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err,
            "dugout import: BASESCH.D91: cannot write records 3 to 32: File size limit exceeded\n");
  EXPECT_EQ(FileBytes(kGameFileName), games);
  EXPECT_EQ(FileBytes(kDateIndexFileName), index);
}

// Every index record is a usable date whose games are all in the file, or a skipped day's zeros.
void ExpectWholeSeason(const std::filesystem::path& folder) {
  Season season(folder);
  const WholeDateIndex index = season.ReadWholeDateIndex();
  ASSERT_TRUE(index.wholeRecords);
  ASSERT_EQ(season.WholeGameRecordCount() * kGameRecordLength,
            std::filesystem::file_size(folder / kGameFileName));
  int next = 1;
  for (const DateIndexRecord& record : index.records) {
    if (record == DateIndexRecord{}) continue;
    ASSERT_TRUE(IsUsableIndexRecord(record));
    EXPECT_EQ(record.FirstGame, next);
    next += record.GameCount;
    EXPECT_TRUE(season.HoldsGamesOf(record));
  }
  EXPECT_EQ(next - 1, season.WholeGameRecordCount());
}

TEST_F(ImportTest, DemoSeasonIsWholeAndTheSameSeedGivesTheSameBytes) {
  const Outcome first = Command({"demo", "a"});
  ASSERT_EQ(first.status, kDone) << first.err;
  EXPECT_TRUE(first.out.starts_with("Wrote a demo season (seed 1991) into a: ")) << first.out;
  ASSERT_EQ(Command({"demo", "b", "--seed", "1991"}).status, kDone);
  ASSERT_EQ(Command({"demo", "c", "--seed", "7"}).status, kDone);
  for (const char* name : {kGameFileName, kDateIndexFileName}) {
    EXPECT_EQ(FileBytes(std::filesystem::path("a") / name),
              FileBytes(std::filesystem::path("b") / name));
    EXPECT_NE(FileBytes(std::filesystem::path("a") / name),
              FileBytes(std::filesystem::path("c") / name));
  }
  ExpectWholeSeason("a");
  ExpectWholeSeason("c");

  Season season("a");
  const int count = season.WholeGameRecordCount();
  EXPECT_GE(count, 2000);
  EXPECT_LE(count, 26 * 162 / 2);
  std::array<int, kTeamCount + 1> played{};
  int dayGames = 0, homeWins = 0, withPlays = 0;
  for (const GameRecord& game : season.ReadGames(1, count)) {
    ++played[static_cast<std::size_t>(game.AwayTeam)];
    ++played[static_cast<std::size_t>(game.HomeTeam)];
    EXPECT_NE(game.AwayScore, game.HomeScore) << "every game is final";
    EXPECT_EQ(IsNationalLeague(game.AwayTeam), IsNationalLeague(game.HomeTeam));
    EXPECT_EQ((Plays{game.TotalPlay, game.SidePlay}), PlaysOf(game, FixedTables()));
    dayGames += game.DayGame;
    homeWins += game.HomeScore > game.AwayScore ? 1 : 0;
    withPlays += game.TotalPlay != 0 || game.SidePlay != 0 ? 1 : 0;
  }
  for (int t = 1; t <= kTeamCount; ++t) {
    EXPECT_GE(played[static_cast<std::size_t>(t)], 150) << t;
    EXPECT_LE(played[static_cast<std::size_t>(t)], 162) << t;
  }
  EXPECT_GT(dayGames, count / 5);
  EXPECT_LT(dayGames, count / 2);
  EXPECT_GT(homeWins, count / 2) << "home advantage";
  EXPECT_GT(withPlays, 0);

  // A folder that holds a season already is refused and left alone.
  const Bytes games = FileBytes(std::filesystem::path("a") / kGameFileName);
  const Outcome again = Command({"demo", "a", "--seed", "7"});
  EXPECT_EQ(again.status, kRefused);
  EXPECT_EQ(
      again.err,
      "dugout demo: a/BASEDEX.D91: the folder already holds a season; the demo needs a new or "
      "empty one\n");
  EXPECT_EQ(FileBytes(std::filesystem::path("a") / kGameFileName), games);
}

}  // namespace
}  // namespace dugout
