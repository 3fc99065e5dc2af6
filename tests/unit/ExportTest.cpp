// The season as CSV: rows and grades against a small season worked by hand, the date range,
// and the refusals of bad dates and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "cli/Export.h"
#include "logic/DATE2DAY.h"
#include "logic/RecordFile.h"
#include "logic/SeasonFiles.h"
#include "logic/Units.h"
#include "tests/unit/FileTestSupport.h"
#include "tests/unit/TestSupport.h"

namespace dugout {
namespace {

constexpr const char* kHeader =
    "date,away,home,daynight,line,total,away_score,home_score,total_play,side_play,total_grade,"
    "side_grade,units\n";
// Worked by hand: an over that pushes on 8 runs with the visitor's side won; a game not yet
// scored; a team outside the table; an under lost on 9 runs against 8.5 with no line, the
// visitor's side lost; (04-09 skipped); a 4-4 tie with no total, ungraded; a strong over won
// on 8 against 7.5 with the home side lost; a shutout 3-0 whose under won. Units at one a play:
// the visitor's +110 won 1.10 with the push's stake back; 100/110 - 1 = -0.0909; 100/110 =
// 0.909; none where the scoreboard leaves the game out (no score, no line, no total, a tie).
constexpr const char* kDay1 =
    "04-08-1991,CHC,CIN,N,-110,8,5,3,Over,CHC,P,W,1.10\n"
    "04-08-1991,NYY,MIN,N,110,8.5,,,Under *,,,,\n"
    "04-08-1991,27,CIN,N,-110,8,5,3,,,,,\n"
    "04-08-1991,PHI,SFG,N,NO LINE,8.5,2,7,Under,PHI,L,L,\n";
constexpr const char* kDay3 =
    "04-10-1991,LAD,ATL,D,130,No total,4,4,,ATL,,,\n"
    "04-10-1991,BOS,NYY,N,-150,7.5,6,2,Over *,NYY,W,L,-0.09\n"
    "04-10-1991,OAK,SEA,D,-220,5,3,0,Under *,,W,,0.91\n";

class Export : public InScratchFolder {
 protected:
  void SetUp() override {
    InScratchFolder::SetUp();
    WriteSeason();
  }

  static void WriteSeason() {
    std::filesystem::remove(kDateIndexFileName);
    std::filesystem::remove(kGameFileName);
    Season season(".");
    season.WriteGame(1, PlayedGame(2, 3, 5, 3, -110, 8, 1, -1));
    season.WriteGame(2, PlayedGame(22, 21, 0, 0, 110, 8.5f, -8, 0));
    season.WriteGame(3, PlayedGame(27, 3, 5, 3, -110, 8, 1, -1));
    season.WriteGame(4, PlayedGame(8, 12, 2, 7, kNoLine, 8.5f, -1, -1));
    season.WriteGame(5, PlayedGame(5, 1, 4, 4, 130, kNoLine, 0, 1, 1));
    season.WriteGame(6, PlayedGame(14, 22, 6, 2, -150, 7.5f, 2, 1));
    season.WriteGame(7, PlayedGame(23, 24, 3, 0, -220, 5, -2, 0, 1));
    season.WriteDateIndex(1, {1, 4});
    season.WriteDateIndex(3, {5, 3});
  }

  struct Result {
    int status;
    std::string out, err;
  };
  static Result Run(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = RunExport(args, out, err);
    return {status, out.str(), err.str()};
  }

