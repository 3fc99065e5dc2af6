// One season walked through the screens of the real binary as a user goes: ten dates built through
// the date list (days skipped, one typed as a new date, one of fourteen games, one inter-league
// game kept), lines and totals for every game, the plays on the screen and on paper, the scores,
// the graded date, the three scoreboards with their units and rule pages, a match-up history, a
// match-up with its printed summary, a stat review and one correction of each kind.
//
// What the screens and files must hold is worked out here, from the rule tables and the grading
// as a handicapper reads them, and never by asking the program: the model below is this test's
// own, and the plays of every game are also written out by hand in the scenario table, so a slip
// in the model shows as a disagreement with the hand figures before the program is even started.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/e2e/SeasonBytes.h"
#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// The league as the handicapper knows it.

struct Team {
  const char* abbreviation;
  const char* name;
  int west;   // division: 1 West, 0 East
  int grass;  // home park: 1 grass, 0 artificial
  const char* dome;
};

const Team kTeams[27] = {
    {"", "", 0, 0, ""},
    {"ATL", "Atlanta Braves", 1, 1, ""},
    {"CHC", "Chicago Cubs", 0, 1, ""},
    {"CIN", "Cincinnati Reds", 1, 0, ""},
    {"HOU", "Houston Astros", 1, 0, "Dome"},
    {"LAD", "Los Angeles Dodgers", 1, 1, ""},
    {"MON", "Montreal Expos", 0, 0, "Dome *"},
    {"NYM", "New York Mets", 0, 1, ""},
    {"PHI", "Philadelphia Phillies", 0, 0, ""},
    {"PIT", "Pittsburgh Pirates", 0, 0, ""},
    {"STL", "St. Louis Cardinals", 0, 0, ""},
    {"SDP", "San Diego Padres", 1, 1, ""},
    {"SFG", "San Francisco Giants", 1, 1, ""},
    {"BAL", "Baltimore Orioles", 0, 1, ""},
    {"BOS", "Boston Red Sox", 0, 1, ""},
    {"CAL", "California Angels", 1, 1, ""},
    {"CWS", "Chicago White Sox", 1, 1, ""},
    {"CLE", "Cleveland Indians", 0, 1, ""},
    {"DET", "Detroit Tigers", 0, 1, ""},
    {"KCR", "Kansas City Royals", 1, 0, ""},
    {"MIL", "Milwaukee Brewers", 0, 1, ""},
    {"MIN", "Minnesota Twins", 1, 0, "Dome"},
    {"NYY", "New York Yankees", 0, 1, ""},
    {"OAK", "Oakland Athletics", 1, 1, ""},
    {"SEA", "Seattle Mariners", 1, 0, "Dome"},
    {"TEX", "Texas Rangers", 1, 1, ""},
    {"TOR", "Toronto Blue Jays", 0, 0, ""},
};
enum : int { ATL = 1, CHC, CIN, HOU, LAD, MON, NYM, PHI, PIT, STL, SDP, SFG };
enum : int { BAL = 13, BOS, CAL, CWS, CLE, DET, KCR, MIL, MIN, NYY, OAK, SEA, TEX, TOR };

constexpr int kNoLine = 99;
constexpr int kNoTotal = 990;  // in tenths, as the total is kept below

struct SeasonGame {
  int away, home;
  bool day;
  int line;   // the money line; kNoLine for none
  int total;  // tenths of a run; kNoTotal for none
  int awayRuns, homeRuns;
  int totalPlay, sidePlay;  // by hand, from the rule tables; the model must agree
};

struct Date {
  int day;     // season day number: 1 is 04-08-1991
  bool typed;  // entered through the new-date window instead of picked from the list
  std::vector<SeasonGame> games;
};

// The season. Every game carries, in its comment, the rules that fire on it and its grades.
const std::vector<Date> kSeason = {
    {1,
     false,
     {
         // day, artificial NL park, CHC's park grass: N2 0->2, N6 3, N7 side CIN.
         // 6 runs under 7: the over loses; CIN 2-4 loses.
         {CHC, CIN, true, -110, 70, 4, 2, 3, 1},
         // night, artificial AL park, line above 100, total 8.5, divisions differ:
         // A1 -1, A3 -2, A4 -4, A5 -6, A6 -8. 9 runs over 8.5: the under loses.
         {NYY, MIN, false, 110, 85, 2, 7, -8, 0},
     }},
    {2,
     false,
     {
         // night, artificial: N3 0->-2 only (PIT's park is artificial, so no N5). 5 < 7.5: win.
         {PIT, PHI, false, -160, 75, 3, 2, -2, 0},
         // day, grass, divisions differ, no line (99 > -150), total 7: N1 -1. 7 runs: push,
         // counted as a loss for the under; never on the scoreboard (no line).
         {CHC, ATL, true, kNoLine, 70, 2, 5, -1, 0},
     }},
    // Day 3 is skipped.
    {4,
     false,
     {
         // night, grass, -160, 6.5: N4 +1. 9 runs: the over wins.
         {SFG, LAD, false, -160, 65, 5, 4, 1, 0},
         // night, artificial, NYM's park grass, -150 (not 6.5/7.5 for N3): N5 -1 and side NYM.
         // 7 < 8: the under wins; NYM 6-1 wins.
         {NYM, STL, false, -150, 80, 6, 1, -1, -1},
     }},
    {5,
     false,
     {
         // day, artificial, PHI's park artificial: N2 only, 2. 4 < 6: the over loses.
         {PHI, PIT, true, -120, 60, 1, 3, 2, 0},
         // day, artificial, SDP's park grass, -120 > -125: N7 side HOU only (N2 wants a total
         // below 7.5). HOU 6-2 wins: the favourite's win, 100/120 of a unit.
         {SDP, HOU, true, -120, 90, 2, 6, 0, 1},
     }},
    // Days 6 and 7 are skipped.
    {8,
     false,
     {
         // night, artificial AL, -130, 8, both West: A1 -1 only. 7 < 8: win.
         {CWS, KCR, false, -130, 80, 3, 4, -1, 0},
         // night, artificial, -150, total 9: A2 0->2 (A1 needs > -145). 11 > 9: win.
         {BAL, TOR, false, -150, 90, 6, 5, 2, 0},
     }},
    {9,
     false,
     {
         // night, artificial, -140 (> -145), divisions differ: A5 0->-2 (A2 needs < -140).
         // 7 runs on 7: push, a loss for the under.
         {BOS, SEA, false, -140, 70, 4, 3, -2, 0},
         // day, grass, 9.5, both West: A7 -1 only. 13 > 9.5: the under loses.
         {CAL, OAK, true, -125, 95, 7, 6, -1, 0},
     }},
    {10,
     false,
     {
         // day, grass, 8.5, divisions differ: A7 -1, A8 -1->-2. 3 < 8.5: win.
         {DET, OAK, true, 120, 85, 2, 1, -2, 0},
         // night, artificial, 120, total 7, both West: A3 -2, A6 -4. 5 < 7: win.
         {TEX, MIN, false, 120, 70, 3, 2, -4, 0},
     }},
    // Days 11 and 12 are skipped.
    {13,
     false,
     {
         // Inter-league, kept: NYY's grass park by day, 8.5, divisions differ: A7 -1, A8 -2.
         // 7 < 8.5: win.
         {ATL, NYY, true, -115, 85, 3, 4, -2, 0},
         // night at NYM's grass park, -105: no rule. No play, no grade.
         {MON, NYM, false, -105, 70, 2, 1, 0, 0},
         // night, grass, -165, 6: N4 +1. Not played yet (0-0): no result.
         {CIN, SDP, false, -165, 60, 0, 0, 1, 0},
         // night, artificial, -170, 6.5, STL's park artificial: N3 -2. 6 < 6.5: win.
         {STL, MON, false, -170, 65, 4, 2, -2, 0},
         // night, artificial, LAD's park grass, -150, 7.5: N3 -2, N5 -3 and side LAD.
         // 8 > 7.5: the under loses; LAD 5-3 wins.
         {LAD, CIN, false, -150, 75, 5, 3, -3, -1},
         // day at SFG's grass park, both West: N1 needs the divisions to differ. No play.
         {HOU, SFG, true, 130, 75, 1, 2, 0, 0},
         // day, grass, West at East, -135, 7.5: N1 -1. 8 > 7.5: the under loses.
         {SDP, CHC, true, -135, 75, 6, 2, -1, 0},
         // night at CLE's grass park: every AL night rule wants turf. No play.
         {KCR, CLE, false, -110, 85, 3, 1, 0, 0},
         // night, artificial, 150, 8.5, both East: A1 -1, A3 -2, A4 -4, A6 -6. 10 > 8.5: loss.
         {MIL, TOR, false, 150, 85, 4, 6, -6, 0},
         // night, artificial, -145 (A1 and A5 need > -145), total 10: A2 0->2. 10 runs on 10:
         // push, a win for the over on this listing and a loss on the scoreboard.
         {NYY, KCR, false, -145, 100, 6, 4, 2, 0},
         // night, artificial, no line, no total, divisions differ: A5 -2 (99 > -145; 99 is
         // neither 8 nor 8.5, not below -140, not above 100). 9 < 99: win; never on the board.
         {BOS, MIN, false, kNoLine, kNoTotal, 5, 4, -2, 0},
         // day, grass, 9.5, divisions differ: A7 -1, A8 -2. 11 > 9.5: loss.
         {CAL, BAL, true, -120, 95, 8, 3, -2, 0},
         // night, artificial, 115, 14, both West: A3 -2, A6 -4. 15 > 14: loss.
         {TEX, SEA, false, 115, 140, 10, 5, -4, 0},
         // day, artificial, NYM's park grass, 100 > -125: N7 side HOU (N6 wants a total of 7).
         // NYM wins 2-0: the side loses.
         {NYM, HOU, true, 100, 50, 2, 0, 0, 1},
     }},
    {14,
     false,
     {
         // day, grass, 8.5, both East: A7 -1 only. 8 < 8.5: win.
         {CLE, DET, true, -105, 85, 3, 5, -1, 0},
     }},
    // Days 15 to 23 are skipped; day 24 (05-01-1991) is typed.
    {24,
     true,
     {
         // night, artificial, CHC's park grass, -155, 6.5: N3 -2, N5 -3 and side CHC.
         // 9 > 6.5: loss; CHC 1-8: loss.
         {CHC, CIN, false, -155, 65, 1, 8, -3, -1},
         // day, grass, West at East, 115, 7: N1 -1. 7 runs on 7: push, a loss for the under.
         {CIN, CHC, true, 115, 70, 5, 2, -1, 0},
     }},
};

