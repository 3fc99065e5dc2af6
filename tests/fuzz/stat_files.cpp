// The shipped statistics files, and the season's game file the match-up history counts, as any
// bytes. The input is a mode byte, two team bytes, three little-endian 16-bit lengths, then that
// many bytes of ball1.dat, ball2.dat and ball3.dat and the rest as BASESCH.D91. Bits 0-2 of the
// mode leave that statistics file out altogether, bit 3 makes the match-up a day game, and bit 4
// makes every file huge: its bytes, then a hole of zeros up to a length past what any record
// number reaches.
//
// Every record is read alone and field by field (which must agree with each other and with the
// bytes given: zeros past the end); each file is found damaged exactly when the target's own
// reading of its bytes says so; the review of every team and the match-up of the two teams are
// computed (figures that are numbers the screens can hold, shares that make 100); and the team
// stat review (which carries a notice exactly when a file it shows is damaged), the team match-up
// and the match-up history run on a console over the scripted terminal with those files in the
// current folder.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "activities/App.h"
#include "activities/Matchup.h"
#include "activities/MatchupHistory.h"
#include "activities/StatReview.h"
#include "logic/HistoryCount.h"
#include "logic/RecordFile.h"
#include "logic/SeasonFiles.h"
#include "logic/Tables.h"
#include "logic/TeamStats.h"
#include "tests/fuzz/FuzzSupport.h"
#include "ui/Console.h"
#include "ui/Flow.h"
#include "ui/Keys.h"
#include "ui/SCRNDISP.h"
#include "ui/ScriptedBackend.h"

using namespace dugout;

