#include "cli/Export.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "cli/CommandStatus.h"
#include "logic/DATE2DAY.h"
#include "logic/Grading.h"
#include "logic/NumberForms.h"
#include "logic/PlayRules.h"
#include "logic/RecordFile.h"
#include "logic/StoredSeason.h"
#include "logic/Units.h"

namespace dugout {

namespace {

constexpr std::size_t kDateLength = 10;  // "MM-DD-YYYY"
constexpr std::size_t kOutputBlock = 64 * 1024;
constexpr const char* kNoLineText = "NO LINE";
constexpr const char* kNoTotalText = "No total";
constexpr const char* kExportUsage = "usage: dugout export [--from DATE] [--to DATE]";

// The longest row: a date, two 6-character team numbers, two 7-character decimals, two
// 6-character scores, the play texts and grades, with commas.
constexpr std::size_t kRowCapacity = 128;

// One row composed in place, in memory with room for kRowCapacity characters: a season of rows is
// formatted fastest without a string per field or a copy of each row.
class Row {
 public:
  explicit Row(char* at) : end_(at) {}

  // The texts are a few characters each: copied here rather than through a call that pays off
  // only for long ones.
  void Put(std::string_view text) {
    for (const char c : text) *end_++ = c;
  }
  void Put(char c) { *end_++ = c; }
  // A number of a 16-bit field.
  void Number(int value) { end_ = std::to_chars(end_, end_ + 8, value).ptr; }
  // 0..9999, the whole part of a stored line or total, without a call.
  void SmallNumber(int value) {
    if (value >= 1000) *end_++ = static_cast<char>('0' + value / 1000);
    if (value >= 100) *end_++ = static_cast<char>('0' + value / 100 % 10);
    if (value >= 10) *end_++ = static_cast<char>('0' + value / 10 % 10);
    *end_++ = static_cast<char>('0' + value % 10);
  }
  char* End() const { return end_; }

 private:
  char* end_;
};

// The stored tenths written back as a decimal: -130, 8.5. The stored field is what the import
// must reproduce, so the text comes from it (by the codec's own scaling) rather than from the
// real value's shortest form.
void PutStoredTenths(Row& row, float value, const char* name) {
  // A value read from a field scales back to a whole number of tenths; anything else takes the
  // codec's own rounding and its refusal of what does not fit.
  const float scaled = value * 10;
  const int tenths = scaled == std::trunc(scaled) && std::fabs(scaled) <= 32767
                         ? static_cast<int>(scaled)
                         : FitScaledField(value, 10, name);
  if (tenths < 0) row.Put('-');
  const int magnitude = tenths < 0 ? -tenths : tenths;
  row.SmallNumber(magnitude / 10);
  if (magnitude % 10 != 0) {
    row.Put('.');
    row.Put(static_cast<char>('0' + magnitude % 10));
  }
}

// The line and total as import reads them back to the same stored values: both empty for a game
// never given a line (both stored 0), the lists' own "NO LINE" and "No total" for the 99 that
// line input stores for them, and 0 for the one not entered when a correction gave the game only
// the other (an empty one beside a value would read back as none, 99).
void PutLineAndTotal(Row& row, const GameRecord& game) {
  if (game.MoneyLine == 0 && game.Total == 0) {
    row.Put(',');
    return;
  }
  if (game.MoneyLine == kNoLine) {
    row.Put(kNoLineText);
  } else {
    PutStoredTenths(row, game.MoneyLine, "MoneyLine");
  }
  row.Put(',');
  if (game.Total == kNoLine) {
    row.Put(kNoTotalText);
  } else {
    PutStoredTenths(row, game.Total, "Total");
  }
}

void PutTeam(Row& row, int team, const Tables& tables) {
  if (IsTeamNumber(team)) {
    row.Put(tables.TeamNumber(team).abbreviation);
  } else {
    row.Number(team);
  }
}

// The listing's " W" without its blank.
void PutGrade(Row& row, Grade grade) {
  for (const char* c = GradeText(grade); *c != '\0'; ++c) {
    if (*c != ' ') row.Put(*c);
  }
}

[[noreturn]] void BadUsage(const std::string& line) {
  throw std::invalid_argument(line);
}

struct Range {
  int from = 1;
  int to = 0;  // 0: the last day built
};

Range ParseRange(std::span<const std::string> args) {
  Range range;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string option = args[i];
    std::string value;
    const std::size_t equals = option.find('=');
    if (option.starts_with("--") && equals != std::string::npos) {
      value = option.substr(equals + 1);
      option.resize(equals);
    } else if (option == "--from" || option == "--to") {
      if (i + 1 == args.size()) BadUsage(option + " needs a date; " + kExportUsage);
      value = args[++i];
    }
    if (option == "--from") {
      range.from = SeasonDayArgument(option, value);
    } else if (option == "--to") {
      range.to = SeasonDayArgument(option, value);
    } else {
      BadUsage("unknown argument " + args[i] + "; " + kExportUsage);
    }
  }
  if (range.to != 0 && range.from > range.to) {
    BadUsage("--from " + SeasonDayDate(range.from) + " is after --to " + SeasonDayDate(range.to));
  }
  return range;
}

}  // namespace

