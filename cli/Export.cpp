#include "cli/Export.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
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
constexpr std::string_view kNoLineText = "NO LINE";
constexpr std::string_view kNoTotalText = "No total";
constexpr const char* kExportUsage = "usage: dugout export [--from DATE] [--to DATE]";

// The longest row: a date, two 6-character team numbers, two 7-character decimals (or "NO LINE"
// and "No total"), two 6-character scores, the play texts and grades, the units, with commas; and
// the 8 bytes a short text's last store may write past its end.
constexpr std::size_t kRowCapacity = 96 + kMostGameUnitsText;

// A text of at most 8 characters kept in 8 bytes, so that it is written with one store and no
// branch on its length; the bytes past it are overwritten by what follows or left past the row.
struct ShortText {
  char bytes[8] = {};
  std::uint8_t length = 0;
};

// Only for texts known to fit (the tables' abbreviations, the play and grade texts, a line made
// and measured): one that does not is a fault here, not a row to cut short.
ShortText Short(std::string_view text) {
  ShortText s;
  if (text.size() > sizeof s.bytes) throw std::length_error("export: a text too long for a row");
  std::copy_n(text.data(), text.size(), s.bytes);
  s.length = static_cast<std::uint8_t>(text.size());
  return s;
}

char* Put(char* at, const ShortText& text) {
  std::memcpy(at, text.bytes, sizeof text.bytes);
  return at + text.length;
}
char* Put(char* at, char c) {
  *at = c;
  return at + 1;
}
char* Put(char* at, std::string_view text) {
  return std::copy(text.begin(), text.end(), at);
}

// 0..9999 (the whole part of a stored line or total, a score) with no branch on its length: the
// four digits are made in one word, shifted past the leading zeros and stored at once (through
// memory, a shorter read of the digits just stored would wait for the store).
char* PutSmallNumber(char* at, unsigned value) {
  const unsigned length = 1 + (value >= 10) + (value >= 100) + (value >= 1000);
  if constexpr (std::endian::native == std::endian::little) {
    std::uint32_t word = ('0' + value / 1000) | ('0' + value / 100 % 10) << 8 |
                         ('0' + value / 10 % 10) << 16 | ('0' + value % 10) << 24;
    word >>= 8 * (4 - length);
    std::memcpy(at, &word, sizeof word);
    return at + length;
  } else {
    return std::to_chars(at, at + 4, value).ptr;
  }
}

// A number of a 16-bit field.
char* PutNumber(char* at, int value) {
  if (value >= 0 && value <= 9999) return PutSmallNumber(at, static_cast<unsigned>(value));
  return std::to_chars(at, at + 8, value).ptr;
}

// The stored tenths written back as a decimal: -130, 8.5. The stored field is what the import
// must reproduce, so the text comes from it (by the codec's own scaling) rather than from the
// real value's shortest form.
char* PutStoredTenths(char* at, float value, const char* name) {
  // A value read from a field scales back to a whole number of tenths; anything else takes the
  // codec's own rounding and its refusal of what does not fit.
  const float scaled = value * 10;
  const int tenths =
      std::fabs(scaled) <= 32767 && static_cast<float>(static_cast<int>(scaled)) == scaled
          ? static_cast<int>(scaled)
          : FitScaledField(value, 10, name);
  *at = '-';
  at += tenths < 0;
  const auto magnitude = static_cast<unsigned>(tenths < 0 ? -tenths : tenths);
  at = PutSmallNumber(at, magnitude / 10);
  // ".5" is stored always and kept only when the tenth is not 0.
  at[0] = '.';
  at[1] = static_cast<char>('0' + magnitude % 10);
  return at + 2 * (magnitude % 10 != 0);
}

// PutStoredTenths for a season's lines and totals, each text made once: a season has few of them,
// and making one costs more than finding it. Only texts that fit a ShortText are kept.
class StoredTenthsTexts {
 public:
  char* Put(char* at, float value, const char* name) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    Entry& entry = entries_[(bits * 0x9E3779B1u) >> (32 - kEntryBits)];
    if (!entry.filled || entry.bits != bits) {
      char text[16];
      const std::string_view made(text, PutStoredTenths(text, value, name));
      if (made.size() > sizeof entry.text.bytes) return dugout::Put(at, made);
      entry = {bits, true, Short(made)};
    }
    return dugout::Put(at, entry.text);
  }

 private:
  struct Entry {
    std::uint32_t bits = 0;
    bool filled = false;
    ShortText text;
  };
  // By the top bits of the bits' multiplicative hash: room for a season's lines and totals.
  static constexpr int kEntryBits = 9;
  std::array<Entry, 1u << kEntryBits> entries_{};
};

// The rows of one export: the texts every row takes from the tables, the play texts, lines,
// totals and units each made once, not row by row. Not for sharing between threads.
class ExportRows {
 public:
  explicit ExportRows(const Tables& tables) {
    for (int team = 1; team <= kTeamCount; ++team) {
      teams_[static_cast<std::size_t>(team)] = Short(tables.TeamNumber(team).abbreviation);
    }
    // The listing's " W" without its blank.
    for (const Grade grade : {Grade::kNone, Grade::kWin, Grade::kLoss, Grade::kPush}) {
      std::string_view text = GradeText(grade);
      text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
      grades_[static_cast<std::size_t>(grade)] = Short(text);
    }
    for (int play = -kKeptTotalPlay; play <= kKeptTotalPlay; ++play) {
      totalPlays_[static_cast<std::size_t>(play + kKeptTotalPlay)] = Short(TotalPlayText(play));
    }
  }

