/*
 * Turns the words after `report` into one report on the stored season, as plain text or CSV.
 * RunReport works in two stages: it first settles the kind, the selection and the flags, where a
 * mistake ends in kBadUsage before the season is read; then it reads the season, tallies the games
 * or picks those of one date, and writes into a PrintedReport. That buffer is copied to out only
 * once the report is whole, so a failure halfway leaves a message on err and no partial text. The
 * play sheet also passes through MarkingWriter, which holds a line back until it ends so that a
 * stale game can be marked.
 */
#include "cli/Reports.h"

#include <langinfo.h>
#include <strings.h>

#include <algorithm>
#include <clocale>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandStatus.h"
#include "logic/Breakdown.h"
#include "logic/DATE2DAY.h"
#include "logic/PlaySheet.h"
#include "logic/ReviewLines.h"
#include "logic/Risk.h"
#include "logic/StoredSeason.h"
#include "logic/Tables.h"
#include "logic/Units.h"
#include "ui/Printer.h"

namespace dugout {

namespace {

// Goes to out when help is asked for, and to err at the end of the usage errors, so a new report
// or option has to be added here as well as in RunReport's parsing.
constexpr const char* kReportUsage =
    "usage: dugout report plays DATE | review DATE | scoreboard [all|day|night] [--units] | "
    "rules [all|day|night] | risk [all|day|night] [--csv] | "
    "breakdown month|price|side [all|day|night]";

// Where the scoreboard's text puts each figure after the label: wins, losses and percent, each
// already right-aligned in the picture width the screen uses.
constexpr int kBoardWinsColumn = 18, kBoardLossesColumn = 26, kBoardPercentColumn = 34;

// A refusal that is the season's or the date's, not the command line's.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void PutLine(CursorWriter& out, const std::string& text) {
  out.Put(text);
  out.EndLine();
}

// The games of a date given on the command line, and the date as the screens write it.
struct ChosenDate {
  std::string date;
  int firstRecord = 0;
  std::span<const GameRecord> games;
};

// SeasonDayOfText gives 0 both for text that is no date and for a date outside the season; parsing
// the text again with DateToSerial tells the two apart for the message. The returned span owns no
// games, so the result must not outlive the records it views.
ChosenDate GamesOfDateText(StoredSeason& season, const std::string& text) {
  const int day = SeasonDayOfText(text);
  if (day == 0) {
    throw Refused(text + ": " +
                  (DateToSerial(text) == kErrorSerial
                       ? std::string("not a date")
                       : "not a date of the season (" + FixedTables().openingDay + " to " +
                             FixedTables().lastTypedDate + ")"));
  }
  ChosenDate chosen{SeasonDayDate(day), season.DayRecord(day).FirstGame, season.GamesOfDay(day)};
  // A day without a schedule is refused here, so the writers that take a ChosenDate always get at
  // least one game.
  if (chosen.games.empty()) throw Refused("no games are stored for " + chosen.date);
  return chosen;
}

// Columns 1 to 6 of a sheet line are blank; the mark stands in the third.
constexpr std::size_t kStaleMarkColumn = 3;
constexpr char kStaleMark = '!';

// Passes a sheet's lines on, the first game line after Mark() with the mark in its blank lead
// (the rule above a game's line starts at the first column and so is never marked).
class MarkingWriter : public CursorWriter {
 public:
  // Keeps a reference, so the writer passed in must outlive this one.
  explicit MarkingWriter(CursorWriter& out) : out_(out) {}
  // The request stays open until a suitable line ends; asking twice before that still marks one
  // line.
  void Mark() { marking_ = true; }
  // Nothing is passed on yet: the mark goes near the front of the line, which could not be changed
  // once the other writer had it.
  void Put(std::string_view text) override { line_ += text; }
  // Counted from the held text, since the writer behind has not received this line yet. Columns
  // start at 1, so an empty line gives 1.
  int Column() const override { return static_cast<int>(line_.size()) + 1; }
  void EndLine() override {
    // Positions in the string start at 0: text starting in column 7 is found at 6, which passes,
    // and the mark goes to position 2, the third column. A rule starting in column 1 is found at
    // 0, so it goes out unchanged and the mark waits for a later line.
    if (marking_ && line_.find_first_not_of(' ') >= kStaleMarkColumn) {
      line_[kStaleMarkColumn - 1] = kStaleMark;
      marking_ = false;
    }
    out_.Put(line_);
    out_.EndLine();
    line_.clear();
  }

