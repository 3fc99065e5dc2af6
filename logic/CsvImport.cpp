#include "logic/CsvImport.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <variant>

#include "logic/DATE2DAY.h"

namespace dugout {

namespace {

constexpr int kColumnCount = static_cast<int>(std::size(kImportColumns));
// The separators a header may be written with, the first that makes it one being the file's.
constexpr std::array<char, 3> kSeparators = {',', ';', '\t'};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// A blank around a field: a tab is one unless it separates the fields.
bool IsBlank(char c, char separator) {
  return c == ' ' || (c == '\t' && separator != '\t');
}

// The fields of one row, quotes as CSV has them ("" inside quotes is one "); nothing when a
// quote is left open or text follows a closing quote.
std::optional<std::vector<std::string>> SplitFields(std::string_view line, char separator) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (true) {
    std::string field;
    while (i < line.size() && IsBlank(line[i], separator)) ++i;
    if (i < line.size() && line[i] == '"') {
      ++i;
      while (true) {
        if (i >= line.size()) return std::nullopt;
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += line[i++];
      }
      while (i < line.size() && (IsBlank(line[i], separator) || line[i] == '\r')) ++i;
      if (i < line.size() && line[i] != separator) return std::nullopt;
    } else {
      const std::size_t at = line.find(separator, i);
      const std::size_t end = at == std::string_view::npos ? line.size() : at;
      field = std::string(Trim(line.substr(i, end - i)));
      if (field.find('"') != std::string::npos) return std::nullopt;
      i = end;
    }
    fields.push_back(std::move(field));
    if (i >= line.size()) return fields;
    ++i;  // the separator
  }
}

std::optional<int> WholeNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  return value;
}

// A number as a spreadsheet writes it: a whole number, or one with decimals that are all zeros
// after a first 0 or 5 (7.00, 8.50, -120.00); the decimal mark is a point, or a comma in a file
// whose separator is not one.
struct Decimal {
  int whole = 0;
  bool half = false;
  bool negative = false;
};

std::optional<Decimal> DecimalOf(std::string_view text, char separator) {
  const std::size_t mark = separator == ',' ? text.rfind('.') : text.find_last_of(".,");
  Decimal number;
  if (mark != std::string_view::npos) {
    const std::string_view decimals = text.substr(mark + 1);
    if (decimals.empty() || (decimals.front() != '0' && decimals.front() != '5') ||
        decimals.find_first_not_of('0', 1) != std::string_view::npos) {
      return {};
    }
    number.half = decimals.front() == '5';
    text = text.substr(0, mark);
  }
  const auto whole = WholeNumber(text);
  if (!whole) return {};
  number.whole = *whole;
  number.negative = text.find('-') != std::string_view::npos;
  return number;
}

// A whole number in any of those forms: 3.0 is 3 runs, 3.5 no score.
std::optional<int> WholeValueOf(std::string_view text, char separator) {
  const auto number = DecimalOf(text, separator);
  if (!number || number->half) return {};
  return number->whole;
}

// Every team's abbreviation and full name in lower case, with its number.
using TeamNames = std::vector<std::pair<std::string, int>>;

TeamNames LowerTeamNames(const Tables& tables) {
  TeamNames names;
  for (int n = 1; n <= kTeamCount; ++n) {
    names.emplace_back(Lower(tables.TeamNumber(n).abbreviation), n);
    names.emplace_back(Lower(tables.TeamNumber(n).fullName), n);
  }
  return names;
}

std::optional<int> TeamOf(const std::string& text, const TeamNames& names) {
  if (auto number = WholeNumber(text)) {
    if (IsTeamNumber(*number)) return number;
    return {};
  }
  for (const auto& [name, n] : names) {
    if (name.size() == text.size() &&
        std::equal(name.begin(), name.end(), text.begin(), [](char a, char b) {
          return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
        })) {
      return n;
    }
  }
  return {};
}

