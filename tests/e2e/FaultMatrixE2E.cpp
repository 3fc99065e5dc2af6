// Every activity on the real binary under the faults a user's machine can throw at it: season files
// it may not write, season files that are symbolic links, a full disk, a file-size limit, a folder
// where a file should be, a damaged date index, a cut-off game file, records past the last date's
// games that no date names, damaged or missing statistics, a screen library that lacks a screen, a
// terminal shrunk and grown back, a hang-up, and for the commands run without the screen a
// full-screen copy holding the folder (or the same files through another folder), an archived
// read-only folder, a file where their folder should be, a size limit or a full disk that an
// import's games pass and its index does not, and rows that never end or never come. Each case says
// what the user sees, checks that the season files afterwards hold their bytes as they were with
// what the user saw stored, that the menu comes back (or, after a hang-up, that the program ended;
// for a command, that it ended with its status and said why in one line), and that the terminal is
// the shell's again.
//
// The full-disk cases mount a small file system for the program alone (unshare, as root or in a
// user namespace); the read-only cases run the program as nobody when the tests run as root.
// Where the machine allows neither, those cases are skipped and say why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/ScreenLibrary.h"
#include "tests/e2e/SeasonBytes.h"
#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

// The menu's own line: the stat review's title also says "Team Stat Review".
const std::string kMenu = "Baseball season tracker and handicapper";
const std::string kRefusal = "Enter to return to Menu?";
// The back keys of a case whose message stands on the refusal screen.
const std::string kRefused = "refused";

// What the user does next: tmux key names, then a typed line when there is one, and the text that
// shows the program has taken it.
struct Step {
  std::string keys;
  std::string line;
  std::string shows;
};

struct Activity {
  std::string name;
  std::vector<Step> toMiddle;  // from the menu to a screen that waits for the user
  std::vector<Step> toStore;   // from there to the first thing stored (none for the readers)
  std::string leave;           // from the middle back to the menu
  std::string firstScreen;     // the first library screen the activity shows
  // For the activities that store: the piece toStore stores, as it lands in the season files'
  // bytes. The last step of toStore shows what comes once it is stored.
  void (*store)(Bytes& games, Bytes& index) = nullptr;
  // A subcommand runs with these arguments instead of from the menu, in a season folder that
  // prepare, when given, has added its own files to.
  std::string arguments = {};
  void (*prepare)(const std::filesystem::path& folder) = nullptr;
  // The folder, in the season folder, that a subcommand makes and writes its season into.
  std::string target = {};
};

