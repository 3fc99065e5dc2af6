// statbuild, the writer of the statistics files: a source it cannot use is named with its line
// and leaves no file behind, and a good one gives the records where the program reads them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "logic/Tables.h"
#include "logic/TeamStats.h"
#include "tests/unit/TestSupport.h"

namespace dugout {
namespace {

class StatBuild : public InScratchFolder {
 protected:
  // Runs statbuild on one source; its exit status, with what it wrote to standard error.
  int Build(const std::string& source, std::string& errors) {
    std::ofstream("source.txt") << source;
    const std::string command = std::string(DUGOUT_STATBUILD) + " build -o " + folder_.string() +
                                " source.txt 2>errors.txt";
    const int status = std::system(command.c_str());
    std::ifstream in("errors.txt");
    std::getline(in, errors);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // A ball1.dat source of one block of 26 teams, each line the abbreviation and six figures.
  static std::string SituationSource(const std::string& firstLine = "ATL 500 501 502 503 504 505") {
    std::string source = "# a test\nfile: ball1.dat\nblock 2\n" + firstLine + "\n";
    for (int t = 2; t <= kStatTeams; ++t)
      source += FixedTables().TeamNumber(t).abbreviation + " 400 401 402 403 404 405\n";
    return source;
  }
};

TEST_F(StatBuild, BadSourcesAreNamedByLineAndWriteNothing) {
  struct Case {
    const char* name;
    std::string source;
    const char* error;
  };
  const Case cases[] = {
      {"wrong team", SituationSource("CHC 500 501 502 503 504 505"),
       "source.txt:4: team 1 is ATL, not CHC"},
      {"short line", SituationSource("ATL 500 501"), "source.txt:4: ATL needs 6 whole numbers"},
      {"too big", SituationSource("ATL 500 501 502 503 504 40000"),
       "source.txt:4: 40000 does not fit a 16-bit field"},
      {"block out of range", "file: ball2.dat\nblock 2\n",
       "source.txt:2: a block of ball2.dat is numbered 3..5"},
      {"negative count", "file: ball3.dat\nblock 1 home\nATL 0 -1 0 0 0 0 0 0 0 0 0 0\n",
       "source.txt:3: -1 is not a count of games"},
      {"blocks missing", SituationSource(), "source.txt:29: block 1 is missing"},
  };
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_EQ(Build(c.source, errors), 1) << c.name;
    EXPECT_EQ(errors, std::string("statbuild: ") + c.error) << c.name;
    EXPECT_FALSE(std::filesystem::exists("ball1.dat")) << c.name;
  }
}

TEST_F(StatBuild, AGoodSourceGivesTheRecordsTheProgramReads) {
  std::string source = SituationSource();
  for (int b : {1, 3, 4}) {
    source += "block " + std::to_string(b) + "\n";
    for (int t = 1; t <= kStatTeams; ++t)
      source += FixedTables().TeamNumber(t).abbreviation + " " + std::to_string(b * 100 + t) +
                " 0 0 0 0 0\n";
  }
  std::string errors;
  ASSERT_EQ(Build(source, errors), 0) << errors;
  EXPECT_EQ(std::filesystem::file_size("ball1.dat"), 104u * kSituationRecordLength);
  const StatisticsFile file(kSituationFileName, kSituationRecordLength);
  EXPECT_EQ(ReadSituationRecord(file, 2, 1), (SituationRecord{500, 501, 502, 503, 504, 505}));
  EXPECT_EQ(ReadSituationRecord(file, 4, 26)[0], 426);
}

}  // namespace
}  // namespace dugout
