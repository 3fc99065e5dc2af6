// What keeps the season whole when the file system misbehaves or the files are not what they
// seem: things that are not regular files, the order in which records reach the disk, syncs and
// writes that fail, a folder that takes no new file, dates whose games are missing, and the most
// games a date holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "activities/App.h"
#include "activities/Schedule.h"
#include "logic/SeasonFiles.h"
#include "tests/unit/FileTestSupport.h"
#include "tests/unit/TestSupport.h"
#include "ui/Flow.h"
#include "ui/ScriptedBackend.h"

// --- Every sync of this test program, seen and, on demand, failed ----------------------------
//
// A definition in the program comes before the C library's, so every fdatasync and fsync the
// record files make lands here first. Each is logged with the bytes the season files in the
// current folder held at that moment, and passed on to the kernel unless a test asks for a
// failing disk.

namespace {

struct SyncEvent {
  std::string file;  // the file name of the descriptor synced (a folder's name for a folder)
  bool folder = false;
  std::vector<std::uint8_t> index, games;  // BASEDEX.D91 and BASESCH.D91 at the moment
};

std::vector<SyncEvent> syncLog;
bool loggingSyncs = false;
int failSyncsWith = 0;  // an errno to fail every sync with, 0 to pass them on

std::string failSyncsOf;  // when set, only the syncs of the file of this name fail

int LoggedSync(int fd, long call) {
  std::error_code ignored;
  const std::filesystem::path target =
      std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ignored);
  if (loggingSyncs) {
    SyncEvent event;
    event.file = target.filename().string();
    event.folder = std::filesystem::is_directory(target, ignored);
    event.index = dugout::FileBytes(dugout::kDateIndexFileName);
    event.games = dugout::FileBytes(dugout::kGameFileName);
    syncLog.push_back(std::move(event));
  }
  if (failSyncsWith != 0 && (failSyncsOf.empty() || target.filename() == failSyncsOf)) {
    errno = failSyncsWith;
    return -1;
  }
  return static_cast<int>(::syscall(call, fd));
}

// Every cut of a file, likewise: the first few interrupted by a signal, or all failed, on demand.
int interruptTruncates = 0;  // how many of the next cuts a signal interrupts
int failTruncatesWith = 0;   // an errno to fail every cut with, 0 to pass them on

}  // namespace

extern "C" int fdatasync(int fd) {
  return LoggedSync(fd, SYS_fdatasync);
}
extern "C" int fsync(int fd) {
  return LoggedSync(fd, SYS_fsync);
}
extern "C" int ftruncate(int fd, off_t length) noexcept {
  if (interruptTruncates > 0) {
    --interruptTruncates;
    errno = EINTR;
    return -1;
  }
  if (failTruncatesWith != 0) {
    errno = failTruncatesWith;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_ftruncate, fd, length));
}