// A line of the line list, "NO LINE" (99) for the list's last item, or 0 for a line never
// entered: a correction can give a game a total and no line, and its export writes the 0 it holds.
std::optional<float> LineOf(const std::string& text, const Tables& tables, char separator) {
  if (Lower(text) == "no line") return kNoLine;
  const auto number = WholeValueOf(text, separator);
  if (!number || *number == static_cast<int>(kNoLine)) return {};
  if (*number == 0) return 0.0f;
  const auto& values = tables.moneyLineValues;
  if (std::find(values.begin(), values.end(), *number) == values.end()) return {};
  return static_cast<float>(*number);
}

// A total of the total list: whole or half runs, 5 to 14; "No total" (99) for the last item; 0
// for a total never entered, as a game corrected to a line alone holds it.
std::optional<float> TotalOf(const std::string& text, const Tables& tables, char separator) {
  if (Lower(text) == "no total") return kNoLine;
  const auto number = DecimalOf(text, separator);
  if (text.starts_with('+') || !number || number->negative || number->whole > 100) return {};
  const float value = static_cast<float>(number->whole) + (number->half ? 0.5f : 0.0f);
  if (value == 0) return value;
  // The list's own texts (the last is the no-total item) say which values it holds.
  for (std::size_t k = 0; k + 1 < tables.totalChoices.size(); ++k) {
    if (4.5f + 0.5f * static_cast<float>(k + 1) == value) return value;
  }
  return {};
}

std::optional<int> ScoreOf(const std::string& text, char separator) {
  const auto runs = WholeValueOf(text, separator);
  if (!runs || *runs < 0 || *runs > kMostRuns) return {};
  return runs;
}

std::string HeaderText() {
  std::string text;
  for (const char* column : kImportColumns) {
    if (!text.empty()) text += ',';
    text += column;
  }
  return text;
}

// Where each import column is among the header's fields (-1: not there), and how many fields
// the header has; the others are read past.
struct Columns {
  std::array<int, kColumnCount> at{};
  int count = 0;
  int named = 0;  // how many import columns the header names
  std::string twice;
};

Columns ColumnsOf(const std::vector<std::string>& fields) {
  Columns columns;
  columns.at.fill(-1);
  columns.count = static_cast<int>(fields.size());
  for (int f = 0; f < columns.count; ++f) {
    const std::string name = Lower(Trim(fields[static_cast<std::size_t>(f)]));
    for (int k = 0; k < kColumnCount; ++k) {
      if (name != kImportColumns[k]) continue;
      int& at = columns.at[static_cast<std::size_t>(k)];
      if (at >= 0 && columns.twice.empty()) columns.twice = name;
      if (at < 0) ++columns.named;
      at = f;
    }
  }
  return columns;
}

// Why the header does not name the columns a row needs, or nothing when it does.
std::optional<std::string> HeaderRefusal(const Columns& columns) {
  if (columns.named == 0) return "the first row must be the header " + HeaderText();
  if (!columns.twice.empty()) return "the header names the column " + columns.twice + " twice";
  std::vector<std::string> missing;
  for (int k = 0; k < kRequiredImportColumns; ++k) {
    if (columns.at[static_cast<std::size_t>(k)] < 0) missing.emplace_back(kImportColumns[k]);
  }
  if (missing.empty()) return std::nullopt;
  std::string names;
  for (std::size_t k = 0; k < missing.size(); ++k) {
    if (k > 0) names += k + 1 == missing.size() ? " or " : ", ";
    names += missing[k];
  }
  return "the header has no " + names + (missing.size() == 1 ? " column" : " columns") +
         " (date, away, home and daynight are needed)";
}

// The serial of a month, day and year, or kErrorSerial.
int SerialOf(int month, int day, int year) {
  if (month < 1 || month > 12 || day < 1 || day > 31) return kErrorSerial;
  std::string text = "MM-DD-YYYY";
  auto put = [&](std::size_t at, std::size_t width, int value) {
    for (std::size_t i = width; i-- > 0; value /= 10) {
      text[at + i] = static_cast<char>('0' + value % 10);
    }
  };
  put(0, 2, month);
  put(3, 2, day);
  put(6, 4, year);
  return DateToSerial(text);
}

