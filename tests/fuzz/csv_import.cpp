// `dugout import` of any bytes as the CSV, into a season whose files come from the input too.
// The input is a mode byte (bit 0: --check; bit 1: the CSV on standard input; bit 2: no index
// file; bit 3: no game file), three little-endian 16-bit numbers N, M and G, then N bytes of
// BASEDEX.D91, M bytes of BASESCH.D91 (grown with a hole to G records when G is more) and the rest
// the CSV.
//
// A refused import leaves both files as they were, byte for byte. An accepted one keeps every old
// index record and every game they count, adds one index record per day up to its last date (zero
// on a day it has no rows for), and stores each row's game as the row says, with the plays the
// rules give it. What a row says is worked out here, not by the import's own reader.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Commands.h"
#include "plays/Predictions.h"
#include "season/DATE2DAY.h"
#include "season/SeasonFiles.h"
#include "shell/Tables.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace dugout;

namespace {

constexpr std::size_t kHeaderBytes = 7;
constexpr const char* kCsvName = "games.csv";

using Bytes = std::vector<std::uint8_t>;

// The file's bytes, or nothing when there is no file.
std::optional<Bytes> Slurp(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return std::nullopt;
  // One read: a game file grown to its last records is most of a megabyte.
  Bytes bytes(std::filesystem::file_size(path, error));
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  FUZZ_CHECK(!error && in.gcount() == static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

int Field16(const Bytes& bytes, std::size_t at) {
  return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

char Folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Folded(a[i]) != Folded(b[i])) return false;
  }
  return true;
}

// An optional sign, then digits and nothing else.
std::optional<long> Integer(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '+') ++i;
  bool negative = false;
  if (i < text.size() && text[i] == '-') negative = true, ++i;
  if (i == text.size()) return std::nullopt;
  long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    if (value > 1000000) return std::nullopt;
  }
  return negative ? -value : value;
}

// The fields of a row the import took: quoted ones with "" as a quote, the others trimmed of
// blanks (and a carriage return at their end).
std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (true) {
    while (i < line.size() && blank(line[i])) ++i;
    std::string field;
    if (i < line.size() && line[i] == '"') {
      for (++i; i < line.size(); ++i) {
        if (line[i] != '"') {
          field += line[i];
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
          field += '"', ++i;
        } else {
          ++i;
          break;
        }
      }
      while (i < line.size() && line[i] != ',') ++i;
    } else {
      while (i < line.size() && line[i] != ',') field += line[i++];
      while (!field.empty() && (blank(field.back()) || field.back() == '\r')) field.pop_back();
    }
    fields.push_back(field);
    if (i >= line.size()) return fields;
    ++i;
  }
}

struct ExpectedRow {
  int day = 0;
  GameRecord game;
};

// The games an accepted CSV holds, in row order.
std::vector<ExpectedRow> ExpectedRows(std::string_view text, const Tables& tables) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const int base = DateToSerial(tables.seasonBaseDate);
  std::vector<ExpectedRow> rows;
  std::size_t named = 0;
  bool header = true;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    std::vector<std::string> fields = Fields(line);
    if (header) {
      header = false;
      named = std::min<std::size_t>(fields.size(), 8);
      continue;
    }
    fields.resize(std::max<std::size_t>(fields.size(), 8));
    for (std::size_t k = named; k < 8; ++k) fields[k].clear();

    ExpectedRow row;
    row.day = DateToSerial(fields[0]) - base;
    auto team = [&](const std::string& text) {
      if (auto number = Integer(text)) return static_cast<int>(*number);
      for (int n = 1; n <= kTeamCount; ++n) {
        if (SameLetters(text, tables.TeamNumber(n).abbreviation) ||
            SameLetters(text, tables.TeamNumber(n).fullName)) {
          return n;
        }
      }
      return 0;
    };
    GameRecord& game = row.game;
    game.AwayTeam = team(fields[1]);
    game.HomeTeam = team(fields[2]);
    game.DayGame = Folded(fields[3].front()) == 'd' ? 1 : 0;
    game.DayNumber = row.day;
    if (!fields[4].empty() || !fields[5].empty()) {
      game.MoneyLine = fields[4].empty() || SameLetters(fields[4], "no line")
                           ? kNoLine
                           : static_cast<float>(*Integer(fields[4]));
      if (fields[5].empty() || SameLetters(fields[5], "no total")) {
        game.Total = kNoLine;
      } else {
        const std::size_t point = fields[5].find('.');
        game.Total = static_cast<float>(*Integer(fields[5].substr(0, point)));
        if (point != std::string::npos && fields[5][point + 1] == '5') game.Total += 0.5f;
      }
    }
    game.AwayScore = fields[6].empty() ? 0 : static_cast<int>(*Integer(fields[6]));
    game.HomeScore = fields[7].empty() ? 0 : static_cast<int>(*Integer(fields[7]));
    const Plays plays = PlaysOf(game, tables);
    game.TotalPlay = plays.TotalPlay;
    game.SidePlay = plays.SidePlay;
    rows.push_back(row);
  }
  return rows;
}