// ---------------------------------------------------------------------------------------------
// The handicapper's rules and grading, written out again.

// Tenths of a run as the real number the rules compare.
double Runs(int tenths) {
  return tenths / 10.0;
}

// A step of one and a half, rounded to the nearest whole play with halves to even.
int HalfStep(int play, double step) {
  return static_cast<int>(std::nearbyint(play + step));
}

// Which rules fired on a game and which of them changed its plays, one bit a rule: N1 to N7 are
// bits 0 to 6, A1 to A8 bits 7 to 14. A rule fired when the game was of its kind and its
// condition held, whether or not the play moved.
constexpr int kRules = 15;
struct RuleTrace {
  unsigned fired = 0, changedTotal = 0, changedSide = 0;
};

bool Evaluated(const SeasonGame& g) {
  const double total = Runs(g.total);
  return total >= 5 && total <= 99 && g.line >= -250 && g.line <= 250;
}

std::pair<int, int> Plays(const SeasonGame& g, RuleTrace* trace = nullptr) {
  if (trace) *trace = {};
  if (!Evaluated(g)) return {0, 0};
  const double line = g.line;
  const double total = Runs(g.total);
  const bool day = g.day, night = !g.day;
  const bool grass = kTeams[g.home].grass == 1, awayGrass = kTeams[g.away].grass == 1;
  const bool divisionsDiffer = kTeams[g.home].west != kTeams[g.away].west;
  int over = 0, side = 0;
  RuleTrace seen;
  auto rule = [&](int bit, bool held, auto apply) {
    if (!held) return;
    const int overBefore = over, sideBefore = side;
    apply();
    seen.fired |= 1u << bit;
    if (over != overBefore) seen.changedTotal |= 1u << bit;
    if (side != sideBefore) seen.changedSide |= 1u << bit;
  };
  if (g.home <= 12) {
    rule(0, day && grass && divisionsDiffer && line > -150 && (total == 7 || total == 7.5),
         [&] { over = -1; });
    rule(1, day && !grass && line < -100 && total < 7.5, [&] { over = HalfStep(over, 1.5); });
    rule(2, night && !grass && line < -140 && line > -175 && (total == 6.5 || total == 7.5),
         [&] { over = HalfStep(over, -1.5); });
    rule(3, night && grass && line < -150 && line > -175 && (total == 6 || total == 6.5),
         [&] { over += 1; });
    rule(4, night && !grass && awayGrass && line < -145 && line > -175,
         [&] { over -= 1, side -= 1; });
    rule(5, day && !grass && awayGrass && total == 7, [&] { over += 1; });
    rule(6, day && !grass && awayGrass && line > -125, [&] { side += 1; });
  } else {
    rule(7, night && !grass && line > -145 && (total == 8 || total == 8.5), [&] { over -= 1; });
    rule(8, night && !grass && line > -170 && line < -140 && total > 8.5,
         [&] { over = HalfStep(over, 1.5); });
    rule(9, night && !grass && line > 100, [&] { over = HalfStep(over, -1.5); });
    rule(10, night && !grass && line > 100 && total == 8.5, [&] { over = HalfStep(over, -1.5); });
    rule(11, night && !grass && line > -145 && divisionsDiffer,
         [&] { over = HalfStep(over, -1.5); });
    rule(12, night && !grass && line > 100, [&] { over = HalfStep(over, -1.5); });
    rule(13, day && grass && (total == 8.5 || total == 9.5), [&] { over -= 1; });
    rule(14, day && grass && (total == 8.5 || total == 9.5) && divisionsDiffer,
         [&] { over = HalfStep(over, -1.5); });
  }
  if (trace) *trace = seen;
  return {over, side};
}

std::string TotalText(int play) {
  if (play == 0) return "";
  return std::string(play < 0 ? "Under" : "Over") + (play >= 2 || play <= -2 ? " *" : "");
}
std::string SideText(const SeasonGame& g) {
  if (g.sidePlay == 0) return "";
  return kTeams[g.sidePlay < 0 ? g.away : g.home].abbreviation;
}

// The shortest decimal form with a leading blank or minus sign and a trailing blank.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return (value < 0 ? "" : " ") + std::string(text) + " ";
}
// A number's text without its trailing blank.
std::string Chopped(std::string text) {
  text.pop_back();
  return text;
}
std::string Padded(const std::string& text, std::size_t width) {
  return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}
std::string RightAligned(int value, int width) {
  std::string text = std::to_string(value);
  return std::string(width > static_cast<int>(text.size()) ? width - text.size() : 0, ' ') + text;
}
// Fields at 1-based columns, blanks up to each.
std::string AtColumns(const std::vector<std::pair<int, std::string>>& fields) {
  std::string line;
  for (const auto& [column, text] : fields) {
    if (line.size() < static_cast<std::size_t>(column - 1)) line.resize(column - 1, ' ');
    line += text;
  }
  return line;
}
std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string DateText(int day) {
  // Season day 1 is 04-08-1991 and day 23 is 04-30-1991; the walk stays within April and May.
  const int dayOfMonth = day <= 23 ? day + 7 : day - 23;
  return std::string(day <= 23 ? "04-" : "05-") + (dayOfMonth < 10 ? "0" : "") +
         std::to_string(dayOfMonth) + "-1991";
}

std::string PlayLine(const SeasonGame& g, const int (&columns)[9]) {
  const Team& home = kTeams[g.home];
  return AtColumns({{1, "      "},
                    {columns[0], kTeams[g.away].abbreviation},
                    {columns[1], home.abbreviation},
                    {columns[2], Number(g.line)},
                    {columns[3], SideText(g)},
                    {columns[4], Number(Runs(g.total))},
                    {columns[5], TotalText(g.totalPlay)},
                    {columns[6], g.day ? "Day" : "Night"},
                    {columns[7], home.grass ? "Grass " : "Artificial "},
                    {columns[8], home.dome}});
}
constexpr int kScreenColumns[9] = {7, 15, 20, 28, 38, 44, 52, 60, 71};
constexpr int kPaperColumns[9] = {7, 15, 20, 28, 33, 40, 47, 56, 73};

