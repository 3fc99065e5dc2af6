#include "cli/CsvImport.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <variant>

#include "season/DATE2DAY.h"

namespace dugout {

namespace {

constexpr int kColumnCount = static_cast<int>(std::size(kImportColumns));
constexpr int kMostScore = 30;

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

// The fields of one line, quotes as CSV has them ("" inside quotes is one "); nothing when a
// quote is left open or text follows a closing quote.
std::optional<std::vector<std::string>> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (true) {
    std::string field;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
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
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
      if (i < line.size() && line[i] != ',') return std::nullopt;
    } else {
      const std::size_t comma = line.find(',', i);
      const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
      field = std::string(Trim(line.substr(i, end - i)));
      if (field.find('"') != std::string::npos) return std::nullopt;
      i = end;
    }
    fields.push_back(std::move(field));
    if (i >= line.size()) return fields;
    ++i;  // the comma
  }
}

std::optional<int> WholeNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  return value;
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
std::optional<float> LineOf(const std::string& text, const Tables& tables) {
  if (Lower(text) == "no line") return kNoLine;
  const auto number = WholeNumber(text);
  if (!number || *number == static_cast<int>(kNoLine)) return {};
  if (*number == 0) return 0.0f;
  const auto& values = tables.moneyLineValues;
  if (std::find(values.begin(), values.end(), *number) == values.end()) return {};
  return static_cast<float>(*number);
}

// A total of the total list: whole or half runs, 5 to 14; "No total" (99) for the last item; 0
// for a total never entered, as a game corrected to a line alone holds it.
std::optional<float> TotalOf(const std::string& text, const Tables& tables) {
  if (Lower(text) == "no total") return kNoLine;
  std::string_view digits = text;
  int halves = 0;
  if (digits.ends_with(".5")) {
    halves = 1;
    digits.remove_suffix(2);
  } else if (digits.ends_with(".0")) {
    digits.remove_suffix(2);
  }
  if (digits.empty() || digits.front() == '+' || digits.front() == '-') return {};
  const auto whole = WholeNumber(digits);
  if (!whole || *whole > 100) return {};
  const float value = static_cast<float>(*whole) + 0.5f * static_cast<float>(halves);
  if (value == 0) return value;
  // The list's own texts (the last is the no-total item) say which values it holds.
  for (std::size_t k = 0; k + 1 < tables.totalChoices.size(); ++k) {
    if (4.5f + 0.5f * static_cast<float>(k + 1) == value) return value;
  }
  return {};
}

std::optional<int> ScoreOf(const std::string& text) {
  const auto runs = WholeNumber(text);
  if (!runs || *runs < 0 || *runs > kMostScore) return {};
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

// The number of import columns the header names, or nothing when it is not a header: the first
// four names, then more in their order; after all eight, further columns (an export's plays and
// grades) are read past.
std::optional<int> HeaderColumns(const std::vector<std::string>& fields, int& totalColumns) {
  const int named = std::min(static_cast<int>(fields.size()), kColumnCount);
  if (named < kRequiredImportColumns) return {};
  for (int k = 0; k < named; ++k) {
    if (Lower(fields[static_cast<std::size_t>(k)]) != kImportColumns[k]) return {};
  }
  totalColumns = static_cast<int>(fields.size());
  return named;
}

// The day before opening day and the last day a date may have.
struct SeasonSerials {
  int base, last;
};

struct Row {
  int day = 0;
  GameRecord game;
};

// One row's game, or the reason it is refused.
std::variant<Row, std::string> ReadRow(const std::vector<std::string>& fields, int columns,
                                       const Tables& tables, const TeamNames& names,
                                       const SeasonSerials& season);

const std::string& Field(const std::vector<std::string>& fields, int k) {
  static const std::string kEmpty;
  return k < static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(k)] : kEmpty;
}

}  // namespace

int ImportRows::GameCount() const {
  int count = 0;
  for (const ImportDate& date : dates) count += static_cast<int>(date.games.size());
  return count;
}

