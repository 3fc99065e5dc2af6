// The real binary killed with SIGKILL at random moments while keys are typed into schedule
// building, line input, score update and corrections, or while `dugout import` appends a CSV of
// many games. After every kill the season files must be whole records, every usable index record
// must lie inside the game file, and nothing the screen had confirmed may be missing: a game whose
// "GAME #" was shown, the lines or scores of a game once the next game (or the menu) was on the
// screen, a correction once the question after it was. A correction is in whole or not at all,
// and no other game changes. An import that exited 0 before the kill is there whole; one killed
// leaves the old records as they were and a season the program takes another import on.
//
// The rounds come from a seeded generator: the activity, the date, the games and values typed,
// the pauses between keys and the key after which the program is killed (for an import, the
// rows and the time after its start). The moment the kill
// lands in the program still depends on how fast the machine runs it, so a seed reproduces the
// script, not the exact instant. DUGOUT_CRASH_SEED and DUGOUT_CRASH_ROUNDS choose another seed
// or a longer run; a failure names the seed and the round.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/SeasonBytes.h"
#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

constexpr int kIndexRecord = 4, kGameRecord = 22;
constexpr int kMostGamesTyped = 5;  // teams 1..10, all National League: no inter-league warning

// The full names of teams 1..10, which the line and score screens show for the game on screen.
const char* const kTeamNames[] = {
    "Atlanta Braves",      "Chicago Cubs",       "Cincinnati Reds", "Houston Astros",
    "Los Angeles Dodgers", "Montreal Expos",     "New York Mets",   "Philadelphia Phillies",
    "Pittsburgh Pirates",  "St. Louis Cardinals"};

struct Game {
  int away = 0, awayScore = 0, home = 0, homeScore = 0, line = 0, total = 0, dayGame = 0, day = 0,
      totalPlay = 0, sidePlay = 0, reserved = 0;
  friend bool operator==(const Game&, const Game&) = default;
};
struct IndexRecord {
  int first = 0, count = 0;
  friend bool operator==(const IndexRecord&, const IndexRecord&) = default;
};

int Field(const Bytes& bytes, std::size_t at) {
  return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
}
void PutFields(Bytes& bytes, std::initializer_list<int> fields) {
  for (int f : fields) {
    bytes.push_back(static_cast<unsigned char>(f & 0xFF));
    bytes.push_back(static_cast<unsigned char>((f >> 8) & 0xFF));
  }
}

// The season as the files hold it.
struct SeasonOnDisk {
  std::vector<IndexRecord> index;
  std::vector<Game> games;
  std::size_t indexLength = 0, gamesLength = 0;

  static SeasonOnDisk Read(const std::filesystem::path& folder) {
    SeasonOnDisk season;
    auto slurp = [](const std::filesystem::path& path) {
      std::ifstream in(path, std::ios::binary);
      return Bytes(std::istreambuf_iterator<char>(in), {});
    };
    const Bytes index = slurp(folder / "BASEDEX.D91");
    const Bytes games = slurp(folder / "BASESCH.D91");
    season.indexLength = index.size();
    season.gamesLength = games.size();
    for (std::size_t at = 0; at + kIndexRecord <= index.size(); at += kIndexRecord)
      season.index.push_back({Field(index, at), Field(index, at + 2)});
    for (std::size_t at = 0; at + kGameRecord <= games.size(); at += kGameRecord) {
      Game g;
      int* fields[] = {&g.away,    &g.awayScore, &g.home,      &g.homeScore, &g.line,    &g.total,
                       &g.dayGame, &g.day,       &g.totalPlay, &g.sidePlay,  &g.reserved};
      for (std::size_t f = 0; f < 11; ++f) *fields[f] = Field(games, at + 2 * f);
      season.games.push_back(g);
    }
    return season;
  }

  void Write(const std::filesystem::path& folder) const {
    Bytes index, games;
    for (const IndexRecord& r : this->index) PutFields(index, {r.first, r.count});
    for (const Game& g : this->games) {
      PutFields(games, {g.away, g.awayScore, g.home, g.homeScore, g.line, g.total, g.dayGame, g.day,
                        g.totalPlay, g.sidePlay, g.reserved});
    }
    std::ofstream(folder / "BASEDEX.D91", std::ios::binary)
        .write(reinterpret_cast<const char*>(index.data()),
               static_cast<std::streamsize>(index.size()));
    std::ofstream(folder / "BASESCH.D91", std::ios::binary)
        .write(reinterpret_cast<const char*>(games.data()),
               static_cast<std::streamsize>(games.size()));
  }