bool Decided(const SeasonGame& g) {
  return (g.awayRuns > 0 || g.homeRuns > 0) && g.awayRuns != g.homeRuns;
}

// The graded listing of one date, line by line, and its tally.
struct Listing {
  std::vector<std::string> lines;
  int wins = 0, losses = 0;
};
Listing DateListing(const std::vector<SeasonGame>& games, int firstRecord) {
  Listing listing;
  for (std::size_t i = 0; i < games.size(); ++i) {
    const SeasonGame& g = games[i];
    const int record = firstRecord + static_cast<int>(i);
    std::vector<std::pair<int, std::string>> fields = {
        {1, std::string(g.day ? "D" : "N") + " " + Number(record)},
        {14, kTeams[g.away].abbreviation},
        {19, Number(g.awayRuns)},
        {25, kTeams[g.home].abbreviation},
        {30, Number(g.homeRuns)},
        {36, Number(g.line)},
        {44, Number(Runs(g.total))},
        {54, SideText(g)}};
    if (!Decided(g)) {
      fields.push_back({63, TotalText(g.totalPlay)});
      fields.push_back({73, kTeams[g.home].dome});
    } else {
      std::string sideGrade, totalGrade;
      if (g.sidePlay != 0) {
        const bool won = (g.sidePlay < 0) == (g.awayRuns > g.homeRuns);
        sideGrade = won ? " W" : " L";
        (won ? listing.wins : listing.losses)++;
      }
      if (g.totalPlay != 0) {
        const int runs = g.awayRuns + g.homeRuns;
        const bool over = g.totalPlay > 0;
        if (runs * 10 == g.total) {
          totalGrade = " P";  // still counted: a win for the over, a loss for the under
          (over ? listing.wins : listing.losses)++;
        } else {
          const bool won = over == (runs * 10 > g.total);
          totalGrade = won ? " W" : " L";
          (won ? listing.wins : listing.losses)++;
        }
      }
      fields.push_back({59, sideGrade});
      fields.push_back({65, TotalText(g.totalPlay)});
      fields.push_back({72, totalGrade});
    }
    listing.lines.push_back(AtColumns(fields));
  }
  return listing;
}

