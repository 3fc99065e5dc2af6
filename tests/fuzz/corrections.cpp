// Corrections over a season of any bytes, driven by any keys. The input is two little-endian
// lengths N and M, then N bytes of BASEDEX.D91, M bytes of BASESCH.D91, and the rest keys: each
// byte one key of a small keyboard (the keys the activity's lists and questions take), or a step
// of the virtual clock. The activity must end (leave, return, or wait for a key the script does
// not hold) with the index as it was and every game record it was not asked to correct as it
// was, byte for byte; a corrected record keeps its date and its plays, and no pass writes more
// than one field. Which records were chosen, and how many writes were made, is read off the
// frames the terminal was shown, as a user would see them.
#include "activities/Corrections.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "activities/App.h"
#include "logic/SeasonFiles.h"
#include "logic/Tables.h"
#include "tests/fuzz/FuzzSupport.h"
#include "ui/Cell.h"
#include "ui/ColourSet.h"
#include "ui/Console.h"
#include "ui/Flow.h"
#include "ui/Keys.h"
#include "ui/SCRNDISP.h"
#include "ui/ScriptedBackend.h"

using namespace dugout;

namespace {

constexpr std::size_t kLengthBytes = 4;
// Fields 8..11 of a game record: its day number, its plays and the reserved field, which no
// correction changes.
constexpr std::size_t kFirstKeptByte = 14;
constexpr int kScreenWidth = kScreenColumns;
// Team numbers of the table.
constexpr int kStatTeamCount = 26;
// What the screen shows once a record has been written, and where.
constexpr const char* kWrittenText = "ENTER for more corrections";
constexpr int kWrittenRow = 8, kWrittenColumn = 22;
// The game list and the change menu that follows the choice of a game, known by their hints; the
// game list's entries lie inside its box, the highlighted one painted across it.
constexpr const char* kGameListText = "Enter when game to correct is highlighted";
constexpr int kGameListRow = 24, kGameListColumn = 18;
constexpr const char* kChangeMenuText = "Highlight your selection then press enter";
constexpr int kChangeMenuRow = 23, kChangeMenuColumn = 20;
constexpr int kListTop = 6, kListBottom = 18, kListInside = 2, kListRight = 77;

const LibraryImage& Library() {
  static const LibraryImage library = [] {
    LibraryImage image(static_cast<std::size_t>(LibraryWords(DUGOUT_LIBRARY_FILE)) + 1, 0);
    FUZZ_CHECK(LoadLibrary(DUGOUT_LIBRARY_FILE, image) == 0);
    return image;
  }();
  return library;
}

std::vector<std::uint8_t> ReadBytes(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void AddKey(ScriptedBackend& backend, std::uint8_t byte) {
  static const KeyText kKeys[] = {
      KeyText(1, kEnter),        KeyText(1, kEnter),       KeyText(1, kEnter),
      KeyText(1, kEscape),       ExtendedKey(scan::kDown), ExtendedKey(scan::kDown),
      ExtendedKey(scan::kUp),    ExtendedKey(scan::kHome), ExtendedKey(scan::kEnd),
      ExtendedKey(scan::kPgDn),  ExtendedKey(scan::kPgUp), KeyText(1, kBackspace),
      KeyText(1, 'd'),           KeyText(1, 'D'),          KeyText(1, 'n'),
      KeyText(1, '-'),           KeyText(1, ' '),          ExtendedKey(scan::kLeft),
      ExtendedKey(scan::kRight), ExtendedKey(scan::kF1),
  };
  constexpr std::size_t kKeyCount = std::size(kKeys);
  const std::size_t pick = byte % (kKeyCount + 11);
  if (pick < kKeyCount) {
    backend.Key(kKeys[pick]);
  } else if (pick < kKeyCount + 10) {
    backend.Key(KeyText(1, static_cast<char>('0' + (pick - kKeyCount))));
  } else {
    // A pause: transitions, auto-repeat and the pointer's double click run on this clock.
    backend.AdvanceTicks(byte >> 4);
  }
}

bool Shows(const std::vector<Cell>& frame, const char* text, int row, int column) {
  const std::size_t at = static_cast<std::size_t>((row - 1) * kScreenWidth + (column - 1));
  const std::size_t length = std::strlen(text);
  if (frame.size() < at + length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (CellChar(frame[at + i]) != static_cast<std::uint8_t>(text[i])) return false;
  }
  return true;
}

// The record number the highlighted entry of a game list starts with; 0 for an entry without
// one (the separator, the exit entry, "?").
int HighlightedRecord(const std::vector<Cell>& frame) {
  for (int row = kListTop; row <= kListBottom; ++row) {
    const std::size_t at = static_cast<std::size_t>((row - 1) * kScreenWidth + (kListInside - 1));
    if (frame.size() < at + kListRight || CellAttr(frame[at]) != kColourDisplaySet.highlight) {
      continue;
    }
    std::string text;
    for (int c = kListInside; c <= kListRight; ++c) {
      text.push_back(static_cast<char>(CellChar(frame[at + static_cast<std::size_t>(c - 2)])));
    }
    const std::size_t digits = text.find_first_not_of(' ');
    if (digits == std::string::npos || text[digits] < '0' || text[digits] > '9') return 0;
    return std::atoi(text.c_str() + digits);
  }
  return 0;
}

struct Seen {
  int writes = 0;            // times the screen went to the question that follows a write
  std::vector<bool> chosen;  // by record number: the games taken from a game list
};

Seen WhatWasShown(const ScriptedBackend& backend, std::size_t records) {
  Seen seen;
  seen.chosen.assign(records + 1, false);
  bool written = false;
  int highlighted = 0;
  bool inGameList = false;
  for (const std::vector<Cell>& frame : backend.Frames()) {
    const bool now = Shows(frame, kWrittenText, kWrittenRow, kWrittenColumn);
    if (now && !written) ++seen.writes;
    written = now;
    if (Shows(frame, kGameListText, kGameListRow, kGameListColumn)) {
      inGameList = true;
      highlighted = HighlightedRecord(frame);
    } else if (inGameList && Shows(frame, kChangeMenuText, kChangeMenuRow, kChangeMenuColumn)) {
      inGameList = false;
      if (highlighted >= 1 && static_cast<std::size_t>(highlighted) <= records) {
        seen.chosen[static_cast<std::size_t>(highlighted)] = true;
      }
    }
  }
  return seen;
}

int FieldAt(std::span<const std::uint8_t> bytes, std::size_t at) {
  const int low = at < bytes.size() ? bytes[at] : 0;
  const int high = at + 1 < bytes.size() ? bytes[at + 1] : 0;
  return static_cast<std::int16_t>(low | (high << 8));
}

// The game records a game list can offer, worked out from the bytes: those of a date with 1..40
// games all wholly inside the game file, whose two teams are teams of the table. A torn last
// index record is counted in, zero-filled, in case it rounds into the index.
std::vector<bool> Listable(std::span<const std::uint8_t> index,
                           std::span<const std::uint8_t> games) {
  const std::size_t records = games.size() / kGameRecordLength;
  std::vector<bool> listable(records + 1, false);
  for (std::size_t at = 0; at < index.size(); at += kDateIndexRecordLength) {
    const int first = FieldAt(index, at), count = FieldAt(index, at + 2);
    if (first < 1 || count < 1 || count > kMaxGamesPerDate) continue;
    if (static_cast<std::size_t>(first) + static_cast<std::size_t>(count) - 1 > records) continue;
    for (int n = first; n < first + count; ++n) {
      const std::size_t start = static_cast<std::size_t>(n - 1) * kGameRecordLength;
      const int away = FieldAt(games, start), home = FieldAt(games, start + 4);
      if (away >= 1 && away <= kStatTeamCount && home >= 1 && home <= kStatTeamCount) {
        listable[static_cast<std::size_t>(n)] = true;
      }
    }
  }
  return listable;
}

void RunOne(std::span<const std::uint8_t> index, std::span<const std::uint8_t> games,
            std::span<const std::uint8_t> keys) {
  std::error_code ignored;
  std::filesystem::remove(kDateIndexFileName, ignored);
  std::filesystem::remove(kGameFileName, ignored);
  fuzz::WriteFile(kDateIndexFileName, index);
  fuzz::WriteFile(kGameFileName, games);

  ScriptedBackend backend;
  backend.RecordFrames(true);
  for (std::uint8_t byte : keys) AddKey(backend, byte);
  {
    Console console(backend);
    App app{.console = console, .tables = FixedTables()};
    app.library = Library();
    try {
      RunCorrections(app);
    } catch (const LeaveActivity&) {
    } catch (const ScriptEnded&) {
    }
  }

  FUZZ_CHECK(ReadBytes(kDateIndexFileName) ==
             std::vector<std::uint8_t>(index.begin(), index.end()));
  const std::vector<bool> listable = Listable(index, games);
  const std::vector<std::uint8_t> after = ReadBytes(kGameFileName);
  const Seen seen = WhatWasShown(backend, games.size() / kGameRecordLength);
  FUZZ_CHECK(after.size() == games.size());
  // Fields that differ, over every record: each write changes one field of one record at most,
  // and a record changed back again counts for nothing.
  int changedFields = 0;
  for (std::size_t at = 0; at < after.size(); at += kGameRecordLength) {
    const std::size_t end = std::min(at + kGameRecordLength, after.size());
    // A torn last record is no game: nothing lists it.
    if (end - at < kGameRecordLength) {
      FUZZ_CHECK(std::equal(after.begin() + static_cast<std::ptrdiff_t>(at), after.end(),
                            games.begin() + static_cast<std::ptrdiff_t>(at)));
      break;
    }
    for (std::size_t field = 0; field < kGameRecordLength; field += 2) {
      const bool same =
          after[at + field] == games[at + field] && after[at + field + 1] == games[at + field + 1];
      if (same) continue;
      FUZZ_CHECK(listable[at / kGameRecordLength + 1]);
      FUZZ_CHECK(seen.chosen[at / kGameRecordLength + 1]);
      FUZZ_CHECK(field < kFirstKeptByte);
      ++changedFields;
    }
  }
  FUZZ_CHECK(changedFields <= seen.writes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kLengthBytes) return 0;
  std::span<const std::uint8_t> rest(data + kLengthBytes, size - kLengthBytes);
  const std::size_t indexLength = std::min<std::size_t>(data[0] | (data[1] << 8), rest.size());
  const std::span<const std::uint8_t> index = rest.first(indexLength);
  rest = rest.subspan(indexLength);
  const std::size_t gamesLength = std::min<std::size_t>(data[2] | (data[3] << 8), rest.size());
  const std::span<const std::uint8_t> games = rest.first(gamesLength);
  // The season is read from the current folder, as the program reads it.
  fuzz::InFolder inFolder(fuzz::ScratchFolder());
  RunOne(index, games, rest.subspan(gamesLength));
  return 0;
}
