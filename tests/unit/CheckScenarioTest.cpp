// `dugout check` and `dugout repair` on a small season in a scratch folder: 04-08-1991 holds
// games 1 and 2, 04-09-1991 is skipped, 04-10-1991 holds game 3; none has a line, so the rules
// give none of them a play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Commands.h"
#include "logic/SeasonFiles.h"
#include "tests/unit/FileTestSupport.h"
#include "tests/unit/TestSupport.h"

namespace dugout {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

GameRecord Game(int away, int home, int day) {
  return {.AwayTeam = away, .AwayScore = 3, .HomeTeam = home, .HomeScore = 1, .DayNumber = day};
}

void Write(const char* name, const Bytes& bytes) {
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

Bytes GameFile(const std::vector<GameRecord>& games) {
  Bytes bytes;
  for (const GameRecord& game : games) {
    const GameBytes encoded = EncodeGame(game);
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
  }
  return bytes;
}

// The small season's index: 1, 2 / 0, 0 / 3, 1.
const Bytes kIndex = {1, 0, 2, 0, 0, 0, 0, 0, 3, 0, 1, 0};

class CheckScenario : public InScratchFolder {
 protected:
  void SetUp() override {
    InScratchFolder::SetUp();
    games_ = GameFile({Game(1, 2, 1), Game(3, 4, 1), Game(5, 6, 3)});
    Write(kGameFileName, games_);
    Write(kDateIndexFileName, kIndex);
    // The shipped figures beside the season, where the program looks first, so that check speaks
    // of the season alone unless a case damages them.
    const fs::path shipped = fs::path(DUGOUT_LIBRARY_FILE).parent_path();
    for (const char* name : {"ball1.dat", "ball2.dat", "ball3.dat"})
      fs::copy_file(shipped / name, name);
  }

  // The command's status; what it wrote goes to out_ and err_.
  int Command(std::vector<std::string> words) {
    out_.str("");
    err_.str("");
    std::istringstream none;
    return RunCommand(words, out_, err_, none);
  }

  Bytes games_;
  std::ostringstream out_, err_;
};

TEST_F(CheckScenario, ASoundSeasonIsSaidSoAndRepairWritesNothing) {
  EXPECT_EQ(Command({"check"}), kDone);
  EXPECT_EQ(out_.str(), "The season is sound: 3 games on 2 dates.\n");
  EXPECT_EQ(Command({"repair"}), kDone);
  EXPECT_EQ(out_.str(), "Nothing to repair. The season is sound: 3 games on 2 dates.\n");
  EXPECT_FALSE(fs::exists("BASEDEX.D91.bak") || fs::exists("BASESCH.D91.bak"));
  EXPECT_EQ(Command({"check", "now"}), kBadUsage);
  EXPECT_EQ(Command({"repair", "--all"}), kBadUsage);
}

// A lost index comes back from the games' own day numbers; nothing is created where nothing
// was.
TEST_F(CheckScenario, ALostIndexIsRebuiltFromTheDayNumbers) {
  fs::remove(kDateIndexFileName);
  EXPECT_EQ(Command({"check"}), kRefused);
  EXPECT_EQ(out_.str(),
            "BASESCH.D91 records 1 to 3 (3 games) follow the last game BASEDEX.D91 names (it "
            "names none)\n"
            "The season is not sound: 1 fault in 0 index records and 3 game records.\n");
  EXPECT_FALSE(fs::exists(kDateIndexFileName)) << "check only reads";

  EXPECT_EQ(Command({"repair"}), kDone) << err_.str();
  EXPECT_EQ(out_.str(),
            "BASEDEX.D91 was not there: nothing to keep.\n"
            "Rebuilt BASEDEX.D91 from the games' day numbers: 2 dates naming 3 games (it named "
            "0).\n"
            "The season is sound: 3 games on 2 dates.\n");
  EXPECT_EQ(FileBytes(kDateIndexFileName), kIndex);
  EXPECT_FALSE(fs::exists("BASEDEX.D91.bak"));
  EXPECT_EQ(FileBytes(kGameFileName), games_);
}

// What a killed import leaves: a whole date's games written and its index record not.
TEST_F(CheckScenario, GamesPastTheIndexAreIndexedOrDroppedWithTheOldFileKept) {
  const Bytes more = GameFile({Game(7, 8, 5), Game(9, 10, 5)});
  Bytes games = games_;
  games.insert(games.end(), more.begin(), more.end());
  Write(kGameFileName, games);
  EXPECT_EQ(Command({"import", "-"}), kRefused);
  EXPECT_EQ(err_.str(),
            "dugout import: BASESCH.D91 holds 5 games and BASEDEX.D91 names 3: 'dugout check' "
            "lists them; 'dugout repair' indexes them, 'dugout repair --drop-unindexed' removes "
            "them.\n");

  EXPECT_EQ(Command({"repair", "--drop-unindexed"}), kDone) << err_.str();
  EXPECT_EQ(out_.str(),
            "Kept the old BASESCH.D91 as BASESCH.D91.bak.\n"
            "Removed game records 4 to 5 (2 games) from BASESCH.D91: no date named them.\n"
            "The season is sound: 3 games on 2 dates.\n");
  EXPECT_EQ(FileBytes(kGameFileName), games_);
  EXPECT_EQ(FileBytes("BASESCH.D91.bak"), games);
  EXPECT_EQ(FileBytes(kDateIndexFileName), kIndex);

  Write(kGameFileName, games);
  EXPECT_EQ(Command({"repair"}), kDone) << err_.str();
  EXPECT_EQ(out_.str(),
            "Kept the old BASEDEX.D91 as BASEDEX.D91.bak.\n"
            "Rebuilt BASEDEX.D91 from the games' day numbers: 3 dates naming 5 games (it named "
            "3).\n"
            "The season is sound: 5 games on 3 dates.\n");
  Bytes index = kIndex;
  index.insert(index.end(), {0, 0, 0, 0, 4, 0, 2, 0});  // day 4 skipped, day 5: games 4 and 5
  EXPECT_EQ(FileBytes(kDateIndexFileName), index);
  EXPECT_EQ(FileBytes("BASEDEX.D91.bak"), kIndex);
  EXPECT_EQ(FileBytes(kGameFileName), games);
}

TEST_F(CheckScenario, RepairRefusesWhatItCannotTellAndWritesNothing) {
  // The index lost and the games out of date order: the day numbers give no one index.
  const Bytes games = GameFile({Game(1, 2, 3), Game(3, 4, 1), Game(5, 6, 1)});
  Write(kGameFileName, games);
  fs::remove(kDateIndexFileName);
  EXPECT_EQ(Command({"check"}), kRefused);
  EXPECT_EQ(Command({"repair"}), kRefused);
  EXPECT_EQ(err_.str(),
            "dugout repair: the games' day numbers do not give one index: BASESCH.D91 record 2 "
            "has day number 1 after record 1's 3: the records are not in date order; nothing "
            "written.\n");
  EXPECT_EQ(Command({"repair", "--drop-unindexed"}), kRefused);
  EXPECT_EQ(err_.str(),
            "dugout repair: BASEDEX.D91 names no games, so all 3 would go: 'dugout repair' "
            "rebuilds it from their day numbers; nothing written.\n");
  // Nor can the index say which games are the season's when it is itself damaged.
  Write(kDateIndexFileName, {1, 0, 2, 0, 0, 0, 0, 0, 2, 0, 1, 0});
  EXPECT_EQ(Command({"repair", "--drop-unindexed"}), kRefused);
  EXPECT_EQ(err_.str(),
            "dugout repair: BASEDEX.D91 is itself damaged (1 fault: 'dugout check' lists it), "
            "so it cannot say which games are the season's: 'dugout repair' rebuilds it; nothing "
            "written.\n");
  EXPECT_EQ(FileBytes(kGameFileName), games);

  // A sound index keeps its dates: a damaged day number past it cannot move a game it names.
  Write(kDateIndexFileName, kIndex);
  const Bytes moved = GameFile({Game(1, 2, 1), Game(3, 4, 2), Game(5, 6, 3), Game(7, 8, 4)});
  Write(kGameFileName, moved);
  EXPECT_EQ(Command({"repair"}), kRefused);
  EXPECT_EQ(err_.str(),
            "dugout repair: the games' day numbers do not keep the dates BASEDEX.D91 names "
            "('dugout repair --drop-unindexed' removes the games past the last indexed one); "
            "nothing written.\n");
  EXPECT_EQ(FileBytes(kGameFileName), moved);
  EXPECT_EQ(FileBytes(kDateIndexFileName), kIndex);
  EXPECT_FALSE(fs::exists("BASEDEX.D91.bak") || fs::exists("BASESCH.D91.bak"));
}

// A torn last record is cut off only when asked; the games' own faults are beyond repair.
TEST_F(CheckScenario, ATornGameRecordIsCutOffWithTheUnindexedOnes) {
  Bytes torn = games_;
  torn.insert(torn.end(), {7, 0, 0});
  Write(kGameFileName, torn);
  EXPECT_EQ(Command({"check"}), kRefused);
  EXPECT_EQ(out_.str(),
            "BASESCH.D91 ends in part of a record after record 3: a write was cut short.\n"
            "The season is not sound: 1 fault in 3 index records and 3 game records.\n");
  EXPECT_EQ(Command({"repair"}), kRefused);
  EXPECT_EQ(err_.str(),
            "dugout repair: BASEDEX.D91 is sound and names every game: what is wrong is beyond "
            "repair ('dugout check' lists it; 'dugout repair --drop-unindexed' cuts off the part "
            "of a record at the end of BASESCH.D91); nothing written.\n");
  EXPECT_EQ(Command({"repair", "--drop-unindexed"}), kDone) << err_.str();
  EXPECT_EQ(out_.str(),
            "Kept the old BASESCH.D91 as BASESCH.D91.bak.\n"
            "Cut off the part of a record at the end of BASESCH.D91.\n"
            "The season is sound: 3 games on 2 dates.\n");
  EXPECT_EQ(FileBytes(kGameFileName), games_);
  EXPECT_EQ(FileBytes("BASESCH.D91.bak"), torn);

  Write(kGameFileName, GameFile({Game(1, 1, 1), Game(3, 4, 1), Game(5, 6, 3)}));
  EXPECT_EQ(Command({"repair", "--drop-unindexed"}), kRefused);
  EXPECT_EQ(err_.str(),
            "dugout repair: no game records follow the last indexed game 3: the faults are in the "
            "games' own fields ('dugout check' lists them); nothing written.\n");
}

// Plays stored before a correction are noted with the date to run Predictions on; they do not
// make the season unsound.
TEST_F(CheckScenario, StoredPlaysTheRulesNoLongerGiveAreNotes) {
  std::vector<GameRecord> games = {Game(1, 2, 1), Game(3, 4, 1), Game(5, 6, 3)};
  games[1].TotalPlay = 1;
  games[2].SidePlay = 2;
  Write(kGameFileName, GameFile(games));
  EXPECT_EQ(Command({"check"}), kDone);
  EXPECT_EQ(out_.str(),
            "note: 04-08-1991: the stored plays of game record 2 differ from what the rules give "
            "their fields now: run Predictions on 04-08-1991.\n"
            "note: 04-10-1991: the stored plays of game record 3 differ from what the rules give "
            "their fields now: run Predictions on 04-10-1991.\n"
            "The season is sound: 3 games on 2 dates.\n");
}

// The shipped figures are told beside the season: a missing file is a note (the screens show its
// figures as zeros, as without one), a damaged one a fault that makes the check fail though the
// season is sound.
TEST_F(CheckScenario, StatisticsFilesAreToldBesideTheSeason) {
  fs::remove("ball3.dat");
  EXPECT_EQ(Command({"check"}), kDone);
  EXPECT_EQ(out_.str(),
            "note: ball3.dat: not found: the statistics screens show zeros for its figures.\n"
            "The season is sound: 3 games on 2 dates.\n");
  // 1236 bytes: one 12-byte record short of the 104 the program reads.
  fs::resize_file("ball1.dat", 1236);
  EXPECT_EQ(Command({"check"}), kRefused);
  EXPECT_EQ(out_.str(),
            "note: ball3.dat: not found: the statistics screens show zeros for its figures.\n"
            "ball1.dat: short: 1236 of 1248 bytes\n"
            "The season is sound: 3 games on 2 dates.\n"
            "The statistics files are not sound: 1 file is damaged.\n");
}

}  // namespace
}  // namespace dugout