// Sets a 16-bit field of a record (both numbered from 1) in a file's bytes, growing them as
// needed.
void PutField(Bytes& bytes, int recordLength, int record, int field, int value) {
  const std::size_t at =
      static_cast<std::size_t>(record - 1) * static_cast<std::size_t>(recordLength) +
      static_cast<std::size_t>(field - 1) * 2;
  if (bytes.size() < at + 2) bytes.resize(at + 2, 0);
  bytes[at] = static_cast<unsigned char>(value & 0xFF);
  bytes[at + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}
void PutGameField(Bytes& games, int record, int field, int value) {
  PutField(games, 22, record, field, value);
}

// The season: 55 dates of 40 games from 04-08-1991, and 34 games on 06-02-1991, day 56. The game
// file is 2234 records, 49148 bytes: 4 bytes short of its 12th page of 4096, so on a full disk the
// next record gets 4 bytes written before the disk runs out, while rewrites in place need no block.
constexpr int kDays = 56;
constexpr int kGames = 2234;
constexpr int kLastFirstGame = 2201;

const Activity kSchedule{
    "Schedule",
    {{"Down Down Enter", "", "06-03-1991"}, {"Enter", "", "Select away team"}},
    {{"Enter", "", "Select home team"}, {"Down Down Enter d Enter", "", "ATL AT CIN"}},
    "Escape",
    "over16",
    [](Bytes& games, Bytes& index) {
      // ATL at CIN, a day game, on 06-03-1991, indexed as soon as stored.
      const Bytes game = Le({1, 0, 3, 0, 0, 0, 1, kDays + 1, 0, 0, 0});
      games.insert(games.end(), game.begin(), game.end());
      PutField(index, 4, kDays + 1, 1, kGames + 1);
      PutField(index, 4, kDays + 1, 2, 1);
    }};
const Activity kLineInput{
    "LineInput",
    {{"Down Down Down Enter", "", "Choose a date for line input"}, {"Enter", "", "step 1 of 2"}},
    {{"Enter", "", "step 2 of 2"}, {"Enter", "", "Visitor   Chicago Cubs"}},
    "Escape",
    "over20",
    [](Bytes& games, Bytes&) {
      PutGameField(games, kLastFirstGame, 5, -1150);  // where the lists open
      PutGameField(games, kLastFirstGame, 6, 85);
    }};
const Activity kPredictions{"Predictions",
                            {{"Down Down Down Down Enter", "", "Enter selection"},
                             {"", "1", "Choose a date for predictions"}},
                            {{"Enter", "", "BASEBALL PLAYS OF"}},
                            "Escape",
                            "over23"};
const Activity kPrintedPlays{"PrintedPlays",
                             {{"Down Down Down Down Enter", "", "Enter selection"},
                              {"", "2", "Choose a date for predictions"}},
                             {{"Enter", "", ""}},
                             "Escape",
                             "over23"};
const Activity kScoreUpdate{"ScoreUpdate",
                            {{"Down Down Down Down Down Enter", "", "Choose a date"},
                             {"Enter", "", "Atlanta Braves  SCORE ?"}},
                            {{"", "4", "Chicago Cubs  SCORE ?"}, {"", "3", "California Angels"}},
                            "Escape",
                            "over27",
                            [](Bytes& games, Bytes&) {
                              PutGameField(games, kLastFirstGame, 2, 4);
                              PutGameField(games, kLastFirstGame, 4, 3);
                            }};
const Activity kReview{"DateReview",
                       {{"Down Down Down Down Down Down Enter", "", "How did the plays do?"},
                        {"1", "", "Choose a date to review"},
                        {"Enter", "", "Enter for menu"}},
                       {},
                       "Enter",
                       "over29"};
const Activity kScoreboard{"Scoreboard",
                           {{"Down Down Down Down Down Down Enter", "", "How did the plays do?"},
                            {"3", "", "Season from 04-08-1991"}},
                           {},
                           "Enter",
                           "scorebrd"};
const Activity kHistory{"History",
                        {{"Down Down Down Down Down Down Enter", "", "How did the plays do?"},
                         {"2", "", "return to menu."},
                         {"Enter", "", "Pick the first team"},
                         {"Enter", "", "Pick the second team"},
                         {"C Enter", "", "Under"}},
                        {},
                        "Enter",
                        "picka"};
const Activity kMatchup{"Matchup",
                        {{"Down Enter", "", "SELECT AWAY TEAM"},
                         {"Enter", "", "SELECT HOME TEAM"},
                         {"Down Down Enter", "", "Day or night"},
                         {"", "d", "ATL at CIN"}},
                        {},
                        "Escape",
                        "build"};
const Activity kPrintedMatchup{"PrintedMatchup",
                               {{"Down Enter", "", "SELECT AWAY TEAM"},
                                {"Enter", "", "SELECT HOME TEAM"},
                                {"Down Down Enter", "", "Day or night"},
                                {"", "d", "ATL at CIN"},
                                {"Enter", "", "Esc team stat review"},
                                {"Enter", "", "Print the summary?"}},
                               {{"Enter", "", ""}},
                               "Escape",
                               "build"};
const Activity kStatReview{"StatReview",
                           {{"Enter", "", "Pick a team to review"}, {"Enter", "", "NL - West"}},
                           {},
                           "Escape",
                           "pick"};
const Activity kCorrections{
    "Corrections",
    {{"Down Down Down Down Down Down Down Enter", "", "Choose a date to correct"},
     {"Enter", "", "Enter when game to correct is highlighted"},
     {"Enter", "", "Highlight your selection then press enter"}},
    {{"Down Enter", "", "NEW AWAY SCORE ?"}, {"", "9", "ENTER for more corrections"}},
    "End Enter Escape",
    "over28",
    [](Bytes& games, Bytes&) { PutGameField(games, kLastFirstGame, 2, 9); }};

// The subcommands. Import adds one game on the day after the last built date; typed, it waits for
// the end of its input. Export and the reports write to a file (or a device) so that a fault on
// their output meets them; the review and the play sheet are of the last date with results and
// the last date built.
constexpr const char* kImportRows =
    "date,away,home,daynight,line,total,away_score,home_score\n06-03-1991,ATL,CIN,D,-130,8.5,,\n";
// The rows come on standard input, opened before any fault, so that a full disk need not hold them.
const Activity kImport{"Import",
                       {},
                       {},
                       "",
                       "",
                       nullptr,
                       "import - <rows.csv",
                       [](const std::filesystem::path& folder) {
                         const std::string rows = kImportRows;
                         WriteFile(folder / "rows.csv", Bytes(rows.begin(), rows.end()));
                       }};
// A game late in the season: the index grows to day 175, 700 bytes, where the games grow by 22.
const Activity kImportLate{"ImportLate",
                           {},
                           {},
                           "",
                           "",
                           nullptr,
                           "import - <late.csv",
                           [](const std::filesystem::path& folder) {
                             const std::string rows =
                                 "date,away,home,daynight,line,total,away_score,home_score\n"
                                 "09-29-1991,ATL,CIN,N,-130,8.5,,\n";
                             WriteFile(folder / "late.csv", Bytes(rows.begin(), rows.end()));
                           }};
// Only checks the rows, so it only reads the season.
const Activity kImportCheck{"ImportCheck",  {}, {}, "", "", nullptr, "import --check - <rows.csv",
                            kImport.prepare};
const Activity kImportTyped{"ImportTyped",
                            {{"", "date,away,home,daynight,line,total", "line,total"},
                             {"", "06-03-1991,ATL,CIN,D,-130,8.5", "ATL,CIN,D"}},
                            {},
                            "",
                            "",
                            nullptr,
                            "import -"};
// The rows read from a file named on the command line, which a fault may make endless or silent.
const Activity kImportFile{"ImportFile",
                           {},
                           {},
                           "",
                           "",
                           nullptr,
                           "import rows.csv",
                           [](const std::filesystem::path& folder) {
                             const std::string rows = kImportRows;
                             WriteFile(folder / "rows.csv", Bytes(rows.begin(), rows.end()));
                           }};
const Activity kExport{"Export", {}, {}, "", "", nullptr, "export >export.csv"};
const Activity kExportToFull{"ExportToFull", {}, {}, "", "", nullptr, "export >/dev/full"};
const Activity kReportReview{
    "ReportReview", {}, {}, "", "", nullptr, "report review 06-01-1991 >report.txt"};
const Activity kReportPlays{
    "ReportPlays", {}, {}, "", "", nullptr, "report plays 06-02-1991 >report.txt"};
const Activity kReportScoreboard{
    "ReportScoreboard", {}, {}, "", "", nullptr, "report scoreboard --units >report.txt"};
// The figures of the whole season, each cut to the lines that show whether records no date names
// were counted.
const Activity kReportRules{"ReportRules", {}, {}, "", "", nullptr, "report rules | head -1"};
const Activity kReportOvers{
    "ReportOvers", {}, {}, "", "", nullptr, "report scoreboard | grep Over"};
const Activity kExportCount{"ExportCount", {}, {}, "", "", nullptr, "export | wc -l"};
const Activity kDemo{"Demo", {}, {}, "", "", nullptr, "demo sample", nullptr, "sample"};

enum class Fault {
  kReadOnlyFiles,   // the season files are read-only to the user who runs the program
  kFullDisk,        // the season folder is on a file system with no free block
  kSizeLimit,       // ulimit -f 1: nothing may be written past byte 512
  kGamesDirectory,  // a folder named BASESCH.D91
  kIndexCount,      // the last date claims 41 games
  kIndexOddLength,  // the date index ends three bytes into a record
  kIndexHuge,       // the date index is 4 GiB long, nearly all of it a hole
  kIndexPastGames,  // the last date's games lie past the end of the game file
  kGamesCutOff,     // the game file ends in the middle of the last date's games
  kStatsMissing,    // no statistics files anywhere
  kStatsDamaged,    // ball1.dat is a folder, ball2.dat is cut off after one record
  kScreenMissing,   // the library lacks the activity's first screen
  kResized,         // the terminal shrinks below 80 x 24 in the middle and grows back
  kHangUp,          // SIGHUP in the middle
  kFileForFolder,   // a file where a subcommand's target folder should be
  kLocked,          // a full-screen copy of the program is running on the season folder
  kUnindexed,       // records past the last date's games, as a stopped or refused import leaves
  // ulimit -f 1 on a season of one date of two games, 44 bytes and 4: the games of a date late in
  // the season fit below byte 512, its index does not.
  kSizeLimitForIndex,
  kSizeLimitNewSeason,  // the same on a folder with no season files
  // A folder with no season files on a one-page file system: the games take the page, the index
  // finds none.
  kFullDiskNewSeason,
  kLinkedGames,    // BASESCH.D91 is a symbolic link to the game file of another folder
  kDanglingIndex,  // BASEDEX.D91 is a symbolic link to a file that is not there
  // A full-screen copy runs on another folder whose season files are hard links to these.
  kLockedThroughLinks,
  // The season is archived: its folder and files are read-only, and there is no lock file.
  kReadOnlyFolder,
  kEndlessInput,   // the rows file is /dev/zero: one line that never ends
  kSilentInput,    // the rows file is a FIFO that no one writes to
  kIndexRemoved,   // no BASEDEX.D91 beside the game file
  kIndexCutShort,  // BASEDEX.D91 cut after its 40th date, a whole record
};

// The faults whose folder has no season files to begin with.
bool NewSeason(Fault fault) {
  return fault == Fault::kSizeLimitNewSeason || fault == Fault::kFullDiskNewSeason;
}

struct Case {
  const Activity* activity;
  Fault fault;
  // What the user sees. A message that may show before the last step only counts once the step
  // before it has gone from the screen, so that a refusal back to the menu is not taken for the
  // menu the activity started from.
  std::string sees;
  // The keys that bring the menu back from it: kRefused for the refusal screen (Enter), followed by
  // the activity's own way out where it goes on after the refusal; none when the refusal went
  // straight back to the menu; the activity's own way out when the fault only changed what it
  // shows. None for a subcommand.
  std::string back = {};
  // The status a subcommand ends with.
  int status = 1;
  // The refusal screen's prompt, which names where its Enter goes.
  std::string prompt = kRefusal;
};

std::string Name(const Case& c);
void PrintTo(const Case& c, std::ostream* out) {
  *out << Name(c);
}

std::string Name(const Case& c) {
  static const char* const kFaults[] = {"ReadOnlyFiles",
                                        "FullDisk",
                                        "SizeLimit",
                                        "GamesDirectory",
                                        "IndexCount",
                                        "IndexOddLength",
                                        "IndexHuge",
                                        "IndexPastGames",
                                        "GamesCutOff",
                                        "StatsMissing",
                                        "StatsDamaged",
                                        "ScreenMissing",
                                        "Resized",
                                        "HangUp",
                                        "FileForFolder",
                                        "Locked",
                                        "Unindexed",
                                        "SizeLimitForIndex",
                                        "SizeLimitNewSeason",
                                        "FullDiskNewSeason",
                                        "LinkedGames",
                                        "DanglingIndex",
                                        "LockedThroughLinks",
                                        "ReadOnlyFolder",
                                        "EndlessInput",
                                        "SilentInput",
                                        "IndexRemoved",
                                        "IndexCutShort"};
  return c.activity->name + "_" + kFaults[static_cast<int>(c.fault)];
}

const std::string kCannotOpenIndex =
    "BASEDEX.D91: cannot open for reading and writing: Permission denied";
const std::string kCannotOpenGames =
    "BASESCH.D91: cannot open for reading and writing: Permission denied";
// Without ball1.dat every situation figure of the match-up reads 0.
const std::string kNoSituations = "Mean      0.0    0.0    0.0    0.0    0.0    0.0  │";
// Without ball1.dat and ball2.dat the stat review's figures all read 0.
const std::string kNoStatistics = "Block 3       0.0  0.0  0.0  0.0";
const std::string kLacksGames =
    "BASESCH.D91 lacks the last date's games: no schedule can be built on it.";
// The history of the first 55 dates, each with ATL at CHC 5-2 and 5-4 on a total of 8.5.
const std::string kHistoryOfAll =
    "1991 match-up of Atlanta Braves vs Chicago Cubs          55  Over  55  Under";
const std::string kIndexTooLong =
    "BASEDEX.D91: cannot read record 1073741824: record numbers run from 1 to 32767";
const std::string kGamesIsAFolder =
    "BASESCH.D91: cannot open for reading and writing: Is a directory";
// The commands that only read open the files for reading alone.
const std::string kGamesIsAFolderToRead = "BASESCH.D91: cannot open for reading: Is a directory";

// A subcommand's refusals, each the one line it writes to standard error.
const std::string kImportSays = "dugout import: ";
// The 2234 games past the ones the index names, in one line, and its first row on the screen.
std::string kUnindexed(int named) {
  return "BASESCH.D91 holds 2234 games and BASEDEX.D91 names " + std::to_string(named) +
         ": 'dugout check' lists them; 'dugout repair' indexes them, 'dugout repair "
         "--drop-unindexed' removes them.";
}
std::string kUnindexedOnScreen(int named) {
  return "BASESCH.D91 holds 2234 games and BASEDEX.D91 names " + std::to_string(named) + ":";
}
const std::string kExportSays = "dugout export: ";
const std::string kReportSays = "dugout report: ";
const std::string kDemoSays = "dugout demo: ";
const std::string kInUse = "Another dugout is working on this season folder.";
const std::string kOutputLost = "the output could not be written";
const std::string kLastRecord = "BASEDEX.D91: the record of 06-02-1991 (first game ";
const std::string kPastGames = "2334, 8 games) names games that are not in BASESCH.D91";
const std::string kIndexInPart = "BASEDEX.D91: the file ends in part of a record";
const std::string kCutOffGames = "2201, 34 games) names games that are not in BASESCH.D91";
const std::string kLinkRefused =
    ": cannot open for reading and writing: a symbolic link, not a file";
const std::string kInUseElsewhere =
    "Another dugout is working on BASEDEX.D91 through another folder.";
const std::string kIndexPastItsEnd =
    "BASEDEX.D91: cannot read record 32768: record numbers run from 1 to 32767";

// A date whose index record is not usable, or whose games the game file lacks, is refused as
// every date chooser refuses one: the alert tone and straight back to the menu (kMenu below).
//
// The empty cells of the matrix:
// - Read-only season files and a game file that is a folder do not meet the stat review and the
//   match-up, which never open the season files.
// - A full disk meets only what needs a new block: schedule building, which appends, and the
//   printed play sheet and summary, which grow the print file. Every other store rewrites a record
//   in place, and the readers store nothing.
// - A file-size limit meets only the activities that store, the game records at the end of the
//   season lying beyond it.
// - A damaged date index or game file does not meet the stat review and the match-up; the
//   statistics files meet only them.
//
// A subcommand is one more Activity, with its arguments instead of steps, and one more row for
// each fault that meets it; its rows wait for its status and hold the one line it wrote to
// standard error. Export and the reports only read the season, so a full disk or a size limit
// meets only their output, and their refusal must say the text is not whole; a hang-up meets a
// command only while it waits for typed rows (the others end before one could arrive); the demo
// writes into a folder of its own and so meets only the faults of that folder.
const std::vector<Case> kCases = {
    {&kSchedule, Fault::kReadOnlyFiles, kCannotOpenIndex, kRefused},
    {&kLineInput, Fault::kReadOnlyFiles, kCannotOpenIndex, kRefused},
    {&kPredictions, Fault::kReadOnlyFiles, kCannotOpenIndex, kRefused},
    {&kScoreUpdate, Fault::kReadOnlyFiles, kCannotOpenIndex, kRefused},
    {&kReview, Fault::kReadOnlyFiles, kCannotOpenGames, kRefused},
    {&kScoreboard, Fault::kReadOnlyFiles, kCannotOpenGames, kRefused},
    {&kHistory, Fault::kReadOnlyFiles, kCannotOpenGames, kRefused},
    {&kCorrections, Fault::kReadOnlyFiles, kCannotOpenIndex, kRefused},

    {&kSchedule, Fault::kFullDisk, "BASESCH.D91: cannot write record 2235: No space left on device",
     kRefused},
    {&kPrintedPlays, Fault::kFullDisk,
     "The play sheet was not printed: cannot write PRINTER.TXT: No space left on", kRefused},
    {&kPrintedMatchup, Fault::kFullDisk,
     "The match-up summary was not printed: cannot write PRINTER.TXT: No space left",
     kRefused + " Escape", 1, "Enter to go on to the summary?"},

    {&kSchedule, Fault::kSizeLimit,
     "BASESCH.D91: cannot write record 2235: File size limit exceeded", kRefused},
    {&kLineInput, Fault::kSizeLimit,
     "BASESCH.D91: cannot write record 2201: File size limit exceeded", kRefused},
    {&kPredictions, Fault::kSizeLimit,
     "BASESCH.D91: cannot write record 2201: File size limit exceeded", kRefused},
    {&kScoreUpdate, Fault::kSizeLimit,
     "BASESCH.D91: cannot write record 2201: File size limit exceeded", kRefused},
    {&kCorrections, Fault::kSizeLimit,
     "BASESCH.D91: cannot write record 2201: File size limit exceeded", kRefused},

    {&kSchedule, Fault::kGamesDirectory, kGamesIsAFolder, kRefused},
    {&kLineInput, Fault::kGamesDirectory, kGamesIsAFolder, kRefused},
    {&kPredictions, Fault::kGamesDirectory, kGamesIsAFolder, kRefused},
    {&kScoreUpdate, Fault::kGamesDirectory, kGamesIsAFolder, kRefused},
    {&kReview, Fault::kGamesDirectory, kGamesIsAFolder, kRefused},
    {&kScoreboard, Fault::kGamesDirectory, kGamesIsAFolder, kRefused},
    {&kHistory, Fault::kGamesDirectory, kGamesIsAFolder, kRefused},
    {&kCorrections, Fault::kGamesDirectory, kGamesIsAFolder, kRefused},

    {&kSchedule, Fault::kIndexCount,
     "BASEDEX.D91: the last date's record is damaged: no schedule can be built on it.", kRefused},
    {&kLineInput, Fault::kIndexCount, kMenu, ""},
    {&kPredictions, Fault::kIndexCount, kMenu, ""},
    {&kScoreUpdate, Fault::kIndexCount, kMenu, ""},
    {&kReview, Fault::kIndexCount, kMenu, ""},
    {&kScoreboard, Fault::kIndexCount, kLastRecord + "2201, 41 games) is damaged", kRefused},
    {&kHistory, Fault::kIndexCount, kLastRecord + "2201, 41 games) is damaged", kRefused},
    {&kCorrections, Fault::kIndexCount, kMenu, ""},

    {&kSchedule, Fault::kIndexOddLength,
     "BASEDEX.D91 ends in a half-written record: no schedule can be built on it.", kRefused},
    {&kLineInput, Fault::kIndexOddLength, kMenu, ""},
    {&kPredictions, Fault::kIndexOddLength, kMenu, ""},
    {&kScoreUpdate, Fault::kIndexOddLength, kMenu, ""},
    {&kReview, Fault::kIndexOddLength, kMenu, ""},
    {&kScoreboard, Fault::kIndexOddLength, kIndexInPart, kRefused},
    {&kHistory, Fault::kIndexOddLength, kIndexInPart, kRefused},
    {&kCorrections, Fault::kIndexOddLength, kMenu, ""},

    {&kSchedule, Fault::kIndexHuge,
     "BASEDEX.D91: cannot read record 32768: record numbers run from 1 to 32767", kRefused},
    {&kLineInput, Fault::kIndexHuge, kIndexTooLong, kRefused},
    {&kPredictions, Fault::kIndexHuge, kIndexTooLong, kRefused},
    {&kScoreUpdate, Fault::kIndexHuge, kIndexTooLong, kRefused},
    {&kReview, Fault::kIndexHuge, kIndexTooLong, kRefused},
    {&kScoreboard, Fault::kIndexHuge, kIndexTooLong, kRefused},
    {&kHistory, Fault::kIndexHuge, kIndexPastItsEnd, kRefused},
    {&kCorrections, Fault::kIndexHuge, kIndexTooLong, kRefused},

    {&kSchedule, Fault::kIndexPastGames, kLacksGames, kRefused},
    {&kLineInput, Fault::kIndexPastGames, kMenu, ""},
    {&kPredictions, Fault::kIndexPastGames, kMenu, ""},
    {&kScoreUpdate, Fault::kIndexPastGames, kMenu, ""},
    {&kReview, Fault::kIndexPastGames, kMenu, ""},
    // The line is broken between words on the screen.
    {&kScoreboard, Fault::kIndexPastGames, kLastRecord + "2334, 8 games) names games", kRefused},
    {&kHistory, Fault::kIndexPastGames, kLastRecord + "2334, 8 games) names games", kRefused},
    {&kCorrections, Fault::kIndexPastGames, kMenu, ""},

    {&kSchedule, Fault::kGamesCutOff, kLacksGames, kRefused},
    {&kLineInput, Fault::kGamesCutOff, kMenu, ""},
    {&kPredictions, Fault::kGamesCutOff, kMenu, ""},
    {&kScoreUpdate, Fault::kGamesCutOff, kMenu, ""},
    {&kReview, Fault::kGamesCutOff, kMenu, ""},
    {&kScoreboard, Fault::kGamesCutOff, kLastRecord + "2201, 34 games) names games", kRefused},
    {&kHistory, Fault::kGamesCutOff, kLastRecord + "2201, 34 games) names games", kRefused},
    {&kCorrections, Fault::kGamesCutOff, kMenu, ""},

    {&kMatchup, Fault::kStatsMissing, "Home team  25.0", "Escape"},
    {&kStatReview, Fault::kStatsMissing, kNoStatistics, "Escape"},
    {&kMatchup, Fault::kStatsDamaged, kNoSituations, "Escape"},
    {&kStatReview, Fault::kStatsDamaged, kNoStatistics, "Escape"},

    {&kSchedule, Fault::kScreenMissing, "baseS91.TSL: no screen named over16", kRefused},
    {&kLineInput, Fault::kScreenMissing, "baseS91.TSL: no screen named over20", kRefused},
    {&kPredictions, Fault::kScreenMissing, "baseS91.TSL: no screen named over23", kRefused},
    {&kScoreUpdate, Fault::kScreenMissing, "baseS91.TSL: no screen named over27", kRefused},
    {&kReview, Fault::kScreenMissing, "baseS91.TSL: no screen named over29", kRefused},
    {&kScoreboard, Fault::kScreenMissing, "baseS91.TSL: no screen named scorebrd", kRefused},
    {&kHistory, Fault::kScreenMissing, "baseS91.TSL: no screen named picka", kRefused},
    {&kMatchup, Fault::kScreenMissing, "baseS91.TSL: no screen named build", kRefused},
    {&kStatReview, Fault::kScreenMissing, "baseS91.TSL: no screen named pick", kRefused},
    {&kCorrections, Fault::kScreenMissing, "baseS91.TSL: no screen named over28", kRefused},

    {&kSchedule, Fault::kResized, "at least 80 x 24", ""},
    {&kLineInput, Fault::kResized, "at least 80 x 24", ""},
    {&kPredictions, Fault::kResized, "at least 80 x 24", ""},
    {&kScoreUpdate, Fault::kResized, "at least 80 x 24", ""},
    {&kReview, Fault::kResized, "at least 80 x 24", ""},
    {&kScoreboard, Fault::kResized, "at least 80 x 24", ""},
    {&kHistory, Fault::kResized, "at least 80 x 24", ""},
    {&kMatchup, Fault::kResized, "at least 80 x 24", ""},
    {&kStatReview, Fault::kResized, "at least 80 x 24", ""},
    {&kCorrections, Fault::kResized, "at least 80 x 24", ""},

    {&kSchedule, Fault::kHangUp, "status=129", ""},
    {&kLineInput, Fault::kHangUp, "status=129", ""},
    {&kPredictions, Fault::kHangUp, "status=129", ""},
    {&kScoreUpdate, Fault::kHangUp, "status=129", ""},
    {&kReview, Fault::kHangUp, "status=129", ""},
    {&kScoreboard, Fault::kHangUp, "status=129", ""},
    {&kHistory, Fault::kHangUp, "status=129", ""},
    {&kMatchup, Fault::kHangUp, "status=129", ""},
    {&kStatReview, Fault::kHangUp, "status=129", ""},
    {&kCorrections, Fault::kHangUp, "status=129", ""},

    {&kImport, Fault::kReadOnlyFiles, kImportSays + kCannotOpenIndex},
    {&kImport, Fault::kFullDisk,
     kImportSays + "BASESCH.D91: cannot write record 2235: No space left on device"},
    {&kImport, Fault::kSizeLimit,
     kImportSays + "BASESCH.D91: cannot write record 2235: File size limit exceeded"},
    {&kImport, Fault::kGamesDirectory, kImportSays + kGamesIsAFolder},
    {&kImport, Fault::kIndexCount,
     "dugout import: BASEDEX.D91: the last date's record is damaged: no schedule can be built on "
     "it."},
    {&kImport, Fault::kIndexOddLength,
     "dugout import: BASEDEX.D91 ends in a half-written record: no schedule can be built on it."},
    {&kImport, Fault::kIndexHuge,
     kImportSays + "BASEDEX.D91: cannot read record 32768: record numbers run from 1 to 32767"},
    {&kImport, Fault::kIndexPastGames, "dugout import: " + kLacksGames},
    {&kImport, Fault::kGamesCutOff, "dugout import: " + kLacksGames},
    {&kImport, Fault::kLocked, kImportSays + kInUse},
    {&kImportTyped, Fault::kHangUp, "status=129", "", 129},
    // Endless rows are refused at the bound of a line, at once; rows that never come keep the
    // import waiting without the season's lock, until it is ended (SIGTERM, 128 + 15).
    {&kImportFile, Fault::kEndlessInput,
     kImportSays +
         "rows.csv:1: a line of more than 512 characters, longer than any row can be; nothing "
         "imported"},
    {&kImportFile, Fault::kSilentInput, "", "", 143},
    // Games no date names are never written over, whether the index is gone or cut short.
    {&kImport, Fault::kIndexRemoved, kImportSays + kUnindexed(0)},
    {&kImportCheck, Fault::kIndexRemoved, kImportSays + kUnindexed(0)},
    {&kImport, Fault::kIndexCutShort, kImportSays + kUnindexed(1600)},
    {&kImportCheck, Fault::kIndexCutShort, kImportSays + kUnindexed(1600)},
    {&kSchedule, Fault::kIndexRemoved, kUnindexedOnScreen(0), kRefused},
    {&kSchedule, Fault::kIndexCutShort, kUnindexedOnScreen(1600), kRefused},

    // Only read: a read-only season is exported and reported as any other.
    {&kExport, Fault::kReadOnlyFiles, "", "", 0},
    {&kExportToFull, Fault::kFullDisk, kExportSays + kOutputLost},
    {&kExport, Fault::kSizeLimit, kExportSays + kOutputLost},
    {&kExport, Fault::kGamesDirectory, kExportSays + kGamesIsAFolderToRead},
    {&kExport, Fault::kIndexCount, kExportSays + kLastRecord + "2201, 41 games) is damaged"},
    {&kExport, Fault::kIndexOddLength, kExportSays + kIndexInPart},
    {&kExport, Fault::kIndexHuge, kExportSays + kIndexPastItsEnd},
    {&kExport, Fault::kIndexPastGames, kExportSays + kLastRecord + kPastGames},
    {&kExport, Fault::kGamesCutOff, kExportSays + kLastRecord + kCutOffGames},
    {&kExport, Fault::kLocked, kExportSays + kInUse},

    // Only read: a read-only season is exported and reported as any other.
    {&kReportReview, Fault::kReadOnlyFiles, "", "", 0},
    {&kReportReview, Fault::kSizeLimit, kReportSays + kOutputLost},
    {&kReportReview, Fault::kGamesDirectory, kReportSays + kGamesIsAFolderToRead},
    // The date reviewed is whole: the damaged record is of the date after it.
    {&kReportReview, Fault::kIndexCount, "", "", 0},
    {&kReportReview, Fault::kIndexHuge, kReportSays + kIndexPastItsEnd},
    // The date reviewed is whole: the games cut off are of the date after it.
    {&kReportReview, Fault::kGamesCutOff, "", "", 0},
    {&kReportReview, Fault::kLocked, kReportSays + kInUse},
    {&kReportPlays, Fault::kIndexCount, kReportSays + kLastRecord + "2201, 41 games) is damaged"},
    {&kReportPlays, Fault::kIndexPastGames, kReportSays + kLastRecord + kPastGames},
    // Only read: a read-only season is exported and reported as any other.
    {&kReportScoreboard, Fault::kReadOnlyFiles, "", "", 0},
    {&kReportScoreboard, Fault::kSizeLimit, kReportSays + kOutputLost},
    {&kReportScoreboard, Fault::kIndexOddLength, kReportSays + kIndexInPart},
    {&kReportScoreboard, Fault::kIndexPastGames, kReportSays + kLastRecord + kPastGames},
    {&kReportScoreboard, Fault::kGamesCutOff, kReportSays + kLastRecord + kCutOffGames},

    // Figures of the indexed games alone, worked by hand: the 2200 games of the first 55 dates
    // have a line and a total and no plays, the last date's 34 neither; the 100 records no date
    // names would add 100 games evaluated, 50 overs won in each league, 100 rows and 50 overs
    // to the history of ATL and CHC.
    {&kReportRules, Fault::kUnindexed, "Rule figures: DAY & NIGHT (2200 games evaluated)", "", 0},
    {&kReportOvers, Fault::kUnindexed,
     "  Over              0       0      0.0%\n  Over              0       0      0.0%", "", 0},
    {&kExportCount, Fault::kUnindexed, "2235", "", 0},
    {&kHistory, Fault::kUnindexed, kHistoryOfAll, "Enter"},
    {&kScoreboard, Fault::kUnindexed, "║ Over             0       0      0.0%                 0",
     "Enter"},

    // A refused append leaves both files as they were and no file it created, also when the
    // games were written before the index failed.
    {&kImportLate, Fault::kSizeLimitForIndex,
     kImportSays + "BASEDEX.D91: cannot write records 2 to 175: File size limit exceeded"},
    {&kImportLate, Fault::kSizeLimitNewSeason,
     kImportSays + "BASEDEX.D91: cannot write records 1 to 175: File size limit exceeded"},
    {&kImport, Fault::kFullDiskNewSeason,
     kImportSays + "BASEDEX.D91: cannot write records 1 to 57: No space left on device"},

    // A season file is written only as the folder's own; reading follows a link.
    {&kSchedule, Fault::kLinkedGames, "BASESCH.D91" + kLinkRefused, kRefused},
    {&kSchedule, Fault::kDanglingIndex, "BASEDEX.D91" + kLinkRefused, kRefused},
    {&kImport, Fault::kLinkedGames, kImportSays + "BASESCH.D91" + kLinkRefused},
    {&kImport, Fault::kDanglingIndex, kImportSays + "BASEDEX.D91" + kLinkRefused},
    {&kExport, Fault::kLinkedGames, "", "", 0},
    {&kImport, Fault::kLockedThroughLinks, kImportSays + kInUseElsewhere},
    {&kExport, Fault::kLockedThroughLinks, kExportSays + kInUseElsewhere},

    // An archived season is read without a lock file; a writer still needs one.
    {&kExport, Fault::kReadOnlyFolder, "", "", 0},
    {&kReportReview, Fault::kReadOnlyFolder, "", "", 0},
    {&kReportPlays, Fault::kReadOnlyFolder, "", "", 0},
    {&kReportScoreboard, Fault::kReadOnlyFolder, "", "", 0},
    {&kImportCheck, Fault::kReadOnlyFolder,
     "(standard input): 1 game on 1 date (06-03-1991 to 06-03-1991) would be imported; nothing "
     "written.",
     "", 0},
    {&kImport, Fault::kReadOnlyFolder,
     kImportSays + ".dugout.lock: cannot create the season folder's lock file: Permission denied"},

    {&kDemo, Fault::kReadOnlyFiles,
     kDemoSays + "sample/.dugout.lock: cannot create the season folder's lock file: Permission "
                 "denied"},
    {&kDemo, Fault::kFullDisk,
     kDemoSays + "BASESCH.D91: cannot write records 1 to 2096: No space left on device"},
    {&kDemo, Fault::kSizeLimit,
     kDemoSays + "BASESCH.D91: cannot write records 1 to 2096: File size limit exceeded"},
    {&kDemo, Fault::kFileForFolder,
     "dugout demo: sample: cannot be made a folder: Not a directory"},
};

// A season file's bytes, or a mark that it is a folder.
Bytes Contents(const std::filesystem::path& path) {
  if (std::filesystem::is_directory(path)) return {'d', 'i', 'r'};
  return ReadFile(path);
}

// Names the first record where a season file differs from what it must hold.
void ExpectBytes(const Bytes& actual, const Bytes& expected, const char* name, int recordLength) {
  if (actual == expected) return;
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  ADD_FAILURE() << name << " holds " << actual.size() << " bytes, not " << expected.size()
                << "; the first difference is in record "
                << at / static_cast<std::size_t>(recordLength) + 1;
}

// Root mounts in a mount namespace of its own; anyone else in a user namespace of their own, where
// the kernel allows it.
std::string PrivateMount() {
  return ::geteuid() == 0 ? "unshare -m" : "unshare -r -m";
}
bool CanMountPrivately(const std::filesystem::path& at) {
  return ::system((PrivateMount() + " mount -t tmpfs -o size=4k tmpfs " + Quote(at.string()) +
                   " 2>/dev/null")
                      .c_str()) == 0;
}

// Where the season files of a full disk are copied when the program has ended.
constexpr const char* kFullDiskCopy = "disk-after";
// The folder of an archived season.
constexpr const char* kArchive = "archive";

class FaultMatrix : public ::testing::TestWithParam<Case> {
 protected:
  FaultMatrix() : tmux_("faults-" + Name(GetParam())) {}
  // An archived season's folder is made writable again, so that it can be removed.
  ~FaultMatrix() override {
    std::error_code ignored;
    std::filesystem::permissions(Folder() / kArchive, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }

  std::filesystem::path Folder() const { return tmux_.Folder(); }
  std::filesystem::path Data() const { return Folder() / "data"; }

  void WriteSeason() {
    Bytes games, index;
    int first = 1;
    for (int day = 1; day <= kDays; ++day) {
      const int count = day < kDays ? 40 : kGames - first + 1;
      const Bytes record = Le({first, count});
      index.insert(index.end(), record.begin(), record.end());
      for (int g = 0; g < count; ++g) {
        // The last date opens with ATL at CHC, as the steps above expect.
        const int away = g % 13 + 1;
        const int home = g % 2 ? away + 13 : away % 12 + 1;
        // Every date but the last has its results and its lines; the last has neither, so its
        // plays are none and stay 0 when they are worked out.
        const bool done = day < kDays;
        const Bytes game = Le({away, done ? 5 : 0, home, done ? g % 3 + 2 : 0, done ? -1150 : 0,
                               done ? 85 : 0, g % 2, day, 0, 0, 0});
        games.insert(games.end(), game.begin(), game.end());
      }
      first += count;
    }
    ASSERT_EQ(first - 1, kGames);
    games_ = games;
    index_ = index;
  }

  // Damages the season or the shipped files as the case says; returns the words that run the
  // program under the fault, or a reason to skip.
  std::string MakeFault(std::string& environment) {
    const Case& c = GetParam();
    auto put = [&](const std::filesystem::path& at) {
      WriteFile(at / "BASESCH.D91", games_);
      WriteFile(at / "BASEDEX.D91", index_);
    };
    switch (c.fault) {
      case Fault::kReadOnlyFiles:
        if (::geteuid() == 0) {
          if (std::string why = WhyNobodyCannotRunTheProgram(); !why.empty()) return why;
          // Root writes where it likes, so the program runs as nobody; the lock file is there to
          // be opened for reading.
          environment += std::string(" ") + kAsNobody + " env";
        }
        WriteFile(Folder() / ".dugout.lock", {});
        if (!c.activity->target.empty()) {
          const std::filesystem::path target = Folder() / c.activity->target;
          std::filesystem::create_directory(target);
          std::filesystem::permissions(
              target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                          std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                          std::filesystem::perms::others_read |
                          std::filesystem::perms::others_exec);
        }
        for (const char* name : {"BASESCH.D91", "BASEDEX.D91"}) {
          std::filesystem::permissions(Folder() / name, std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::group_read |
                                                            std::filesystem::perms::others_read);
        }
        break;
      case Fault::kFullDisk:
      case Fault::kFullDiskNewSeason: {
        const std::filesystem::path seed = Folder() / "seed", disk = Folder() / "disk";
        std::filesystem::create_directories(seed);
        std::filesystem::create_directories(disk);
        if (!CanMountPrivately(disk)) {
          return "cannot mount a small file system for the program alone here (" + PrivateMount() +
                 " failed)";
        }
        if (c.fault == Fault::kFullDisk) put(seed);
        WriteFile(seed / ".dugout.lock", {});
        // 52 KiB: the game file's 12 pages and the index's one, nothing to spare; for a new
        // season, the one page its first games take. The season files are copied out when the
        // program has ended, for the file system ends with it.
        const char* size = c.fault == Fault::kFullDisk ? "52k" : "4k";
        const std::filesystem::path after = Folder() / kFullDiskCopy;
        std::filesystem::create_directories(after);
        environment += " " + PrivateMount() + " sh -c \"mount -t tmpfs -o size=" + size +
                       " tmpfs " + disk.string() + " && cp -a " + seed.string() + "/. " +
                       disk.string() + " && cd " + disk.string() +
                       " || exit 99; \\\"\\$@\\\"; status=\\$?; cp -a . " + after.string() +
                       "; exit \\$status\" sh env";
        break;
      }
      case Fault::kSizeLimitForIndex:
      case Fault::kSizeLimitNewSeason:
        games_.clear();
        index_.clear();
        if (c.fault == Fault::kSizeLimitForIndex) {
          games_ = Le({1, 5, 3, 4, -1150, 85, 0, 1, 0, 0, 0, 2, 1, 4, 6, 1200, 90, 1, 1, 0, 0, 0});
          index_ = Le({1, 2});
        }
        for (const char* name : {"BASESCH.D91", "BASEDEX.D91"}) {
          std::filesystem::remove(Folder() / name);
        }
        if (c.fault == Fault::kSizeLimitForIndex) put(Folder());
        [[fallthrough]];
      case Fault::kSizeLimit:
        // The shell's own limit, in blocks of 512 bytes; the program ignores SIGXFSZ and so
        // sees the write fail.
        environment += " sh -c \"ulimit -f 1 && exec \\\"\\$@\\\"\" sh env";
        break;
      case Fault::kLinkedGames: {
        const std::filesystem::path other = Folder() / "other";
        std::filesystem::create_directory(other);
        std::filesystem::rename(Folder() / "BASESCH.D91", other / "BASESCH.D91");
        std::filesystem::create_symlink("other/BASESCH.D91", Folder() / "BASESCH.D91");
        break;
      }
      case Fault::kDanglingIndex:
        std::filesystem::remove(Folder() / "BASEDEX.D91");
        std::filesystem::create_symlink("other/BASEDEX.D91", Folder() / "BASEDEX.D91");
        index_.clear();
        break;
      case Fault::kReadOnlyFolder: {
        if (::geteuid() == 0) {
          if (std::string why = WhyNobodyCannotRunTheProgram(); !why.empty()) return why;
          environment += std::string(" ") + kAsNobody + " env";
        }
        // The season moves to a folder of its own, where the program starts; what it writes to
        // its output is opened by the shell in the test's folder.
        const std::filesystem::path archive = Folder() / kArchive;
        std::filesystem::create_directory(archive);
        put(archive);
        const auto readable = std::filesystem::perms::owner_read |
                              std::filesystem::perms::group_read |
                              std::filesystem::perms::others_read;
        const auto exec = std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
                          std::filesystem::perms::others_exec;
        for (const char* name : {"BASESCH.D91", "BASEDEX.D91"}) {
          std::filesystem::permissions(archive / name, readable);
        }
        std::filesystem::permissions(archive, readable | exec);
        environment += " sh -c \"cd " + archive.string() + " && exec \\\"\\$@\\\"\" sh env";
        break;
      }
      case Fault::kGamesDirectory:
        std::filesystem::remove(Folder() / "BASESCH.D91");
        std::filesystem::create_directory(Folder() / "BASESCH.D91");
        break;
      case Fault::kIndexCount:
        index_[(kDays - 1) * 4 + 2] = 41;
        WriteFile(Folder() / "BASEDEX.D91", index_);
        break;
      case Fault::kIndexOddLength:
        index_.insert(index_.end(), {1, 0, 0});
        WriteFile(Folder() / "BASEDEX.D91", index_);
        break;
      case Fault::kIndexRemoved:
        index_.clear();
        std::filesystem::remove(Folder() / "BASEDEX.D91");
        break;
      case Fault::kIndexCutShort:
        index_.resize(40 * 4);
        WriteFile(Folder() / "BASEDEX.D91", index_);
        break;
      case Fault::kIndexHuge:
        std::filesystem::resize_file(Folder() / "BASEDEX.D91", 4ull << 30);
        break;
      case Fault::kIndexPastGames: {
        const Bytes past = Le({kGames + 100, 8});
        std::copy(past.begin(), past.end(), index_.end() - 4);
        WriteFile(Folder() / "BASEDEX.D91", index_);
        break;
      }
      case Fault::kGamesCutOff:
        games_.resize((kLastFirstGame + 2) * 22 + 11);
        WriteFile(Folder() / "BASESCH.D91", games_);
        break;
      case Fault::kStatsMissing:
        for (const char* name : {"ball1.dat", "ball2.dat", "ball3.dat"}) {
          std::filesystem::remove(Data() / name);
        }
        break;
      case Fault::kStatsDamaged:
        std::filesystem::remove(Data() / "ball1.dat");
        std::filesystem::create_directory(Data() / "ball1.dat");
        std::filesystem::resize_file(Data() / "ball2.dat", 28);
        break;
      case Fault::kScreenMissing: {
        std::filesystem::remove(Data() / "baseS91.TSL");
        // The library lists its screens by their names in capitals.
        std::string listed = c.activity->firstScreen;
        for (char& ch : listed)
          ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        WriteLibraryWithout(Data(), listed);
        break;
      }
      case Fault::kFileForFolder:
        WriteFile(Folder() / c.activity->target, {'x'});
        break;
      case Fault::kLocked:
      case Fault::kLockedThroughLinks: {
        std::filesystem::path at = Folder();
        if (c.fault == Fault::kLockedThroughLinks) {
          at = Folder() / "other";
          std::filesystem::create_directory(at);
          for (const char* name : {"BASESCH.D91", "BASEDEX.D91"}) {
            std::filesystem::create_hard_link(Folder() / name, at / name);
          }
        }
        // The copy runs in a window of its own, on the same folder, until the server ends.
        tmux_.Tmux("new-window -d -n copy -c " + Quote(at.string()) + " " +
                   Quote("exec env " + environment + " " + DUGOUT_BINARY));
        if (!tmux_.WaitFor([&](const std::string&) {
              return tmux_.Tmux("capture-pane -p -t copy").find(kMenu) != std::string::npos;
            })) {
          return "the full-screen copy did not start: " + tmux_.Tmux("capture-pane -p -t copy");
        }
        break;
      }
      case Fault::kUnindexed:
        // BOS at NYY and ATL at CHC by turns, decided 6-5 over a total of 8.5, each with an over
        // and a home side play.
        for (int g = 0; g < 100; ++g) {
          const int away = g % 2 ? 1 : 14, home = g % 2 ? 2 : 22;
          const Bytes game = Le({away, 6, home, 5, -1150, 85, 0, kDays + 1, 1, 1, 0});
          games_.insert(games_.end(), game.begin(), game.end());
        }
        WriteFile(Folder() / "BASESCH.D91", games_);
        break;
      case Fault::kEndlessInput:
        std::filesystem::remove(Folder() / "rows.csv");
        std::filesystem::create_symlink("/dev/zero", Folder() / "rows.csv");
        break;
      case Fault::kSilentInput:
        std::filesystem::remove(Folder() / "rows.csv");
        if (::mkfifo((Folder() / "rows.csv").c_str(), 0600) != 0) return "cannot make a FIFO here";
        break;
      case Fault::kResized:
      case Fault::kHangUp:
        break;
    }
    return {};
  }

  // Whether the program is waiting, in the kernel, for a FIFO's writer to come.
  bool WaitsForAWriter() const {
    std::ifstream in("/proc/" + std::to_string(tmux_.ProgramPid()) + "/wchan");
    std::string where;
    return in >> where && where == "wait_for_partner";
  }

  // While the program waits for rows that never come, another command works on the season
  // folder: the waiting one holds no lock. Then the waiting one is ended.
  void RunBesideTheWaitingImport() {
    ASSERT_TRUE(tmux_.WaitFor([&](const std::string&) { return WaitsForAWriter(); }))
        << "the import never came to wait for its rows\n"
        << tmux_.Screen();
    const std::string beside = e2e::Run("cd " + Quote(Folder().string()) + " && " + DUGOUT_BINARY +
                                        " export 2>&1 >/dev/null; echo status=$?");
    EXPECT_EQ(beside, "status=0\n");
    ASSERT_TRUE(WaitsForAWriter()) << "the import still waits";
    ASSERT_TRUE(tmux_.Signal(SIGTERM));
  }

  // Sends a step's keys and waits for what it shows, or for what the case says the user sees
  // once the previous step's text has gone.
  enum class Taken { kSeen, kShown, kNeither };
  Taken Take(const Step& step, const std::string& before) {
    if (!step.keys.empty()) tmux_.Keys(step.keys);
    if (!step.line.empty()) tmux_.Line(step.line);
    const std::string& sees = GetParam().sees;
    bool seen = false;
    const bool ready = tmux_.WaitFor(
        [&](const std::string& screen) {
          if (screen.find(sees) != std::string::npos &&
              (before.empty() || screen.find(before) == std::string::npos)) {
            seen = true;
            return true;
          }
          return !step.shows.empty() && screen.find(step.shows) != std::string::npos;
        },
        step.shows.empty() ? std::chrono::seconds(3) : std::chrono::seconds(10));
    if (seen) return Taken::kSeen;
    return ready || step.shows.empty() ? Taken::kShown : Taken::kNeither;
  }

  // Takes the activity from the menu to the fault and back to the menu, then ends the program
  // (a hang-up ends it on its own). What the activity stores before a hang-up goes into the
  // bytes the season files must hold.
  void RunInTheMenu(Bytes& gamesAfter, Bytes& indexAfter) {
    const Case& c = GetParam();
    const Activity& activity = *c.activity;
    ASSERT_TRUE(tmux_.WaitForText(kMenu)) << tmux_.Screen();
    // tmux marks the window once a bell rings in it: the refusals without a message are heard.
    tmux_.Tmux("set -g monitor-bell on");
    ASSERT_EQ(tmux_.Format("#{window_bell_flag}"), "0");

    bool seen = false;
    std::string before = kMenu;
    std::vector<Step> steps = activity.toMiddle;
    // A hang-up comes after the first piece an activity stores, which must outlast it.
    const bool hangUpAfterStore = c.fault == Fault::kHangUp && activity.store;
    const bool inTheMiddle =
        c.fault == Fault::kResized || (c.fault == Fault::kHangUp && !hangUpAfterStore);
    if (!inTheMiddle) steps.insert(steps.end(), activity.toStore.begin(), activity.toStore.end());
    for (const Step& step : steps) {
      const Taken taken = Take(step, before);
      ASSERT_NE(taken, Taken::kNeither) << "waiting for " << step.shows << " or " << c.sees << "\n"
                                        << tmux_.Screen();
      if ((seen = taken == Taken::kSeen)) break;
      if (!step.shows.empty()) before = step.shows;
    }
    // A refusal may come after the last step's screen (the play sheet's title goes out before
    // its date is looked at).
    if (!seen && !inTheMiddle && c.fault != Fault::kHangUp) {
      seen = tmux_.WaitFor([&](const std::string& screen) {
        return screen.find(c.sees) != std::string::npos && screen.find(before) == std::string::npos;
      });
    }

    if (c.fault == Fault::kHangUp) {
      ASSERT_FALSE(seen);
      if (hangUpAfterStore) activity.store(gamesAfter, indexAfter);
      ASSERT_TRUE(tmux_.Signal(SIGHUP));
      ASSERT_TRUE(tmux_.WaitForText(c.sees)) << tmux_.Screen();
      return;
    }
    if (c.fault == Fault::kResized) {
      ASSERT_FALSE(seen);
      const std::string middle = activity.toMiddle.back().shows;
      tmux_.Tmux("resize-window -t main -x 60 -y 20");
      ASSERT_TRUE(tmux_.WaitForText(c.sees)) << tmux_.Screen();
      tmux_.Tmux("resize-window -t main -x 80 -y 25");
      ASSERT_TRUE(tmux_.WaitForText(middle)) << "the activity's screen comes back\n"
                                             << tmux_.Screen();
      tmux_.Keys(activity.leave);
    } else {
      ASSERT_TRUE(seen) << "the activity went on without showing: " << c.sees << "\n"
                        << tmux_.Screen();
      if (c.sees == kMenu) {
        EXPECT_EQ(tmux_.Format("#{window_bell_flag}"), "1") << "the alert tone";
      }
      std::string back = c.back;
      if (back.rfind(kRefused, 0) == 0) {
        EXPECT_TRUE(tmux_.WaitForText(c.prompt)) << tmux_.Screen();
        back = "Enter" + back.substr(kRefused.size());
      }
      if (!back.empty()) tmux_.Keys(back);
    }
    ASSERT_TRUE(tmux_.WaitForText(kMenu)) << "back at the menu\n" << tmux_.Screen();
    tmux_.Keys("Right Enter");
    ASSERT_TRUE(tmux_.WaitForText("status=0")) << tmux_.Screen();
  }

  // A subcommand says what stopped it, one line on standard error, and ends with its status; a
  // hang-up comes once it has taken what the user typed so far, and ends it without a word.
  void RunSubcommand() {
    const Case& c = GetParam();
    if (c.fault == Fault::kHangUp) {
      for (const Step& step : c.activity->toMiddle) {
        ASSERT_EQ(Take(step, ""), Taken::kShown) << tmux_.Screen();
      }
      ASSERT_TRUE(tmux_.Signal(SIGHUP));
    }
    if (c.fault == Fault::kSilentInput) RunBesideTheWaitingImport();
    if (HasFatalFailure()) return;
    const std::string status = "\nstatus=" + std::to_string(c.status) + "\n";
    std::string said;
    ASSERT_TRUE(tmux_.WaitFor([&](const std::string&) {
      // The pane's wrapped lines joined: the command line, what the program wrote, the status.
      const std::string pane = tmux_.Tmux("capture-pane -p -J -t main");
      const std::size_t command = pane.rfind("echo \"status=$?\"\n");
      const std::size_t end = pane.find(status, command);
      if (command == std::string::npos || end == std::string::npos) return false;
      const std::size_t begin = pane.find('\n', command) + 1;
      said = pane.substr(begin, end + 1 - begin);
      return true;
    })) << tmux_.Screen();
    // The shell says how a signal ended the program; the program itself said nothing.
    if (c.fault != Fault::kHangUp && c.fault != Fault::kSilentInput) {
      EXPECT_EQ(said, c.sees.empty() ? "" : c.sees + "\n");
    }
    // A season the demo could not write whole is not left to pass for one.
    if (!c.activity->target.empty() && c.fault != Fault::kFileForFolder) {
      const std::filesystem::path target =
          (c.fault == Fault::kFullDisk ? Folder() / kFullDiskCopy : Folder()) / c.activity->target;
      EXPECT_FALSE(std::filesystem::exists(target / "BASESCH.D91"));
      EXPECT_FALSE(std::filesystem::exists(target / "BASEDEX.D91"));
    }
  }

  TmuxSession tmux_;
  Bytes games_, index_;
};

TEST_P(FaultMatrix, SaysWhatWentWrongAndLosesNothing) {
  const Case& c = GetParam();
  const Activity& activity = *c.activity;
  WriteSeason();
  WriteFile(Folder() / "BASESCH.D91", games_);
  WriteFile(Folder() / "BASEDEX.D91", index_);
  std::filesystem::copy(DUGOUT_SHARE_DIR, Data());
  if (activity.prepare) activity.prepare(Folder());
  std::string environment = "DUGOUT_DATA=" + Data().string();
  if (std::string skip = MakeFault(environment); !skip.empty()) GTEST_SKIP() << skip;
  const Bytes gamesBefore = NewSeason(c.fault) ? Bytes{} : Contents(Folder() / "BASESCH.D91");
  const std::uintmax_t indexLength =
      c.fault == Fault::kIndexHuge ? std::filesystem::file_size(Folder() / "BASEDEX.D91") : 0;
  const Bytes indexBefore = c.fault == Fault::kIndexHuge || NewSeason(c.fault) ? Bytes{} : index_;
  // What the season files must hold at the end: all they held, and what was stored.
  Bytes gamesAfter = gamesBefore, indexAfter = indexBefore;

  tmux_.StartProgram(activity.arguments, environment);
  if (activity.arguments.empty()) {
    RunInTheMenu(gamesAfter, indexAfter);
  } else {
    RunSubcommand();
  }
  if (HasFatalFailure()) return;
  if (c.fault != Fault::kHangUp || !activity.arguments.empty()) ExpectTerminalRestored(tmux_);

  const std::filesystem::path seasonFolder =
      c.fault == Fault::kFullDisk || c.fault == Fault::kFullDiskNewSeason ? Folder() / kFullDiskCopy
      : c.fault == Fault::kReadOnlyFolder                                 ? Folder() / kArchive
                                                                          : Folder();
  if (NewSeason(c.fault)) {
    EXPECT_FALSE(std::filesystem::exists(seasonFolder / "BASESCH.D91"));
    EXPECT_FALSE(std::filesystem::exists(seasonFolder / "BASEDEX.D91"));
  }
  if (c.fault == Fault::kLinkedGames || c.fault == Fault::kDanglingIndex) {
    EXPECT_TRUE(std::filesystem::is_symlink(seasonFolder / "BASESCH.D91") ||
                std::filesystem::is_symlink(seasonFolder / "BASEDEX.D91"));
    EXPECT_FALSE(std::filesystem::exists(Folder() / "other" / "BASEDEX.D91"))
        << "nothing is created where a link leads";
  }
  if (c.fault == Fault::kReadOnlyFolder) {
    EXPECT_FALSE(std::filesystem::exists(seasonFolder / ".dugout.lock"));
  }
  ExpectBytes(Contents(seasonFolder / "BASESCH.D91"), gamesAfter, "BASESCH.D91", 22);
  if (c.fault == Fault::kIndexHuge) {
    EXPECT_EQ(std::filesystem::file_size(seasonFolder / "BASEDEX.D91"), indexLength)
        << "BASEDEX.D91 changed";
  } else {
    ExpectBytes(Contents(seasonFolder / "BASEDEX.D91"), indexAfter, "BASEDEX.D91", 4);
  }
  if (c.fault == Fault::kIndexRemoved) {
    EXPECT_FALSE(std::filesystem::exists(seasonFolder / "BASEDEX.D91")) << "made an index";
  }
}

INSTANTIATE_TEST_SUITE_P(Activities, FaultMatrix, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
}  // namespace dugout::e2e