// Reads up to `most` digits at `at`; their count, and their value in `value`.
int TakeDigits(std::string_view text, std::size_t& at, int most, int& value) {
  int count = 0;
  value = 0;
  while (count < most && at < text.size() && text[at] >= '0' && text[at] <= '9') {
    value = value * 10 + (text[at++] - '0');
    ++count;
  }
  return count;
}

// What a date text says: one day, or for a day and month before the year with slashes or dots
// (4/8/1991, 08.04.91) its reading month first and its reading day first, which are the same
// when only one of them is a date.
struct DateText {
  int serial = kErrorSerial;
  bool ordered = false;
  int monthFirst = kErrorSerial, dayFirst = kErrorSerial;
};

DateText ReadDateText(std::string_view text) {
  DateText date;
  std::size_t at = 0;
  int a = 0, b = 0, c = 0;
  // Year first (1991-04-08, 1991/04/08): no other form begins with four digits and a dash or
  // slash but for years outside the tables, which the program's own forms read on.
  if (TakeDigits(text, at, 4, a) == 4 && at < text.size() && (text[at] == '-' || text[at] == '/') &&
      a >= 1900 && a <= 2065) {
    const char separator = text[at++];
    const int monthDigits = TakeDigits(text, at, 2, b);
    if (monthDigits > 0 && at < text.size() && text[at] == separator) {
      ++at;
      if (TakeDigits(text, at, 2, c) > 0 && at == text.size()) {
        date.serial = SerialOf(b, c, a);
        return date;
      }
    }
  }
  at = 0;
  if (TakeDigits(text, at, 2, a) > 0 && at < text.size() && (text[at] == '/' || text[at] == '.')) {
    const char separator = text[at++];
    if (TakeDigits(text, at, 2, b) > 0 && at < text.size() && text[at] == separator) {
      ++at;
      const int yearDigits = TakeDigits(text, at, 4, c);
      // As the date entry reads them: a two-digit year is 19yy and ends the text; after four
      // digits the rest is ignored.
      if ((yearDigits == 2 && at == text.size()) || (yearDigits == 4 && c >= 1900 && c <= 2065)) {
        const int year = yearDigits == 2 ? 1900 + c : c;
        date.ordered = true;
        date.monthFirst = SerialOf(a, b, year);
        date.dayFirst = SerialOf(b, a, year);
        if (date.monthFirst == kErrorSerial || date.dayFirst == kErrorSerial ||
            date.monthFirst == date.dayFirst) {
          date.serial = std::max(date.monthFirst, date.dayFirst);
        }
        return date;
      }
    }
  }
  date.serial = DateToSerial(text);
  return date;
}

// The day before opening day and the last day a date may have.
struct SeasonSerials {
  int base;     // the serial of day 0
  int lastDay;  // the last day a schedule may be built for
};

const std::string& Field(const std::vector<std::string>& fields, int k) {
  static const std::string kEmpty;
  return k >= 0 && k < static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(k)]
                                                       : kEmpty;
}

// Why a row's date is refused, or nothing when it is a day of the season.
std::optional<std::string> DateRefusal(int serial, const std::string& text, const Tables& tables,
                                       const SeasonSerials& season) {
  if (serial == kErrorSerial) return "'" + text + "' is not a date";
  if (serial <= season.base || serial - season.base > season.lastDay) {
    return SerialToDate(serial) + " is outside the season (" + tables.openingDay + " to " +
           tables.lastTypedDate + ")";
  }
  return std::nullopt;
}