  // The game record after the last game of the last date: where the next date starts.
  int NextFree() const { return index.empty() ? 1 : index.back().first + index.back().count; }
};

// What one round typed, and the values it meant to store.
enum class Activity { kSchedule, kLines, kScores, kCorrections, kImport };
constexpr int kActivities = 5;
// An import adds this many dates at most, each of 1 to kMostGamesTyped games in the form
// schedule rounds type (game j is team 2j - 1 at team 2j), so the other rounds work on them alike.
constexpr int kMostDatesImported = 8;
struct Round {
  Activity activity = Activity::kSchedule;
  int day = 0;                    // the date worked on
  int game = 0;                   // corrections: the game of the date corrected, from 1
  std::vector<Game> typed;        // schedule: the games; lines and scores: the new values per game;
                                  // corrections: the corrected game whole
  std::vector<std::string> keys;  // tmux key names or, after "=", literal text
  std::vector<int> storing;       // the keys after which the program writes a record
  std::string csv;                // import: the file's text
  bool refused = false;           // import: a bad last row, so nothing may be written
};

// The money-line list starts on item 22 (-115) and the total list on item 8 (8.5), unless line
// input finds the game's stored value among their items.
int MoneyLineOfItem(int item) {
  if (item <= 24) return -220 + 5 * (item - 1);
  if (item <= 49) return 100 + 5 * (item - 25);
  return 99;
}
int TotalOfItem(int item) {  // in tenths
  return item <= 19 ? 45 + 5 * item : 990;
}
int MoneyLineItemOf(int tenths) {
  for (int item = 1; item <= 50; ++item) {
    if (MoneyLineOfItem(item) * 10 == tenths) return item;
  }
  return 22;
}
int TotalItemOf(int tenths) {
  for (int item = 1; item <= 20; ++item) {
    if (TotalOfItem(item) == tenths) return item;
  }
  return 8;
}

class CrashConsistency : public ::testing::Test {
 protected:
  TmuxSession tmux{"crash"};
  std::mt19937 random_;
  pid_t pid_ = 0;

  // The generator's numbers are fixed by the standard, and so is this mapping, so a seed gives
  // the same script with any library.
  int Uniform(int low, int high) {
    return low + static_cast<int>(random_() % static_cast<unsigned>(high - low + 1));
  }