 private:
  CursorWriter& out_;
  std::string line_;
  bool marking_ = false;
};

// The title and the end go straight to out while the games go through the marking writer. The
// order holds because that writer passes a line on as soon as it ends.
void WritePlays(CursorWriter& out, const ChosenDate& chosen, const Tables& tables) {
  WritePlaySheetTitle(out, chosen.date);
  MarkingWriter sheet(out);
  bool anyStale = false;
  for (const GameRecord& game : chosen.games) {
    // A game with a team outside the table is left out before the stale check, so it can neither
    // set a mark nor bring out the note at the end.
    if (!IsTeamNumber(game.AwayTeam) || !IsTeamNumber(game.HomeTeam)) continue;
    // The sheet shows what the review, the scoreboard and export grade, and says when
    // Predictions would change it.
    if (StoredPlaysDiffer(game, tables)) {
      // Must come before the game is written, because the mark falls on a line that ends after
      // this call.
      sheet.Mark();
      anyStale = true;
    }
    WritePlaySheetGame(sheet, game, tables);
  }
  WritePlaySheetEnd(out);
  if (anyStale) {
    // Two blanks put the mark of this note in column 3, under the marks in the sheet.
    PutLine(out, std::string(kStaleMarkColumn - 1, ' ') + kStaleMark +
                     " = stored plays are not the rules' plays now: run Predictions on " +
                     chosen.date);
  }
}

void WriteBoardFigures(CursorWriter& out, const char* label, int wins, int losses) {
  const BoardFigures figures = BoardFiguresOf(wins, losses);
  out.Put("  ");
  out.Put(label);
  PrintAtColumn(out, kBoardWinsColumn);
  out.Put(figures.wins);
  PrintAtColumn(out, kBoardLossesColumn);
  out.Put(figures.losses);
  PrintAtColumn(out, kBoardPercentColumn);
  out.Put(figures.percent);
  out.EndLine();
}

// The words are padded to sit over the figures: " Won" and "Lost" are both four wide and end in
// columns 21 and 29, and "   Pct" ends in column 39. They share the column constants with
// WriteBoardFigures, so a changed column moves both.
void WriteLeagueHead(CursorWriter& out, const char* league) {
  out.Put(league);
  PrintAtColumn(out, kBoardWinsColumn);
  out.Put(" Won");
  PrintAtColumn(out, kBoardLossesColumn);
  out.Put("Lost");
  PrintAtColumn(out, kBoardPercentColumn);
  out.Put("   Pct");
  out.EndLine();
}

void WriteScoreboard(CursorWriter& out, StoredSeason& season, Selection selection) {
  Scoreboard board;
  // The whole season is counted before the first line is written, as every league's figures come
  // from the same board.
  season.VisitGames([&](const GameRecord& game) { CountOnScoreboard(board, game, selection); });
  PutLine(out, std::string("Season scoreboard:") + ScoreboardTitle(selection));
  PutLine(out, std::string("Season from ") + kScoreboardFirstDate + " to " +
                   SeasonDayDate(season.LastDay()));
  PutLine(out, "A push is a loss.");
  for (const LeagueName& league : kLeagueListOrder) {
    out.EndLine();
    WriteLeagueHead(out, league.name);
    for (const int kind : kKindListOrder) {
      // Categories are numbered from 1, the board's arrays from 0.
      const auto k = static_cast<std::size_t>(CategoryOf(league.league, kind) - 1);
      WriteBoardFigures(out, KindName(kind), board.wins[k], board.losses[k]);
    }
  }
}

// " DAY & NIGHT " as a heading's words.
std::string TitleWords(Selection selection) {
  // A title of blanks alone would come out empty: the first erase then takes everything, and the
  // second starts at npos + 1, which is 0.
  std::string title = ScoreboardTitle(selection);
  title.erase(0, title.find_first_not_of(' '));
  title.erase(title.find_last_not_of(' ') + 1);
  return title;
}

// Whether the locale's character set is UTF-8, decided as the terminal decides which glyphs it
// can show; the locale is left as it was.
bool LocaleHasUtf8() {
  const char* was = std::setlocale(LC_CTYPE, nullptr);
  // Copied because a later setlocale call may overwrite the string behind the pointer.
  const std::string saved = was != nullptr ? was : "C";
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  // Compared before the locale is put back, since the next setlocale may change the string
  // nl_langinfo returned.
  const bool utf8 = strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0;
  std::setlocale(LC_CTYPE, saved.c_str());
  return utf8;
}

// Expects the report's name as the first word, which both callers supply, and at most one
// selection after it. With the name alone the selection is day and night together.
Selection SelectionWord(std::span<const std::string> args) {
  if (args.size() > 2) throw std::invalid_argument(kReportUsage);
  if (args.size() == 1) return Selection::kAll;
  if (const std::optional<Selection> selection = SelectionOfWord(args[1])) return *selection;
  // A flag that the report does not take ends up here: `rules --csv` keeps --csv among its words
  // and is refused as an unknown option for rules.
  if (args[1].starts_with("-")) {
    throw std::invalid_argument("unknown option " + args[1] + " for " + args[0] + "; " +
                                kReportUsage);
  }
  throw std::invalid_argument("unknown selection " + args[1] + "; " + kReportUsage);
}

}  // namespace

