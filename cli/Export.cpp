#include "cli/Export.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "cli/StoredSeason.h"
#include "plays/Grading.h"
#include "plays/PlayRules.h"
#include "season/DATE2DAY.h"
#include "ui/NumberForms.h"

namespace dugout {

namespace {

constexpr const char* kExportUsage = "usage: dugout export [--from DATE] [--to DATE]";

// The stored tenths written back as a decimal: -130, 8.5. The stored field is what the import
// must reproduce, so the text comes from it rather than from the real value's shortest form.
std::string StoredTenthsText(float value) {
  const long tenths = std::lround(RoundHalfEven(static_cast<double>(value) * 10.0));
  std::string text = tenths < 0 ? "-" : "";
  const long magnitude = std::labs(tenths);
  text += std::to_string(magnitude / 10);
  if (magnitude % 10 != 0) text += "." + std::to_string(magnitude % 10);
  return text;
}

std::string OptionalTenths(float value) {
  return value == kNoLine ? std::string() : StoredTenthsText(value);
}

std::string TeamText(int team, const Tables& tables) {
  return IsTeamNumber(team) ? tables.TeamNumber(team).abbreviation : std::to_string(team);
}

// The listing's " W" without its blank.
std::string GradeLetter(Grade grade) {
  std::string_view text = GradeText(grade);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return std::string(text);
}

// A value that holds a comma or a quote is quoted, doubling its quotes.
void PutField(std::string& row, std::string_view value) {
  if (value.find_first_of(",\"\n") == std::string_view::npos) {
    row += value;
    return;
  }
  row += '"';
  for (char c : value) {
    if (c == '"') row += '"';
    row += c;
  }
  row += '"';
}

[[noreturn]] void BadUsage(const std::string& line) {
  throw std::invalid_argument(line);
}

struct Range {
  int from = 1;
  int to = 0;  // 0: the last day built
};

int DayArgument(const std::string& option, const std::string& text) {
  const int day = SeasonDayOfText(text);
  if (day == 0) {
    const bool isDate = DateToSerial(text) != kErrorSerial;
    BadUsage(option + " " + text + ": " +
             (isDate ? "not a date of the season (" + FixedTables().openingDay + " to " +
                           FixedTables().lastTypedDate + ")"
                     : std::string("not a date")));
  }
  return day;
}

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
      range.from = DayArgument(option, value);
    } else if (option == "--to") {
      range.to = DayArgument(option, value);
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

std::string ExportRow(const std::string& date, const GameRecord& game, const Tables& tables) {
  const bool teamsKnown = IsTeamNumber(game.AwayTeam) && IsTeamNumber(game.HomeTeam);
  const bool scored = game.AwayScore != 0 || game.HomeScore != 0;
  std::string row;
  row.reserve(64);
  PutField(row, date);
  row += ',';
  PutField(row, TeamText(game.AwayTeam, tables));
  row += ',';
  PutField(row, TeamText(game.HomeTeam, tables));
  row += game.DayGame == 1 ? ",D," : ",N,";
  row += OptionalTenths(game.MoneyLine);
  row += ',';
  row += OptionalTenths(game.Total);
  row += ',';
  if (scored)
    row += std::to_string(game.AwayScore) + ',' + std::to_string(game.HomeScore);
  else
    row += ',';
  row += ',';
  if (teamsKnown) {
    PutField(row, TotalPlayText(game.TotalPlay));
    row += ',';
    PutField(row, SidePlayText(game.SidePlay, game.AwayTeam, game.HomeTeam, tables));
    row += ',';
    if (HasFinalScore(game)) {
      const ListingGrades grades = GradeForListing(game);
      row += GradeLetter(grades.total) + ',' + GradeLetter(grades.side);
    } else {
      row += ',';
    }
  } else {
    row += ",,,";
  }
  return row;
}

int RunExport(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  Range range;
  try {
    range = ParseRange(args);
  } catch (const std::invalid_argument& bad) {
    err << "dugout export: " << bad.what() << '\n';
    return 2;
  }

  std::string text;
  try {
    const StoredSeason season = ReadStoredSeason(".");
    const Tables& tables = FixedTables();
    const int last = range.to == 0 ? season.LastDay() : std::min(range.to, season.LastDay());
    text.reserve(static_cast<std::size_t>(season.games.size()) * 48 + 128);
    text += kExportHeader;
    text += '\n';
    for (int day = range.from; day <= last; ++day) {
      const std::span<const GameRecord> games = season.GamesOfDay(day);
      if (games.empty()) continue;
      const std::string date = SeasonDayDate(day);
      for (const GameRecord& game : games) {
        text += ExportRow(date, game, tables);
        text += '\n';
      }
    }
  } catch (const std::exception& failure) {
    // SeasonDamage and SeasonFileError alike: nothing is written to out, so no partial CSV is
    // taken for a whole season.
    err << "dugout export: " << failure.what() << '\n';
    return 1;
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  if (!out) {
    err << "dugout export: the output could not be written\n";
    return 1;
  }
  return 0;
}

}  // namespace dugout