namespace {

constexpr std::size_t kHeaderLength = 9;
constexpr const char* kFileNames[] = {kSituationFileName, kTotalsFileName, kHeadToHeadFileName};
constexpr std::size_t kRecordLengths[] = {kSituationRecordLength, kPairRecordLength,
                                          kPairRecordLength};
// A field is a 16-bit count of tenths: every figure lies within these, whatever the bytes.
constexpr float kLeastFigure = -3276.8f, kGreatestFigure = 3276.7f;
// Past the 32767th record of either length, and past 2 GiB; the hole takes no room on disk.
constexpr std::uintmax_t kHugeLength = (std::uintmax_t{1} << 31) + 3;

const KeyText kEnterKey(1, kEnter), kEscapeKey(1, kEscape);

const LibraryImage& Library() {
  static const LibraryImage library = [] {
    LibraryImage image(static_cast<std::size_t>(LibraryWords(DUGOUT_LIBRARY_FILE)) + 1, 0);
    FUZZ_CHECK(LoadLibrary(DUGOUT_LIBRARY_FILE, image) == 0);
    return image;
  }();
  return library;
}

bool IsFigure(float value) {
  return std::isfinite(value) && value >= kLeastFigure && value <= kGreatestFigure;
}

int Expected(std::span<const std::uint8_t> bytes, std::size_t recordLength, int record, int field) {
  const std::size_t at =
      static_cast<std::size_t>(record - 1) * recordLength + static_cast<std::size_t>(field) * 2;
  // The bytes past the end read as zeros, the high byte of a field cut in two included.
  const int low = at < bytes.size() ? bytes[at] : 0;
  const int high = at + 1 < bytes.size() ? bytes[at + 1] : 0;
  return static_cast<std::int16_t>(low | (high << 8));
}

// Every record the bytes hold, and the two after them, as the bytes say.
void ReadEveryRecord(const std::string& name, std::span<const std::uint8_t> bytes,
                     std::size_t recordLength, bool present) {
  const StatisticsFile file(name, recordLength);
  FUZZ_CHECK(file.Opened() == present);
  const int fields = static_cast<int>(recordLength / 2);
  std::vector<int> records;
  for (int n = 0; n <= static_cast<int>(bytes.size() / recordLength) + 2; ++n) records.push_back(n);
  // The last records a number reaches, and the first none does.
  for (int n = kMaxRecordNumber - 1; n <= kMaxRecordNumber + 1; ++n) records.push_back(n);
  for (int n : records) {
    const std::vector<int> all = file.Fields(n, fields + 1);
    FUZZ_CHECK(static_cast<int>(all.size()) == fields + 1 && all.back() == 0);
    for (int f = 0; f < fields; ++f) {
      const int wanted =
          present && n >= 1 && n <= kMaxRecordNumber ? Expected(bytes, recordLength, n, f) : 0;
      FUZZ_CHECK(all[static_cast<std::size_t>(f)] == wanted);
      FUZZ_CHECK(file.Field(n, f) == wanted);
    }
  }
}

// Whether a file of these bytes and this length holds whole records up to the last record any
// reading takes, each field read a real figure: a percentage of 0.0..100.0 (ball1.dat), no
// negative total or count (ball2.dat, ball3.dat, whose first 52 records and a National League
// record's fields 13 and 14 are never read).
bool IsSound(std::size_t file, std::span<const std::uint8_t> bytes, std::uintmax_t length) {
  const std::size_t recordLength = kRecordLengths[file];
  const int first = file == 0 ? 1 : 53, last = file == 0 ? 104 : file == 1 ? 130 : 208;
  if (length < last * recordLength || length % recordLength != 0) return false;
  for (int n = first; n <= last; ++n) {
    const bool national = (n - 1) % kStatTeams < 12;
    const int fields = file == 0 ? 6 : national ? 12 : 14;
    for (int f = 0; f < fields; ++f) {
      const int value = Expected(bytes, recordLength, n, f);
      if (value < 0 || (file == 0 && value > 1000)) return false;
    }
  }
  return true;
}

// Every damaged file is told, and only those.
void CheckDamageTold(std::size_t file, std::span<const std::uint8_t> bytes, bool present) {
  const std::vector<std::string> faults = StatisticsFileFaults(kFileNames[file]);
  if (!present) {
    FUZZ_CHECK(faults == std::vector<std::string>{"not found"});
    return;
  }
  FUZZ_CHECK(faults.empty() == IsSound(file, bytes, std::filesystem::file_size(kFileNames[file])));
}

void CheckShares(const HeadToHeadFigures& h2h) {
  for (std::size_t b = 0; b < h2h.visitorWins.size(); ++b) {
    FUZZ_CHECK(h2h.visitorWins[b] >= 0 && h2h.homeWins[b] >= 0);
    FUZZ_CHECK(h2h.visitorShare[b] >= 0 && h2h.visitorShare[b] <= 100);
    const float sum = h2h.visitorShare[b] + h2h.homeShare[b];
    FUZZ_CHECK(h2h.visitorWins[b] == 0 ? h2h.homeShare[b] == 99.9f
                                       : std::fabs(sum - 100.0f) < 0.01f);
  }
  FUZZ_CHECK(IsFigure(h2h.visitorMean) && IsFigure(h2h.homeMean));
}

void ComputeEverything(const StatisticsPaths& paths, int visitor, int home, bool dayGame) {
  for (int team = 1; team <= kStatTeams; ++team) {
    const ReviewFigures review = ComputeReview(paths, team);
    FUZZ_CHECK(review.opponents == (IsNationalLeague(team) ? 12 : 14));
    for (const auto& row : review.situations) {
      for (float value : row) FUZZ_CHECK(IsFigure(value));
    }
    for (const auto& row : review.totals) {
      for (float value : row) FUZZ_CHECK(IsFigure(value));
    }
  }
  const bool grass = FixedTables().TeamNumber(home).surface == 1;
  const MatchupFigures figures = ComputeMatchup(paths, visitor, home, dayGame, grass);
  for (const auto& row : figures.situations) {
    for (float value : row) FUZZ_CHECK(IsFigure(value));
  }
  for (float value : figures.means) FUZZ_CHECK(IsFigure(value));
  CheckShares(figures.headToHead);
  for (float value : figures.totals.block) FUZZ_CHECK(IsFigure(value));
  FUZZ_CHECK(IsFigure(figures.totals.mean) && IsFigure(figures.visitorRating) &&
             IsFigure(figures.homeRating));
}

// Moves a pick list that opens on item from to item to.
void MoveTo(ScriptedBackend& backend, int from, int to) {
  for (int i = from; i < to; ++i) backend.Scan(scan::kDown);
  for (int i = from; i > to; --i) backend.Scan(scan::kUp);
}

// Runs an activity over the scripted keys; it ends by leaving, by returning, or waiting for a key
// the script does not hold.
template <typename Activity>
void RunOnScreen(Activity activity, int pickChoice,
                 const std::function<void(ScriptedBackend&)>& script,
                 const std::function<void(const Console&)>& shown = {}) {
  ScriptedBackend backend;
  Console console(backend);
  script(backend);
  App app{.console = console, .tables = FixedTables()};
  app.library = Library();
  app.pickChoice = pickChoice;
  try {
    activity(app);
  } catch (const LeaveActivity&) {
  } catch (const ScriptEnded&) {
  } catch (const SeasonFileError&) {
    // A refusal of a game file no record number can reach the end of.
  }
  if (shown) shown(console);
}

// reviewDamaged: whether a file the review shows is damaged, and its row inside the frame carries
// the notice.
void RunScreens(int visitor, int home, bool dayGame, bool reviewDamaged) {
  RunOnScreen(
      RunTeamStatReview, visitor,
      [](ScriptedBackend& backend) { backend.Key(kEnterKey).Key(kEscapeKey); },
      [&](const Console& console) {
        FUZZ_CHECK((console.RowText(4).substr(1, 78) != std::string(78, ' ')) == reviewDamaged);
      });
  RunOnScreen(RunTeamMatchup, visitor, [&](ScriptedBackend& backend) {
    backend.Key(kEnterKey);
    MoveTo(backend, visitor, home);
    backend.Key(kEnterKey);
    if (dayGame) backend.Type("d");
    backend.Key(kEnterKey).Key(kEscapeKey);
  });
  RunOnScreen(RunMatchupHistory, visitor, [&](ScriptedBackend& backend) {
    backend.Key(kEnterKey).Key(kEnterKey);
    MoveTo(backend, visitor, home);
    backend.Key(kEnterKey).Key(kEnterKey);
  });
}

// The counts go over every game found, the lines stop at their limit.
void CountTheSeason(int visitor, int home) {
  Season season(".");
  season.OpenGameFile();
  const std::vector<GameRecord> games = season.ReadGames(1, season.GameRecordCount());
  const History history = CountHistory(games, visitor, home, FixedTables());
  FUZZ_CHECK(history.found <= static_cast<int>(games.size()));
  FUZZ_CHECK(history.overs + history.unders <= history.found);
  FUZZ_CHECK(static_cast<int>(history.lines.size()) == std::min(history.found, kMostHistoryLines));
}

void RunOne(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t mode = data[0];
  const int visitor = 1 + data[1] % kStatTeams;
  // The home team from the visitor's league and never the visitor, so the pair is one the
  // match-up accepts.
  const bool national = IsNationalLeague(visitor);
  const int first = national ? 1 : 13, teams = national ? 12 : 14;
  const int home = first + (visitor - first + 1 + data[2] % (teams - 1)) % teams;
  const bool dayGame = (mode & 0x08) != 0;
  const bool huge = (mode & 0x10) != 0;

  std::span<const std::uint8_t> rest(data + kHeaderLength, size - kHeaderLength);
  std::span<const std::uint8_t> files[3];
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t length =
        std::min<std::size_t>(data[3 + 2 * i] | (data[4 + 2 * i] << 8), rest.size());
    files[i] = rest.first(length);
    rest = rest.subspan(length);
  }
  for (std::size_t i = 0; i < 3; ++i) {
    std::error_code ignored;
    std::filesystem::remove(kFileNames[i], ignored);
    if ((mode & (1u << i)) == 0) fuzz::WriteFile(kFileNames[i], files[i]);
  }
  fuzz::WriteFile(kGameFileName, rest);
  if (huge) {
    for (const char* name : kFileNames) {
      if (std::filesystem::exists(name)) std::filesystem::resize_file(name, kHugeLength);
    }
    std::filesystem::resize_file(kGameFileName, kHugeLength);
  }

  bool damaged[3] = {};
  for (std::size_t i = 0; i < 3; ++i) {
    const bool present = (mode & (1u << i)) == 0;
    ReadEveryRecord(kFileNames[i], files[i], kRecordLengths[i], present);
    CheckDamageTold(i, files[i], present);
    damaged[i] = !StatisticsFileFaults(kFileNames[i]).empty();
  }
  // A missing file stays missing: reading never creates one.
  for (std::size_t i = 0; i < 3; ++i) {
    FUZZ_CHECK(std::filesystem::exists(kFileNames[i]) == ((mode & (1u << i)) == 0));
  }
  ComputeEverything(StatisticsPaths{}, visitor, home, dayGame);
  try {
    CountTheSeason(visitor, home);
  } catch (const SeasonFileError&) {
    // A game file of more records than numbers can address.
  }
  RunScreens(visitor, home, dayGame, damaged[0] || damaged[1]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderLength) return 0;
  // Everything reads from the current folder, as the program does; the fuzzer's own paths are
  // relative to the folder it was started in.
  fuzz::InFolder inFolder(fuzz::ScratchFolder());
  RunOne(data, size);
  return 0;
}