int RunReport(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (AsksForHelp(args)) {
    out << kReportUsage << '\n';
    return kDone;
  }
  enum class Kind { kPlays, kReview, kScoreboard, kRules, kRisk, kBreakdown };
  Kind kind = Kind::kPlays;
  Selection selection = Selection::kAll;
  bool units = false, csv = false;
  BreakdownBy by = BreakdownBy::kMonth;
  // Whatever is thrown in this block is the command line's fault, so it is caught apart from the
  // failures of reading the season, which exit with another status.
  try {
    if (args.empty()) throw std::invalid_argument(kReportUsage);
    if (args[0] == "plays" || args[0] == "review") {
      if (args.size() != 2) throw std::invalid_argument(args[0] + " needs a DATE; " + kReportUsage);
      kind = args[0] == "plays" ? Kind::kPlays : Kind::kReview;
    } else if (args[0] == "scoreboard" || args[0] == "rules" || args[0] == "risk") {
      kind = args[0] == "rules"  ? Kind::kRules
             : args[0] == "risk" ? Kind::kRisk
                                 : Kind::kScoreboard;
      // Flags are taken out wherever they stand, so `scoreboard --units day` and `scoreboard day
      // --units` both leave the words scoreboard and day for SelectionWord.
      std::vector<std::string> words;
      for (const std::string& arg : args) {
        if (arg == "--units" && kind == Kind::kScoreboard) {
          units = true;
        } else if (arg == "--csv" && kind == Kind::kRisk) {
          csv = true;
        } else {
          words.push_back(arg);
        }
      }
      selection = SelectionWord(words);
    } else if (args[0] == "breakdown") {
      kind = Kind::kBreakdown;
      if (args.size() < 2) {
        throw std::invalid_argument("breakdown needs month, price or side; " +
                                    std::string(kReportUsage));
      }
      if (args[1] == "month") {
        by = BreakdownBy::kMonth;
      } else if (args[1] == "price") {
        by = BreakdownBy::kPrice;
      } else if (args[1] == "side") {
        by = BreakdownBy::kSide;
      } else {
        throw std::invalid_argument("unknown breakdown " + args[1] + "; " + kReportUsage);
      }
      // The breakdown's own word is dropped to give SelectionWord the form it expects: `breakdown
      // price night` becomes breakdown and night.
      std::vector<std::string> words{args[0]};
      words.insert(words.end(), args.begin() + 2, args.end());
      selection = SelectionWord(words);
    } else {
      throw std::invalid_argument("unknown report " + args[0] + "; " + kReportUsage);
    }
  } catch (const std::invalid_argument& bad) {
    err << "dugout report: " << bad.what() << '\n';
    return kBadUsage;
  }

  PrintedReport report;
  try {
    StoredSeason season = StoredSeason::Read(".");
    const Tables& tables = FixedTables();
    if (kind == Kind::kRisk) {
      SeasonRisk risk;
      // Risk is counted date by date, with the day number, where the scoreboard needs no more than
      // the games.
      season.VisitDates(1, season.LastDay(),
                        [&](const IndexedDate& date, std::span<const GameRecord> games) {
                          CountRiskDate(risk, date.day, games, selection);
                        });
      if (csv) {
        WriteRiskCsv(report, risk);
      } else {
        // The locale is looked at for the text form alone; the CSV does not depend on it.
        WriteRiskReport(report, risk, TitleWords(selection), LocaleHasUtf8());
      }
    } else if (kind == Kind::kBreakdown) {
      Breakdown breakdown = EmptyBreakdown(by);
      season.VisitDates(1, season.LastDay(),
                        [&](const IndexedDate& date, std::span<const GameRecord> games) {
                          CountBreakdownDate(breakdown, date.day, games, selection);
                        });
      WriteBreakdownReport(report, breakdown, TitleWords(selection));
    } else if (kind == Kind::kScoreboard || kind == Kind::kRules) {
      // The text goes out only when whole: a damaged index is refused with no line of it.
      if (kind == Kind::kRules) {
        RuleFigures figures;
        season.VisitGames(
            [&](const GameRecord& game) { CountRulesGame(figures, game, selection, tables); });
        WriteRulesReport(report, figures, TitleWords(selection));
      } else {
        WriteScoreboard(report, season, selection);
        if (units) {
          UnitsBoard board;
          // The units have a board of their own, so the games are visited a second time with the
          // same selection.
          season.VisitGames([&](const GameRecord& game) { CountUnits(board, game, selection); });
          report.EndLine();
          WriteUnitsReport(report, board, TitleWords(selection));
        }
      }
    } else {
      // args[1] is there: the parsing above refused plays and review without exactly one word
      // after the name.
      const ChosenDate chosen = GamesOfDateText(season, args[1]);
      if (kind == Kind::kPlays) {
        WritePlays(report, chosen, tables);
      } else {
        WriteDateListing(report, chosen.date, chosen.firstRecord, chosen.games, tables);
      }
    }
  } catch (const std::exception& failure) {
    // Refused arrives here along with other standard exceptions from reading or writing the
    // report; what was already in the buffer is dropped.
    err << "dugout report: " << failure.what() << '\n';
    return kRefused;
  }
  out << report.Text();
  return FlushOrRefuse(out, err, "report");
}

}  // namespace dugout
