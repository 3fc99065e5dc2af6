/*
 * Pins down the two season files byte by byte: 22-byte game records and 4-byte date index records,
 * and how their readers treat short, torn and refused input. The codec tests work on byte arrays
 * alone. The fixture tests plant raw bytes with Store or write through Season or RecordFile, then
 * compare the bytes on disk with Contents. Failures are compared as text: FailureOf gives the
 * error's message, or "(no SeasonFileError)" when nothing of that kind was thrown. Checks that
 * depend on file permissions go through RunUnprivileged, whose status 77 turns into a skip.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "logic/SeasonFiles.h"
#include "tests/unit/FileTestSupport.h"

namespace dugout {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class SeasonFilesTest : public InScratchFiles {
 protected:
  // Fills in only what a schedule knows. Scores, lines and plays keep the defaults of GameRecord,
  // so a record read back must reproduce those defaults to compare equal.
  static GameRecord Scheduled(int away, int home, int dayGame, int day) {
    GameRecord game;
    game.AwayTeam = away;
    game.HomeTeam = home;
    game.DayGame = dayGame;
    game.DayNumber = day;
    return game;
  }
};

// Eleven 16-bit fields, low byte first, make the 22 bytes. Lines are stored in tenths: -130
// becomes -1300, which is 0xFAEC and so lies as EC FA, and 8.5 becomes 85, or 0x55.
TEST(GameCodecTest, FieldsByteForByte) {
  GameRecord game;
  game.AwayTeam = 3;
  game.AwayScore = 5;
  game.HomeTeam = 17;
  game.HomeScore = 2;
  game.MoneyLine = -130;
  game.Total = 8.5f;
  game.DayGame = 1;
  game.DayNumber = 226;
  game.TotalPlay = -3;
  game.SidePlay = -12;
  const GameBytes bytes = EncodeGame(game);
  const GameBytes expected = {0x03, 0x00, 0x05, 0x00, 0x11, 0x00, 0x02, 0x00, 0xEC, 0xFA, 0x55,
                              0x00, 0x01, 0x00, 0xE2, 0x00, 0xFD, 0xFF, 0xF4, 0xFF, 0x00, 0x00};
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(DecodeGame(bytes), game);

  // The no-line mark goes through the same scaling as a real price: the bytes DE 03 are 0x03DE, or
  // 990, ten times 99.
  game.MoneyLine = kNoLine;
  game.Total = kNoLine;
  // The last field must survive a round trip with whatever it holds, so that rewriting a game does
  // not alter it.
  game.Reserved = -1;
  const GameBytes marked = EncodeGame(game);
  EXPECT_EQ(Bytes(marked.begin() + 8, marked.begin() + 12), (Bytes{0xDE, 0x03, 0xDE, 0x03}));
  EXPECT_EQ(Bytes(marked.begin() + 20, marked.end()), (Bytes{0xFF, 0xFF}));
  EXPECT_EQ(DecodeGame(marked), game);

  EXPECT_EQ(EncodeDateIndex({1, 3}), (DateIndexBytes{0x01, 0x00, 0x03, 0x00}));
  // The bytes are read as signed numbers, so FF FF is -1 and not 65535.
  EXPECT_EQ(DecodeDateIndex(DateIndexBytes{0xFF, 0xFF, 0x28, 0x00}), (DateIndexRecord{-1, 40}));
}

// Quarters are exact in binary, so 0.25 and 0.75 give true ties at 2.5 and 7.5 tenths, which go to
// the even 2 and 8. 0.26 gives about 2.6 and is no tie, so it goes to 3.
TEST(GameCodecTest, TenthsRoundToNearestWithHalvesToEven) {
  const std::vector<std::pair<float, int>> cases = {
      {-130, -1300}, {120, 1200},  {8.5f, 85},   {99, 990},  {0.25f, 2},
      {0.75f, 8},    {-0.25f, -2}, {-0.75f, -8}, {0.26f, 3}, {-220, -2200}};
  for (const auto& [value, stored] : cases) {
    GameRecord game;
    game.MoneyLine = value;
    const GameBytes bytes = EncodeGame(game);
    // The two bytes are joined as an int, and the cast brings the sign back: EC and FA make 64236,
    // which as 16 bits is -1300.
    EXPECT_EQ(static_cast<std::int16_t>(bytes[8] | bytes[9] << 8), stored) << value;
  }
}

TEST(GameCodecTest, ValuesThatDoNotFitSixteenBitsAreRefused) {
  GameRecord line;
  line.MoneyLine = 4000;  // 40000 stored would wrap to a price of -2553.6
  GameRecord team;
  team.AwayTeam = 65539;  // would wrap to team 3
  GameRecord total;
  // A NaN compares false with both limits, so a range test that only asks "below the minimum or
  // above the maximum" would let it through.
  total.Total = std::nanf("");
  for (const GameRecord& game : {line, team, total})
    EXPECT_THROW(EncodeGame(game), std::out_of_range);
  EXPECT_THROW(EncodeDateIndex({1, 32768}), std::out_of_range);
  // One byte short of a record is a wrong argument rather than a value out of range, hence the
  // other exception type.
  EXPECT_THROW(DecodeGame(Bytes(21, 0)), std::invalid_argument);
}

// A usable record has a first game of at least 1 and from 1 to 40 games; 40 passes and 41 does
// not.
TEST(IndexRecordTest, UsableRecords) {
  const std::vector<std::pair<DateIndexRecord, bool>> cases = {
      {{1, 3}, true},  {{5, 40}, true},  {{5, 41}, false}, {{5, 0}, false},
      {{0, 3}, false}, {{-4, 3}, false}, {{5, -1}, false}, {{32767, 1}, true}};
  for (const auto& [record, usable] : cases) {
    EXPECT_EQ(IsUsableIndexRecord(record), usable) << record.FirstGame << "," << record.GameCount;
  }
}

TEST_F(SeasonFilesTest, BuildingTwoDatesFromNoFiles) {
  {
    // The block ends this Season's life, so the second one below has to learn everything from the
    // files.
    Season season(folder_);
    season.OpenDateIndex();
    // The fields are last day, its first game, its game count and the next free game. With no
    // index yet, day 0 and no games still make record 1 the next free one.
    EXPECT_EQ(season.ReadSeasonEnd(), (SeasonEnd{0, 1, 0, 1}));
    season.OpenGameFile();
    int next = season.NextFreeGame();
    for (const auto& game :
         {Scheduled(3, 17, 0, 1), Scheduled(8, 21, 1, 1), Scheduled(1, 2, 0, 1)}) {
      season.WriteGame(next++, game);
    }
    EXPECT_EQ(season.WriteDateIndex(1, {1, 3}), (DateIndexRecord{1, 3}));
    // The next free game comes from the index: first game 1 plus 3 games gives 4.
    EXPECT_EQ(season.NextFreeGame(), 4);
  }
  EXPECT_EQ(fs::file_size(File(kGameFileName)), 66u);
  EXPECT_EQ(Contents(kDateIndexFileName), (Bytes{0x01, 0x00, 0x03, 0x00}));
  // DayGame is the seventh field, at offset 12 of its record; the second record starts at byte 22.
  EXPECT_EQ(Contents(kGameFileName)[22 + 12], 1) << "the second game is a day game";
  EXPECT_EQ(Contents(kGameFileName)[12], 0) << "the first game is a night game";

  Season season(folder_);
  season.OpenDateIndex();
  EXPECT_EQ(season.ReadSeasonEnd(), (SeasonEnd{1, 1, 3, 4}));
  EXPECT_EQ(fs::file_size(File(kGameFileName)), 66u) << "opening never truncates";
  season.OpenGameFile();
  season.WriteGame(4, Scheduled(5, 6, 0, 4));
  season.WriteGame(5, Scheduled(7, 9, 1, 4));
  // Days 2 and 3 are skipped. A day's record sits at (day - 1) * 4, so writing day 4 at byte 12
  // leaves 8 zero bytes between, which read back as records of 0, 0.
  season.WriteDateIndex(4, {4, 2});
  EXPECT_EQ(fs::file_size(File(kGameFileName)), 110u);
  EXPECT_EQ(Contents(kDateIndexFileName),
            (Bytes{0x01, 0x00, 0x03, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0x04, 0x00, 0x02, 0x00}));
  EXPECT_EQ(season.ReadSeasonEnd(), (SeasonEnd{4, 4, 2, 6}));
  EXPECT_EQ(season.ReadDateIndex(2), (DateIndexRecord{0, 0}));
  EXPECT_EQ(season.ReadGame(5), Scheduled(7, 9, 1, 4));

  // A rewrite in place touches its own record only.
  const Bytes before = Contents(kGameFileName);
  GameRecord game = season.ReadGame(2);
  game.AwayScore = 4;
  game.HomeScore = 11;
  season.WriteGame(2, game);
  const Bytes after = Contents(kGameFileName);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    // Record 2 covers bytes 22 to 43; everything outside must be as it was.
    if (i < 22 || i >= 44) {
      ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
  }
  EXPECT_EQ(season.ReadGame(2), game);
}

TEST_F(SeasonFilesTest, BytesPastTheEndReadAsZeros) {
  Store(kGameFileName, Bytes(30, 0x11));  // one record and 8 bytes of the next
  RecordFile file(File(kGameFileName), kGameRecordLength);
  Bytes partial(22, 0);
  std::fill(partial.begin(), partial.begin() + 8, 0x11);
  EXPECT_EQ(file.Read(2), partial);
  // Record 7 would start at byte 132, wholly past the 30 bytes there are. That is no error but a
  // record of zeros.
  EXPECT_EQ(file.Read(7), Bytes(22, 0));
  EXPECT_EQ(file.Read(kMaxRecordNumber), Bytes(22, 0));
  EXPECT_EQ(fs::file_size(File(kGameFileName)), 30u) << "reading never extends the file";
}

// The count is the length divided by 4, rounded to the nearest whole number with ties to even: 2
// bytes are 0.5 and give 0, 6 are 1.5 and give 2, 10 are 2.5 and also give 2, 14 are 3.5 and give
// 4.
TEST_F(SeasonFilesTest, DamagedIndexLengthRoundsHalvesToEven) {
  const std::vector<std::pair<std::size_t, int>> cases = {
      {0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 2}, {10, 2}, {11, 3}, {14, 4}};
  for (const auto& [length, count] : cases) {
    Store(kDateIndexFileName, Bytes(length, 0));
    EXPECT_EQ(RecordFile(File(kDateIndexFileName), kDateIndexRecordLength).RecordCount(), count)
        << length << " bytes";
  }
  Store(kDateIndexFileName, Bytes{0x01, 0x00, 0x03, 0x00, 0x07, 0x00});
  Season season(folder_);
  EXPECT_EQ(season.ReadSeasonEnd(), (SeasonEnd{2, 7, 0, 7})) << "the half record reads as 7, 0";
}

TEST_F(SeasonFilesTest, WholeIndexAndRunsOfGamesAreReadAsOneByOne) {
  Season season(folder_);
  for (int n = 1; n <= 5; ++n) season.WriteGame(n, Scheduled(n, n + 10, n % 2, 1));
  season.WriteDateIndex(1, {1, 3});
  season.WriteDateIndex(3, {4, 2});
  const WholeDateIndex index = season.ReadWholeDateIndex();
  // Day 2 was never written but keeps its place as 0, 0, so a record's position in the vector
  // still tells its day.
  EXPECT_EQ(index.records, (std::vector<DateIndexRecord>{{1, 3}, {0, 0}, {4, 2}}));
  EXPECT_TRUE(index.wholeRecords);

  const std::vector<GameRecord> games = season.ReadGames(4, 3);  // record 6 is past the end
  ASSERT_EQ(games.size(), 3u);
  EXPECT_EQ(games[0], season.ReadGame(4));
  EXPECT_EQ(games[1], Scheduled(5, 15, 1, 1));
  EXPECT_EQ(games[2], GameRecord{});
  EXPECT_TRUE(season.ReadGames(2, 0).empty());
}

// Five bytes are 1.25 records and round to 1; seven are 1.75 and round to 2, the missing last byte
// reading as zero. The count alone hides the damage in both cases, so wholeRecords has to report
// it.
TEST_F(SeasonFilesTest, TornIndexIsSeenInItsLengthWhetherItsRecordRoundsInOrOut) {
  const std::vector<std::pair<Bytes, std::vector<DateIndexRecord>>> cases = {
      {{0x01, 0x00, 0x02, 0x00, 0x05}, {{1, 2}}},                      // one byte over: rounds away
      {{0x01, 0x00, 0x02, 0x00, 0x07, 0x00, 0x01}, {{1, 2}, {7, 1}}},  // three over: a record
  };
  for (const auto& [bytes, records] : cases) {
    Store(kDateIndexFileName, bytes);
    Season season(folder_);
    const WholeDateIndex index = season.ReadWholeDateIndex();
    EXPECT_EQ(index.records, records) << bytes.size() << " bytes";
    EXPECT_FALSE(index.wholeRecords) << bytes.size() << " bytes";
    EXPECT_EQ(static_cast<int>(index.records.size()), season.ReadSeasonEnd().LastDay);
  }
}

TEST_F(SeasonFilesTest, GameRecordCountRoundsTheLengthLikeTheIndex) {
  const std::vector<std::pair<std::size_t, int>> cases = {
      {0, 0}, {10, 0}, {11, 0}, {12, 1}, {22, 1}, {33, 2}, {44, 2}, {55, 2}, {56, 3}, {66, 3}};
  for (const auto& [length, count] : cases) {
    Store(kGameFileName, Bytes(length, 0));
    EXPECT_EQ(Season(folder_).GameRecordCount(), count) << length << " bytes";
  }
}

TEST_F(SeasonFilesTest, RecordNumbersOutsideTheSixteenBitRangeAreRefused) {
  Store(kGameFileName, Bytes(22, 0x5A));
  RecordFile file(File(kGameFileName), kGameRecordLength);
  const Bytes record(22, 0x33);
  // Cut to 16 bits, 65537 would become 1 and hit the stored record, which the Contents check after
  // the loop would show.
  for (int n : {0, -1, 32768, 65537}) {
    EXPECT_EQ(FailureOf([&] { file.Read(n); }), "BASESCH.D91: cannot read record " +
                                                    std::to_string(n) +
                                                    ": record numbers run from 1 to 32767");
    EXPECT_NE(FailureOf([&] { file.Write(n, record); }), "(no SeasonFileError)") << n;
  }
  EXPECT_EQ(Contents(kGameFileName), Bytes(22, 0x5A));

  file.Write(kMaxRecordNumber, record);
  EXPECT_EQ(fs::file_size(File(kGameFileName)), 32767u * 22u);
  EXPECT_EQ(file.Read(2), Bytes(22, 0)) << "the gap before a far record reads as zeros";
  EXPECT_EQ(file.Read(kMaxRecordNumber), record);
}

TEST_F(SeasonFilesTest, ReadOnlyFileIsReportedAndLeftAlone) {
  const Bytes stored(44, 0x42);
  Store(kGameFileName, stored);
  fs::permissions(File(kGameFileName),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const fs::path folder = folder_;
  // Root passes over permission bits, so the opening has to be tried without its privileges. A
  // lambda that returns true arrives here as status 0.
  const int status = RunUnprivileged([folder] {
    Season season(folder);
    return FailureOf([&] { season.OpenGameFile(); }) ==
               "BASESCH.D91: cannot open for reading and writing: Permission denied" &&
           FailureOf([&] { season.WriteGame(1, GameRecord{}); }) ==
               "BASESCH.D91: cannot open for reading and writing: Permission denied";
  });
  if (status == 77) GTEST_SKIP() << "cannot give up root privileges here";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Contents(kGameFileName), stored);
}

// A name counts as there unless it is known to be absent: a link that leads nowhere is something
// at the name, and a folder that cannot be searched says nothing about what it holds.
TEST_F(SeasonFilesTest, SeasonFileThereUnlessKnownAbsent) {
  EXPECT_FALSE(SeasonFileThere(File(kGameFileName)));
  EXPECT_FALSE(SeasonFileThere(File("no-folder") / kGameFileName));
  Store(kGameFileName, {});
  EXPECT_TRUE(SeasonFileThere(File(kGameFileName)));
  fs::create_directory(File(kDateIndexFileName));
  EXPECT_TRUE(SeasonFileThere(File(kDateIndexFileName)));
  // Following the link would report nothing there, so the answer must come from the link itself.
  fs::create_symlink("nowhere", File("dangling"));
  EXPECT_TRUE(SeasonFileThere(File("dangling")));
  // A file in place of the folder: the name below it cannot be there.
  EXPECT_FALSE(SeasonFileThere(File(kGameFileName) / "inside"));

  fs::create_directory(File("closed"));
  // Without the execute bit the names in the folder cannot be looked up, so the system answers
  // "permission denied" and not "no such file".
  fs::permissions(File("closed"), fs::perms::owner_read | fs::perms::owner_write);
  const fs::path closed = File("closed") / kGameFileName;
  const int status = RunUnprivileged([closed] { return SeasonFileThere(closed); });
  // Restored before the skip below can return, so that no path leaves the folder closed.
  fs::permissions(File("closed"), fs::perms::owner_all);
  if (status == 77) GTEST_SKIP() << "cannot give up root privileges here";
  EXPECT_EQ(status, 0) << "a name in a folder that cannot be searched counts as there";
}

TEST_F(SeasonFilesTest, DirectoryInPlaceOfTheIndexIsReported) {
  fs::create_directory(File(kDateIndexFileName));
  Season season(folder_);
  EXPECT_EQ(FailureOf([&] { season.OpenDateIndex(); }),
            "BASEDEX.D91: cannot open for reading and writing: Is a directory");
  EXPECT_NE(FailureOf([&] { season.ReadSeasonEnd(); }), "(no SeasonFileError)");
  EXPECT_TRUE(fs::is_directory(File(kDateIndexFileName)));
}

// 4000 is 40000 in tenths, above 32767. The record must be refused before a byte of it reaches the
// file, and the message gives the price as entered, not as stored.
TEST_F(SeasonFilesTest, ValueThatDoesNotFitIsReportedAndNothingWritten) {
  Season season(folder_);
  season.WriteGame(1, Scheduled(3, 17, 0, 1));
  GameRecord game = season.ReadGame(1);
  game.MoneyLine = 4000;
  EXPECT_EQ(FailureOf([&] { season.WriteGame(1, game); }),
            "BASESCH.D91: cannot write record 1: MoneyLine 4000 does not fit a 16-bit field");
  EXPECT_EQ(season.ReadGame(1), Scheduled(3, 17, 0, 1));
}

// A file-size limit makes the kernel take only part of a record, as a filling disk does.
TEST_F(SeasonFilesTest, ShortWriteLeavesTheFileAsItWas) {
  const Bytes stored(66, 0x42);
  Store(kGameFileName, stored);
  RecordFile file(File(kGameFileName), kGameRecordLength);

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  // Record 4 starts at byte 66, so the kernel takes 4 of its 22 bytes and refuses the rest. Only
  // the soft limit is lowered; the hard one stays, which lets the test raise it again.
  limited.rlim_cur = 70;  // record 4 would end at 88
  // The default action of SIGXFSZ ends the process; ignored, it lets the write fail with an error
  // instead.
  const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  // The result is kept and checked later because the limit holds for the whole process, including
  // any report the test framework writes.
  const std::string failure = FailureOf([&] { file.Write(4, Bytes(22, 0x77)); });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedHandler);

  EXPECT_EQ(failure, "BASESCH.D91: cannot write record 4: File size limit exceeded");
  // The count below would not notice 4 bytes left behind, since 70 / 22 still rounds to 3;
  // comparing the contents does.
  EXPECT_EQ(Contents(kGameFileName), stored);
  EXPECT_EQ(file.RecordCount(), 3);
}

// Both a second holder in this process and one in another are tried, because locks that belong to
// a process, such as those of fcntl, would grant the first.
TEST_F(SeasonFilesTest, LockRefusesASecondHolderUntilReleased) {
  const std::string refusal = "Another dugout is working on this season folder.";
  {
    SeasonLock held(folder_);
    EXPECT_EQ(FailureOf([&] { SeasonLock second(folder_); }), refusal);

    const fs::path folder = folder_;
    const pid_t child = ::fork();
    // The child leaves with _exit, so it runs neither the destructors of the objects it copied
    // from the parent nor the rest of the tests.
    if (child == 0) {
      ::_exit(FailureOf([&] { SeasonLock other(folder); }) == refusal ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process is refused";
  }
  EXPECT_EQ(FailureOf([&] { SeasonLock again(folder_); }), "(no SeasonFileError)");
}

}  // namespace
}  // namespace dugout
