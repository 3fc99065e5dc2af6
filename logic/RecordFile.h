// Fixed-length record files of 16-bit little-endian fields: the season files, which the program
// reads and writes, and the shipped statistics files, which it only reads. Records are numbered
// from 1 and follow each other with no header; record n starts at (n - 1) x record length.
// Nothing here knows what a field means.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace dugout {

// Record numbers are 16-bit signed on disk and in every caller, so no file holds more.
inline constexpr int kMaxRecordNumber = 32767;

// One line naming the file and what failed, e.g.
// "BASESCH.D91: cannot write record 3: No space left on device".
struct RecordFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// --- The field codec -------------------------------------------------------------------------
//
// Field i of a record (from 0) is bytes 2i and 2i + 1: a 16-bit two's-complement integer, low
// byte first, whatever the host's byte order.

int GetField(std::span<const std::uint8_t> record, std::size_t field);
void PutField(std::span<std::uint8_t> record, std::size_t field, std::int16_t value);

// The value as a field; std::out_of_range naming the field when it does not fit 16 bits, since
// a wrapped value would store a different figure.
std::int16_t FitField(long long value, const char* name);
// value x scale, the product formed in single precision as every figure of the program is, then
// rounded to nearest with halves to even; std::out_of_range naming the field when that does not
// fit or the value is not a number.
std::int16_t FitScaledField(float value, float scale, const char* name);

// std::invalid_argument unless bytes is exactly one record of the given length.
void CheckRecordLength(std::span<const std::uint8_t> bytes, std::size_t length, const char* what);

// --- Reading many records at once --------------------------------------------------------------

// Consecutive records read in one go, zero-filled where they lie past the end of the file (as a
// single read gives them).
struct RecordRun {
  int first = 1;
  std::size_t recordLength = 0;
  std::vector<std::uint8_t> bytes;  // Count() whole records

  int Count() const {
    return recordLength == 0 ? 0 : static_cast<int>(bytes.size() / recordLength);
  }
  // Record n of the file, first <= n < first + Count().
  std::span<const std::uint8_t> Record(int n) const;
};

// A whole file read in one go, with the length it had at that moment.
struct WholeFile {
  // Records 1..RecordCount(): the count rounds a partial last record (see RecordCount), so a
  // partial record that counts is zero-filled and one that does not is left out.
  RecordRun records;
  std::int64_t length = 0;

  // False when the file ends in part of a record (a torn write or a damaged file).
  bool WholeRecords() const {
    return records.recordLength != 0 &&
           length % static_cast<std::int64_t>(records.recordLength) == 0;
  }
};

// --- The file --------------------------------------------------------------------------------

enum class RecordAccess {
  // Opened for reading and writing, created empty when missing, never truncated.
  kReadWrite,
  // Opened for reading only: never created, needs no write permission; every write is refused.
  kReadOnly,
};

// One fixed-length record file: a regular file; anything else in its place is refused when opened.
// Read-only access follows a symbolic link to a regular file; read-write access refuses a symbolic
// link, dangling or not, since writing through it would change a file some other folder (or
// nothing) owns. Writes go straight to the operating system with pwrite and are
// made durable (fdatasync) before Write returns, so a record survives a killed program and a
// power cut the moment Write returns (a file created on opening has its folder synced too);
// every failure is a RecordFileError whose line starts with the file's name.
class RecordFile {
 public:
  RecordFile(std::filesystem::path path, std::size_t recordLength,
             RecordAccess access = RecordAccess::kReadWrite);
  ~RecordFile();
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Record n (1..32767); the bytes past the end of the file read as zeros.
  std::vector<std::uint8_t> Read(int n) const;
  // Records first..first + count - 1 (all within 1..32767) in one read, as Read gives each.
  RecordRun ReadRun(int first, int count) const;
  // The same into run, whose memory is kept from call to call: a walk over a file in runs then
  // touches the same pages rather than fresh ones for every run.
  void ReadRunInto(int first, int count, RecordRun& run) const;
  // Every record in one read. A file of more records than numbers can address is refused as
  // reading its record 32768 would be.
  WholeFile ReadAll() const;

  // Stores exactly one record's bytes at (n - 1) x length and makes them durable; a gap before it
  // reads as zeros. When the write or the sync fails beyond the old end, the file is cut back to
  // its old length so that no torn or unconfirmed record is left to count; when even that cut
  // fails, the failure says the file may hold a partial record.
  void Write(int n, std::span<const std::uint8_t> bytes);
  // Stores whole records first, first + 1, ... in one write and makes them durable with one
  // sync, as Write does for one; a failure cuts the file back to its old length likewise.
  void WriteRun(int first, std::span<const std::uint8_t> bytes);

  // Cuts the file back to length bytes when it is longer, and makes the cut durable: how a file is
  // put back as it was when a later write that belongs with its last one fails. A failure says
  // the file may hold a partial record (dugout check names it).
  void CutBack(std::int64_t length);

  // Length / record length, rounded to nearest with halves to even (a damaged length).
  int RecordCount() const;
  // The file's length in bytes now.
  std::int64_t Length() const;

  std::size_t RecordLength() const { return recordLength_; }
  RecordAccess Access() const { return access_; }
  // The file's name, as every error line starts.
  const std::string& Name() const { return name_; }

 private:
  void CheckRecordNumber(int n, const char* doing) const;
  [[noreturn]] void Fail(const std::string& what, int error) const;
  // Throws the one-line refusal of anything but a regular file (mode as stat gives it).
  void RefuseUnlessRegular(const char* opening, unsigned mode) const;
  void Close();
  // Cuts the file to length bytes when it is longer: 0, or the errno of the failure.
  int CutTo(std::int64_t length) const;
  // Fills bytes from the file at offset until it is full or the file ends; the rest stays zero.
  void ReadInto(std::span<std::uint8_t> bytes, std::int64_t offset, const std::string& what) const;

  std::string name_;
  std::size_t recordLength_;
  RecordAccess access_;
  int fd_ = -1;
};

// What ends a failure's line when a file could not be cut back to the length it had.
inline constexpr const char* kMayHoldPartialRecord =
    "the file may hold a partial record (dugout check names it)";

// ftruncate, retried while a signal interrupts it: 0, or the errno of the failure. Every cut of a
// season file goes through it.
int TruncateFile(int fd, std::int64_t length);

// Length / record length, rounded to nearest with halves to even.
int RoundedRecordCount(std::int64_t length, std::size_t recordLength);

}  // namespace dugout
