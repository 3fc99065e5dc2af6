/*
 * Writes the review listing of one date and supplies the figures and titles of a scoreboard.
 * WriteDateListing drives the listing: heads, one line per game whose teams are both in range, a
 * closing rule and the tally. Games with a final score are graded by GradeForListing both for
 * their line and for the tally, so the totals agree with the grades shown above them.
 */
#include "logic/ReviewLines.h"

#include "logic/NumberForms.h"
#include "logic/PlayRules.h"

namespace dugout {

namespace {

// Where each field of a listing line starts.
constexpr int kAwayColumn = 14, kAwayScoreColumn = 19, kHomeColumn = 25, kHomeScoreColumn = 30;
constexpr int kLineColumn = 36, kTotalColumn = 44, kSideColumn = 54;
constexpr int kSideGradeColumn = 59, kGradedPlayColumn = 65, kTotalGradeColumn = 72;
// A game without a final score has no side grade at column 59, so its total play starts at 63
// rather than 65 and the dome takes the end of the line.
constexpr int kUngradedPlayColumn = 63, kDomeColumn = 73;
constexpr int kPlaysHeadColumn = 53, kOverUnderHeadColumn = 62;
constexpr int kRuleLength = 78;

}  // namespace

BoardFigures BoardFiguresOf(int wins, int losses) {
  // The percentage arrives as whole tenths, so 567 is divided to 56.7 before the one-decimal
  // picture is applied.
  return {PictureNumber(wins, "####"), PictureNumber(losses, "####"),
          PictureNumber(ScoreboardTenths(wins, losses) / 10.0, "###.#") + "%"};
}

const char* ScoreboardTitle(Selection selection) {
  switch (selection) {
    case Selection::kDay:
      return " DAY GAMES ";
    case Selection::kNight:
      return " NIGHT GAMES ";
    case Selection::kAll:
      // Leaves the switch for the combined title below, which also serves a value outside the
      // enumeration.
      break;
  }
  return " DAY & NIGHT ";
}

namespace {

void WriteListingHeads(CursorWriter& out, const std::string& date, int count) {
  out.Put("BASEBALL review  of  " + date + " " + PlainNumber(static_cast<float>(count)) + " GAMES");
  out.EndLine();
  out.EndLine();
  out.Put("RECORD #");
  PrintAtColumn(out, kAwayColumn);
  out.Put("AWAY");
  PrintAtColumn(out, kHomeColumn);
  out.Put("HOME");
  PrintAtColumn(out, kLineColumn);
  out.Put("LINE");
  PrintAtColumn(out, kTotalColumn);
  out.Put("TOTAL");
  PrintAtColumn(out, kPlaysHeadColumn);
  out.Put("PLAYS");
  PrintAtColumn(out, kOverUnderHeadColumn);
  out.Put("OVER/UNDER");
  out.EndLine();
  out.Put(std::string(kRuleLength, '='));
  out.EndLine();
}

}  // namespace

void WriteDateListing(CursorWriter& out, const std::string& date, int firstRecord,
                      std::span<const GameRecord> games, const Tables& tables) {
  // The heading counts every record passed in, including those the loop skips for a team number
  // out of range.
  WriteListingHeads(out, date, static_cast<int>(games.size()));
  int wins = 0, losses = 0;
  for (std::size_t i = 0; i < games.size(); ++i) {
    const GameRecord& game = games[i];
    // WriteReviewLine looks both teams up without checking them, so the check has to come first.
    if (!IsTeamNumber(game.AwayTeam) || !IsTeamNumber(game.HomeTeam)) continue;
    // Numbered by position in the span, so a skipped game still uses up its number: with
    // firstRecord 40, the game at index 2 is record 42 even if index 1 was left out.
    WriteReviewLine(out, firstRecord + static_cast<int>(i), game, tables);
    if (HasFinalScore(game)) {
      const ListingGrades grades = GradeForListing(game);
      wins += grades.wins;
      losses += grades.losses;
    }
  }
  out.Put(std::string(kRuleLength, '='));
  out.EndLine();
  out.EndLine();
  WriteTallyLine(out, wins, losses);
  out.EndLine();
}

void WriteReviewLine(CursorWriter& out, int record, const GameRecord& game, const Tables& tables) {
  const Team& away = tables.TeamNumber(game.AwayTeam);
  const Team& home = tables.TeamNumber(game.HomeTeam);
  out.Put(game.DayGame == 1 ? "D" : "N");
  out.Put(" ");
  out.Put(PlainNumber(static_cast<float>(record)));
  PrintAtColumn(out, kAwayColumn);
  out.Put(away.abbreviation);
  PrintAtColumn(out, kAwayScoreColumn);
  out.Put(PlainNumber(static_cast<float>(game.AwayScore)));
  PrintAtColumn(out, kHomeColumn);
  out.Put(home.abbreviation);
  PrintAtColumn(out, kHomeScoreColumn);
  out.Put(PlainNumber(static_cast<float>(game.HomeScore)));
  PrintAtColumn(out, kLineColumn);
  out.Put(PlainNumber(game.MoneyLine));
  PrintAtColumn(out, kTotalColumn);
  out.Put(PlainNumber(game.Total));
  PrintAtColumn(out, kSideColumn);
  out.Put(SidePlayText(game.SidePlay, game.AwayTeam, game.HomeTeam, tables));
  // Both branches print the total play; only a finished game gets the two grades, and only an
  // unfinished one shows the home team's dome.
  if (HasFinalScore(game)) {
    const ListingGrades grades = GradeForListing(game);
    PrintAtColumn(out, kSideGradeColumn);
    out.Put(GradeText(grades.side));
    PrintAtColumn(out, kGradedPlayColumn);
    out.Put(TotalPlayText(game.TotalPlay));
    PrintAtColumn(out, kTotalGradeColumn);
    out.Put(GradeText(grades.total));
  } else {
    PrintAtColumn(out, kUngradedPlayColumn);
    out.Put(TotalPlayText(game.TotalPlay));
    PrintAtColumn(out, kDomeColumn);
    out.Put(home.dome);
  }
  out.EndLine();
}

void WriteTallyLine(CursorWriter& out, int wins, int losses) {
  out.Put(PlainNumber(static_cast<float>(wins)));
  out.Put(" Wins    ");
  out.Put(PlainNumber(static_cast<float>(losses)));
  out.Put(" Loses ");
  // Starts the percentage on a zone boundary, so tallies of slightly different widths still line
  // up: a cursor anywhere from column 15 to 28 moves to 29.
  NextZone(out);
  out.Put(PlainNumber(ListingPercent(wins, losses)));
  out.Put(" Percent");
  out.EndLine();
}

}  // namespace dugout