// A row's game but for its day, or the reason it is refused.
std::variant<GameRecord, std::string> ReadGame(const std::vector<std::string>& fields,
                                               const Columns& columns, char separator,
                                               const Tables& tables, const TeamNames& names) {
  auto field = [&](int k) -> const std::string& {
    return Field(fields, columns.at[static_cast<std::size_t>(k)]);
  };
  const auto away = TeamOf(field(1), names);
  if (!away) return "unknown away team '" + field(1) + "'";
  const auto home = TeamOf(field(2), names);
  if (!home) return "unknown home team '" + field(2) + "'";
  if (*away == *home) return "the same team twice (" + tables.TeamNumber(*away).abbreviation + ")";

  const std::string time = Lower(field(3));
  if (time != "d" && time != "n" && time != "day" && time != "night") {
    return "daynight '" + field(3) + "' is not D, N, day or night";
  }

  GameRecord game;
  game.AwayTeam = *away;
  game.HomeTeam = *home;
  game.DayGame = time.front() == 'd' ? 1 : 0;

  // Line input stores the line and the total together: a game never given them keeps the zeros
  // schedule building left, and one given only either has the other's "no" marker.
  const std::string& lineText = field(4);
  const std::string& totalText = field(5);
  if (!lineText.empty() || !totalText.empty()) {
    const auto line =
        lineText.empty() ? std::optional<float>(kNoLine) : LineOf(lineText, tables, separator);
    if (!line) return "line '" + lineText + "' is not in the line list (-220 to -105, 100 to 220)";
    const auto total =
        totalText.empty() ? std::optional<float>(kNoLine) : TotalOf(totalText, tables, separator);
    if (!total) return "total '" + totalText + "' is not in the total list (5 to 14 in halves)";
    game.MoneyLine = *line;
    game.Total = *total;
  }

  // Both scores or neither: a score typed without the other would be stored as a result against
  // nothing and graded as one.
  const std::string& awayText = field(6);
  const std::string& homeText = field(7);
  if (awayText.empty() && homeText.empty()) return game;
  if (awayText.empty() || homeText.empty()) {
    return std::string(awayText.empty() ? "home" : "away") +
           " score given and the other left empty: a row gives both scores or neither";
  }
  const auto awayScore = ScoreOf(awayText, separator);
  if (!awayScore) return "away score '" + awayText + "' is not 0 to 30";
  const auto homeScore = ScoreOf(homeText, separator);
  if (!homeScore) return "home score '" + homeText + "' is not 0 to 30";
  game.AwayScore = *awayScore;
  game.HomeScore = *homeScore;
  return game;
}

}  // namespace

int ImportRows::GameCount() const {
  int count = 0;
  for (const ImportDate& date : dates) count += static_cast<int>(date.games.size());
  return count;
}

namespace {

// Where a byte stands in a row: what a line break there is depends on it, for a quoted cell may
// hold one.
enum class CellState { kStart, kPlain, kQuoted, kQuoteInQuoted, kAfterQuoted };

// Takes the text a piece at a time, each byte looked at once: a row is checked when the newline
// that ends it comes, and the bounds are met as soon as they are passed.
class RowReader {
 public:
  RowReader(const std::string& fileName, const Tables& tables, ImportDateOrder order)
      : fileName_(fileName),
        tables_(tables),
        order_(order),
        names_(LowerTeamNames(tables)),
        serials_{DateToSerial(tables.seasonBaseDate), LastBuildableDay(tables)} {
    row_.reserve(kLongestImportLine);
  }

  // False once the read has stopped.
  bool Feed(std::string_view bytes) {
    for (const char c : bytes) {
      if (done_) return false;
      if (bytes_++ == kMostImportBytes) {
        Stop(lineNumber_, "more than " + std::to_string(kMostImportBytes) +
                              " bytes, more than a header and " + std::to_string(kMostImportRows) +
                              " rows can be");
      } else if (c == '\n' && state_ != CellState::kQuoted) {
        TakeRow();
        row_.clear();
        state_ = CellState::kStart;
        rowLine_ = ++lineNumber_;
      } else if (row_.size() == kLongestImportLine) {
        if (rowLine_ == lineNumber_) {
          Stop(lineNumber_, "a line of more than " + std::to_string(kLongestImportLine) +
                                " characters, longer than any row can be");
        } else {
          Stop(rowLine_, "a row whose quoted cell goes on over lines for more than " +
                             std::to_string(kLongestImportLine) +
                             " characters, longer than any row can be (a quote left open?)");
        }
      } else {
        if (c == '\n') ++lineNumber_;
        row_ += c;
        Step(c);
      }
    }
    return !done_;
  }