  static void Append(const char* file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
  }
};

TEST_F(Export, EveryStoredGameGradedAsTheDateListingGradesIt) {
  const Result result = Run({});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, std::string(kHeader) + kDay1 + kDay3);
  EXPECT_EQ(result.err, "");
}

TEST_F(Export, FromAndToTakeAnyDateEntryFormAndBoundTheDays) {
  const struct {
    std::vector<std::string> args;
    std::string rows;
  } cases[] = {
      {{"--from", "04-10-1991"}, kDay3},
      {{"--to", "04/08/91"}, kDay1},
      {{"--from=04-08-1991", "--to=04-08-1991"}, kDay1},
      {{"--from", "04-09-1991", "--to", "04-09-1991"}, ""},
      {{"--from", "04-11-1991"}, ""},
      {{"--to", "11-19-1991"}, std::string(kDay1) + kDay3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Result result = Run(c.args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kHeader + c.rows);
  }
}

TEST_F(Export, BadUsageIsOneLineAndStatusTwo) {
  const std::vector<std::string> cases[] = {
      {"--from", "13-01-1991"},                        // not a date
      {"--from", "04-07-1991"},                        // the day before opening day
      {"--to", "11-20-1991"},                          // after the last day of the season
      {"--from", "04-10-1991", "--to", "04-08-1991"},  // an empty range
      {"--to"},
      {"--bogus"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    const Result result = Run(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
  }
}

TEST_F(Export, DamagedFilesAreRefusedInOneLineWithNoRows) {
  const struct {
    const char* what;
    void (*damage)();
  } cases[] = {
      {"a torn index", [] { Append(kDateIndexFileName, "\x01"); }},
      {"a date whose last game is torn",
       [] { std::filesystem::resize_file(kGameFileName, 7 * kGameRecordLength - 5); }},
      {"an index record past the games",
       [] {
         Season(".").WriteDateIndex(4, {8, 3});
       }},
      {"an index record of 41 games",
       [] {
         Season(".").WriteDateIndex(4, {8, 41});
       }},
      {"an index record with no first game",
       [] {
         Season(".").WriteDateIndex(2, {0, 3});
       }},
      // Listed under both dates, the game would import as two.
      {"a date naming the last game of the date before",
       [] {
         Season(".").WriteDateIndex(2, {4, 1});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSeason();
    c.damage();
    const Result result = Run({});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
}

// What a write stopped part-way leaves: the games of a date that never reached the index, the last
// one cut short. No date names them, so the season exports as it stood.
TEST_F(Export, ATornRecordNoDateNamesIsNotAGame) {
  Append(kGameFileName, std::string(kGameRecordLength + 5, '\x07'));
  const Result result = Run({});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, std::string(kHeader) + kDay1 + kDay3);
}

// What a stopped or refused import leaves: whole records past the last date's games, decided and
// with plays. No date names them, in or after the range asked for.
TEST_F(Export, WholeRecordsNoDateNamesAreNoGames) {
  Season season(".");
  season.WriteGame(8, PlayedGame(15, 16, 2, 9, -110, 8, -1, -1));
  season.WriteGame(9, PlayedGame(17, 18, 4, 1, 105, 9, 1, 1, 1));
  EXPECT_EQ(Run({}).out, std::string(kHeader) + kDay1 + kDay3);
  EXPECT_EQ(Run({"--from", "04-10-1991", "--to", "11-19-1991"}).out, kHeader + std::string(kDay3));
}

TEST_F(Export, HelpGivesTheUsageLine) {
  const Result result = Run({"--to", "04-08-1991", "--help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "usage: dugout export [--from DATE] [--to DATE]\n");
}

TEST_F(Export, AnEmptyFolderGivesTheHeaderAndIsLeftEmpty) {
  std::filesystem::remove(kDateIndexFileName);
  std::filesystem::remove(kGameFileName);
  const Result result = Run({});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kHeader);
  EXPECT_TRUE(std::filesystem::is_empty("."));
}

// A correction can give a game a line and no total, or a total and no line (the other left at the
// 0 of a game never given one). Worked by hand: the line alone and NO LINE alone are never
// evaluated (a total below 5), so no plays; BOS at NYY by day on grass with 8.5 takes A7's under
// (A8 wants different divisions), won on 6 runs, 100/110 = 0.91; CHC at CIN at night on turf with
// No total and a line of 0 meets none of N3 and N5's line bounds. Each reads back to its bytes.
TEST_F(Export, ALineOrATotalAloneIsWrittenAsImportReadsItBack) {
  std::filesystem::create_directories("alone/copy");
  std::filesystem::current_path("alone");
  {
    Season season(".");
    season.WriteGame(1, PlayedGame(1, 3, 5, 3, -110, 0, 0, 0));
    season.WriteGame(2, PlayedGame(14, 22, 2, 4, 0, 8.5f, -1, 0, 1));
    season.WriteGame(3, PlayedGame(5, 12, 0, 0, kNoLine, 0, 0, 0));
    season.WriteGame(4, PlayedGame(2, 3, 0, 0, 0, kNoLine, 0, 0));
    season.WriteDateIndex(1, {1, 4});
  }
  const Result result = Run({});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, std::string(kHeader) +
                            "04-08-1991,ATL,CIN,N,-110,0,5,3,,,,,\n"
                            "04-08-1991,BOS,NYY,D,0,8.5,2,4,Under,,W,,0.91\n"
                            "04-08-1991,LAD,SFG,N,NO LINE,0,,,,,,,\n"
                            "04-08-1991,CHC,CIN,N,0,No total,,,,,,,\n");

  const auto games = FileBytes(kGameFileName), index = FileBytes(kDateIndexFileName);
  std::filesystem::current_path("copy");
  std::ostringstream out, err;
  std::istringstream rows(result.out);
  ASSERT_EQ(RunCommand(std::vector<std::string>{"import", "-"}, out, err, rows), 0) << err.str();
  EXPECT_EQ(FileBytes(kGameFileName), games);
  EXPECT_EQ(FileBytes(kDateIndexFileName), index);
}

// Every line of the line list and every total of the total list written as text reads back to
// the very field it came from.
TEST_F(Export, EveryListedLineAndTotalReadsBackToItsStoredField) {
  const Tables& tables = FixedTables();
  std::vector<float> lines(tables.moneyLineValues.begin(), tables.moneyLineValues.end());
  for (float line : lines) {
    if (line == kNoLine) continue;
    for (const std::string& choice : tables.totalChoices) {
      if (choice.find_first_of("0123456789") == std::string::npos) continue;
      const float total = std::stof(choice);
      const GameRecord game = DecodeGame(EncodeGame(PlayedGame(1, 2, 0, 0, line, total, 0, 0)));
      std::string text;
      AppendExportRow(text, "04-08-1991", game, tables);
      std::stringstream row(text);
      std::vector<std::string> fields;
      for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
      ASSERT_GE(fields.size(), 6u);
      EXPECT_EQ(FitScaledField(std::stof(fields[4]), 10, "line"),
                FitScaledField(game.MoneyLine, 10, "line"));
      EXPECT_EQ(FitScaledField(std::stof(fields[5]), 10, "total"),
                FitScaledField(game.Total, 10, "total"));
    }
  }
}

// A season's texts are made once and then found again: a season of more lines, totals, prices and
// grades than the export keeps must still give every row as a row made on its own does.
TEST_F(Export, ASeasonOfManyValuesGivesEveryRowAsMadeAlone) {
  std::filesystem::remove(kDateIndexFileName);
  std::filesystem::remove(kGameFileName);
  constexpr int kGames = 8000;
  std::vector<std::uint8_t> games, index;
  std::vector<GameRecord> stored;
  for (int n = 1; n <= kGames; ++n) {
    // Lines over most of the field's range and every tenth near the lists, totals 0..39.9.
    const int lineTenths = n % 2 == 0 ? (n * 7919) % 60000 - 30000 : (n % 5000) - 2500;
    const int away = n % 26 + 1, home = (away + n / 26 % 25) % 26 + 1;  // never the same team
    GameRecord game = PlayedGame(away, home, n % 11, n % 7 + 1, static_cast<float>(lineTenths) / 10,
                                 static_cast<float>(n % 400) / 10, n % 5 - 2, n % 3 - 1, n % 2);
    game.DayNumber = (n - 1) / kMaxGamesPerDate + 1;
    game = DecodeGame(EncodeGame(game));
    stored.push_back(game);
    const auto bytes = EncodeGame(game);
    games.insert(games.end(), bytes.begin(), bytes.end());
  }
  for (int first = 1; first <= kGames; first += kMaxGamesPerDate) {
    const auto bytes = EncodeDateIndex({first, kMaxGamesPerDate});
    index.insert(index.end(), bytes.begin(), bytes.end());
  }
  WriteBytes(kGameFileName, games);
  WriteBytes(kDateIndexFileName, index);

  const Result result = Run({});
  ASSERT_EQ(result.status, 0) << result.err;
  std::string alone = std::string(kHeader);
  for (int n = 0; n < kGames; ++n) {
    AppendExportRow(alone, SeasonDayDate(n / kMaxGamesPerDate + 1),
                    stored[static_cast<std::size_t>(n)], FixedTables());
  }
  ASSERT_EQ(result.out.size(), alone.size());
  EXPECT_TRUE(result.out == alone);
  // And the units are the game's own.
  std::istringstream rows(result.out);
  std::string row;
  std::getline(rows, row);
  for (const GameRecord& game : stored) {
    std::getline(rows, row);
    ASSERT_EQ(row.substr(row.rfind(',') + 1), GameUnitsText(game)) << row;
  }
}

}  // namespace
}  // namespace dugout
