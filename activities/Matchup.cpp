/*
 * Runs the match-up dialogue: two teams and day or night go in, figures come back from
 * ComputeMatchup, and the same figures feed the screen, the summary and the printed report.
 * RunTeamMatchup holds the teams, figures and notice for one pass and hands them to the drawing
 * functions, which compute no statistics themselves. That lets it redraw the match-up whenever a
 * printer prompt or a failed print has covered it. Enter on the last summary starts the next pass
 * with new teams; Escape leaves by an exception at the team lists, the figures and the last
 * summary.
 */
#include "activities/Matchup.h"

#include <string>

#include "activities/StatReview.h"
#include "activities/StatScreens.h"
#include "logic/DataFiles.h"
#include "logic/NumberForms.h"
#include "logic/PrintPositions.h"
#include "ui/Flow.h"
#include "ui/HelpBand.h"
#include "ui/ReadLine.h"
#include "ui/SCRNDISP.h"
#include "ui/ScreenNames.h"

namespace dugout {

namespace {

// The team picks on "build".
constexpr int kTitleRow = 5, kTitleColumn = 56, kTitleWidth = 18;
constexpr int kVisitorNameRow = 8, kHomeNameRow = 12, kNameColumn = 55;
// The day-or-night question on "overlay4", its answer up to the box's edge.
constexpr int kQuestionRow = 5, kQuestionColumn = 36, kAnswerLastColumn = 50;

// The match-up on "basebal2".
// The free row above the game's heading.
constexpr int kNoticeRow = 2;
constexpr int kGameRow = 3, kTimeColumn = 31, kSurfaceColumn = 44, kTeamsColumn = 62;
constexpr int kHeadingRow = 7;
constexpr int kHeadingColumns[] = {18, 26, 40, 47};  // time, surface of each team
// Indexed by situation field, so kSituationFields must not exceed the six columns given here.
constexpr int kSituationColumns[] = {12, 19, 26, 33, 40, 47};
// Blocks run down from row 9 with their means on row 13, so at most four blocks fit before they
// would overwrite the means. The head-to-head rows (19 to 23) and the totals rows (18 to 22) leave
// the same room.
constexpr int kFirstSituationRow = 9, kMeanRow = 13;
constexpr int kFirstHeadToHeadRow = 19, kHeadToHeadSumRow = 23;
constexpr int kVisitorWinsColumn = 17, kHomeWinsColumn = 24;
constexpr int kVisitorSumColumn = 16, kHomeSumColumn = 25;
constexpr int kVisitorShareColumn = 44, kHomeShareColumn = 56;
constexpr int kRatingColumn = 67, kVisitorRatingRow = 7, kHomeRatingRow = 9;
constexpr int kTotalsColumn = 71, kFirstTotalsRow = 18, kTotalsMeanRow = 22;
// A mean above this is shown reversed; exactly this is not.
constexpr float kStrongMean = 60.0f;

// The summary on "overlay3".
constexpr int kSummaryVisitorRow = 16, kSummaryHomeRow = 17, kSummaryNameColumn = 42;
constexpr int kSummaryRatingColumn = 66;
constexpr int kSummaryTotalRow = 20, kSummaryTotalColumn = 54;
constexpr int kSummaryTimeRow = 21, kSummarySurfaceRow = 22, kSummaryTextColumn = 42;
// Where the summary says where its print went: the panel's free row, inside its edges.
constexpr int kPrintedRow = 23, kPrintedColumn = 32, kPrintedWidth = 47;

// The printed summary's print positions.
constexpr int kPrintRatingColumn = 23, kPrintTextColumn = 32, kPrintTotalColumn = 50;
constexpr int kPrintRuleWidth = 77;
// Passed both to the delivery and to the line that says where the print went, so the two name the
// report alike.
constexpr const char* kReportName = "match-up summary";
// A failed print is said on a screen of its own; Enter there goes on to the summary's last screen.
constexpr const char* kAfterFailedPrint = "Enter to go on to the summary";

std::string TimeText(bool dayGame) {
  return dayGame ? "Day" : "Night";
}
std::string ShortSurfaceText(bool grass) {
  return grass ? "Grass" : "Art";
}
std::string LongSurfaceText(const Tables& tables, bool grass) {
  // Index 1 holds the name for grass, index 0 the other one.
  return tables.surfaceNames[grass ? 1 : 0];
}

// For a mean of 60.0 this gives the plain panel colours, for 60.5 the strong ones.
std::uint8_t MeanColours(float mean) {
  return mean > kStrongMean ? attr::kStrongFigure : attr::kPanel;
}

// Picks the two teams until they make an accepted pair; Escape in either list leaves.
MatchupTeams PickTeams(App& app) {
  Console& console = app.console;
  for (;;) {
    // Redrawn on every round, so a refused pair starts again from the visitor with the earlier
    // name gone.
    ShowLibraryScreen(console, app.library, screen::kMatchupPick);
    console.PrintAt(" SELECT AWAY TEAM ", kTitleRow, kTitleColumn, attr::kAwayPickTitle);
    const PickResult visitor = PickStatTeam(app);
    // The key is tested before the choice is used: unlike the match-up history, Escape here does
    // not take the highlighted team.
    if (IsKey(visitor.key, kEscape)) throw LeaveActivity{};
    console.PrintAt(app.tables.FullName(visitor.choice), kVisitorNameRow, kNameColumn,
                    attr::kPanel);
    console.PrintAt(" SELECT HOME TEAM ", kTitleRow, kTitleColumn, attr::kHomePickTitle);
    const PickResult home = PickStatTeam(app);
    if (IsKey(home.key, kEscape)) throw LeaveActivity{};
    // The pair can be judged only once both teams are known, so a refusal discards the visitor as
    // well.
    if (!IsAcceptedPair(visitor.choice, home.choice)) {
      console.Beep();
      continue;
    }
    console.PrintAt(app.tables.FullName(home.choice), kHomeNameRow, kNameColumn, attr::kRedPanel);
    // The surface comes from the home team's table entry, where 1 means grass. dayGame keeps its
    // default of false until RunTeamMatchup stores the answer to the next question.
    return {.visitor = visitor.choice,
            .home = home.choice,
            .grass = app.tables.TeamNumber(home.choice).surface == 1};
  }
}

bool AskDayGame(App& app) {
  Console& console = app.console;
  ShowLibraryScreen(console, app.library, screen::kMatchupDayOrNight);
  // Wipes the team-pick title: the blanks start at its row and column and are 18 wide, the length
  // of both title texts.
  console.PrintAt(Blanks(kTitleWidth), kTitleRow, kTitleColumn, attr::kPanelAnswer);
  ShowHelpBand(console, " D Enter  day game    anything else, Enter  night game");
  console.PlaceCursor(kQuestionRow, kQuestionColumn);
  console.SetTextAttribute(attr::kPanel);
  return IsDayAnswer(ReadLineText(console, " ", kAnswerLastColumn));
}

// Draws the whole match-up from figures already computed, so it can be called again after another
// screen has taken its place. The notice is passed in for the same reason: each redraw must show
// it too.
void ShowMatchup(App& app, const MatchupTeams& teams, const MatchupFigures& figures,
                 const std::string& notice) {
  Console& console = app.console;
  const Tables& tables = app.tables;
  ShowLibraryScreen(console, app.library, screen::kMatchup);
  ShowStatisticsNotice(console, notice, kNoticeRow);
  const std::string time = TimeText(teams.dayGame);
  console.PrintAt(time, kGameRow, kTimeColumn, attr::kBright);
  console.PrintAt(LongSurfaceText(tables, teams.grass), kGameRow, kSurfaceColumn, attr::kBright);
  console.PrintAt(tables.TeamNumber(teams.visitor).abbreviation + " at " +
                      tables.TeamNumber(teams.home).abbreviation,
                  kGameRow, kTeamsColumn, attr::kBright);
  // Both teams play the same game, so both get the same time and surface words. Side 0 uses
  // columns 18 and 26, side 1 columns 40 and 47.
  for (int side = 0; side < 2; ++side) {
    console.PrintAt(time, kHeadingRow, kHeadingColumns[2 * side], attr::kRedPanel);
    console.PrintAt(ShortSurfaceText(teams.grass), kHeadingRow, kHeadingColumns[2 * side + 1],
                    attr::kRedPanel);
  }
  for (std::size_t b = 0; b < figures.situations.size(); ++b) {
    for (std::size_t c = 0; c < kSituationFields; ++c) {
      console.PrintAt(TenthsField(figures.situations[b][c]),
                      kFirstSituationRow + static_cast<int>(b), kSituationColumns[c], attr::kPanel);
    }
  }
  for (std::size_t c = 0; c < kSituationFields; ++c) {
    // The means are the figures coloured by MeanColours; the blocks above them stay in panel
    // colours whatever their size.
    console.PrintAt(TenthsField(figures.means[c]), kMeanRow, kSituationColumns[c],
                    MeanColours(figures.means[c]));
  }
  const HeadToHeadFigures& h2h = figures.headToHead;
  // The visitor's wins set the number of rows, so the home wins and both shares need an entry for
  // each of them.
  for (std::size_t b = 0; b < h2h.visitorWins.size(); ++b) {
    const int row = kFirstHeadToHeadRow + static_cast<int>(b);
    console.PrintAt(PlainNumber(static_cast<float>(h2h.visitorWins[b])), row, kVisitorWinsColumn,
                    attr::kPanel);
    console.PrintAt(PlainNumber(static_cast<float>(h2h.homeWins[b])), row, kHomeWinsColumn,
                    attr::kPanel);
    console.PrintAt(TenthsField(h2h.visitorShare[b]), row, kVisitorShareColumn, attr::kPanel);
    console.PrintAt(TenthsField(h2h.homeShare[b]), row, kHomeShareColumn, attr::kPanel);
  }
  console.PrintAt(PlainNumber(static_cast<float>(h2h.visitorSum)), kHeadToHeadSumRow,
                  kVisitorSumColumn, attr::kPanel);
  console.PrintAt(PlainNumber(static_cast<float>(h2h.homeSum)), kHeadToHeadSumRow, kHomeSumColumn,
                  attr::kPanel);
  console.PrintAt(TenthsField(h2h.visitorMean), kHeadToHeadSumRow, kVisitorShareColumn,
                  MeanColours(h2h.visitorMean));
  console.PrintAt(TenthsField(h2h.homeMean), kHeadToHeadSumRow, kHomeShareColumn,
                  MeanColours(h2h.homeMean));
  console.PrintAt(TenthsField(figures.visitorRating), kVisitorRatingRow, kRatingColumn,
                  attr::kPanel);
  console.PrintAt(TenthsField(figures.homeRating), kHomeRatingRow, kRatingColumn, attr::kPanel);
  // Block 0 goes on row 18, block 1 on row 19 and so on, above the mean on row 22.
  for (std::size_t b = 0; b < figures.totals.block.size(); ++b) {
    console.PrintAt(TenthsField(figures.totals.block[b]), kFirstTotalsRow + static_cast<int>(b),
                    kTotalsColumn, attr::kRedPanel);
  }
  console.PrintAt(TenthsField(figures.totals.mean), kTotalsMeanRow, kTotalsColumn, attr::kRedPanel);
}

// Ratings and the total go through PlainNumber here, as in the printed summary, while the match-up
// screen uses TenthsField; the same figure may therefore read differently on the two screens.
void ShowSummary(App& app, const MatchupTeams& teams, const MatchupFigures& figures) {
  Console& console = app.console;
  const Tables& tables = app.tables;
  ShowLibraryScreen(console, app.library, screen::kSummary);
  console.PrintAt(tables.FullName(teams.visitor), kSummaryVisitorRow, kSummaryNameColumn,
                  attr::kPanel);
  console.PrintAt(PlainNumber(figures.visitorRating), kSummaryVisitorRow, kSummaryRatingColumn,
                  attr::kPanel);
  console.PrintAt(TimeText(teams.dayGame), kSummaryTimeRow, kSummaryTextColumn, attr::kPanel);
  console.PrintAt(tables.FullName(teams.home), kSummaryHomeRow, kSummaryNameColumn, attr::kPanel);
  console.PrintAt(PlainNumber(figures.homeRating), kSummaryHomeRow, kSummaryRatingColumn,
                  attr::kPanel);
  console.PrintAt(LongSurfaceText(tables, teams.grass), kSummarySurfaceRow, kSummaryTextColumn,
                  attr::kPanel);
  console.PrintAt(PlainNumber(figures.totals.mean), kSummaryTotalRow, kSummaryTotalColumn,
                  attr::kPanel);
}

}  // namespace

// The league test compares two yes-or-no answers, so two teams outside the National League also
// match each other.
bool IsAcceptedPair(int visitor, int home) {
  return visitor != home && IsNationalLeague(visitor) == IsNationalLeague(home);
}

bool IsDayAnswer(const std::string& answer) {
  const auto first = answer.find_first_not_of(' ');
  // An empty or blank answer has no first character to trim from and counts as a night game.
  if (first == std::string::npos) return false;
  const auto last = answer.find_last_not_of(' ');
  const std::string trimmed = answer.substr(first, last - first + 1);
  // The whole trimmed text must be the one letter: "  d " is a day game, but "day" is a night
  // game.
  return trimmed == "D" || trimmed == "d";
}

// Builds the report without touching the screen or printer. The visitor's line carries the time of
// day, the home team's line the surface and the average total, and a rule of 77 equals signs
// closes it. Text is put from left to right, so each column position must lie beyond the one
// before it: 23, 32, then 50.
PrintedReport MatchupSummary(const Tables& tables, const MatchupTeams& teams,
                             const MatchupFigures& figures) {
  PrintedReport report;
  report.Put(tables.FullName(teams.visitor));
  PrintAtColumn(report, kPrintRatingColumn);
  report.Put(PlainNumber(figures.visitorRating) + "%");
  PrintAtColumn(report, kPrintTextColumn);
  report.Put(TimeText(teams.dayGame));
  report.EndLine();
  report.Put(tables.FullName(teams.home));
  PrintAtColumn(report, kPrintRatingColumn);
  report.Put(PlainNumber(figures.homeRating) + "%");
  PrintAtColumn(report, kPrintTextColumn);
  report.Put(LongSurfaceText(tables, teams.grass));
  PrintAtColumn(report, kPrintTotalColumn);
  report.Put(" Ave total = " + PlainNumber(figures.totals.mean));
  report.EndLine();
  report.PrintLine(std::string(kPrintRuleWidth, '='));
  return report;
}

void RunTeamMatchup(App& app) {
  Console& console = app.console;
  for (;;) {
    MatchupTeams teams = PickTeams(app);
    // PickTeams leaves this field unset, so the answer must be stored before ComputeMatchup reads
    // it.
    teams.dayGame = AskDayGame(app);
    // Looked up on every pass, and the same paths serve the computation and the notice, so the
    // notice speaks of the files the figures came from.
    const StatisticsPaths files = FindStatisticsFiles();
    const MatchupFigures figures =
        ComputeMatchup(files, teams.visitor, teams.home, teams.dayGame, teams.grass);
    const std::string notice = StatisticsNotice({files.situations, files.totals, files.headToHead});
    ShowMatchup(app, teams, figures, notice);
    if (!WaitEnterOrEscape(console)) throw LeaveActivity{};

    ShowLibraryScreen(console, app.library, screen::kSummaryChoice);
    // Escape here opens the team stat review, whereas at the figures and the last summary it
    // leaves the activity.
    if (!WaitEnterOrEscape(console)) RunTeamStatReview(app);
    ShowLibraryScreen(console, app.library, screen::kSummaryPrint);
    // Stays false when printing is declined or fails, which keeps the line about the print off the
    // summary.
    bool printed = false;
    if (WaitEnterOrEscape(console)) {
      AwaitPrinter(console, app.seasonFiles);
      // The printer prompt or a failed print may have taken the screen: the summary goes over
      // the figures it sums up.
      ShowMatchup(app, teams, figures, notice);
      // Shows the redrawn figures before the delivery starts, so they are in view while the report
      // goes out.
      console.Present();
      printed = DeliverReport(console, MatchupSummary(app.tables, teams, figures), kReportName,
                              app.seasonFiles, kAfterFailedPrint);
      // Only a failure puts up a screen of its own, so only then must the figures be drawn again
      // beneath the summary.
      if (!printed) ShowMatchup(app, teams, figures, notice);
    }
    ShowSummary(app, teams, figures);
    // Said on the summary itself, so it stays until the key that leaves it.
    if (printed) {
      // Must follow ShowSummary, which would otherwise draw its screen after this line; the text
      // is fitted to the 47 columns of the panel.
      console.PrintAt(PrintedWhereLine(kReportName, kPrintedWidth), kPrintedRow, kPrintedColumn,
                      attr::kPanel);
    }
    if (!WaitEnterOrEscape(console)) throw LeaveActivity{};
  }
}

}  // namespace dugout