  ImportInput End() {
    if (!done_ && !row_.empty()) TakeRow();
    if (!done_ && !columns_) {
      Refuse(std::max(lastLine_, 1), "the first row must be the header " + HeaderText());
    }
    if (!done_) SettleDates();
    std::stable_sort(input_.errors.begin(), input_.errors.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return std::move(input_);
  }

 private:
  // A row whose date reads as two days, left to the order the rest of the file settles.
  struct Unsettled {
    int line = 0;
    std::size_t row = 0;                // in input_.rows, when the rest of the row is good
    std::optional<std::string> reason;  // the rest of the row's, when it is not
    DateText date;
    std::string text;
  };
  // The first date that can be read only one way, and its line.
  struct Settling {
    int line = 0;
    std::string text;
  };

  bool IsSeparator(char c) const {
    return separator_ ? c == *separator_
                      : std::find(kSeparators.begin(), kSeparators.end(), c) != kSeparators.end();
  }

  void Step(char c) {
    switch (state_) {
      case CellState::kStart:
        if (c == '"') {
          state_ = CellState::kQuoted;
        } else if (!IsSeparator(c) && c != ' ' && c != '\t') {
          state_ = CellState::kPlain;
        }
        break;
      case CellState::kPlain:
      case CellState::kAfterQuoted:
        if (IsSeparator(c)) state_ = CellState::kStart;
        break;
      case CellState::kQuoted:
        if (c == '"') state_ = CellState::kQuoteInQuoted;
        break;
      case CellState::kQuoteInQuoted:
        state_ = c == '"'         ? CellState::kQuoted
                 : IsSeparator(c) ? CellState::kStart
                                  : CellState::kAfterQuoted;
        break;
    }
  }

  // One line a refusal, though a quoted cell it shows holds a line break.
  void Refuse(int line, const std::string& reason) {
    std::string text = fileName_ + ":" + std::to_string(line) + ": ";
    for (const char c : reason) {
      text += c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
    }
    input_.errors.emplace_back(line, std::move(text));
  }

  // The read ends here, and nothing of it is kept but why.
  void Stop(int line, const std::string& reason) {
    input_ = {};
    input_.refusal = fileName_ + ":" + std::to_string(line) + ": " + reason;
    done_ = true;
  }

  // The header: the first separator that makes the row name the columns a row needs is the
  // file's; when none does, the one that names the most tells what is missing.
  void TakeHeader(std::string_view row) {
    std::optional<Columns> best;
    std::optional<std::string> refusal = "the first row must be the header " + HeaderText();
    for (const char separator : kSeparators) {
      const auto fields = SplitFields(row, separator);
      if (!fields) continue;
      const Columns columns = ColumnsOf(*fields);
      const auto why = HeaderRefusal(columns);
      if (!why) {
        separator_ = separator;
        columns_ = columns;
        for (int k = 0; k < kRequiredImportColumns; ++k) {
          neededFields_ = std::max(neededFields_, columns.at[static_cast<std::size_t>(k)] + 1);
        }
        return;
      }
      if (!best || columns.named > best->named) {
        best = columns;
        refusal = why;
      }
    }
    Refuse(rowLine_, *refusal);
    done_ = true;
  }

  void TakeRow() {
    lastLine_ = rowLine_;
    std::string_view row = row_;
    if (rowLine_ == 1 && row.starts_with("\xEF\xBB\xBF")) row.remove_prefix(3);
    if (Trim(row).empty()) return;

    // A row of empty cells is what a spreadsheet writes for an empty line; before the header
    // says the separator, any of them may be the one.
    std::optional<std::vector<std::string>> fields;
    for (const char separator : kSeparators) {
      if (separator_ && separator != *separator_) continue;
      fields = SplitFields(row, separator);
      if (fields && std::all_of(fields->begin(), fields->end(),
                                [](const std::string& cell) { return Trim(cell).empty(); })) {
        return;
      }
    }
    if (++rowsBegun_ > kMostImportRows + 1) {
      Stop(lineNumber_,
           "more than " + std::to_string(kMostImportRows) + " rows, the most a game file holds");
      return;
    }
    if (!columns_) {
      TakeHeader(row);
      return;
    }
    if (!fields) {
      Refuse(rowLine_, "a malformed row (a quote left open or text after a closing quote)");
      return;
    }
    const int count = static_cast<int>(fields->size());
    if (count < neededFields_ || count > columns_->count) {
      Refuse(rowLine_, "a malformed row: " + std::to_string(count) +
                           " fields where the header has " + std::to_string(columns_->count));
      return;
    }

    const std::string& dateText = Field(*fields, columns_->at[0]);
    const DateText date = ReadDateText(dateText);
    int serial = date.serial;
    std::string dateHint;
    if (date.ordered && order_ != ImportDateOrder::kSettledByFile) {
      const bool monthFirst = order_ == ImportDateOrder::kMonthFirst;
      serial = monthFirst ? date.monthFirst : date.dayFirst;
      dateHint = monthFirst ? " month first, as --dates mdy reads it"
                            : " day first, as --dates dmy reads it";
    } else if (date.ordered && serial != kErrorSerial && date.monthFirst != date.dayFirst) {
      Settling& settling = serial == date.monthFirst ? monthFirst_ : dayFirst_;
      if (settling.line == 0) settling = {rowLine_, dateText};
    }
    const bool unsettled = date.ordered && serial == kErrorSerial &&
                           date.monthFirst != kErrorSerial && date.dayFirst != kErrorSerial &&
                           order_ == ImportDateOrder::kSettledByFile;

    auto game = ReadGame(*fields, *columns_, *separator_, tables_, names_);
    if (!unsettled) {
      if (auto refusal = DateRefusal(serial, dateText, tables_, serials_)) {
        Refuse(rowLine_, serial == kErrorSerial ? *refusal + dateHint : *refusal);
        return;
      }
    }
    if (auto* reason = std::get_if<std::string>(&game)) {
      if (unsettled) {
        unsettled_.push_back({rowLine_, 0, *reason, date, dateText});
      } else {
        Refuse(rowLine_, *reason);
      }
      return;
    }
    GameRecord& stored = std::get<GameRecord>(game);
    stored.DayNumber = unsettled ? 0 : serial - serials_.base;
    if (unsettled) unsettled_.push_back({rowLine_, input_.rows.size(), {}, date, dateText});
    input_.rows.push_back({rowLine_, stored});
  }

  // The dates that read two ways take the order the file's others settle: a first number above
  // 12 says day first, a second one month first; a file that says both, or has none to say it,
  // is refused whole.
  void SettleDates() {
    if (monthFirst_.line != 0 && dayFirst_.line != 0) {
      const bool dayLast = dayFirst_.line > monthFirst_.line;
      const Settling& later = dayLast ? dayFirst_ : monthFirst_;
      const Settling& earlier = dayLast ? monthFirst_ : dayFirst_;
      Stop(later.line,
           "'" + later.text + "' is a date only " + (dayLast ? "day first" : "month first") +
               ", but line " + std::to_string(earlier.line) + "'s '" + earlier.text + "' only " +
               (dayLast ? "month first" : "day first") + ": a file's dates come in one order");
      return;
    }
    if (unsettled_.empty()) return;
    if (monthFirst_.line == 0 && dayFirst_.line == 0) {
      const Unsettled& first = unsettled_.front();
      Stop(first.line, "'" + first.text +
                           "' may be month first or day first, and no date of the file says "
                           "which: give --dates mdy or --dates dmy");
      return;
    }
    const bool monthFirst = monthFirst_.line != 0;
    for (const Unsettled& row : unsettled_) {
      const int serial = monthFirst ? row.date.monthFirst : row.date.dayFirst;
      if (auto refusal = DateRefusal(serial, row.text, tables_, serials_)) {
        Refuse(row.line, *refusal);
        if (!row.reason) input_.rows[row.row].line = 0;
      } else if (row.reason) {
        Refuse(row.line, *row.reason);
      } else {
        input_.rows[row.row].game.DayNumber = serial - serials_.base;
      }
    }
    std::erase_if(input_.rows, [](const ImportInput::Row& row) { return row.line == 0; });
  }

  const std::string& fileName_;
  const Tables& tables_;
  const ImportDateOrder order_;
  const TeamNames names_;
  const SeasonSerials serials_;
  ImportInput input_;
  std::string row_;
  CellState state_ = CellState::kStart;
  int lineNumber_ = 1, rowLine_ = 1, lastLine_ = 0, rowsBegun_ = 0;
  std::size_t bytes_ = 0;
  bool done_ = false;
  std::optional<char> separator_;
  std::optional<Columns> columns_;
  int neededFields_ = 0;
  std::vector<Unsettled> unsettled_;
  Settling monthFirst_, dayFirst_;
};

}  // namespace

ImportInput ReadImportInput(std::istream& in, const std::string& fileName, const Tables& tables,
                            ImportDateOrder order) {
  RowReader reader(fileName, tables, order);
  std::vector<char> block(64 * 1024);
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    if (!reader.Feed({block.data(), static_cast<std::size_t>(in.gcount())})) break;
  }
  return reader.End();
}

