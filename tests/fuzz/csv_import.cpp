// `dugout import` of any bytes as the CSV, into a season whose files come from the input too.
// The input is a mode byte (bit 0: --check; bit 1: the CSV on standard input; bit 2: no index
// file; bit 3: no game file; bits 4 and 5: 1 --dates mdy, 2 --dates dmy), three little-endian
// 16-bit numbers N, M and G, then N bytes of BASEDEX.D91, M bytes of BASESCH.D91 (grown with a hole
// to G records when G is more) and the rest the CSV.
//
// A refused import leaves both files as they were, byte for byte. An accepted one keeps every old
// index record and every game they count, adds one index record per day up to its last date (zero
// on a day it has no rows for), and stores each row's game as the row says, with the plays the
// rules give it. What a row says is worked out here, not by the import's own reader.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "activities/Predictions.h"
#include "app/Commands.h"
#include "logic/DATE2DAY.h"
#include "logic/SeasonFiles.h"
#include "logic/Tables.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace dugout;

namespace {

constexpr std::size_t kHeaderBytes = 7;
constexpr const char* kCsvName = "games.csv";
constexpr const char* kColumns[] = {"date", "away",  "home",       "daynight",
                                    "line", "total", "away_score", "home_score"};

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
// blanks (and a carriage return at their end); a tab is a blank unless it separates. wellFormed
// is cleared for a quote inside a field that is not quoted, and for text after a closing one.
std::vector<std::string> Fields(std::string_view line, char separator, bool* wellFormed = nullptr) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  auto blank = [&](char c) { return c == ' ' || (c == '\t' && separator != '\t'); };
  auto malformed = [&] {
    if (wellFormed) *wellFormed = false;
  };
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
      for (; i < line.size() && line[i] != separator; ++i) {
        if (!blank(line[i]) && line[i] != '\r') malformed();
      }
    } else {
      while (i < line.size() && line[i] != separator) field += line[i++];
      if (field.find('"') != std::string::npos) malformed();
      while (!field.empty() &&
             (field.back() == ' ' || field.back() == '\t' || field.back() == '\r')) {
        field.pop_back();
      }
    }
    fields.push_back(field);
    if (i >= line.size()) return fields;
    ++i;
  }
}

// The rows of an accepted CSV: a line break inside quotes is a cell's. Every quote of a file the
// import took is one of a quoted cell's, so an odd count so far means inside one.
std::vector<std::string_view> Records(std::string_view text) {
  std::vector<std::string_view> records;
  std::size_t begin = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (text[i] == '\n' && !quoted) {
      records.push_back(text.substr(begin, i - begin));
      begin = i + 1;
    }
  }
  if (begin < text.size()) records.push_back(text.substr(begin));
  return records;
}

