#include "cli/Reports.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "cli/StoredSeason.h"
#include "plays/Predictions.h"
#include "plays/Review.h"
#include "plays/Units.h"
#include "season/DATE2DAY.h"
#include "shell/Tables.h"
#include "ui/Printer.h"

namespace dugout {

namespace {

constexpr const char* kReportUsage =
    "usage: dugout report plays DATE | review DATE | scoreboard [all|day|night] [--units] | "
    "rules [all|day|night]";

// The scoreboard's text columns: the label, then wins, losses and percent right-aligned in the
// picture widths the screen uses.
// Game records counted at a time.
constexpr int kCountingRun = 2048;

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
  if (chosen.games.empty()) throw Refused("no games are stored for " + chosen.date);
  return chosen;
}

void WritePlays(CursorWriter& out, const ChosenDate& chosen, const Tables& tables) {
  WritePlaySheetTitle(out, chosen.date);
  for (GameRecord game : chosen.games) {
    if (!IsTeamNumber(game.AwayTeam) || !IsTeamNumber(game.HomeTeam)) continue;
    // The sheet shows the plays the rules give now, as predictions print them; nothing is
    // stored.
    const Plays plays = PlaysOf(game, tables);
    game.TotalPlay = plays.TotalPlay;
    game.SidePlay = plays.SidePlay;
    WritePlaySheetGame(out, game, tables);
  }
  WritePlaySheetEnd(out);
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
  // Every record of the game file, as the screen counts them.
  Scoreboard board;
  for (int first = 1; first <= season.GameCount(); first += kCountingRun) {
    const int count = std::min(kCountingRun, season.GameCount() - first + 1);
    for (const GameRecord& game : season.Games(first, count)) {
      CountOnScoreboard(board, game, selection);
    }
  }
  PutLine(out, std::string("Season scoreboard:") + ScoreboardTitle(selection));
  PutLine(out, std::string("Season from ") + kScoreboardFirstDate + " to " +
                   SeasonDayDate(season.LastDay()));
  PutLine(out, "A push is a loss.");
  struct League {
    const char* name;
    int ScoreboardLine::*category;
  };
  constexpr League kLeagues[] = {{"American League", &ScoreboardLine::american},
                                 {"National League", &ScoreboardLine::national}};
  for (const League& league : kLeagues) {
    out.EndLine();
    WriteLeagueHead(out, league.name);
    for (const ScoreboardLine& line : kScoreboardLines) {
      const auto k = static_cast<std::size_t>(line.*league.category - 1);
      WriteBoardFigures(out, line.label, board.wins[k], board.losses[k]);
    }
  }
}

// Every record of the game file, for the counts that need the whole season at once.
std::vector<GameRecord> AllGames(StoredSeason& season) {
  std::vector<GameRecord> games;
  games.reserve(static_cast<std::size_t>(season.GameCount()));
  for (int first = 1; first <= season.GameCount(); first += kCountingRun) {
    const int count = std::min(kCountingRun, season.GameCount() - first + 1);
    const std::span<const GameRecord> run = season.Games(first, count);
    games.insert(games.end(), run.begin(), run.end());
  }
  return games;
}

// " DAY & NIGHT " as a heading's words.
std::string TitleWords(Selection selection) {
  std::string title = ScoreboardTitle(selection);
  title.erase(0, title.find_first_not_of(' '));
  title.erase(title.find_last_not_of(' ') + 1);
  return title;
}

Selection SelectionWord(std::span<const std::string> args) {
  if (args.size() > 2) throw std::invalid_argument(kReportUsage);
  if (args.size() == 1 || args[1] == "all") return Selection::kAll;
  if (args[1] == "day") return Selection::kDay;
  if (args[1] == "night") return Selection::kNight;
  throw std::invalid_argument("unknown selection " + args[1] + "; " + kReportUsage);
}

}  // namespace

int RunReport(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      out << kReportUsage << '\n';
      return 0;
    }
  }
  enum class Kind { kPlays, kReview, kScoreboard, kRules };
  Kind kind = Kind::kPlays;
  Selection selection = Selection::kAll;
  bool units = false;
  try {
    if (args.empty()) throw std::invalid_argument(kReportUsage);
    if (args[0] == "plays" || args[0] == "review") {
      if (args.size() != 2) throw std::invalid_argument(args[0] + " needs a DATE; " + kReportUsage);
      kind = args[0] == "plays" ? Kind::kPlays : Kind::kReview;
    } else if (args[0] == "scoreboard" || args[0] == "rules") {
      kind = args[0] == "rules" ? Kind::kRules : Kind::kScoreboard;
      std::vector<std::string> words;
      for (const std::string& arg : args) {
        if (arg == "--units" && kind == Kind::kScoreboard) {
          units = true;
        } else {
          words.push_back(arg);
        }
      }
      selection = SelectionWord(words);
    } else {
      throw std::invalid_argument("unknown report " + args[0] + "; " + kReportUsage);
    }
  } catch (const std::invalid_argument& bad) {
    err << "dugout report: " << bad.what() << '\n';
    return 2;
  }

  PrintedReport report;
  try {
    StoredSeason season = StoredSeason::Read(".");
    const Tables& tables = FixedTables();
    if (kind == Kind::kScoreboard || kind == Kind::kRules) {
      // The screen counts every record of the game file; a damaged index is refused all the
      // same, as the dates it gives would be.
      for (int day = 1; day <= season.LastDay(); ++day) season.DayRecord(day);
      if (kind == Kind::kRules) {
        WriteRulesReport(report, CountRules(AllGames(season), selection, tables),
                         TitleWords(selection));
      } else {
        WriteScoreboard(report, season, selection);
        if (units) {
          report.EndLine();
          WriteUnitsReport(report, CountUnitsBoard(AllGames(season), selection),
                           TitleWords(selection));
        }
      }
    } else {
      const ChosenDate chosen = GamesOfDateText(season, args[1]);
      if (kind == Kind::kPlays) {
        WritePlays(report, chosen, tables);
      } else {
        WriteDateListing(report, chosen.date, chosen.firstRecord, chosen.games, tables);
      }
    }
  } catch (const std::exception& failure) {
    err << "dugout report: " << failure.what() << '\n';
    return 1;
  }
  out << report.Text();
  out.flush();
  if (!out) {
    err << "dugout report: the output could not be written\n";
    return 1;
  }
  return 0;
}

}  // namespace dugout