ImportInput ReadImportText(std::string_view text, const std::string& fileName, const Tables& tables,
                           ImportDateOrder order) {
  RowReader reader(fileName, tables, order);
  reader.Feed(text);
  return reader.End();
}

ImportRows PlaceImportRows(const ImportInput& input, const std::string& fileName,
                           const SeasonEnd& end) {
  ImportRows result;
  auto rowError = input.errors.begin();
  // The rows' own errors before the line at, in their place among these.
  auto rowErrorsBefore = [&](int at) {
    for (; rowError != input.errors.end() && rowError->first < at; ++rowError) {
      result.errors.push_back(rowError->second);
    }
  };
  auto refuse = [&](int line, const std::string& reason) {
    rowErrorsBefore(line);
    result.errors.push_back(fileName + ":" + std::to_string(line) + ": " + reason);
  };
  int lastDay = end.LastDay;
  int nextGame = FirstFreeGame(end);
  std::vector<int> daysSeen;
  for (const ImportInput::Row& row : input.rows) {
    const int day = row.game.DayNumber;
    auto date = [&] { return SeasonDayDate(day); };
    if (!result.dates.empty() && day == result.dates.back().day) {
      if (static_cast<int>(result.dates.back().games.size()) == kMaxGamesPerDate) {
        refuse(row.line, "a 41st game on " + date() + ": a date holds at most 40 games");
        continue;
      }
    } else if (day <= lastDay) {
      if (std::find(daysSeen.begin(), daysSeen.end(), day) != daysSeen.end()) {
        refuse(row.line, "the rows of " + date() + " are not together");
      } else if (result.dates.empty() || day <= end.LastDay) {
        refuse(row.line, date() + " is not after the last built date " + SeasonDayDate(lastDay));
      } else {
        refuse(row.line, date() + " is out of order: it comes after " + SeasonDayDate(lastDay));
      }
      continue;
    } else {
      result.dates.push_back({day, {}});
      daysSeen.push_back(day);
      lastDay = day;
    }
    if (nextGame > kMaxRecordNumber) {
      refuse(row.line, "game record " + std::to_string(nextGame) +
                           " is past the most a game file holds (" +
                           std::to_string(kMaxRecordNumber) + ")");
      continue;
    }
    ++nextGame;
    result.dates.back().games.push_back(row.game);
  }
  rowErrorsBefore(std::numeric_limits<int>::max());
  if (!result.errors.empty()) result.dates.clear();
  return result;
}

SeasonAppend PlanAppend(const SeasonEnd& end, const std::vector<ImportDate>& dates) {
  SeasonAppend plan;
  plan.firstGame = FirstFreeGame(end);
  plan.firstDay = end.LastDay + 1;
  int next = plan.firstGame;
  for (const ImportDate& date : dates) {
    // The days between are left as schedule building leaves a skipped day: a zero record.
    while (plan.firstDay + static_cast<int>(plan.index.size()) < date.day) plan.index.push_back({});
    plan.index.push_back({next, static_cast<int>(date.games.size())});
    next += static_cast<int>(date.games.size());
    plan.games.insert(plan.games.end(), date.games.begin(), date.games.end());
  }
  return plan;
}

}  // namespace dugout