namespace {

// The row at `at`, which has room for kRowCapacity characters: its end. No value can hold a comma
// or a quote (dates, the table's abbreviations, numbers and the play texts), so none is quoted.
char* PutExportRow(char* at, std::string_view date, const GameRecord& game, const Tables& tables) {
  Row row(at);
  row.Put(date.substr(0, kDateLength));
  row.Put(',');
  PutTeam(row, game.AwayTeam, tables);
  row.Put(',');
  PutTeam(row, game.HomeTeam, tables);
  row.Put(game.DayGame == 1 ? ",D," : ",N,");
  PutLineAndTotal(row, game);
  row.Put(',');
  if (game.AwayScore != 0 || game.HomeScore != 0) {
    row.Number(game.AwayScore);
    row.Put(',');
    row.Number(game.HomeScore);
  } else {
    row.Put(',');
  }
  row.Put(',');
  if (IsTeamNumber(game.AwayTeam) && IsTeamNumber(game.HomeTeam)) {
    row.Put(TotalPlayText(game.TotalPlay));
    row.Put(',');
    row.Put(SidePlayText(game.SidePlay, game.AwayTeam, game.HomeTeam, tables));
    row.Put(',');
    if (HasFinalScore(game)) {
      const ListingGrades grades = GradeForListing(game);
      PutGrade(row, grades.total);
      row.Put(',');
      PutGrade(row, grades.side);
    } else {
      row.Put(',');
    }
    row.Put(',');
    row.Put(GameUnitsText(game));
  } else {
    row.Put(",,,,");
  }
  row.Put('\n');
  return row.End();
}

}  // namespace

void AppendExportRow(std::string& text, std::string_view date, const GameRecord& game,
                     const Tables& tables) {
  char row[kRowCapacity];
  text.append(row, PutExportRow(row, date, game, tables));
}

int RunExport(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (AsksForHelp(args)) {
    out << kExportUsage << '\n';
    return kDone;
  }
  Range range;
  try {
    range = ParseRange(args);
  } catch (const std::invalid_argument& bad) {
    err << "dugout export: " << bad.what() << '\n';
    return kBadUsage;
  }

  // Written a block at a time: a whole season's text at once would cost more in fresh memory
  // than the formatting does.
  const Tables& tables = FixedTables();
  const std::unique_ptr<char[]> block(new char[kOutputBlock + kRowCapacity]);
  // The heading goes out with the first block, so that a season refused before it gives nothing.
  const std::string_view header = kExportHeader;
  char* at = std::copy(header.begin(), header.end(), block.get());
  *at++ = '\n';
  try {
    StoredSeason season = StoredSeason::Read(".");
    // Every date of the range is judged before the first row goes out, so a damaged file gives
    // no rows at all rather than a CSV that looks whole; a read that fails after rows have gone
    // out is told all the same, and the status says the CSV is not whole.
    season.VisitDates(range.from, range.to == 0 ? season.LastDay() : range.to,
                      [&](const IndexedDate& indexed, std::span<const GameRecord> games) {
                        if (!out) return;
                        const std::string date = SeasonDayDate(indexed.day);
                        for (const GameRecord& game : games) {
                          at = PutExportRow(at, date, game, tables);
                          if (at - block.get() >= static_cast<std::ptrdiff_t>(kOutputBlock)) {
                            out.write(block.get(), at - block.get());
                            at = block.get();
                          }
                        }
                      });
  } catch (const std::exception& failure) {
    err << "dugout export: " << failure.what() << '\n';
    return kRefused;
  }
  out.write(block.get(), at - block.get());
  return FlushOrRefuse(out, err, "export");
}

}  // namespace dugout