namespace {

std::variant<Row, std::string> ReadRow(const std::vector<std::string>& fields, int columns,
                                       const Tables& tables, const TeamNames& names,
                                       const SeasonSerials& season) {
  Row row;
  const std::string& dateText = Field(fields, 0);
  const int serial = DateToSerial(dateText);
  const int base = season.base, last = season.last;
  if (serial == kErrorSerial) return "'" + dateText + "' is not a date";
  if (serial <= base || serial > last) {
    return SerialToDate(serial) + " is outside the season (" + tables.openingDay + " to " +
           tables.lastTypedDate + ")";
  }
  row.day = serial - base;

  const auto away = TeamOf(Field(fields, 1), names);
  if (!away) return "unknown away team '" + Field(fields, 1) + "'";
  const auto home = TeamOf(Field(fields, 2), names);
  if (!home) return "unknown home team '" + Field(fields, 2) + "'";
  if (*away == *home) return "the same team twice (" + tables.TeamNumber(*away).abbreviation + ")";

  const std::string time = Lower(Field(fields, 3));
  if (time != "d" && time != "n" && time != "day" && time != "night") {
    return "daynight '" + Field(fields, 3) + "' is not D, N, day or night";
  }

  GameRecord& game = row.game;
  game.AwayTeam = *away;
  game.HomeTeam = *home;
  game.DayGame = time.front() == 'd' ? 1 : 0;
  game.DayNumber = row.day;

  // Line input stores the line and the total together: a game never given them keeps the zeros
  // schedule building left, and one given only either has the other's "no" marker.
  const std::string& lineText = Field(fields, columns > 4 ? 4 : kColumnCount);
  const std::string& totalText = Field(fields, columns > 5 ? 5 : kColumnCount);
  if (!lineText.empty() || !totalText.empty()) {
    const auto line = lineText.empty() ? std::optional<float>(kNoLine) : LineOf(lineText, tables);
    if (!line) return "line '" + lineText + "' is not in the line list (-220 to -105, 100 to 220)";
    const auto total =
        totalText.empty() ? std::optional<float>(kNoLine) : TotalOf(totalText, tables);
    if (!total) return "total '" + totalText + "' is not in the total list (5 to 14 in halves)";
    game.MoneyLine = *line;
    game.Total = *total;
  }

  // Both scores or neither: a score typed without the other would be stored as a result against
  // nothing and graded as one.
  const std::string& awayText = Field(fields, columns > 6 ? 6 : kColumnCount);
  const std::string& homeText = Field(fields, columns > 7 ? 7 : kColumnCount);
  if (awayText.empty() && homeText.empty()) return row;
  if (awayText.empty() || homeText.empty()) {
    return std::string(awayText.empty() ? "home" : "away") +
           " score given and the other left empty: a row gives both scores or neither";
  }
  const auto awayScore = ScoreOf(awayText);
  if (!awayScore) return "away score '" + awayText + "' is not 0 to 30";
  const auto homeScore = ScoreOf(homeText);
  if (!homeScore) return "home score '" + homeText + "' is not 0 to 30";
  game.AwayScore = *awayScore;
  game.HomeScore = *homeScore;
  return row;
}

// Takes the text a piece at a time, each byte looked at once: a line is checked when its newline
// comes, and the bounds are met as soon as they are passed.
class RowReader {
 public:
  RowReader(const std::string& fileName, const Tables& tables)
      : fileName_(fileName),
        tables_(tables),
        names_(LowerTeamNames(tables)),
        serials_{DateToSerial(tables.seasonBaseDate), DateToSerial(tables.lastTypedDate)} {
    line_.reserve(kLongestImportLine);
  }

  // False once the read has stopped.
  bool Feed(std::string_view bytes) {
    for (const char c : bytes) {
      if (done_) return false;
      if (bytes_++ == kMostImportBytes) {
        Stop("more than " + std::to_string(kMostImportBytes) + " bytes, more than a header and " +
             std::to_string(kMostImportRows) + " rows can be");
      } else if (c == '\n') {
        TakeLine();
        line_.clear();
        blank_ = true;
        ++lineNumber_;
      } else if (line_.size() == kLongestImportLine) {
        Stop("a line of more than " + std::to_string(kLongestImportLine) +
             " characters, longer than any row can be");
      } else {
        if (blank_ && c != ' ' && c != '\t' && c != '\r') {
          blank_ = false;
          if (++rowsBegun_ > kMostImportRows + 1) {
            Stop("more than " + std::to_string(kMostImportRows) +
                 " rows, the most a game file holds");
            continue;
          }
        }
        line_ += c;
      }
    }
    return !done_;
  }

  ImportInput End() {
    if (!done_ && !line_.empty()) TakeLine();
    if (!done_ && !columns_) Refuse(std::max(lastLine_, 1), HeaderRefusal());
    return std::move(input_);
  }

 private:
  static std::string HeaderRefusal() { return "the first row must be the header " + HeaderText(); }

  void Refuse(int line, const std::string& reason) {
    input_.errors.emplace_back(line, fileName_ + ":" + std::to_string(line) + ": " + reason);
  }

  // The read ends here, and nothing of it is kept but why.
  void Stop(const std::string& reason) {
    input_ = {};
    input_.refusal = fileName_ + ":" + std::to_string(lineNumber_) + ": " + reason;
    done_ = true;
  }

  void TakeLine() {
    lastLine_ = lineNumber_;
    std::string_view line = line_;
    if (lineNumber_ == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    if (Trim(line).empty()) return;

    const auto fields = SplitFields(line);
    if (!columns_) {
      if (fields) columns_ = HeaderColumns(*fields, totalColumns_);
      if (!columns_) {
        Refuse(lineNumber_, HeaderRefusal());
        done_ = true;
      }
      return;
    }
    if (!fields) {
      Refuse(lineNumber_, "a malformed row (a quote left open or text after a closing quote)");
      return;
    }
    const int count = static_cast<int>(fields->size());
    if (count < kRequiredImportColumns || count > totalColumns_) {
      Refuse(lineNumber_, "a malformed row: " + std::to_string(count) +
                              " fields where the header has " + std::to_string(totalColumns_));
      return;
    }
    auto read = ReadRow(*fields, *columns_, tables_, names_, serials_);
    if (auto* reason = std::get_if<std::string>(&read)) {
      Refuse(lineNumber_, *reason);
      return;
    }
    input_.rows.push_back({lineNumber_, std::get<Row>(read).game});
  }

  const std::string& fileName_;
  const Tables& tables_;
  const TeamNames names_;
  const SeasonSerials serials_;
  ImportInput input_;
  std::string line_;
  int lineNumber_ = 1, lastLine_ = 0, rowsBegun_ = 0;
  std::size_t bytes_ = 0;
  bool blank_ = true, done_ = false;
  std::optional<int> columns_;
  int totalColumns_ = 0;
};

}  // namespace

ImportInput ReadImportInput(std::istream& in, const std::string& fileName, const Tables& tables) {
  RowReader reader(fileName, tables);
  std::vector<char> block(64 * 1024);
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    if (!reader.Feed({block.data(), static_cast<std::size_t>(in.gcount())})) break;
  }
  return reader.End();
}

ImportInput ReadImportText(std::string_view text, const std::string& fileName,
                           const Tables& tables) {
  RowReader reader(fileName, tables);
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