  // The row at `at`, which has room for kRowCapacity characters: its end. The date is the
  // "MM-DD-YYYY" of its games. No value can hold a comma or a quote (dates, the table's
  // abbreviations, numbers and the play texts), so none is quoted.
  char* Put(char* at, const char (&date)[kDateLength], const GameRecord& game);

 private:
  static constexpr int kKeptTotalPlay = 2;  // the plays the rules make: -2..2

  char* PutTeam(char* at, int team) const {
    return IsTeamNumber(team) ? dugout::Put(at, teams_[static_cast<std::size_t>(team)])
                              : std::to_chars(at, at + 8, team).ptr;
  }
  char* PutTotalPlay(char* at, int play) const {
    return play >= -kKeptTotalPlay && play <= kKeptTotalPlay
               ? dugout::Put(at, totalPlays_[static_cast<std::size_t>(play + kKeptTotalPlay)])
               : dugout::Put(at, TotalPlayText(play));
  }
  // The line and total as import reads them back to the same stored values: both empty for a
  // game never given a line (both stored 0), the lists' own "NO LINE" and "No total" for the 99
  // that line input stores for them, and 0 for the one not entered when a correction gave the
  // game only the other (an empty one beside a value would read back as none, 99).
  char* PutLineAndTotal(char* at, const GameRecord& game) {
    if (game.MoneyLine == 0 && game.Total == 0) return dugout::Put(at, ',');
    at = game.MoneyLine == kNoLine ? dugout::Put(at, noLine_)
                                   : tenths_.Put(at, game.MoneyLine, "MoneyLine");
    at = dugout::Put(at, ',');
    return game.Total == kNoLine ? dugout::Put(at, noTotal_) : tenths_.Put(at, game.Total, "Total");
  }

  std::array<ShortText, kTeamCount + 1> teams_{};  // [0]: no team, empty
  std::array<ShortText, 2 * kKeptTotalPlay + 1> totalPlays_{};
  std::array<ShortText, 4> grades_{};  // by Grade
  const ShortText day_ = Short(",D,"), night_ = Short(",N,");
  const ShortText noLine_ = Short(kNoLineText), noTotal_ = Short(kNoTotalText);
  StoredTenthsTexts tenths_;
  GameUnitsTexts units_;
};

char* ExportRows::Put(char* at, const char (&date)[kDateLength], const GameRecord& game) {
  using dugout::Put;
  std::memcpy(at, date, kDateLength);
  at += kDateLength;
  at = Put(at, ',');
  at = PutTeam(at, game.AwayTeam);
  at = Put(at, ',');
  at = PutTeam(at, game.HomeTeam);
  at = Put(at, game.DayGame == 1 ? day_ : night_);
  at = PutLineAndTotal(at, game);
  at = Put(at, ',');
  if (game.AwayScore != 0 || game.HomeScore != 0) {
    at = PutNumber(at, game.AwayScore);
    at = Put(at, ',');
    at = PutNumber(at, game.HomeScore);
  } else {
    at = Put(at, ',');
  }
  at = Put(at, ',');
  if (!IsTeamNumber(game.AwayTeam) || !IsTeamNumber(game.HomeTeam)) {
    return Put(at, std::string_view(",,,,\n"));
  }
  at = PutTotalPlay(at, game.TotalPlay);
  at = Put(at, ',');
  // The side play's team by its abbreviation, as SidePlayText names it.
  at = Put(
      at,
      teams_[static_cast<std::size_t>(SidePlayTeam(game.SidePlay, game.AwayTeam, game.HomeTeam))]);
  at = Put(at, ',');
  // Graded once for both the grades and the units: the listing grades a game the scoreboard
  // counts as the scoreboard does, and grades a decided game it leaves out (no line, say) too.
  const CategoryPlays counted = ScoreboardPlays(game, Selection::kAll);
  ListingGrades grades;
  if (counted.count > 0) {
    for (int i = 0; i < counted.count; ++i) {
      const CategoryPlay& play = counted.plays[static_cast<std::size_t>(i)];
      (play.side ? grades.side : grades.total) = play.grade;
    }
  } else if (HasFinalScore(game)) {
    grades = GradeForListing(game);
  }
  at = Put(at, grades_[static_cast<std::size_t>(grades.total)]);
  at = Put(at, ',');
  at = Put(at, grades_[static_cast<std::size_t>(grades.side)]);
  at = Put(at, ',');
  at = units_.Put(at, game, counted);
  return Put(at, '\n');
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

void AppendExportRow(std::string& text, std::string_view date, const GameRecord& game,
                     const Tables& tables) {
  char dateText[kDateLength] = {};
  std::copy_n(date.data(), std::min(date.size(), kDateLength), dateText);
  char row[kRowCapacity];
  text.append(row, ExportRows(tables).Put(row, dateText, game));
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
  ExportRows rows(FixedTables());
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
                        const std::string dateText = SeasonDayDate(indexed.day);
                        char date[kDateLength] = {};
                        std::copy_n(dateText.data(), std::min(dateText.size(), kDateLength), date);
                        for (const GameRecord& game : games) {
                          at = rows.Put(at, date, game);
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