// The scoreboard's twelve categories: wins and losses over the season, for all (0), day (1) or
// night (-1) games.
struct Board {
  int wins[13] = {}, losses[13] = {};
};
Board Scoreboard(int selection) {
  Board board;
  for (const Date& date : kSeason) {
    for (const SeasonGame& g : date.games) {
      if (selection == 1 && !g.day) continue;
      if (selection == -1 && g.day) continue;
      if (g.awayRuns == g.homeRuns || (g.totalPlay == 0 && g.sidePlay == 0)) continue;
      if (g.line == kNoLine || g.total == kNoTotal) continue;
      const int league = g.home <= 12 ? 0 : 6;
      const int runs = g.awayRuns + g.homeRuns;
      if (g.totalPlay != 0) {
        int category = g.totalPlay == -1 ? 1 : g.totalPlay <= -2 ? 2 : g.totalPlay == 1 ? 3 : 4;
        // A push is a loss either way on the board.
        const bool won = g.totalPlay < 0 ? runs * 10 < g.total : runs * 10 > g.total;
        (won ? board.wins : board.losses)[league + category]++;
      }
      if (g.sidePlay != 0) {
        const bool won = (g.sidePlay < 0) == (g.awayRuns > g.homeRuns);
        (won ? board.wins : board.losses)[league + (g.sidePlay < 0 ? 5 : 6)]++;
      }
    }
  }
  return board;
}
std::string BoardPercent(int wins, int losses) {
  double percent = 0;
  if (wins > 0) {
    const float share = static_cast<float>(wins) / static_cast<float>(wins + losses);
    percent = std::trunc(static_cast<double>(share) * 1000) / 10;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%5.1f%%", percent);
  return text;
}

// ---------------------------------------------------------------------------------------------
// The money: one unit a play, sides at the stored money line (the home team's price; the
// visitor's is its opposite; a price strictly between -100 and +100 is even), totals at -110. A
// push returns its stake and risks nothing. Sums are exact fractions, rounded once for the page.

struct Fraction {
  long long num = 0, den = 1;  // den above 0, kept reduced
};
Fraction Reduced(long long num, long long den) {
  const long long g = std::gcd(num, den);
  return {num / g, den / g};
}
Fraction operator+(Fraction a, Fraction b) {
  return Reduced(a.num * b.den + b.num * a.den, a.den * b.den);
}

// What a winning unit wins at the price: 100/160 at -160, 160/100 at +160.
Fraction WinAt(int price) {
  if (price > -100 && price < 100) price = 100;
  return price > 0 ? Reduced(price, 100) : Reduced(100, -price);
}
int SidePrice(const SeasonGame& g, int sidePlay) {
  return sidePlay < 0 ? -g.line : g.line;
}
constexpr int kTotalPrice = -110;

// To one decimal place, halves to even, and never "-0.0".
std::string Tenths(Fraction f) {
  const long long scaled = f.num * 10;
  const bool negative = scaled < 0;
  const long long magnitude = negative ? -scaled : scaled;
  long long tenths = magnitude / f.den;
  const long long twiceRest = 2 * (magnitude % f.den);
  if (twiceRest > f.den || (twiceRest == f.den && tenths % 2 == 1)) ++tenths;
  return std::string(negative && tenths != 0 ? "-" : "") + std::to_string(tenths / 10) + "." +
         std::to_string(tenths % 10);
}

enum class Result { kWin, kLoss, kPush };
struct Money {
  int wins = 0, losses = 0, pushes = 0;
  Fraction won;
  void Add(Result result, int price) {
    if (result == Result::kPush) {
      ++pushes;
    } else if (result == Result::kWin) {
      ++wins;
      won = won + WinAt(price);
    } else {
      ++losses;
      won = won + Fraction{-1, 1};
    }
  }
  int Plays() const { return wins + losses + pushes; }
  // Units won per unit risked, in percent; nothing risked returns nothing.
  Fraction Return() const {
    const int risked = wins + losses;
    return risked == 0 ? Fraction{} : Reduced(won.num * 100, won.den * risked);
  }
};

bool Selected(const SeasonGame& g, int selection) {
  return selection == 0 || (selection == 1) == g.day;
}
// A game the scoreboard counts: a result, a line and a total.
bool OnTheBoard(const SeasonGame& g) {
  return g.awayRuns != g.homeRuns && g.line != kNoLine && g.total != kNoTotal;
}
Result TotalResult(const SeasonGame& g, int totalPlay) {
  const int runs = g.awayRuns + g.homeRuns;
  if (runs * 10 == g.total) return Result::kPush;
  return (totalPlay > 0) == (runs * 10 > g.total) ? Result::kWin : Result::kLoss;
}
Result SideResult(const SeasonGame& g, int sidePlay) {
  return (sidePlay < 0) == (g.awayRuns > g.homeRuns) ? Result::kWin : Result::kLoss;
}
int TotalCategory(int totalPlay) {
  return totalPlay == -1 ? 1 : totalPlay <= -2 ? 2 : totalPlay == 1 ? 3 : 4;
}

// The twelve categories of the scoreboard, 1 to 12, for money.
struct MoneyBoard {
  Money categories[13];
};
MoneyBoard UnitsBoard(int selection) {
  MoneyBoard board;
  for (const Date& date : kSeason)
    for (const SeasonGame& g : date.games) {
      if (!Selected(g, selection) || !OnTheBoard(g)) continue;
      const int league = g.home <= 12 ? 0 : 6;
      if (g.totalPlay != 0)
        board.categories[league + TotalCategory(g.totalPlay)].Add(TotalResult(g, g.totalPlay),
                                                                  kTotalPrice);
      if (g.sidePlay != 0)
        board.categories[league + (g.sidePlay < 0 ? 5 : 6)].Add(SideResult(g, g.sidePlay),
                                                                SidePrice(g, g.sidePlay));
    }
  return board;
}

// Per rule: the games it fired on, and the money of the plays it changed on games the board
// counts.
struct RuleBoard {
  int fired[kRules] = {};
  Money plays[kRules];
  int evaluated = 0;
};
RuleBoard RulesBoard(int selection) {
  RuleBoard rules;
  for (const Date& date : kSeason)
    for (const SeasonGame& g : date.games) {
      if (!Selected(g, selection) || !Evaluated(g)) continue;
      ++rules.evaluated;
      RuleTrace trace;
      const auto [totalPlay, sidePlay] = Plays(g, &trace);
      for (int r = 0; r < kRules; ++r) {
        const unsigned bit = 1u << r;
        if (trace.fired & bit) ++rules.fired[r];
        if (!OnTheBoard(g)) continue;
        if ((trace.changedTotal & bit) && totalPlay != 0)
          rules.plays[r].Add(TotalResult(g, totalPlay), kTotalPrice);
        if ((trace.changedSide & bit) && sidePlay != 0)
          rules.plays[r].Add(SideResult(g, sidePlay), SidePrice(g, sidePlay));
      }
    }
  return rules;
}

// A row of either money page as the page shows it: count, won, lost, push, units, return.
std::vector<std::string> MoneyFields(int count, const Money& money) {
  return {std::to_string(count),        std::to_string(money.wins), std::to_string(money.losses),
          std::to_string(money.pushes), Tenths(money.won),          Tenths(money.Return()) + "%"};
}

// ---------------------------------------------------------------------------------------------
// The statistics files of this walk: only the records the match-up of CHC at CIN by day and the
// review of CIN read hold figures, so every figure on those screens can be worked by hand.

void WriteField(Bytes& file, int recordLength, int record, int field, int value) {
  const std::size_t at = static_cast<std::size_t>((record - 1) * recordLength + 2 * (field - 1));
  if (file.size() < at + 2) file.resize(at + 2, 0);
  file[at] = static_cast<unsigned char>(value & 0xFF);
  file[at + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

void WriteStatistics(const fs::path& folder) {
  Bytes situations(12 * 104, 0), totals(28 * 130, 0), wins(28 * 208, 0);
  // ball1: CHC's road (1), day (3) and turf (6) figures in blocks 1..3, records 2, 28, 54;
  // CIN's home (1), day (3) and turf (6) in records 3, 29, 55; CIN's blocks 2..4 for its review.
  const int chc[3][3] = {{450, 520, 480}, {470, 540, 500}, {490, 570, 520}};
  const int cin[4][6] = {{600, 0, 610, 0, 0, 620},
                         {620, 455, 630, 505, 0, 640},
                         {640, 475, 650, 525, 0, 660},
                         {581, 392, 613, 408, 0, 577}};
  for (int b = 1; b <= 3; ++b) {
    WriteField(situations, 12, (b - 1) * 26 + CHC, 2, chc[b - 1][0]);
    WriteField(situations, 12, (b - 1) * 26 + CHC, 3, chc[b - 1][1]);
    WriteField(situations, 12, (b - 1) * 26 + CHC, 6, chc[b - 1][2]);
  }
  for (int b = 1; b <= 4; ++b)
    for (int f = 1; f <= 6; ++f)
      WriteField(situations, 12, (b - 1) * 26 + CIN, f, cin[b - 1][f - 1]);
  // ball2: field 3 (CIN's park) of every NL team's record in blocks 3..5: 7.0 + team/10 + 2 per
  // block after the third; CHC's own figures 8.5, 9.0, 9.2 (so the average total is 8.9).
  for (int b = 3; b <= 5; ++b)
    for (int o = 1; o <= 12; ++o)
      WriteField(totals, 28, (b - 1) * 26 + o, 3, 70 + o + 20 * (b - 3));
  WriteField(totals, 28, 2 * 26 + CHC, 3, 85);
  WriteField(totals, 28, 3 * 26 + CHC, 3, 90);
  WriteField(totals, 28, 4 * 26 + CHC, 3, 92);
  // ball3: CHC's wins at CIN (road record b*52+26+2, field 3) and CIN's at home against CHC (home
  // record b*52+3, field 2): 3-1, 1-2 and 2-0.
  const int visitor[3] = {3, 1, 2}, host[3] = {1, 2, 0};
  for (int b = 1; b <= 3; ++b) {
    WriteField(wins, 28, b * 52 + 26 + CHC, 3, visitor[b - 1]);
    WriteField(wins, 28, b * 52 + CIN, 2, host[b - 1]);
  }
  WriteFile(folder / "ball1.dat", situations);
  WriteFile(folder / "ball2.dat", totals);
  WriteFile(folder / "ball3.dat", wins);
}

// ---------------------------------------------------------------------------------------------
// Driving the screens.

// A list item by its number: to the top, then down.
std::string Item(int number) {
  std::string keys = "Home";
  for (int i = 1; i < number; ++i) keys += " Down";
  return keys + " Enter";
}
int MoneyLineItem(int line) {
  if (line == kNoLine) return 50;
  return line < 0 ? (line + 220) / 5 + 1 : 25 + (line - 100) / 5;
}
int TotalItem(int total) {
  return total == kNoTotal ? 20 : (total - 45) / 5;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The game file as the whole season leaves it: every field of every game.
Bytes SeasonRecords() {
  Bytes games;
  for (const Date& date : kSeason)
    for (const SeasonGame& g : date.games) {
      const Bytes record = Le({g.away, g.awayRuns, g.home, g.homeRuns, g.line * 10, g.total,
                               g.day ? 1 : 0, date.day, g.totalPlay, g.sidePlay, 0});
      games.insert(games.end(), record.begin(), record.end());
    }
  return games;
}

// The money pages: one row a category or rule, the same fields on both (1-based column, width).
constexpr std::pair<int, int> kMoneyFields[6] = {{24, 5}, {31, 5}, {37, 5},
                                                 {43, 5}, {50, 9}, {62, 9}};
// The categories of each league from the top of its rows: over, strong over, under, strong under,
// visitor side, home side.
constexpr int kPageCategoryOrder[6] = {3, 4, 1, 2, 5, 6};
constexpr int kAmericanMoneyRow = 7, kNationalMoneyRow = 14, kFirstRuleRow = 6;
constexpr int kPageTitleRow = 21, kPageTitleColumn = 60, kEvaluatedColumn = 20;

std::string RightAlignedText(const std::string& text, int width) {
  return std::string(width > static_cast<int>(text.size()) ? width - text.size() : 0, ' ') + text;
}

// The program's own closing line of the play sheet (its wording is the program's choice).
constexpr const char* kFooter =
    "  Plays from line, total, day/night and parks only.   * = strong play";

class WholeSeasonE2E : public ::testing::Test {
 protected:
  TmuxSession tmux{"season"};
  fs::path paper = tmux.Folder() / "printed.txt";

  // A screen that does not come ends the walk there: every later step would only wait out its
  // time on the wrong screen.
  void Step(const std::string& keys, const std::string& expected) {
    if (!keys.empty()) tmux.Keys(keys);
    Expect(tmux.WaitForText(expected), "waiting for " + expected);
  }
  void Expect(bool came, const std::string& what) {
    if (came) return;
    ADD_FAILURE() << what << "\n" << tmux.Screen();
    throw std::runtime_error("the walk is lost: " + what);
  }
  // From the main menu: the item's number, 1 to 9.
  void Menu(int item, const std::string& expected) {
    std::string keys;
    for (int i = 1; i < item; ++i) keys += "Down ";
    Step(keys + "Enter", expected);
  }
  void AtMenu() { Step("", "Team Stat Review"); }

  // From a scoreboard, PgDn to its units page and on to its rule page, each figure in its field;
  // the rule page is left where the scoreboard would be.
  void ExpectUnitsPage(int selection) {
    const std::string title = selection == 0   ? " DAY & NIGHT "
                              : selection == 1 ? " DAY GAMES "
                                               : " NIGHT GAMES ";
    // The title is written after the figures, so with it in place the page is complete.
    auto page = [&](const std::string& heading) {
      tmux.Keys("NPage");
      Expect(tmux.WaitFor([&](const std::string& screen) {
        return screen.find(heading) != std::string::npos &&
               TextAt(tmux.Rows(), kPageTitleRow, kPageTitleColumn,
                      static_cast<int>(title.size())) == title;
      }),
             "the page " + heading + " of" + title);
      return tmux.Rows();
    };
    auto expectRow = [&](const std::vector<std::string>& rows, int row,
                         const std::vector<std::string>& fields, const std::string& what) {
      for (std::size_t f = 0; f < fields.size(); ++f) {
        const auto [column, width] = kMoneyFields[f];
        EXPECT_EQ(TextAt(rows, row, column, width), RightAlignedText(fields[f], width))
            << what << ", row " << row << ", column " << column;
      }
    };

    const MoneyBoard units = UnitsBoard(selection);
    const auto unitRows = page("Season units");
    for (int i = 0; i < 6; ++i)
      for (const auto& [firstRow, offset] :
           {std::pair{kAmericanMoneyRow, 6}, {kNationalMoneyRow, 0}}) {
        const int category = offset + kPageCategoryOrder[i];
        const Money& money = units.categories[category];
        expectRow(unitRows, firstRow + i, MoneyFields(money.Plays(), money),
                  "category " + std::to_string(category));
      }

    const RuleBoard rules = RulesBoard(selection);
    const auto ruleRows = page("Rule figures");
    for (int r = 0; r < kRules; ++r)
      expectRow(ruleRows, kFirstRuleRow + r, MoneyFields(rules.fired[r], rules.plays[r]),
                std::string(r < 7 ? "N" : "A") + std::to_string(r < 7 ? r + 1 : r - 6));
    EXPECT_EQ(TextAt(ruleRows, kPageTitleRow, kEvaluatedColumn, 5),
              RightAlignedText(std::to_string(rules.evaluated), 5));
  }

  // Record numbers of each date's first game, in season order.
  std::vector<int> FirstRecords() const {
    std::vector<int> first;
    int next = 1;
    for (const Date& date : kSeason) {
      first.push_back(next);
      next += static_cast<int>(date.games.size());
    }
    return first;
  }
};

TEST_F(WholeSeasonE2E, OneSeasonThroughEveryScreen) {
  // The hand-worked plays and the model agree before the program is asked anything.
  for (const Date& date : kSeason)
    for (const SeasonGame& g : date.games)
      ASSERT_EQ(Plays(g), std::make_pair(g.totalPlay, g.sidePlay))
          << kTeams[g.away].abbreviation << " at " << kTeams[g.home].abbreviation;

  fs::copy_file(fs::path(DUGOUT_SHARE_DIR) / "baseS91.TSL", tmux.Folder() / "baseS91.TSL");
  WriteStatistics(tmux.Folder());
  tmux.StartProgram("",
                    "DUGOUT_DATA=" + tmux.Folder().string() + " DUGOUT_PRINTER=" + paper.string());
  AtMenu();
  const std::vector<int> first = FirstRecords();
  std::string printed;  // what the print file must hold so far
  Bytes index;          // the date index as the schedule leaves it

  {
    SCOPED_TRACE("schedule");
    int built = 0;
    for (const Date& date : kSeason) {
      Menu(3, DateText(built + 1));
      if (date.typed) {
        Step("End Enter", "New date to build");
        tmux.Line(DateText(date.day));
      } else {
        tmux.Keys(Item(date.day - built));
      }
      int count = 0;
      for (const SeasonGame& g : date.games) {
        Step("", "Select away team");
        tmux.Keys(Item(g.away));
        Step("", "Select home team");
        tmux.Keys(Item(g.home));
        if ((g.away <= 12) != (g.home <= 12)) {
          Step("", "Teams from different leagues");
          tmux.Line("x");
        }
        Step("", "Day or night");
        tmux.Keys(g.day ? "d Enter" : "n Enter");
        Step("", "GAME # " + std::to_string(++count));
      }
      Step("Escape", "Team Stat Review");
      built = date.day;
    }
    // The index: each built day holds its first game and count, every skipped day zeros.
    index.assign(4 * static_cast<std::size_t>(built), 0);
    for (std::size_t d = 0; d < kSeason.size(); ++d) {
      const Bytes record = Le({first[d], static_cast<int>(kSeason[d].games.size())});
      std::copy(record.begin(), record.end(), index.begin() + 4 * (kSeason[d].day - 1));
    }
    EXPECT_EQ(ReadFile(tmux.Folder() / "BASEDEX.D91"), index);
    Bytes games;
    for (const Date& date : kSeason)
      for (const SeasonGame& g : date.games) {
        const Bytes record = Game(g.away, g.home, g.day ? 1 : 0, date.day);
        games.insert(games.end(), record.begin(), record.end());
      }
    EXPECT_EQ(ReadFile(tmux.Folder() / "BASESCH.D91"), games);
  }

  {
    SCOPED_TRACE("lines and totals");
    for (const Date& date : kSeason) {
      Menu(4, "Choose a date for line input");
      tmux.Keys(Item(date.day));
      for (const SeasonGame& g : date.games) {
        // Each list waits for its own game's names, so no key lands on the game before.
        auto shows = [&](const std::string& list) {
          return tmux.WaitFor([&](const std::string&) {
            const auto rows = tmux.Rows();
            return tmux.Screen().find(list) != std::string::npos &&
                   TextAt(rows, 10, 45, 25) == Padded(kTeams[g.away].name, 25) &&
                   TextAt(rows, 12, 45, 25) == Padded(kTeams[g.home].name, 25);
          });
        };
        Expect(shows("NO LINE"), "the money lines of " + std::string(kTeams[g.away].name));
        tmux.Keys(Item(MoneyLineItem(g.line)));
        Expect(shows("No total"), "the totals of " + std::string(kTeams[g.away].name));
        tmux.Keys(Item(TotalItem(g.total)));
      }
      AtMenu();
    }
    const Bytes stored = ReadFile(tmux.Folder() / "BASESCH.D91");
    std::size_t at = 0;
    for (const Date& date : kSeason)
      for (const SeasonGame& g : date.games) {
        ASSERT_GE(stored.size(), at + 22);
        EXPECT_EQ(
            Bytes(stored.begin() + at, stored.begin() + at + 22),
            Le({g.away, 0, g.home, 0, g.line * 10, g.total, g.day ? 1 : 0, date.day, 0, 0, 0}))
            << "record " << at / 22 + 1;
        at += 22;
      }
  }

  {
    SCOPED_TRACE("plays on the screen");
    for (std::size_t d = 0; d < kSeason.size(); ++d) {
      const Date& date = kSeason[d];
      Menu(5, "Enter selection");
      tmux.Line("1");
      Step("", "Choose a date for predictions");
      tmux.Keys(Item(date.day));
      std::vector<std::string> expected = {"              BASEBALL PLAYS OF  " + DateText(date.day),
                                           "", std::string(79, '=')};
      for (std::size_t i = 0; i < date.games.size(); ++i) {
        expected.push_back(WithoutTrailingBlanks(PlayLine(date.games[i], kScreenColumns)));
        if (i + 1 == 14) {
          // The pause after the fourteenth game, with every game so far in view.
          expected.push_back("Enter for next game?");
          Step("", "Enter for next game?");
          const auto rows = tmux.Rows();
          for (std::size_t r = 0; r < expected.size(); ++r)
            EXPECT_EQ(WithoutTrailingBlanks(rows[r]), expected[r]) << "row " << r + 1;
          tmux.Keys("Enter");
        }
      }
      expected.push_back(std::string(79, '='));
      expected.push_back("");
      expected.push_back(" Enter to return to menu?");
      Step("", "Enter to return to menu?");
      const auto rows = tmux.Rows();
      ASSERT_GE(rows.size(), expected.size());
      for (std::size_t r = 0; r < expected.size(); ++r)
        EXPECT_EQ(WithoutTrailingBlanks(rows[r]), expected[r])
            << DateText(date.day) << " row " << r + 1;
      Step("Enter", "Team Stat Review");
    }
    const Bytes stored = ReadFile(tmux.Folder() / "BASESCH.D91");
    std::size_t at = 0;
    for (const Date& date : kSeason)
      for (const SeasonGame& g : date.games) {
        EXPECT_EQ(Bytes(stored.begin() + at + 16, stored.begin() + at + 22),
                  Le({g.totalPlay, g.sidePlay, 0}))
            << "record " << at / 22 + 1;
        at += 22;
      }
  }

  {
    SCOPED_TRACE("plays on paper");
    // The first date and the typed one go to the print file.
    std::string sheets;
    for (const std::size_t d : {std::size_t{0}, kSeason.size() - 1}) {
      const Date& date = kSeason[d];
      Menu(5, "Enter selection");
      tmux.Line("2");
      Step("", "Choose a date for predictions");
      tmux.Keys(Item(date.day));
      Step("", "Enter to return to menu?");
      Step("Enter", "Team Stat Review");
      sheets += "    BASEBALL PLAYS OF  " + DateText(date.day) + " \n";
      for (const SeasonGame& g : date.games)
        sheets += std::string(79, '=') + "\n" + PlayLine(g, kPaperColumns) + "\n";
      sheets += std::string(79, '=') + "\n" + kFooter + "\n" + std::string(79, '=') + "\n\f";
    }
    EXPECT_EQ(Read(paper), sheets);
    printed = sheets;
  }

  {
    SCOPED_TRACE("scores");
    for (const Date& date : kSeason) {
      Menu(6, "Choose a date for score update");
      tmux.Keys(Item(date.day));
      Step("", "SCORE ?");
      if (date.day == 1) tmux.Line("31");  // refused with the bell, and asked again
      for (const SeasonGame& g : date.games) {
        tmux.Line(std::to_string(g.awayRuns));
        tmux.Line(std::to_string(g.homeRuns));
      }
      AtMenu();
    }
    EXPECT_EQ(ReadFile(tmux.Folder() / "BASESCH.D91"), SeasonRecords());
  }

  {
    SCOPED_TRACE("the graded date");
    const std::size_t d = 7;  // the fourteen games of 04-20-1991
    const Date& date = kSeason[d];
    ASSERT_EQ(date.games.size(), 14u);
    Menu(7, "Season scoreboard, night games only");
    Step("1", "Choose a date to review");
    tmux.Keys(Item(date.day));
    Step("", "Enter for menu?");
    const Listing listing = DateListing(date.games, first[d]);
    std::vector<std::string> expected = {
        "BASEBALL review  of  " + DateText(date.day) + " " + Number(14) + " GAMES", "",
        AtColumns({{1, "RECORD #"},
                   {14, "AWAY"},
                   {25, "HOME"},
                   {36, "LINE"},
                   {44, "TOTAL"},
                   {53, "PLAYS"},
                   {62, "OVER/UNDER"}}),
        std::string(78, '=')};
    for (const std::string& line : listing.lines) expected.push_back(WithoutTrailingBlanks(line));
    expected.push_back(std::string(78, '='));
    expected.push_back("");
    // The percentage: the share as a single-precision number, times 1000 rounded the same way,
    // cut to whole tenths.
    const float share =
        static_cast<float>(listing.wins) / static_cast<float>(listing.wins + listing.losses);
    const double percent = std::trunc(static_cast<float>(share * 1000.0f)) / 10;
    std::string tally = Number(listing.wins) + " Wins    " + Number(listing.losses) + " Loses ";
    tally.resize(28, ' ');  // the next print zone, at column 29
    EXPECT_EQ(Number(percent), " 45.4 ");
    expected.push_back(tally + Number(percent) + " Percent");
    expected.push_back("");
    expected.push_back("Enter for menu?");
    const auto rows = tmux.Rows();
    ASSERT_GE(rows.size(), expected.size());
    for (std::size_t r = 0; r < expected.size(); ++r)
      EXPECT_EQ(WithoutTrailingBlanks(rows[r]), expected[r]) << "row " << r + 1;
    // By hand: wins ATL-NYY, STL-MON, LAD's side, NYY-KCR's push (a win for the over here) and
    // BOS-MIN; losses LAD-CIN's under, SDP-CHC, MIL-TOR, CAL-BAL, TEX-SEA and HOU's side against
    // NYM. So every grade is there (W, L, P, and CIN-SDP without a result), and 5 / 11 gives
    // 454.5 -> 45.4 percent.
    EXPECT_EQ(listing.wins, 5);
    EXPECT_EQ(listing.losses, 6);
    Step("Enter", "Team Stat Review");
  }

  {
    SCOPED_TRACE("scoreboards");
    // Rows of the board, each with its left (American League) and right (National) category.
    const int kRows[6][3] = {{9, 9, 3},  {11, 10, 4}, {13, 7, 1},
                             {15, 8, 2}, {17, 11, 5}, {19, 12, 6}};
    const struct {
      const char* key;
      int selection;
      const char* title;
    } kBoards[] = {{"3", 0, " DAY & NIGHT "}, {"4", 1, " DAY GAMES "}, {"5", -1, " NIGHT GAMES "}};
    int counted = 0;
    for (const auto& kind : kBoards) {
      SCOPED_TRACE(kind.title);
      Menu(7, "Season scoreboard, night games only");
      Step(kind.key, kind.title);
      const Board board = Scoreboard(kind.selection);
      const auto rows = tmux.Rows();
      for (const auto& [row, left, right] : kRows) {
        for (const auto& [category, column] : {std::pair{left, 17}, std::pair{right, 53}}) {
          const int wins = board.wins[category], losses = board.losses[category];
          counted += wins + losses;
          EXPECT_EQ(TextAt(rows, row, column, 4), RightAligned(wins, 4)) << "category " << category;
          EXPECT_EQ(TextAt(rows, row, column + (column == 17 ? 8 : 7), 4), RightAligned(losses, 4))
              << "category " << category;
          EXPECT_EQ(TextAt(rows, row, column + (column == 17 ? 16 : 15), 6),
                    BoardPercent(wins, losses))
              << "category " << category;
        }
      }
      EXPECT_EQ(TextAt(rows, 21, 60, static_cast<int>(std::string(kind.title).size())), kind.title);
      EXPECT_EQ(TextAt(rows, 23, 15, 10), "04-08-1991");
      EXPECT_EQ(TextAt(rows, 23, 32, 10), DateText(kSeason.back().day));
      // Its units and rule pages, then back to the menu from the last.
      ExpectUnitsPage(kind.selection);
      Step("Enter", "Team Stat Review");
    }
    EXPECT_GT(counted, 0);
    // By hand, all games (a push is a loss; BOS-MIN and CHC-ATL have no line or total; CIN-SDP
    // has no result; five games have no play):
    //   NL under       W NYM-STL                  L SDP-CHC, CIN-CHC (push)
    //   NL strong under W PIT-PHI, STL-MON        L LAD-CIN, CHC-CIN
    //   NL over        W SFG-LAD
    //   NL strong over                            L CHC-CIN, PHI-PIT
    //   NL away side   W NYM, LAD                 L CHC
    //   NL home side   W HOU (SDP-HOU)            L CIN (CHC-CIN), HOU (NYM-HOU)
    //   AL under       W CWS-KCR, CLE-DET         L CAL-OAK
    //   AL strong under W DET-OAK, TEX-MIN, ATL-NYY
    //                  L NYY-MIN, BOS-SEA (push), MIL-TOR, CAL-BAL, TEX-SEA
    //   AL strong over W BAL-TOR                  L NYY-KCR (push)
    const Board all = Scoreboard(0);
    EXPECT_EQ(std::vector<int>(all.wins + 1, all.wins + 13),
              (std::vector<int>{1, 2, 1, 0, 2, 1, 2, 3, 0, 1, 0, 0}));
    EXPECT_EQ(std::vector<int>(all.losses + 1, all.losses + 13),
              (std::vector<int>{2, 2, 0, 2, 1, 2, 1, 5, 0, 1, 0, 0}));
    // The money of all games by hand (a total win is 10/11, a push 0 and not risked):
    //   NL under        10/11 - 1 = -1/11 over 2 risked                    -0.1   -4.5%
    //   NL strong under 2 x 10/11 - 2 = -2/11 over 4                       -0.2   -4.5%
    //   NL over         10/11 over 1                                        0.9   90.9%
    //   NL strong over  -2 over 2                                          -2.0 -100.0%
    //   NL visitor side NYM and LAD at +150 win 3/2 each, CHC loses: 2
    //                   over 3                                              2.0   66.7%
    //   NL home side    HOU at -120 wins 100/120, CIN and HOU lose: -7/6
    //                   over 3 = -38.88..                                  -1.2  -38.9%
    //   AL under        2 x 10/11 - 1 = 9/11 over 3 = 27.27..               0.8   27.3%
    //   AL strong under 3 x 10/11 - 4 = -14/11 over 7 = -18.18..           -1.3  -18.2%
    //   AL strong over  10/11, the push risks nothing                       0.9   90.9%
    //   AL over and both AL sides: no play, nothing risked                  0.0    0.0%
    const MoneyBoard money = UnitsBoard(0);
    const std::vector<std::vector<std::string>> byCategory = {
        {},
        {"3", "1", "1", "1", "-0.1", "-4.5%"},
        {"4", "2", "2", "0", "-0.2", "-4.5%"},
        {"1", "1", "0", "0", "0.9", "90.9%"},
        {"2", "0", "2", "0", "-2.0", "-100.0%"},
        {"3", "2", "1", "0", "2.0", "66.7%"},
        {"3", "1", "2", "0", "-1.2", "-38.9%"},
        {"3", "2", "1", "0", "0.8", "27.3%"},
        {"8", "3", "4", "1", "-1.3", "-18.2%"},
        {"0", "0", "0", "0", "0.0", "0.0%"},
        {"2", "1", "0", "1", "0.9", "90.9%"},
        {"0", "0", "0", "0", "0.0", "0.0%"},
        {"0", "0", "0", "0", "0.0", "0.0%"}};
    for (int k = 1; k <= 12; ++k)
      EXPECT_EQ(MoneyFields(money.categories[k].Plays(), money.categories[k]), byCategory[k])
          << "category " << k;
    // Each rule by hand, from the rules written beside every game; all 31 games are evaluated,
    // CIN-SDP's N4 fires without a result and BOS-MIN's A5 and CHC-ATL's N1 without a line.
    //   N5: NYM-STL under and side win (10/11 + 3/2), LAD-CIN's side wins 3/2 and its under
    //       loses, CHC-CIN's under and side lose: 10/11 over 6 risked = 15.15..   0.9  15.2%
    //   A1: CWS-KCR wins, NYY-MIN and MIL-TOR lose: -12/11 over 3             -1.1 -36.4%
    //   A3 and A6: TEX-MIN wins, NYY-MIN, MIL-TOR, TEX-SEA lose: -23/11 over 4  -2.1 -52.3%
    //   A7: three wins, two losses: 8/11 over 5 = 14.54..                      0.7  14.5%
    const RuleBoard rules = RulesBoard(0);
    const std::vector<std::vector<std::string>> byRule = {
        {"3", "0", "1", "1", "-1.0", "-100.0%"}, {"2", "0", "2", "0", "-2.0", "-100.0%"},
        {"4", "2", "2", "0", "-0.2", "-4.5%"},   {"2", "1", "0", "0", "0.9", "90.9%"},
        {"3", "3", "3", "0", "0.9", "15.2%"},    {"1", "0", "1", "0", "-1.0", "-100.0%"},
        {"3", "1", "2", "0", "-1.2", "-38.9%"},  {"3", "1", "2", "0", "-1.1", "-36.4%"},
        {"2", "1", "0", "1", "0.9", "90.9%"},    {"4", "1", "3", "0", "-2.1", "-52.3%"},
        {"2", "0", "2", "0", "-2.0", "-100.0%"}, {"3", "0", "1", "1", "-1.0", "-100.0%"},
        {"4", "1", "3", "0", "-2.1", "-52.3%"},  {"5", "3", "2", "0", "0.7", "14.5%"},
        {"3", "2", "1", "0", "0.8", "27.3%"}};
    for (int r = 0; r < kRules; ++r)
      EXPECT_EQ(MoneyFields(rules.fired[r], rules.plays[r]), byRule[static_cast<std::size_t>(r)])
          << "rule " << r + 1;
    EXPECT_EQ(rules.evaluated, 31);
  }

  {
    SCOPED_TRACE("match-up history");
    Menu(7, "Season scoreboard, night games only");
    Step("2", "return to menu.");
    Step("Enter", "Pick the first team");
    Step(Item(CHC), "Pick the second team");
    Step(Item(CIN), " Under");
    int overs = 0, unders = 0;
    std::vector<std::string> lines;
    for (const Date& date : kSeason)
      for (const SeasonGame& g : date.games) {
        const bool pair = (g.away == CHC && g.home == CIN) || (g.away == CIN && g.home == CHC);
        if (!pair || g.awayRuns == g.homeRuns) continue;
        const int runs = g.awayRuns + g.homeRuns;
        if (g.total >= 40 && g.total <= 160) {
          if (runs * 10 > g.total) ++overs;
          if (runs * 10 < g.total) ++unders;
        }
        lines.push_back(Padded(kTeams[g.away].name, 22) + RightAligned(g.awayRuns, 4) + "  at  " +
                        Padded(kTeams[g.home].name, 22) + RightAligned(g.homeRuns, 4) + " " +
                        Chopped(Number(g.line)) + " " + Chopped(Number(Runs(g.total))));
      }
    // By hand: 4-2 under 7, 1-8 over 6.5, and 5-2 on 7 for neither.
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(overs, 1);
    EXPECT_EQ(unders, 1);
    const auto rows = tmux.Rows();
    std::string heading = "1991 match-up of Chicago Cubs vs Cincinnati Reds";
    heading.resize(56, ' ');  // the next print zone, at column 57
    EXPECT_EQ(WithoutTrailingBlanks(rows[17]),
              heading + Number(overs) + " Over " + Number(unders) + " Under");
    const std::string screen = tmux.Screen();
    std::size_t last = 0;
    for (const std::string& line : lines) {
      const std::size_t at = screen.find(line);
      EXPECT_NE(at, std::string::npos) << line << "\n" << screen;
      EXPECT_GT(at, last) << "in the order of the game file: " << line;
      last = at;
    }
    Step("Enter", "Team Stat Review");
  }

  {
    SCOPED_TRACE("match-up and its printed summary");
    Menu(2, "SELECT AWAY TEAM");
    Step(Item(CHC), "SELECT HOME TEAM");
    Step(Item(CIN), "Day or night");
    tmux.Line("d");
    Step("", "CHC at CIN");
    const auto rows = tmux.Rows();
    EXPECT_EQ(TextAt(rows, 3, 31, 3), "Day");
    EXPECT_EQ(TextAt(rows, 3, 44, 10), "Artificial");
    for (const int column : {18, 40}) EXPECT_EQ(TextAt(rows, 7, column, 3), "Day");
    for (const int column : {26, 47}) EXPECT_EQ(TextAt(rows, 7, column, 3), "Art");
    // CHC on the road, by day, on turf; CIN at home, by day, on turf: the figures written above.
    const char* situations[4][6] = {{"45.0", "52.0", "48.0", "60.0", "61.0", "62.0"},
                                    {"47.0", "54.0", "50.0", "62.0", "63.0", "64.0"},
                                    {"49.0", "57.0", "52.0", "64.0", "65.0", "66.0"},
                                    // means: 141 x 10 / 3 = 470; 163 x 10 / 3 = 543.3 -> 543;
                                    // 150 -> 500; 186 -> 620; 189 -> 630; 192 -> 640
                                    {"47.0", "54.3", "50.0", "62.0", "63.0", "64.0"}};
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 6; ++c)
        EXPECT_EQ(TextAt(rows, r < 3 ? 9 + r : 13, 12 + 7 * c, 4), situations[r][c])
            << "row " << (r < 3 ? 9 + r : 13) << " column " << 12 + 7 * c;
    // Head to head: 3-1 is 75.0/25.0; 1-2 is 333.3 tenths -> 33.3 and 66.7; 2-0 is 100.0 and 0.0.
    const char* headToHead[3][4] = {{" 3 ", " 1 ", "75.0", "25.0"},
                                    {" 1 ", " 2 ", "33.3", "66.7"},
                                    {" 2 ", " 0 ", "%100.0", " 0.0"}};
    for (int b = 0; b < 3; ++b) {
      EXPECT_EQ(TextAt(rows, 19 + b, 17, 3), headToHead[b][0]);
      EXPECT_EQ(TextAt(rows, 19 + b, 24, 3), headToHead[b][1]);
      EXPECT_EQ(TextAt(rows, 19 + b, 44, static_cast<int>(std::string(headToHead[b][2]).size())),
                headToHead[b][2]);
      EXPECT_EQ(TextAt(rows, 19 + b, 56, 4), headToHead[b][3]);
    }
    // Sums 6 and 3; means 208.3 x 10 / 3 = 694.3 -> 69.4 and 91.7 x 10 / 3 = 305.7 -> 30.6.
    EXPECT_EQ(TextAt(rows, 23, 16, 3), " 6 ");
    EXPECT_EQ(TextAt(rows, 23, 25, 3), " 3 ");
    EXPECT_EQ(TextAt(rows, 23, 44, 4), "69.4");
    EXPECT_EQ(TextAt(rows, 23, 56, 4), "30.6");
    // Ratings: (47.0 + 54.3 + 50.0 + 69.4) x 10 / 4 = 551.75 -> 55.2;
    // (62.0 + 63.0 + 64.0 + 30.6) x 10 / 4 = 549 -> 54.9.
    EXPECT_EQ(TextAt(rows, 7, 67, 4), "55.2");
    EXPECT_EQ(TextAt(rows, 9, 67, 4), "54.9");
    // CHC's totals at CIN: 8.5, 9.0, 9.2; 267 / 3 = 89 -> 8.9.
    EXPECT_EQ(TextAt(rows, 18, 71, 4), " 8.5");
    EXPECT_EQ(TextAt(rows, 19, 71, 4), " 9.0");
    EXPECT_EQ(TextAt(rows, 20, 71, 4), " 9.2");
    EXPECT_EQ(TextAt(rows, 22, 71, 4), " 8.9");

    Step("Enter", "Esc team stat review");
    Step("Enter", "Print the summary?");
    Step("Enter", "Enter another match-up");
    const auto summary = tmux.Rows();
    EXPECT_EQ(TextAt(summary, 16, 42, 12), "Chicago Cubs");
    EXPECT_EQ(TextAt(summary, 16, 66, 6), " 55.2 ");
    EXPECT_EQ(TextAt(summary, 17, 42, 15), "Cincinnati Reds");
    EXPECT_EQ(TextAt(summary, 17, 66, 6), " 54.9 ");
    EXPECT_EQ(TextAt(summary, 20, 54, 5), " 8.9 ");
    EXPECT_EQ(TextAt(summary, 21, 42, 3), "Day");
    EXPECT_EQ(TextAt(summary, 22, 42, 10), "Artificial");
    printed += AtColumns({{1, "Chicago Cubs"}, {23, " 55.2 %"}, {32, "Day"}}) + "\n" +
               AtColumns({{1, "Cincinnati Reds"},
                          {23, " 54.9 %"},
                          {32, "Artificial "},
                          {50, " Ave total =  8.9 "}}) +
               "\n" + std::string(77, '=') + "\n";
    EXPECT_EQ(Read(paper), printed);
    Step("Escape", "Team Stat Review");
  }

  {
    SCOPED_TRACE("stat review");
    Menu(1, "Pick a team to review");
    Step(Item(CIN), "NL - West");
    const auto rows = tmux.Rows();
    EXPECT_EQ(TextAt(rows, 2, 13, 15), "Cincinnati Reds");
    EXPECT_EQ(TextAt(rows, 3, 30, 10), "Artificial");
    // Every NL team's average total at CIN, blocks 3 to 5: 7.0 + team / 10, 2 more a block,
    // CHC's own 8.5, 9.0 and 9.2.
    for (int b = 3; b <= 5; ++b)
      for (int o = 1; o <= 12; ++o) {
        const int tenths = o == CHC ? (b == 3 ? 85 : b == 4 ? 90 : 92) : 70 + o + 20 * (b - 3);
        char figure[8];
        std::snprintf(figure, sizeof figure, "%4.1f", tenths / 10.0);
        EXPECT_EQ(TextAt(rows, 8 + 2 * (b - 3), 16 + 5 * (o - 1), 4), figure)
            << "block " << b << " team " << o;
      }
    // CIN's own figures, blocks 2 to 4: home, road, day, night, grass, turf.
    const char* own[3][6] = {{"62.0", "45.5", "63.0", "50.5", " 0.0", "64.0"},
                             {"64.0", "47.5", "65.0", "52.5", " 0.0", "66.0"},
                             {"58.1", "39.2", "61.3", "40.8", " 0.0", "57.7"}};
    for (int b = 0; b < 3; ++b)
      for (int c = 0; c < 6; ++c)
        EXPECT_EQ(TextAt(rows, 19 + 2 * b, 16 + 10 * c, 4), own[b][c])
            << "block " << b + 2 << " figure " << c + 1;
    Step("Escape", "Team Stat Review");
  }

  {
    SCOPED_TRACE("corrections");
    // Every kind on the one game of 04-21-1991, record 29: CLE at DET by day, -105, 8.5, 3-5.
    const std::size_t d = 8;
    const int record = first[d];
    auto toChange = [&](int entry, const std::string& expected) {
      Menu(8, "Choose a date to correct");
      tmux.Keys(Item(kSeason[d].day));
      Step("", "Enter when game to correct is highlighted");
      Step(Item(1), "Highlight your selection then press enter");
      std::string keys;
      for (int i = 1; i < entry; ++i) keys += "Down ";
      Step(keys + "Enter", expected);
    };
    auto more = [&]() { Step("", "ENTER for more corrections"); };
    toChange(1, "Select team");
    Step(Item(NYY), "ENTER for more corrections");
    Step("Escape", "Team Stat Review");
    toChange(2, "NEW AWAY SCORE ?");
    tmux.Line("4");
    more();
    Step("Escape", "Team Stat Review");
    toChange(3, "Select team");
    Step(Item(BOS), "ENTER for more corrections");
    Step("Escape", "Team Stat Review");
    toChange(4, "NEW HOME SCORE ?");
    tmux.Line("9");
    more();
    Step("Escape", "Team Stat Review");
    toChange(5, "-115");
    Step(Item(MoneyLineItem(-130)), "ENTER for more corrections");
    Step("Escape", "Team Stat Review");
    toChange(6, "No total");
    Step(Item(TotalItem(95)), "ENTER for more corrections");
    Step("Escape", "Team Stat Review");
    // The game list shows the six changes before the last one.
    Menu(8, "Choose a date to correct");
    tmux.Keys(Item(kSeason[d].day));
    Step("", "Enter when game to correct is highlighted");
    const std::string entry = " " + std::to_string(record) + "  " + Padded("New York Yankees", 22) +
                              RightAligned(4, 4) + "  at  " + Padded("Boston Red Sox", 22) +
                              RightAligned(9, 4) + " -130  9.5";
    EXPECT_NE(tmux.Screen().find(entry), std::string::npos) << entry << "\n" << tmux.Screen();
    Step(Item(1), "Highlight your selection then press enter");
    Step("Down Down Down Down Down Down Enter", "<D>ay or <N>ight ?");
    tmux.Line("n");
    more();
    Step("Escape", "Team Stat Review");
  }

  Step("Right Enter", "status=0");
  // Nothing else moved: the plays stay as predicted, the index as built, the paper as printed.
  Bytes season = SeasonRecords();
  const Bytes corrected = Le({NYY, 4, BOS, 9, -1300, 95, 0, 14, -1, 0, 0});
  std::copy(corrected.begin(), corrected.end(), season.begin() + 22 * (first[8] - 1));
  EXPECT_EQ(ReadFile(tmux.Folder() / "BASESCH.D91"), season);
  EXPECT_EQ(ReadFile(tmux.Folder() / "BASEDEX.D91"), index);
  EXPECT_EQ(Read(paper), printed);
}

}  // namespace
}  // namespace dugout::e2e