void CheckAccepted(const std::optional<Bytes>& oldIndex, const std::optional<Bytes>& oldGames,
                   const Bytes& index, const Bytes& games, const std::vector<ExpectedRow>& rows) {
  const Bytes before = oldIndex.value_or(Bytes());
  const int oldDays = static_cast<int>(before.size() / kDateIndexRecordLength);
  FUZZ_CHECK(before.size() % kDateIndexRecordLength == 0);
  const int firstFree =
      oldDays == 0 ? 1 : Field16(before, before.size() - 4) + Field16(before, before.size() - 2);
  const int lastDay = rows.back().day;

  // The old records and the games they count.
  FUZZ_CHECK(index.size() == static_cast<std::size_t>(lastDay) * kDateIndexRecordLength);
  FUZZ_CHECK(std::equal(before.begin(), before.end(), index.begin()));
  if (oldGames) {
    const std::size_t kept =
        std::min(oldGames->size(), static_cast<std::size_t>(firstFree - 1) * kGameRecordLength);
    FUZZ_CHECK(
        games.size() >= kept &&
        std::equal(oldGames->begin(), oldGames->begin() + static_cast<long>(kept), games.begin()));
  }

  // One record a day after the old ones, counting the rows of its date from the first free game.
  std::size_t row = 0;
  int next = firstFree;
  for (int day = oldDays + 1; day <= lastDay; ++day) {
    const std::size_t at = static_cast<std::size_t>(day - 1) * kDateIndexRecordLength;
    const DateIndexRecord record{Field16(index, at), Field16(index, at + 2)};
    int count = 0;
    while (row + static_cast<std::size_t>(count) < rows.size() &&
           rows[row + static_cast<std::size_t>(count)].day == day) {
      ++count;
    }
    if (count == 0) {
      FUZZ_CHECK(record == DateIndexRecord{});
      continue;
    }
    FUZZ_CHECK(IsUsableIndexRecord(record));
    FUZZ_CHECK(record.FirstGame == next && record.GameCount == count);
    FUZZ_CHECK(static_cast<std::size_t>(record.FirstGame + record.GameCount - 1) *
                   kGameRecordLength <=
               games.size());
    for (int j = 0; j < count; ++j, ++row, ++next) {
      const std::size_t offset = static_cast<std::size_t>(next - 1) * kGameRecordLength;
      const GameRecord stored = DecodeGame(std::span(games).subspan(offset, kGameRecordLength));
      FUZZ_CHECK(stored == rows[row].game);
    }
  }
  // Every row is in a date of the import.
  FUZZ_CHECK(row == rows.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path& folder = fuzz::ScratchFolder();
  if (size < kHeaderBytes) return 0;
  const std::uint8_t mode = data[0];
  const bool checkOnly = mode & 1, fromStandardInput = mode & 2;
  const bool noIndex = mode & 4, noGames = mode & 8;
  const std::size_t rest = size - kHeaderBytes;
  const std::size_t indexLength = std::min<std::size_t>(data[1] | (data[2] << 8), rest);
  const std::size_t gamesLength =
      std::min<std::size_t>(data[3] | (data[4] << 8), rest - indexLength);
  const std::size_t grownRecords = data[5] | (data[6] << 8);
  const std::span<const std::uint8_t> bytes(data + kHeaderBytes, rest);
  const std::string csv(reinterpret_cast<const char*>(bytes.data()) + indexLength + gamesLength,
                        rest - indexLength - gamesLength);

  const std::filesystem::path indexFile = folder / kDateIndexFileName;
  const std::filesystem::path gameFile = folder / kGameFileName;
  std::filesystem::remove(indexFile);
  std::filesystem::remove(gameFile);
  if (!noIndex) fuzz::WriteFile(indexFile, bytes.first(indexLength));
  if (!noGames) {
    fuzz::WriteFile(gameFile, bytes.subspan(indexLength, gamesLength));
    if (grownRecords * kGameRecordLength > gamesLength) {
      std::filesystem::resize_file(gameFile, grownRecords * kGameRecordLength);
    }
  }
  const std::optional<Bytes> oldIndex = Slurp(indexFile), oldGames = Slurp(gameFile);

  std::istringstream standardInput(fromStandardInput ? csv : std::string());
  if (!fromStandardInput) {
    fuzz::WriteFile(folder / kCsvName, std::span(bytes).subspan(indexLength + gamesLength));
  }
  std::vector<std::string> words = {"import", fromStandardInput ? "-" : kCsvName};
  if (checkOnly) words.emplace_back("--check");
  std::ostringstream out, err;
  int status;
  {
    fuzz::InFolder in(folder);
    status = RunCommand(words, out, err, standardInput);
  }
  FUZZ_CHECK(status == kDone || status == kRefused);

  const std::optional<Bytes> index = Slurp(indexFile), games = Slurp(gameFile);
  const std::vector<ExpectedRow> rows =
      status == kDone ? ExpectedRows(csv, FixedTables()) : std::vector<ExpectedRow>();
  if (status == kDone) {
    FUZZ_CHECK(err.str().empty());
    // The summary counts the rows: "Imported 3 games on 2 dates." or "... would be imported".
    const std::string count =
        " " + std::to_string(rows.size()) + (rows.size() == 1 ? " game " : " games ");
    FUZZ_CHECK(out.str().find(count) != std::string::npos);
  } else {
    FUZZ_CHECK(!err.str().empty());
  }
  if (status != kDone || checkOnly || rows.empty()) {
    FUZZ_CHECK(index == oldIndex && games == oldGames);
    return 0;
  }
  FUZZ_CHECK(index && games);
  CheckAccepted(oldIndex, oldGames, *index, *games, rows);
  return 0;
}