// Nothing but blanks, quotes and separators: an empty line or a row of empty cells.
bool Blank(std::string_view record, std::string_view separators) {
  for (const char c : record) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '"' &&
        separators.find(c) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

// A number with optional zeros after its decimal mark, or a half ("8.5", "7,50").
struct Number {
  long whole = 0;
  bool half = false;
};
Number NumberOf(const std::string& text, char separator) {
  const std::size_t mark = text.find_last_of(separator == ',' ? "." : ".,");
  Number number;
  number.whole = *Integer(std::string_view(text).substr(0, mark));
  number.half = mark != std::string::npos && text[mark + 1] == '5';
  return number;
}

// A date of day, month and year (the date entry's form), or kErrorSerial.
int SerialOf(long month, long day, long year) {
  if (month < 1 || month > 99 || day < 1 || day > 99) return kErrorSerial;
  char text[16];
  std::snprintf(text, sizeof text, "%02ld-%02ld-%04ld", month, day, year);
  return DateToSerial(text);
}

// The numbers of a date of two 1-2 digit numbers and a year joined by one separator twice, the
// year first or last, when it is one.
struct DateParts {
  bool yearFirst = false;
  long a = 0, b = 0, year = 0;
};
std::optional<DateParts> PartsOf(std::string_view text) {
  auto digits = [&](std::size_t& at, std::size_t most) {
    const std::size_t from = at;
    while (at < text.size() && at - from < most && text[at] >= '0' && text[at] <= '9') ++at;
    return text.substr(from, at - from);
  };
  auto value = [](std::string_view run) { return run.empty() ? -1 : *Integer(run); };
  std::size_t at = 0;
  const std::string_view year = digits(at, 4);
  if (year.size() == 4 && at < text.size() && (text[at] == '-' || text[at] == '/') &&
      value(year) >= 1900 && value(year) <= 2065) {
    const char separator = text[at++];
    const std::string_view month = digits(at, 2);
    if (!month.empty() && at < text.size() && text[at] == separator) {
      ++at;
      const std::string_view day = digits(at, 2);
      if (!day.empty() && at == text.size())
        return DateParts{true, value(month), value(day), value(year)};
    }
  }
  at = 0;
  const std::string_view first = digits(at, 2);
  if (first.empty() || at >= text.size() || (text[at] != '/' && text[at] != '.')) return {};
  const char separator = text[at++];
  const std::string_view second = digits(at, 2);
  if (second.empty() || at >= text.size() || text[at] != separator) return {};
  ++at;
  const std::string_view last = digits(at, 4);
  if (last.size() == 2 && at == text.size()) {
    return DateParts{false, value(first), value(second), 1900 + value(last)};
  }
  if (last.size() == 4 && value(last) >= 1900 && value(last) <= 2065) {
    return DateParts{false, value(first), value(second), value(last)};
  }
  return {};
}

struct ExpectedRow {
  int day = 0;
  GameRecord game;
};

// The games an accepted CSV holds, in row order; dayFirst as --dates gives it, or unset.
std::vector<ExpectedRow> ExpectedRows(std::string_view text, const Tables& tables,
                                      std::optional<bool> dayFirst) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const int base = DateToSerial(tables.seasonBaseDate);
  std::vector<std::vector<std::string>> rows;
  std::optional<char> separator;
  std::array<int, 8> at{};
  for (const std::string_view record : Records(text)) {
    if (Blank(record, separator ? std::string_view(&*separator, 1) : ",;\t")) continue;
    if (!separator) {
      // The first separator that splits it into a header naming the four needed columns.
      for (const char candidate : {',', ';', '\t'}) {
        at.fill(-1);
        bool wellFormed = true;
        const std::vector<std::string> names = Fields(record, candidate, &wellFormed);
        for (std::size_t f = 0; f < names.size(); ++f) {
          std::string_view name = names[f];
          while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) {
            name.remove_prefix(1);
          }
          while (!name.empty() &&
                 (name.back() == ' ' || name.back() == '\t' || name.back() == '\r')) {
            name.remove_suffix(1);
          }
          for (std::size_t k = 0; k < 8; ++k) {
            if (SameLetters(name, kColumns[k])) at[k] = static_cast<int>(f);
          }
        }
        if (wellFormed && at[0] >= 0 && at[1] >= 0 && at[2] >= 0 && at[3] >= 0) {
          separator = candidate;
          break;
        }
      }
      FUZZ_CHECK(separator.has_value());
      continue;
    }
    const std::vector<std::string> fields = Fields(record, *separator);
    std::vector<std::string> row(8);
    for (std::size_t k = 0; k < 8; ++k) {
      if (at[k] >= 0 && static_cast<std::size_t>(at[k]) < fields.size()) {
        row[k] = fields[static_cast<std::size_t>(at[k])];
      }
    }
    rows.push_back(row);
  }

  // The order of dates written day and month before the year, when the command did not give it:
  // what any one of them that is a date only one way says.
  if (!dayFirst) {
    for (const std::vector<std::string>& row : rows) {
      const auto parts = PartsOf(row[0]);
      if (!parts || parts->yearFirst) continue;
      const bool monthFirstDate = SerialOf(parts->a, parts->b, parts->year) != kErrorSerial;
      const bool dayFirstDate = SerialOf(parts->b, parts->a, parts->year) != kErrorSerial;
      if (monthFirstDate != dayFirstDate) dayFirst = dayFirstDate;
    }
  }

  std::vector<ExpectedRow> expected;
  for (const std::vector<std::string>& fields : rows) {
    ExpectedRow row;
    const auto parts = PartsOf(fields[0]);
    int serial = DateToSerial(fields[0]);
    if (parts && parts->yearFirst) {
      serial = SerialOf(parts->a, parts->b, parts->year);
    } else if (parts) {
      serial = dayFirst.value_or(false) ? SerialOf(parts->b, parts->a, parts->year)
                                        : SerialOf(parts->a, parts->b, parts->year);
      // With the order unsettled every such date reads alike either way.
      if (!dayFirst) FUZZ_CHECK(serial == SerialOf(parts->b, parts->a, parts->year));
    }
    row.day = serial - base;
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
                           : static_cast<float>(NumberOf(fields[4], *separator).whole);
      if (fields[5].empty() || SameLetters(fields[5], "no total")) {
        game.Total = kNoLine;
      } else {
        const Number total = NumberOf(fields[5], *separator);
        game.Total = static_cast<float>(total.whole) + (total.half ? 0.5f : 0.0f);
      }
    }
    game.AwayScore =
        fields[6].empty() ? 0 : static_cast<int>(NumberOf(fields[6], *separator).whole);
    game.HomeScore =
        fields[7].empty() ? 0 : static_cast<int>(NumberOf(fields[7], *separator).whole);
    const Plays plays = PlaysOf(game, tables);
    game.TotalPlay = plays.TotalPlay;
    game.SidePlay = plays.SidePlay;
    expected.push_back(row);
  }
  return expected;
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
  // Bits 4 and 5: the order of slashed dates stated, month or day first.
  std::optional<bool> dayFirst;
  if ((mode & 0x30) == 0x10 || (mode & 0x30) == 0x20) {
    dayFirst = (mode & 0x30) == 0x20;
    words.insert(words.end(), {"--dates", *dayFirst ? "dmy" : "mdy"});
  }
  std::ostringstream out, err;
  int status;
  {
    fuzz::InFolder in(folder);
    status = RunCommand(words, out, err, standardInput);
  }
  FUZZ_CHECK(status == kDone || status == kRefused);

  const std::optional<Bytes> index = Slurp(indexFile), games = Slurp(gameFile);
  const std::vector<ExpectedRow> rows =
      status == kDone ? ExpectedRows(csv, FixedTables(), dayFirst) : std::vector<ExpectedRow>();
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