  // Starts the program in the pane, with the arguments given (none: the screens).
  void Respawn(const std::string& arguments = "") {
    const std::string pidFile = (tmux.Folder() / "dugout.pid").string();
    std::filesystem::remove(pidFile);
    tmux.Tmux("respawn-pane -k -t main " +
              Quote("cd " + Quote(tmux.Folder().string()) + " && echo $$ > " + pidFile +
                    " && exec env LANG=C.UTF-8 LC_ALL=C.UTF-8 DUGOUT_DATA=" + DUGOUT_SHARE_DIR +
                    " " + DUGOUT_BINARY + (arguments.empty() ? "" : " " + arguments)));
    pid_ = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pid_ <= 0 && std::chrono::steady_clock::now() < deadline) {
      std::ifstream in(pidFile);
      if (!(in >> pid_)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  bool PaneDead() const { return tmux.Format("#{pane_dead}") == "1"; }

  void Kill() {
    ::kill(pid_, SIGKILL);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!PaneDead() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // Sends one key and keeps a running mean of how long a key takes to go out, which is about
  // when the program starts acting on it.
  void Send(const std::string& key) {
    const auto start = std::chrono::steady_clock::now();
    if (key.rfind('=', 0) == 0) {
      tmux.Type(key.substr(1));
    } else {
      tmux.Keys(key);
    }
    const double micros =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    sendMicros_ = sendMicros_ == 0 ? micros : 0.9 * sendMicros_ + 0.1 * micros;
  }
  double sendMicros_ = 0;

  // Runs `dugout import` of the round's rows and kills it a random time after it starts, from
  // at once to a little past how long an import has taken to end by itself. True when it exited
  // 0 before the kill came.
  bool KillImport(const Round& round) {
    std::ofstream(tmux.Folder() / "games.csv", std::ios::binary) << round.csv;
    const auto delay = std::chrono::microseconds(
        static_cast<long>((importMicros_ == 0 ? 20000 : importMicros_) * Uniform(0, 130) / 100));
    Respawn("import games.csv");
    // With no process id, kill would reach this whole process group.
    if (pid_ <= 0) return false;
    const auto start = std::chrono::steady_clock::now();
    bool ended = false;
    while (!(ended = ::kill(pid_, 0) != 0) && std::chrono::steady_clock::now() - start < delay) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (ended) {
      const double micros =
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
              .count();
      importMicros_ = importMicros_ == 0 ? micros : 0.8 * importMicros_ + 0.2 * micros;
    }
    Kill();
    EXPECT_TRUE(PaneDead()) << "the import outlived SIGKILL";
    if (!ended) return false;
    const std::string status = tmux.Format("#{pane_dead_status}");
    EXPECT_TRUE(status == (round.refused ? "1" : "0"))
        << "the import ended by itself with status '" << status << "'\n"
        << tmux.Screen();
    return status == "0";
  }
  double importMicros_ = 0;

  // Games a stopped write left past the last indexed one are refused by the next write, so the
  // next round starts from `repair --drop-unindexed`, which leaves the games the index names as
  // they were; a season with none left over is not touched.
  bool DropWhatNoDateNames(const SeasonOnDisk& after) {
    const std::size_t named = static_cast<std::size_t>(after.NextFree() - 1) * kGameRecord;
    if (after.gamesLength <= named) return true;
    ++dropped_;
    const std::string command = "cd " + Quote(tmux.Folder().string()) + " && " + DUGOUT_BINARY +
                                " repair --drop-unindexed >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    const SeasonOnDisk now = SeasonOnDisk::Read(tmux.Folder());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && now.gamesLength == named &&
           now.indexLength == after.indexLength;
  }
  int dropped_ = 0;

  // The season as the program judges it before an import: `import --check` of no rows.
  bool SeasonTakesAnImport() const {
    std::ofstream(tmux.Folder() / "none.csv")
        << "date,away,home,daynight,line,total,away_score,home_score\n";
    const std::string command = "cd " + Quote(tmux.Folder().string()) + " && " + DUGOUT_BINARY +
                                " import none.csv --check >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  Round Plan(const SeasonOnDisk& season) {
    Round round;
    const int lastDay = static_cast<int>(season.index.size());
    // Schedule building about half the time: it writes two files, in an order that matters.
    // An import a quarter of the time; of the rest, schedule building about half.
    constexpr int kScreenActivities = kActivities - 1;
    int choice = Uniform(0, 3) == 0 ? static_cast<int>(Activity::kImport)
                 : lastDay == 0
                     ? 0
                     : std::max(Uniform(-(kScreenActivities - 1), kScreenActivities - 1), 0);
    // A correction needs a date with games; a date killed before its first game has none.
    const bool anyGames = std::any_of(season.index.begin(), season.index.end(),
                                      [](const IndexRecord& r) { return r.count >= 1; });
    if (choice == static_cast<int>(Activity::kCorrections) && !anyGames) choice = 0;
    round.activity = static_cast<Activity>(choice);
    if (round.activity == Activity::kImport) return PlanImport(lastDay, round);
    auto add = [&](const std::string& key, int times = 1) {
      for (int i = 0; i < times; ++i) round.keys.push_back(key);
    };
    if (round.activity == Activity::kCorrections) return PlanCorrection(season, round, add);
    if (round.activity == Activity::kSchedule) {
      round.day = lastDay + 1;
      add("Down", 2), add("Enter");  // Schedule
      add("Enter");                  // the first date offered: the day after the last one
      const int games = Uniform(1, kMostGamesTyped);
      for (int j = 1; j <= games; ++j) {
        Game game{.away = 2 * j - 1, .home = 2 * j, .dayGame = Uniform(0, 1), .day = round.day};
        round.typed.push_back(game);
        add("Home"), add("Down", game.away - 1), add("Enter");
        add("Home"), add("Down", game.home - 1), add("Enter");
        add(game.dayGame == 1 ? "=d" : "=n");
        add("Enter");  // stored
        round.storing.push_back(static_cast<int>(round.keys.size()));
      }
      add("Escape");  // the date is finished
      return round;
    }
    // Line input and score update open on the last date; Up reaches the earlier ones.
    round.day = Uniform(1, lastDay);
    add("Down", round.activity == Activity::kLines ? 3 : 5), add("Enter");
    add("Up", lastDay - round.day), add("Enter");
    const IndexRecord date = season.index[static_cast<std::size_t>(round.day - 1)];
    for (int j = 0; j < date.count; ++j) {
      Game values;
      if (round.activity == Activity::kLines) {
        // The lists open on the game's stored values; the moves stay inside the lists.
        const Game& stored = season.games[static_cast<std::size_t>(date.first + j - 1)];
        const int lineStart = MoneyLineItemOf(stored.line), totalStart = TotalItemOf(stored.total);
        const int lineItem = std::clamp(lineStart + Uniform(-5, 5), 1, 50);
        const int totalItem = std::clamp(totalStart + Uniform(-3, 3), 1, 20);
        values.line = MoneyLineOfItem(lineItem) * 10;
        values.total = TotalOfItem(totalItem);
        const int lineMoves = lineItem - lineStart, totalMoves = totalItem - totalStart;
        add(lineMoves < 0 ? "Up" : "Down", std::abs(lineMoves)), add("Enter");
        add(totalMoves < 0 ? "Up" : "Down", std::abs(totalMoves)), add("Enter");
        round.storing.push_back(static_cast<int>(round.keys.size()));
      } else {
        values.awayScore = Uniform(0, 15);
        values.homeScore = Uniform(0, 15);
        add("=" + std::to_string(values.awayScore)), add("Enter");
        add("=" + std::to_string(values.homeScore)), add("Enter");
        round.storing.push_back(static_cast<int>(round.keys.size()));
      }
      round.typed.push_back(values);
    }
    return round;
  }

  // Rows for the days after the last one, as `dugout import` reads them: a day or night game with
  // a line and total, some with scores; now and then a last row that cannot be read.
  Round PlanImport(int lastDay, Round& round) {
    round.day = lastDay + 1;
    std::ostringstream csv;
    csv << "date,away,home,daynight,line,total,away_score,home_score\n";
    const int dates = Uniform(2, kMostDatesImported);
    for (int d = 0; d < dates; ++d) {
      const int day = round.day + d;
      const int games = Uniform(1, kMostGamesTyped);
      for (int j = 1; j <= games; ++j) {
        Game game{.away = 2 * j - 1, .home = 2 * j, .dayGame = Uniform(0, 1), .day = day};
        const int lineMoves = Uniform(-5, 5), totalMoves = Uniform(-3, 3);
        game.line = MoneyLineOfItem(22 + lineMoves) * 10;
        game.total = 45 + 5 * (8 + totalMoves);
        const bool scored = Uniform(0, 1) == 1;
        if (scored) game.awayScore = Uniform(0, 15), game.homeScore = Uniform(0, 15);
        // The plays are the program's to give; the check compares every other field.
        round.typed.push_back(game);
        const auto [month, date] = DateOfDay(day);
        csv << (month < 10 ? "0" : "") << month << '-' << (date < 10 ? "0" : "") << date << "-1991"
            << ',' << game.away << ',' << game.home << ',' << (game.dayGame ? 'D' : 'N') << ','
            << game.line / 10 << ',' << game.total / 10 << (game.total % 10 ? ".5" : "") << ',';
        if (scored) csv << game.awayScore << ',' << game.homeScore;
        csv << (scored ? "\n" : ",\n");
      }
    }
    round.refused = Uniform(0, 5) == 0;
    if (round.refused) csv << "11-31-1991,1,2,N\n";
    round.csv = csv.str();
    return round;
  }

  // The month and day of a season day: day 1 is April 8, 1991.
  static std::pair<int, int> DateOfDay(int day) {
    constexpr int kMonthDays[] = {30, 31, 30, 31, 31, 30, 31, 30};  // April to November
    int month = 4, date = 7 + day;
    for (int m = 0; date > kMonthDays[m]; ++m) date -= kMonthDays[m], ++month;
    return {month, date};
  }

  // One change to one game of a date that has games: a score, the line, the total or the day
  // flag. The teams stay, since the other rounds know a game on screen by its teams.
  template <typename Add>
  Round PlanCorrection(const SeasonOnDisk& season, Round& round, Add add) {
    std::vector<int> days;
    for (std::size_t d = 0; d < season.index.size(); ++d) {
      if (season.index[d].count >= 1) days.push_back(static_cast<int>(d) + 1);
    }
    const int lastDay = static_cast<int>(season.index.size());
    round.day = days[static_cast<std::size_t>(Uniform(0, static_cast<int>(days.size()) - 1))];
    const IndexRecord date = season.index[static_cast<std::size_t>(round.day - 1)];
    round.game = Uniform(1, date.count);
    Game wanted = season.games[static_cast<std::size_t>(date.first + round.game - 2)];
    add("Down", 7), add("Enter");                            // Corrections
    add("Up", lastDay - round.day), add("Enter");            // the date
    add("Home"), add("Down", round.game - 1), add("Enter");  // the game
    // The change menu's entries from the top: away team, away score, home team, home score,
    // line, total, day/night.
    enum { kAwayScore, kHomeScore, kLine, kTotal, kDayNight };
    constexpr int kMenuDowns[] = {1, 3, 4, 5, 6};
    const int change = Uniform(kAwayScore, kDayNight);
    add("Down", kMenuDowns[change]), add("Enter");
    if (change == kAwayScore || change == kHomeScore) {
      const int runs = Uniform(0, 15);
      (change == kAwayScore ? wanted.awayScore : wanted.homeScore) = runs;
      add("=" + std::to_string(runs)), add("Enter");
    } else if (change == kLine) {
      const int moves = Uniform(-5, 5);
      wanted.line = MoneyLineOfItem(22 + moves) * 10;
      add(moves < 0 ? "Up" : "Down", std::abs(moves)), add("Enter");
    } else if (change == kTotal) {
      const int moves = Uniform(-3, 3);
      wanted.total = 45 + 5 * (8 + moves);
      add(moves < 0 ? "Up" : "Down", std::abs(moves)), add("Enter");
    } else {
      wanted.dayGame = Uniform(0, 1);
      add(wanted.dayGame == 1 ? "=d" : "=n"), add("Enter");
    }
    round.storing.push_back(static_cast<int>(round.keys.size()));
    round.typed.push_back(wanted);
    add("Escape");  // back to the menu from the question after the write
    return round;
  }

  // How much of the round the screen has confirmed so far: schedule, the highest "GAME #" shown;
  // lines and scores, the games before the one on screen, or all of them once the menu is back
  // after a game was shown.
  struct Evidence {
    int confirmed = 0;
    bool sawGame = false;
  };
  static void Observe(const std::string& screen, const Round& round, Evidence& evidence) {
    const int games = static_cast<int>(round.typed.size());
    if (round.activity == Activity::kCorrections) {
      if (screen.find("ENTER for more corrections") != std::string::npos) evidence.confirmed = 1;
      return;
    }
    if (round.activity == Activity::kSchedule) {
      const std::size_t at = screen.find("GAME # ");
      if (at != std::string::npos) {
        const int shown = std::atoi(screen.c_str() + at + 7);
        evidence.confirmed = std::max(evidence.confirmed, shown);
      }
      return;
    }
    const char* title = round.activity == Activity::kLines ? "Line input" : "Score update";
    if (screen.find(title) != std::string::npos) {
      for (int j = 1; j <= games; ++j) {
        // Game j of a date built here is team 2j - 1 at team 2j.
        if (screen.find(kTeamNames[2 * j - 2]) != std::string::npos) {
          evidence.sawGame = true;
          evidence.confirmed = std::max(evidence.confirmed, j - 1);
        }
      }
    } else if (evidence.sawGame && screen.find("Team Stat Review") != std::string::npos) {
      evidence.confirmed = games;
    }
  }

  // Checks the files after a kill against the season before the round and what the round typed;
  // empty when they agree, else what is wrong.
  static std::string Check(const SeasonOnDisk& before, const SeasonOnDisk& after,
                           const Round& round, int confirmed) {
    std::ostringstream wrong;
    if (after.indexLength % kIndexRecord != 0) wrong << "the index ends in part of a record; ";
    if (after.gamesLength % kGameRecord != 0) wrong << "the game file ends in part of a record; ";
    const int gameRecords = static_cast<int>(after.games.size());
    for (std::size_t d = 0; d < after.index.size(); ++d) {
      const IndexRecord& r = after.index[d];
      const bool usable = r.first >= 1 && r.count >= 1 && r.count <= 40;
      if (usable && r.first + r.count - 1 > gameRecords) {
        wrong << "day " << d + 1 << "'s games " << r.first << ".." << r.first + r.count - 1
              << " are not all in the game file of " << gameRecords << " records; ";
      }
    }
    const int beforeEnd = before.NextFree() - 1;  // the season's games before the round
    if (round.activity == Activity::kImport) {
      for (int n = 1; n <= beforeEnd && n <= gameRecords; ++n) {
        if (!(after.games[static_cast<std::size_t>(n - 1)] ==
              before.games[static_cast<std::size_t>(n - 1)])) {
          wrong << "game " << n << " of an earlier date changed; ";
        }
      }
      if (beforeEnd > gameRecords) wrong << "stored games are gone; ";
      const std::size_t days = after.index.size();
      if (days < before.index.size() ||
          !std::equal(before.index.begin(), before.index.end(), after.index.begin())) {
        wrong << "earlier index records changed; ";
        return wrong.str();
      }
      // The dates in the order of the rows, each from the game after the one before.
      std::vector<IndexRecord> planned;
      for (std::size_t g = 0, next = static_cast<std::size_t>(before.NextFree());
           g < round.typed.size(); ++g) {
        const int day = round.typed[g].day;
        if (planned.size() < static_cast<std::size_t>(day - round.day + 1)) {
          planned.push_back({static_cast<int>(next + g), 0});
        }
        ++planned.back().count;
      }
      const std::size_t added = days - before.index.size();
      if (round.refused && added > 0) wrong << "a refused import added dates; ";
      if (added > planned.size()) wrong << "more dates than imported; ";
      if (confirmed > 0 && added != planned.size()) {
        wrong << "the import exited 0 with " << added << " of its " << planned.size()
              << " dates in the index; ";
      }
      for (std::size_t d = 0; d < added && d < planned.size(); ++d) {
        const IndexRecord& r = after.index[before.index.size() + d];
        if (!(r == planned[d])) {
          wrong << "imported day " << round.day + static_cast<int>(d) << " is " << r.first << "+"
                << r.count << ", not " << planned[d].first << "+" << planned[d].count << "; ";
          continue;
        }
        for (int j = 0; j < r.count && r.first + j <= gameRecords; ++j) {
          const std::size_t g = static_cast<std::size_t>(r.first - before.NextFree() + j);
          Game stored = after.games[static_cast<std::size_t>(r.first - 1 + j)];
          // The plays are the rules' to give; every field the row gave must be as it said.
          stored.totalPlay = stored.sidePlay = 0;
          if (!(stored == round.typed[g]))
            wrong << "imported game " << g + 1 << " is not its row; ";
        }
      }
      return wrong.str();
    }
    if (round.activity == Activity::kCorrections) {
      if (after.index != before.index) wrong << "the index changed; ";
      if (beforeEnd > gameRecords) wrong << "stored games are gone; ";
      const int corrected =
          before.index[static_cast<std::size_t>(round.day - 1)].first + round.game - 1;
      for (int n = 1; n <= beforeEnd && n <= gameRecords; ++n) {
        const Game& old = before.games[static_cast<std::size_t>(n - 1)];
        const Game& now = after.games[static_cast<std::size_t>(n - 1)];
        if (n != corrected) {
          if (!(now == old)) wrong << "game " << n << " changed, not the one corrected; ";
        } else if (!(now == old) && !(now == round.typed[0])) {
          wrong << "the corrected game " << n << " holds neither its old nor its new values; ";
        } else if (confirmed > 0 && !(now == round.typed[0])) {
          wrong << "the screen confirmed the correction of game " << n << ", the file lacks it; ";
        }
      }
      return wrong.str();
    }
    for (int n = 1; n <= beforeEnd && n <= gameRecords; ++n) {
      const Game& old = before.games[static_cast<std::size_t>(n - 1)];
      const Game& now = after.games[static_cast<std::size_t>(n - 1)];
      if (now == old) continue;
      if (round.activity == Activity::kSchedule) {
        wrong << "game " << n << " of an earlier date changed; ";
        continue;
      }
      // Only the round's own date may change, and only in the round's fields.
      Game masked = now;
      if (round.activity == Activity::kLines) {
        masked.line = old.line, masked.total = old.total;
      } else {
        masked.awayScore = old.awayScore, masked.homeScore = old.homeScore;
      }
      const IndexRecord date = before.index[static_cast<std::size_t>(round.day - 1)];
      if (!(masked == old) || n < date.first || n >= date.first + date.count) {
        wrong << "game " << n << " changed outside the round; ";
      }
    }
    if (beforeEnd > gameRecords) wrong << "stored games are gone; ";

    if (round.activity == Activity::kSchedule) {
      const std::size_t days = after.index.size();
      if (days < before.index.size() ||
          !std::equal(before.index.begin(), before.index.end(), after.index.begin())) {
        wrong << "earlier index records changed; ";
      }
      const int stored = days == before.index.size() + 1 ? after.index.back().count : 0;
      if (days > before.index.size() + 1) wrong << "more than one date was added; ";
      if (stored > 0 && after.index.back().first != before.NextFree()) {
        wrong << "the new date starts at " << after.index.back().first << ", not "
              << before.NextFree() << "; ";
      }
      if (stored < confirmed) {
        wrong << "the screen confirmed " << confirmed << " games, the index counts " << stored
              << "; ";
      }
      if (stored > static_cast<int>(round.typed.size())) wrong << "more games than typed; ";
      for (int j = 0; j < stored && before.NextFree() + j <= gameRecords; ++j) {
        if (!(after.games[static_cast<std::size_t>(before.NextFree() - 1 + j)] ==
              round.typed[static_cast<std::size_t>(j)])) {
          wrong << "new game " << j + 1 << " is not the one typed; ";
        }
      }
      return wrong.str();
    }

    if (after.index != before.index) wrong << "the index changed; ";
    // The games of the date are written in order: some first ones hold the new values, the rest
    // the old, and at least the confirmed ones are new.
    const IndexRecord date = before.index[static_cast<std::size_t>(round.day - 1)];
    int written = 0;
    bool prefix = true;
    for (int j = 0; j < date.count && date.first + j <= gameRecords; ++j) {
      const Game& old = before.games[static_cast<std::size_t>(date.first - 1 + j)];
      const Game& now = after.games[static_cast<std::size_t>(date.first - 1 + j)];
      Game wanted = old;
      if (round.activity == Activity::kLines) {
        wanted.line = round.typed[static_cast<std::size_t>(j)].line;
        wanted.total = round.typed[static_cast<std::size_t>(j)].total;
      } else {
        wanted.awayScore = round.typed[static_cast<std::size_t>(j)].awayScore;
        wanted.homeScore = round.typed[static_cast<std::size_t>(j)].homeScore;
      }
      if (now == wanted && prefix) {
        ++written;
      } else if (now == old) {
        prefix = false;
      } else {
        wrong << "game " << j + 1 << " of day " << round.day << " holds neither its old nor its "
              << "new values; ";
      }
    }
    if (written < confirmed) {
      wrong << "the screen confirmed " << confirmed << " games, " << written
            << " hold what was typed; ";
    }
    return wrong.str();
  }
};

TEST_F(CrashConsistency, KilledAnywhereTheFilesStayWholeAndKeepWhatWasConfirmed) {
  const char* seedSetting = std::getenv("DUGOUT_CRASH_SEED");
  const char* roundsSetting = std::getenv("DUGOUT_CRASH_ROUNDS");
  const unsigned seed =
      seedSetting ? static_cast<unsigned>(std::strtoul(seedSetting, nullptr, 10)) : 19910408u;
  const int rounds = roundsSetting ? std::atoi(roundsSetting) : 30;
  random_.seed(seed);
  tmux.Tmux("set -g remain-on-exit on");

  // Opening day already holds three games.
  SeasonOnDisk season;
  for (int j = 1; j <= 3; ++j) season.games.push_back({.away = 2 * j - 1, .home = 2 * j, .day = 1});
  season.index.push_back({1, 3});
  season.Write(tmux.Folder());

  int kills = 0;
  // Rounds per activity, and how many of them were killed with part of their work confirmed.
  int ofActivity[kActivities] = {}, partway[kActivities] = {}, confirmedCorrections = 0;
  int wholeImports = 0, killedImports = 0, refusedImports = 0;
  for (int r = 1; r <= rounds; ++r) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(r) +
                 " (DUGOUT_CRASH_SEED=" + std::to_string(seed) + " repeats the script)");
    const Round round = Plan(season);
    if (round.activity == Activity::kImport) {
      const SeasonOnDisk onDisk = SeasonOnDisk::Read(tmux.Folder());
      const bool whole = KillImport(round);
      ASSERT_GT(pid_, 0) << "the import did not start";
      ++kills;
      ++ofActivity[static_cast<std::size_t>(Activity::kImport)];
      (round.refused ? refusedImports : whole ? wholeImports : killedImports) += 1;
      const SeasonOnDisk after = SeasonOnDisk::Read(tmux.Folder());
      // Killed with its games written and not (all) its dates: the case the order is for.
      if (!whole && !round.refused && after.gamesLength > onDisk.gamesLength) ++partway[4];
      ASSERT_EQ(Check(season, after, round, whole ? 1 : 0), "")
          << "import of " << round.typed.size() << " games from day " << round.day
          << (whole ? ", which exited 0 before the kill" : ", killed");
      if (round.refused) {
        EXPECT_TRUE(after.index == onDisk.index && after.games == onDisk.games &&
                    after.gamesLength == onDisk.gamesLength)
            << "a refused import changed the files";
      }
      ASSERT_TRUE(DropWhatNoDateNames(after)) << "after the import of day " << round.day;
      ASSERT_TRUE(SeasonTakesAnImport()) << "after the import of day " << round.day;
      season = after;
      season.games.resize(static_cast<std::size_t>(season.NextFree() - 1));
      continue;
    }
    // The kill comes after one of the keys, or once the round has run to its end; half the time
    // after a key that stores a record, where the files change.
    const int killAfter = Uniform(0, 1) == 1 ? round.storing[static_cast<std::size_t>(Uniform(
                                                   0, static_cast<int>(round.storing.size()) - 1))]
                                             : Uniform(1, static_cast<int>(round.keys.size()));
    Respawn();
    ASSERT_GT(pid_, 0) << "the program did not start";
    ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();

    // Half the kills land while the last key is on its way and the program acts on it (storing a
    // record, say): the key takes a few milliseconds to arrive, so the kill is sent from here a
    // random time after the key set off, around the time a key takes. The others come once the
    // screen has been read again.
    const bool tight = Uniform(0, 1) == 1;
    Evidence evidence;
    for (int k = 0; k + (tight ? 1 : 0) < killAfter; ++k) {
      Send(round.keys[static_cast<std::size_t>(k)]);
      std::this_thread::sleep_for(std::chrono::milliseconds(Uniform(0, 12)));
      Observe(tmux.Screen(), round, evidence);
    }
    ASSERT_FALSE(PaneDead()) << "the program ended by itself\n" << tmux.Screen();
    if (tight) {
      const auto delay = static_cast<long>(sendMicros_ * Uniform(70, 150) / 100);
      std::thread last([&] { Send(round.keys[static_cast<std::size_t>(killAfter - 1)]); });
      std::this_thread::sleep_for(std::chrono::microseconds(delay));
      Kill();
      last.join();
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(Uniform(0, 30)));
      Observe(tmux.Screen(), round, evidence);
      ASSERT_FALSE(PaneDead()) << "the program ended by itself\n" << tmux.Screen();
      Kill();
    }
    ASSERT_TRUE(PaneDead()) << "the program outlived SIGKILL";
    ++kills;
    const auto which = static_cast<std::size_t>(round.activity);
    ++ofActivity[which];
    if (evidence.confirmed > 0 && evidence.confirmed < static_cast<int>(round.typed.size())) {
      ++partway[which];
    }
    if (round.activity == Activity::kCorrections && evidence.confirmed > 0) ++confirmedCorrections;

    const SeasonOnDisk after = SeasonOnDisk::Read(tmux.Folder());
    const std::string wrong = Check(season, after, round, evidence.confirmed);
    ASSERT_EQ(wrong, "") << "after " << killAfter << " of " << round.keys.size() << " keys of "
                         << (round.activity == Activity::kSchedule ? "schedule building"
                             : round.activity == Activity::kLines  ? "line input"
                             : round.activity == Activity::kScores ? "score update"
                                                                   : "corrections")
                         << " on day " << round.day;
    // The next round starts from what the files hold, the games past the index left out.
    ASSERT_TRUE(DropWhatNoDateNames(after)) << "after a round on day " << round.day;
    season = after;
    season.games.resize(static_cast<std::size_t>(season.NextFree() - 1));
  }
  EXPECT_EQ(kills, rounds);
  std::printf(
      "seed %u: %d kills; schedule building %d (%d part-way), line input %d (%d), score update "
      "%d (%d), corrections %d (%d confirmed), import %d (%d whole, %d killed, %d of them "
      "after its games were written, %d refused); %d left games past the index to drop\n",
      seed, kills, ofActivity[0], partway[0], ofActivity[1], partway[1], ofActivity[2], partway[2],
      ofActivity[3], confirmedCorrections, ofActivity[4], wholeImports, killedImports, partway[4],
      refusedImports, dropped_);
}

}  // namespace
}  // namespace dugout::e2e