namespace dugout {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
const KeyText kEnterKey(1, kEnter);

class DataSafety : public InScratchFolder {
 protected:
  void TearDown() override {
    loggingSyncs = false;
    failSyncsWith = 0;
    failSyncsOf.clear();
    interruptTruncates = 0;
    failTruncatesWith = 0;
    syncLog.clear();
    InScratchFolder::TearDown();
  }
  static void Store(const char* name, const Bytes& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
};

// Runs the check in a child process and gives up on it after a few seconds, so that an open
// that waits forever fails the test instead of hanging the run. 0 when the check passed, 1 when
// it failed, -1 when it hung.
int WithinSeconds(int seconds, const std::function<bool()>& check) {
  const pid_t child = ::fork();
  if (child == 0) {
    bool passed = false;
    try {
      passed = check();
    } catch (...) {
    }
    ::_exit(passed ? 0 : 1);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// --- Files that are not files ----------------------------------------------------------------

TEST_F(DataSafety, AnythingButARegularFileIsRefusedInOneLineWithoutWaiting) {
  ASSERT_EQ(::mkfifo("pipe", 0666), 0);
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, "socket");
  ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  fs::create_symlink("/dev/zero", "zero");
  fs::create_symlink("pipe", "to-pipe");

  struct Case {
    const char* path;
    const char* kind;
    bool link;  // opened for writing, a link is refused as a link before what it leads to
  };
  for (const Case& c : {Case{"zero", "a device", true}, Case{"/dev/null", "a device", false},
                        Case{"pipe", "a pipe", false}, Case{"to-pipe", "a pipe", true},
                        Case{"socket", "a socket", false}}) {
    const std::string name = fs::path(c.path).filename().string();
    for (RecordAccess access : {RecordAccess::kReadWrite, RecordAccess::kReadOnly}) {
      const bool readOnly = access == RecordAccess::kReadOnly;
      const std::string expected =
          name +
          (readOnly ? ": cannot open for reading: " : ": cannot open for reading and writing: ") +
          std::string(c.link && !readOnly ? "a symbolic link" : c.kind) + ", not a file";
      // A read-only open of a pipe with no writer would wait for one.
      EXPECT_EQ(WithinSeconds(5,
                              [&] {
                                const std::string got =
                                    FailureOf([&] { RecordFile(c.path, 22, access); });
                                if (got != expected) std::fprintf(stderr, "%s\n", got.c_str());
                                return got == expected;
                              }),
                0)
          << expected;
    }
  }
  ::close(listening);

  // The season's own files, by name, and the way an activity meets them.
  ASSERT_EQ(::mkfifo(kGameFileName, 0666), 0);
  Season season(".");
  EXPECT_EQ(FailureOf([&] { season.OpenGameFile(); }),
            "BASESCH.D91: cannot open for reading and writing: a pipe, not a file");
  EXPECT_EQ(FailureOf([&] { season.WriteGame(1, GameRecord{}); }),
            FailureOf([&] { season.OpenGameFile(); }));
}

// Written through, a link would change a file some other folder owns, or create one wherever a
// dangling link leads; read through, it only shows that file.
TEST_F(DataSafety, SymbolicLinkIsReadThroughButNeverWrittenThrough) {
  fs::create_directory("elsewhere");
  Store("elsewhere/games", Bytes(22, 5));
  for (const char* target : {"elsewhere/games", "elsewhere/none"}) {
    fs::remove(kGameFileName);
    fs::create_symlink(target, kGameFileName);
    Season season(".");
    EXPECT_EQ(FailureOf([&] { season.WriteGame(2, GameRecord{.AwayTeam = 5, .HomeTeam = 6}); }),
              "BASESCH.D91: cannot open for reading and writing: a symbolic link, not a file")
        << target;
    EXPECT_EQ(FileBytes("elsewhere/games"), Bytes(22, 5)) << target;
    EXPECT_FALSE(fs::exists("elsewhere/none")) << target;
    EXPECT_TRUE(fs::is_symlink(kGameFileName)) << target;
  }
  fs::remove(kGameFileName);
  fs::create_symlink("elsewhere/games", kGameFileName);
  Season reader(".", RecordAccess::kReadOnly);
  EXPECT_EQ(reader.ReadGame(1).AwayTeam, 5 + 5 * 256);
}

// --- Durability ----------------------------------------------------------------------------

TEST_F(DataSafety, EachGameIsOnTheDiskBeforeTheIndexThatCountsIt) {
  ScriptedBackend backend;
  Console console(backend);
  console.MouseReset();
  App app{.console = console, .tables = FixedTables()};
  app.library = library_;
  backend.Key(kEnterKey);                                                     // 04-08-1991
  backend.Key(kEnterKey).Scan(scan::kDown).Key(kEnterKey);                    // ATL at CHC
  backend.Type("d").Key(kEnterKey);                                           // stored
  backend.Scan(scan::kHome).Key(kEnterKey).Scan(scan::kDown).Key(kEnterKey);  // ATL at CHC
  backend.Type("n").Key(kEnterKey);                                           // stored
  backend.Key(KeyText(1, kEscape));
  loggingSyncs = true;
  RunSchedule(app);
  loggingSyncs = false;

  std::vector<SyncEvent> data;
  int folderSyncs = 0;
  for (const SyncEvent& event : syncLog) {
    if (event.folder) {
      ++folderSyncs;
    } else {
      data.push_back(event);
    }
  }
  EXPECT_EQ(folderSyncs, 2) << "each new file's entry in the folder, once";
  // Game 1, then the index counting it, then game 2, then the index counting both (written
  // again when the date is finished).
  ASSERT_EQ(data.size(), 5u);
  const std::vector<std::pair<const char*, std::pair<std::size_t, Bytes>>> expected = {
      {kGameFileName, {22, {}}},
      {kDateIndexFileName, {22, {1, 0, 1, 0}}},
      {kGameFileName, {44, {1, 0, 1, 0}}},
      {kDateIndexFileName, {44, {1, 0, 2, 0}}},
      {kDateIndexFileName, {44, {1, 0, 2, 0}}},
  };
  for (std::size_t i = 0; i < data.size(); ++i) {
    EXPECT_EQ(data[i].file, expected[i].first) << "sync " << i;
    EXPECT_EQ(data[i].games.size(), expected[i].second.first) << "sync " << i;
    EXPECT_EQ(data[i].index, expected[i].second.second) << "sync " << i;
  }
}

TEST_F(DataSafety, FailedSyncIsAFailedWriteAndLeavesNoUnconfirmedRecord) {
  Store(kGameFileName, Bytes(66, 0x42));
  RecordFile file(kGameFileName, kGameRecordLength);
  failSyncsWith = EIO;
  EXPECT_EQ(FailureOf([&] { file.Write(4, Bytes(22, 7)); }),
            "BASESCH.D91: cannot write record 4: Input/output error");
  EXPECT_EQ(FileBytes(kGameFileName), Bytes(66, 0x42)) << "the new record is cut back";
  failSyncsWith = 0;
  file.Write(4, Bytes(22, 7));
  EXPECT_EQ(fs::file_size(kGameFileName), 88u);
}

// --- A full disk ---------------------------------------------------------------------------

// A disk that fills in the middle of a record: a one-page file system in a mount namespace of
// this test's own, so nothing outside sees it. Needs the right to mount; skipped without it.
TEST_F(DataSafety, FullDiskInTheMiddleOfARecordLeavesTheFileAsItWas) {
  fs::create_directory("small");
  const fs::path small = fs::absolute("small");
  const int status = WithinSeconds(10, [&] {
    if (::unshare(CLONE_NEWNS) != 0) ::_exit(77);
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(77);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=4k") != 0) ::_exit(77);
    // 186 records fill 4092 bytes of the one page; record 187 needs a second one.
    const fs::path path = small / kGameFileName;
    Bytes stored(186 * 22, 0x42);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(stored.data()),
               static_cast<std::streamsize>(stored.size()));
    RecordFile file(path, kGameRecordLength);
    const std::string failure = FailureOf([&] { file.Write(187, Bytes(22, 7)); });
    const Bytes after = FileBytes(path);
    return failure == "BASESCH.D91: cannot write record 187: No space left on device" &&
           after == stored;
  });
  if (status == 77) GTEST_SKIP() << "no right to mount a small file system here";
  EXPECT_EQ(status, 0);
}

// --- Cutting a file back ---------------------------------------------------------------------

TEST_F(DataSafety, CutBackOfAFailedWriteOutlastsSignalsAndSaysWhenItCannotBeDone) {
  Store(kGameFileName, Bytes(66, 0x42));
  RecordFile file(kGameFileName, kGameRecordLength);
  failSyncsWith = EIO;
  interruptTruncates = 3;
  EXPECT_EQ(FailureOf([&] { file.Write(4, Bytes(22, 7)); }),
            "BASESCH.D91: cannot write record 4: Input/output error");
  EXPECT_EQ(FileBytes(kGameFileName), Bytes(66, 0x42)) << "cut back once the signals are over";
  EXPECT_EQ(interruptTruncates, 0);

  failTruncatesWith = EIO;
  EXPECT_EQ(FailureOf([&] { file.WriteRun(4, Bytes(44, 7)); }),
            "BASESCH.D91: cannot write records 4 to 5: Input/output error, nor cut it back to 66 "
            "bytes (Input/output error): the file may hold a partial record (dugout check names "
            "it)");
  EXPECT_EQ(fs::file_size(kGameFileName), 110u) << "what could not be cut off is still there";
}

TEST_F(DataSafety, CutBackShortensOnlyAndSaysWhenItCannotBeDone) {
  Store(kGameFileName, Bytes(66, 0x42));
  RecordFile file(kGameFileName, kGameRecordLength);
  interruptTruncates = 2;
  file.CutBack(44);
  EXPECT_EQ(FileBytes(kGameFileName), Bytes(44, 0x42));
  file.CutBack(45);
  file.CutBack(100);
  EXPECT_EQ(fs::file_size(kGameFileName), 44u) << "a cut never makes the file longer";

  failTruncatesWith = EROFS;
  EXPECT_EQ(FailureOf([&] { file.CutBack(22); }),
            "BASESCH.D91: cannot cut the file back to 22 bytes: Read-only file system: the file "
            "may hold a partial record (dugout check names it)");
  failTruncatesWith = 0;
  failSyncsWith = EIO;
  EXPECT_EQ(FailureOf([&] { file.CutBack(22); }),
            "BASESCH.D91: cannot cut the file back to 22 bytes: Input/output error: the file may "
            "hold a partial record (dugout check names it)")
      << "a cut that is not on the disk is not done";
}

// --- An append that fails half-way ---------------------------------------------------------

// Games 1 and 2 on day 1; the append adds games 3 and 4, counted by day 3 after an empty day 2.
TEST_F(DataSafety, AppendThatFailsLeavesBothFilesAsTheyWereAndNoNewFile) {
  const Bytes games = [] {
    Bytes bytes;
    for (int game = 1; game <= 2; ++game) {
      const GameBytes one = EncodeGame({.AwayTeam = game, .HomeTeam = 9, .DayNumber = 1});
      bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
  }();
  const Bytes index = {1, 0, 2, 0};
  const std::vector<GameRecord> added = {{.AwayTeam = 3, .HomeTeam = 4, .DayNumber = 3},
                                         {.AwayTeam = 5, .HomeTeam = 6, .DayNumber = 3}};
  const std::vector<DateIndexRecord> counted = {{0, 0}, {3, 2}};
  const std::vector<GameRecord> firstGames(added.begin(), added.begin() + 1);
  const std::vector<DateIndexRecord> firstIndex = {{1, 1}};
  const std::string partial = ": the file may hold a partial record (dugout check names it)";
  struct Case {
    const char* name;
    bool season;          // the folder holds the two days' season; else it is empty
    const char* failing;  // the file whose sync fails
    bool truncatesFail;   // and every cut of a file fails too
    std::string failure;
  };
  for (const Case& c : {
           Case{"index of a season", true, kDateIndexFileName, false,
                "BASEDEX.D91: cannot write records 2 to 3: Input/output error"},
           Case{"games of a season", true, kGameFileName, false,
                "BASESCH.D91: cannot write records 3 to 4: Input/output error"},
           Case{"index of a new season", false, kDateIndexFileName, false,
                "BASEDEX.D91: cannot write record 1: Input/output error"},
           Case{"games of a new season", false, kGameFileName, false,
                "BASESCH.D91: cannot write record 1: Input/output error"},
           Case{"index, and no cut", true, kDateIndexFileName, true,
                "BASEDEX.D91: cannot write records 2 to 3: Input/output error, nor cut it back "
                "to 4 bytes (Input/output error)" +
                    partial +
                    "; BASESCH.D91: cannot cut the file back to 44 bytes: Input/output error" +
                    partial},
       }) {
    fs::remove(kGameFileName);
    fs::remove(kDateIndexFileName);
    if (c.season) {
      Store(kGameFileName, games);
      Store(kDateIndexFileName, index);
    }
    failSyncsWith = EIO;
    failSyncsOf = c.failing;
    failTruncatesWith = c.truncatesFail ? EIO : 0;
    Season season(".");
    EXPECT_EQ(FailureOf([&] {
                if (c.season) {
                  season.AppendGamesAndIndex(3, added, 2, counted);
                } else {
                  season.AppendGamesAndIndex(1, firstGames, 1, firstIndex);
                }
              }),
              c.failure)
        << c.name;
    failSyncsWith = 0;
    failTruncatesWith = 0;
    if (c.truncatesFail) continue;
    if (c.season) {
      EXPECT_EQ(FileBytes(kGameFileName), games) << c.name;
      EXPECT_EQ(FileBytes(kDateIndexFileName), index) << c.name;
    } else {
      EXPECT_FALSE(fs::exists(kGameFileName)) << c.name;
      EXPECT_FALSE(fs::exists(kDateIndexFileName)) << c.name;
    }
    // The season goes on from where it was.
    season.AppendGamesAndIndex(3, added, 2, counted);
    EXPECT_EQ(season.ReadWholeDateIndex().records,
              (std::vector<DateIndexRecord>{{c.season ? 1 : 0, c.season ? 2 : 0}, {0, 0}, {3, 2}}))
        << c.name;
    EXPECT_EQ(season.ReadGame(4), added[1]) << c.name;
  }
}

// --- A folder that takes no new file ---------------------------------------------------------

// A writer is refused there; a reader goes on under the season files' own locks, which still keep
// a writer out that reaches the same files from another folder.
TEST_F(DataSafety, ReadOnlyFolderWithoutALockFileRefusesAWriterAndLetsAReaderRead) {
  Store(kGameFileName, Bytes(22, 1));
  Store(kDateIndexFileName, {1, 0, 1, 0});
  fs::create_directory("other");
  for (const char* name : {kGameFileName, kDateIndexFileName}) {
    fs::create_hard_link(name, fs::path("other") / name);
  }
  fs::permissions("other", fs::perms::all);
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec;
  fs::permissions(folder_, readOnly);
  const fs::path folder = folder_;
  const int status = RunUnprivileged([folder] {
    const std::string writer = FailureOf([&] { SeasonLock lock(folder); });
    const std::string reader = FailureOf([&] {
      SeasonLock lock(folder, SeasonLock::Use::kRead);
      SeasonLock another(folder, SeasonLock::Use::kRead);
      if (FailureOf([&] { SeasonLock elsewhere(folder / "other"); }) !=
          "Another dugout is working on BASEDEX.D91 through another folder.") {
        throw RecordFileError("the writer in the other folder was let in");
      }
    });
    if (writer != ".dugout.lock: cannot create the season folder's lock file: Permission denied")
      std::fprintf(stderr, "writer: %s\n", writer.c_str());
    if (reader != "(no SeasonFileError)") std::fprintf(stderr, "reader: %s\n", reader.c_str());
    return writer ==
               ".dugout.lock: cannot create the season folder's lock file: Permission denied" &&
           reader == "(no SeasonFileError)";
  });
  fs::permissions(folder_, fs::perms::owner_all);
  if (status == 77) GTEST_SKIP() << "cannot give up root privileges here";
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(fs::exists(kSeasonLockFileName));
}

// --- Files that are also another folder's -----------------------------------------------------

// Folder "other" holds the same season files as hard links, and "alias" is a link to this folder:
// whoever holds the season from one path keeps a writer on any other out, and a reader out only
// while a writer holds it.
TEST_F(DataSafety, SeasonFilesReachedFromTwoFoldersAreLockedAsOne) {
  Store(kGameFileName, Bytes(22, 1));
  Store(kDateIndexFileName, {1, 0, 1, 0});
  fs::create_directory("other");
  for (const char* name : {kGameFileName, kDateIndexFileName}) {
    fs::create_hard_link(name, fs::path("other") / name);
  }
  fs::create_directory_symlink(folder_, "alias");
  using Use = SeasonLock::Use;
  const std::string throughOther =
      "Another dugout is working on BASEDEX.D91 through another folder.";
  const std::string inUse = "Another dugout is working on this season folder.";
  const std::string free = "(no SeasonFileError)";
  struct Case {
    Use held;
    const char* from;
    Use second;
    std::string refusal;
  };
  for (const Case& c : {
           Case{Use::kWrite, "other", Use::kWrite, throughOther},
           Case{Use::kWrite, "other", Use::kRead, throughOther},
           Case{Use::kRead, "other", Use::kWrite, throughOther},
           Case{Use::kRead, "other", Use::kRead, free},
           Case{Use::kWrite, "alias", Use::kWrite, inUse},
       }) {
    const std::string name = std::string(c.from) + (c.held == Use::kWrite ? " write" : " read") +
                             (c.second == Use::kWrite ? " / write" : " / read");
    {
      SeasonLock held(".", c.held);
      EXPECT_EQ(FailureOf([&] { SeasonLock second(c.from, c.second); }), c.refusal) << name;
      // And the other way round.
      const pid_t child = ::fork();
      if (child == 0) {
        ::_exit(FailureOf([&] { SeasonLock second(c.from, c.second); }) == c.refusal ? 0 : 1);
      }
      int status = 0;
      ::waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ", another process";
    }
    EXPECT_EQ(FailureOf([&] { SeasonLock again(c.from, c.second); }), free) << name;
  }
  // The lock's own opens of the files hold no lock against the season's.
  SeasonLock held(".");
  Season season(".");
  season.WriteGame(2, GameRecord{.AwayTeam = 7});
  EXPECT_EQ(season.ReadGame(2).AwayTeam, 7);
}

// A reader creates no file, not even the lock file. Where there is none, the folder's own lock
// still tells a writer on the same folder, by any path, that this season is in use (its season
// files' locks alone would say another folder); with one, a reader shares it and a writer does
// not.
TEST_F(DataSafety, AReaderCreatesNoFileAndKeepsAWriterOnTheSameFolderOut) {
  using Use = SeasonLock::Use;
  {
    SeasonLock reader(".", Use::kRead);
    SeasonLock another(".", Use::kRead);
    EXPECT_TRUE(fs::is_empty("."));
  }
  EXPECT_TRUE(fs::is_empty("."));

  Store(kGameFileName, Bytes(22, 1));
  Store(kDateIndexFileName, {1, 0, 1, 0});
  fs::create_directory_symlink(folder_, "alias");
  const std::string inUse = "Another dugout is working on this season folder.";
  const std::string free = "(no SeasonFileError)";
  struct Case {
    bool lockFile;
    Use held;
    const char* from;
    Use second;
    std::string refusal;
  };
  for (const Case& c : {
           Case{false, Use::kRead, ".", Use::kWrite, inUse},
           Case{false, Use::kRead, "alias", Use::kWrite, inUse},
           Case{false, Use::kRead, "alias", Use::kRead, free},
           Case{false, Use::kWrite, "alias", Use::kRead, inUse},
           Case{true, Use::kRead, ".", Use::kWrite, inUse},
           Case{true, Use::kRead, "alias", Use::kRead, free},
           Case{true, Use::kWrite, ".", Use::kRead, inUse},
       }) {
    const std::string name = std::string(c.lockFile ? "lock file, " : "none, ") + c.from +
                             (c.held == Use::kWrite ? " write" : " read") +
                             (c.second == Use::kWrite ? " / write" : " / read");
    fs::remove(kSeasonLockFileName);
    if (c.lockFile) Store(kSeasonLockFileName, {});
    {
      SeasonLock held(".", c.held);
      EXPECT_EQ(FailureOf([&] { SeasonLock second(c.from, c.second); }), c.refusal) << name;
    }
    EXPECT_EQ(fs::exists(kSeasonLockFileName),
              c.lockFile || c.held == Use::kWrite || c.second == Use::kWrite)
        << name;
  }
}

// --- Dates whose games are not there ---------------------------------------------------------

TEST_F(DataSafety, DateHoldsItsGamesOnlyWhenEachIsAWholeRecordOfTheFile) {
  Store(kGameFileName, Bytes(2 * 22 + 12, 1));  // two games and a torn piece of a third
  Season season(".");
  EXPECT_EQ(season.WholeGameRecordCount(), 2);
  struct Case {
    DateIndexRecord record;
    bool held;
  };
  for (const Case& c :
       {Case{{1, 2}, true}, Case{{2, 1}, true}, Case{{1, 3}, false}, Case{{3, 1}, false},
        Case{{100, 1}, false}, Case{{0, 1}, false}, Case{{32767, 40}, false}}) {
    EXPECT_EQ(season.HoldsGamesOf(c.record), c.held)
        << c.record.FirstGame << ", " << c.record.GameCount;
  }
}

// --- The most games a date holds -------------------------------------------------------------

TEST_F(DataSafety, FortiethGameFinishesTheDateWithOneLine) {
  ScriptedBackend backend;
  Console console(backend);
  console.MouseReset();
  App app{.console = console, .tables = FixedTables()};
  app.library = library_;
  backend.Key(kEnterKey);  // 04-08-1991
  for (int game = 1; game <= kMaxGamesPerDate; ++game) {
    backend.Scan(scan::kHome).Key(kEnterKey).Scan(scan::kHome).Scan(scan::kDown).Key(kEnterKey);
    backend.Type("d").Key(kEnterKey);
  }
  backend.Key(kEnterKey);  // "Enter to return to Menu"
  RunSchedule(app);
  EXPECT_TRUE(backend.ScriptDone()) << "no team list after the 40th game";
  EXPECT_EQ(console.RowText(1).substr(0, std::strlen(kFullDateLine)), kFullDateLine);
  EXPECT_EQ(FileBytes(kDateIndexFileName), (Bytes{1, 0, 40, 0}));
  EXPECT_EQ(fs::file_size(kGameFileName), 40u * 22u);

  // The date is whole: the next one builds after it.
  const std::vector<DateIndexRecord> index = {{1, 40}};
  EXPECT_FALSE(IndexRefusal(index, true, 40));
}

}  // namespace
}  // namespace dugout
