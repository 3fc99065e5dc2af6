// Record files on their own: the read-only mode the shipped statistics files need, and the bulk
// reads, which must give exactly what one read per record gives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "logic/RecordFile.h"
#include "tests/unit/FileTestSupport.h"

namespace dugout {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kStatsRecordLength = 28;

class RecordFileTest : public InScratchFiles {
 protected:
  // Bytes 0, 1, 2, ... so that every record differs from its neighbours.
  static Bytes Counting(std::size_t length) {
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return bytes;
  }
};

TEST(FieldCodecTest, LittleEndianTwosComplementAtAnyField) {
  Bytes record(6, 0);
  PutField(record, 0, -2);
  PutField(record, 1, 0x1234);
  PutField(record, 2, INT16_MIN);
  EXPECT_EQ(record, (Bytes{0xFE, 0xFF, 0x34, 0x12, 0x00, 0x80}));
  EXPECT_EQ(GetField(record, 0), -2);
  EXPECT_EQ(GetField(record, 1), 0x1234);
  EXPECT_EQ(GetField(record, 2), INT16_MIN);
  EXPECT_EQ(FitField(-32768, "x"), -32768);
  EXPECT_THROW(FitField(32768, "x"), std::out_of_range);
  EXPECT_EQ(FitScaledField(-0.25f, 10, "x"), -2) << "halves go to the even integer";
  EXPECT_THROW(FitScaledField(3276.8f, 10, "x"), std::out_of_range);
}

TEST_F(RecordFileTest, ReadOnlyNeverCreatesAMissingFile) {
  EXPECT_EQ(FailureOf([&] { RecordFile(File("ball1.dat"), 12, RecordAccess::kReadOnly); }),
            "ball1.dat: cannot open for reading: No such file or directory");
  EXPECT_FALSE(fs::exists(File("ball1.dat")));
  fs::create_directory(File("ball2.dat"));
  EXPECT_EQ(FailureOf([&] { RecordFile(File("ball2.dat"), 28, RecordAccess::kReadOnly); }),
            "ball2.dat: cannot open for reading: Is a directory");
}

TEST_F(RecordFileTest, ReadOnlyFileIsReadWithoutWritePermissionAndRefusesWrites) {
  const Bytes stored = Counting(3 * kStatsRecordLength);
  Store("ball2.dat", stored);
  fs::permissions(File("ball2.dat"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const fs::path path = File("ball2.dat");
  const int status = RunUnprivileged([path, stored] {
    RecordFile file(path, kStatsRecordLength, RecordAccess::kReadOnly);
    const WholeFile whole = file.ReadAll();
    return whole.records.bytes == stored &&
           file.Read(2) == Bytes(stored.begin() + 28, stored.begin() + 56) &&
           FailureOf([&] { file.Write(1, Bytes(28, 0)); }) ==
               "ball2.dat: cannot write record 1: the file is open for reading only";
  });
  if (status == 77) GTEST_SKIP() << "cannot give up root privileges here";
  EXPECT_EQ(status, 0);

  // Root may write anywhere, but not through a read-only file either.
  RecordFile file(path, kStatsRecordLength, RecordAccess::kReadOnly);
  EXPECT_EQ(FailureOf([&] { file.Write(4, Bytes(28, 0)); }),
            "ball2.dat: cannot write record 4: the file is open for reading only");
  EXPECT_EQ(Contents("ball2.dat"), stored);
}

// Lengths around the record boundaries of a 4-byte record: whole files, a torn record that
// rounds away (1 byte over), one that rounds into a record (3 bytes over) and the halfway cases.
TEST_F(RecordFileTest, ReadAllGivesWhatOneReadPerRecordGives) {
  for (std::size_t length : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 14, 400, 401, 403}) {
    Store("BASEDEX.D91", Counting(length));
    RecordFile file(File("BASEDEX.D91"), 4);
    const WholeFile whole = file.ReadAll();
    Bytes oneByOne;
    for (int n = 1; n <= file.RecordCount(); ++n) {
      const Bytes record = file.Read(n);
      oneByOne.insert(oneByOne.end(), record.begin(), record.end());
    }
    EXPECT_EQ(whole.records.Count(), file.RecordCount()) << length;
    EXPECT_EQ(whole.records.bytes, oneByOne) << length;
    EXPECT_EQ(whole.length, static_cast<std::int64_t>(length));
    EXPECT_EQ(whole.WholeRecords(), length % 4 == 0) << length;
  }
}

TEST_F(RecordFileTest, ReadRunGivesRecordsByNumberAndZerosPastTheEnd) {
  const Bytes stored = Counting(3 * kStatsRecordLength + 10);  // records 1-3 and part of 4
  Store("ball3.dat", stored);
  RecordFile file(File("ball3.dat"), kStatsRecordLength, RecordAccess::kReadOnly);
  const RecordRun run = file.ReadRun(2, 4);
  ASSERT_EQ(run.Count(), 4);
  for (int n = 2; n <= 5; ++n) {
    const auto record = run.Record(n);
    EXPECT_EQ(Bytes(record.begin(), record.end()), file.Read(n)) << n;
  }
  EXPECT_EQ(run.Record(5)[0], 0);
  EXPECT_THROW(run.Record(1), std::out_of_range);
  EXPECT_THROW(run.Record(6), std::out_of_range);
  EXPECT_EQ(file.ReadRun(7, 0).Count(), 0);

  EXPECT_EQ(FailureOf([&] { file.ReadRun(0, 2); }),
            "ball3.dat: cannot read record 0: record numbers run from 1 to 32767");
  EXPECT_EQ(FailureOf([&] { file.ReadRun(32760, 9); }),
            "ball3.dat: cannot read record 32768: record numbers run from 1 to 32767");
  EXPECT_EQ(file.ReadRun(32760, 8).Count(), 8) << "the last numbered record can be read";

  // A run read again into the same memory holds nothing of the run before it: the bytes past the
  // end read as zeros, not as what the last run left there.
  RecordRun reused = file.ReadRun(1, 3);
  file.ReadRunInto(3, 3, reused);
  ASSERT_EQ(reused.Count(), 3);
  for (int n = 3; n <= 5; ++n) {
    const auto record = reused.Record(n);
    EXPECT_EQ(Bytes(record.begin(), record.end()), file.Read(n)) << n;
  }
}

TEST_F(RecordFileTest, ReadAllRefusesAFileLongerThanRecordNumbersReach) {
  Store("BASEDEX.D91", Bytes(4 * 32767 + 3, 0));  // rounds to 32768 records
  RecordFile file(File("BASEDEX.D91"), 4);
  EXPECT_EQ(FailureOf([&] { file.ReadAll(); }),
            "BASEDEX.D91: cannot read record 32768: record numbers run from 1 to 32767");
  Store("BASEDEX.D91", Bytes(4 * 32767 + 1, 0));  // rounds to 32767
  EXPECT_EQ(file.ReadAll().records.Count(), 32767);
}

}  // namespace
}  // namespace dugout
