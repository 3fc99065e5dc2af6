#include "ui/SCRNDISP.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace dugout {

namespace {

constexpr std::streamoff kHeaderBytes = 7;
constexpr std::streamoff kMarkerOffset = kHeaderBytes + 2;

std::string WithExtension(const std::string& fileName) {
  return fileName.find('.') == std::string::npos ? fileName + ".TSL" : fileName;
}

// Words in the image proper, or -1 when the file is missing or is not a plain file.
std::int64_t ImageWordsOfFile(const std::string& fileName) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error)) return -1;
  auto length = std::filesystem::file_size(fileName, error);
  if (error) return -1;
  // Files of fewer than 10 bytes come out at 0 words or below, which callers take as no library.
  return (static_cast<std::int64_t>(length) - 8) / 2;
}

std::size_t ImageWords(const LibraryImage& library) {
  return library.empty() ? 0 : library.size() - 1;
}

std::uint8_t Low(std::uint16_t word) {
  return static_cast<std::uint8_t>(word & 0xFF);
}
std::uint8_t High(std::uint16_t word) {
  return static_cast<std::uint8_t>(word >> 8);
}

std::string Normalised(const std::string& name) {
  auto first = name.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  auto last = name.find_last_not_of(' ');
  std::string result = name.substr(first, last - first + 1);
  for (char& ch : result) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return result;
}

bool NameMatches(std::string_view name, const std::array<std::uint8_t, 8>& stored) {
  for (std::size_t i = 0; i < stored.size(); ++i) {
    int c = i < name.size() ? static_cast<unsigned char>(name[i]) : 0;
    int b = stored[i];
    // A stored name ends at its first zero byte, and a blank there ends the looked-up one, so
    // "AB" is found as "AB X" too: only the first word of a name counts.
    if (b == 0 && c == ' ') return true;
    if (c != b) return false;
  }
  return true;
}

// Copies between an 80 x rows picture and the same rows of the console, clipping source and
// destination together so a step near an edge never wraps into the neighbouring row.
class Stage {
 public:
  Stage(Console& console, int rows) : console_(console), rows_(rows) {}

  // Columns a..b of rows 1..B from the picture's columns from..from + (b - a).
  void Columns(const CellImage& picture, int a, int b, int from) {
    Block(picture, 1, a, rows_, b, 1, from);
  }
  void Columns(const CellImage& picture, int a, int b) { Columns(picture, a, b, a); }

  // Rows a..b of all columns from the picture's rows from..from + (b - a).
  void Rows(const CellImage& picture, int a, int b, int from) {
    Block(picture, a, 1, b, kScreenColumns, from, 1);
  }
  void Rows(const CellImage& picture, int a, int b) { Rows(picture, a, b, a); }

  void Rect(const CellImage& picture, int top, int left, int bottom, int right) {
    Block(picture, top, left, bottom, right, top, left);
  }

  void All(const CellImage& picture) { Rows(picture, 1, rows_); }

 private:
  void Block(const CellImage& picture, int top, int left, int bottom, int right, int fromRow,
             int fromColumn) {
    Clip(top, bottom, fromRow, rows_);
    Clip(left, right, fromColumn, kScreenColumns);
    if (top > bottom || left > right) return;
    auto start = static_cast<std::size_t>((fromRow - 1) * kScreenColumns + (fromColumn - 1));
    console_.PutCells(top, left, bottom, right, kScreenColumns, picture, start);
  }

  static void Clip(int& first, int& last, int& from, int limit) {
    if (first < 1) from += 1 - first, first = 1;
    if (from < 1) first += 1 - from, from = 1;
    last = std::min(last, limit);
    last = std::min(last, first + (limit - from));
  }

  Console& console_;
  int rows_;
};

// Delays calibrated once per transition, on their first use.
class CalibratedDelay {
 public:
  explicit CalibratedDelay(Console& console) : console_(console) {}
  void operator()(int units) {
    if (calibration_ == 0) calibration_ = console_.CalibrateDelay();
    console_.ShortDelay(units, calibration_);
  }

 private:
  Console& console_;
  int calibration_ = 0;
};

void PaintDirect(Console& console, const ScreenRecord& record) {
  console.MouseHide();
  console.PutCells(record.top, record.left, record.bottom, record.right, record.Width(),
                   record.cells, 0);
  console.MouseShow();
}

void SplitOpen(Console& console, Stage& stage, const CellImage& old, const CellImage& target) {
  CalibratedDelay wait(console);
  for (int c = 40; c >= 2; --c) {
    wait(c);
    stage.Columns(old, 1, c - 1, 42 - c);
    stage.Columns(old, 82 - c, 80, 41);
    stage.Columns(target, c, 81 - c);
  }
  stage.All(target);
}

void Interleave(Stage& stage, const CellImage& target, int bottom) {
  for (int k = 3; k >= 0; --k) {
    for (int g = 1; g <= bottom; g += 4) {
      for (int row = g + 3; row >= g; --row) {
        if (row > bottom) continue;
        int d = row - g;
        for (int e = 1; e <= 77; e += 4) {
          int column = e + k + d;
          if (column > kScreenColumns) column -= kScreenColumns;
          stage.Rect(target, row, column, row, column);
        }
      }
    }
  }
}

void Expand(Console& console, Stage& stage, const CellImage& target, const ScreenRecord& record) {
  int cr = (record.bottom - record.top) / 2 + record.top;
  int cc = (record.right - record.left) / 2 + record.left;
  for (int x = cc; x >= record.left; x -= 2) {
    int r1 = std::max(x * cr / cc, record.top);
    int r2 = 2 * cr - r1;
    int c2 = 2 * cc - x;
    stage.Rect(target, r1, x, r2, c2);
    console.ShortDelay(std::min(150 / cr, 480 / cc), console.CalibrateDelay());
  }
  stage.Rect(target, record.top, record.left, record.bottom, record.right);
}

void RollDown(Console& console, Stage& stage, const CellImage& target, int bottom) {
  for (int b = 1; b <= bottom - 1; ++b) {
    console.ScrollDown(b, 1, bottom, kScreenColumns, 1);
    stage.Rows(target, 1, b, bottom - b + 1);
    console.WaitTicks(1);
  }
  stage.All(target);
}

void PushRight(Console& console, Stage& stage, const CellImage& target, int bottom) {
  for (int b = 1; b <= 79; b += 2) {
    console.ScrollRight(1, b, bottom, kScreenColumns, 1);
    stage.Columns(target, 1, b, 81 - b);
  }
  stage.All(target);
}

void PushLeft(Console& console, Stage& stage, const CellImage& target, int bottom) {
  for (int b = 77; b >= 1; b -= 2) {
    console.ScrollLeft(1, 1, bottom, b + 2, 1);
    stage.Columns(target, b, kScreenColumns, 1);
  }
}

void RollUp(Console& console, Stage& stage, const CellImage& target, int bottom) {
  for (int b = bottom; b >= 2; --b) {
    console.ScrollUp(1, 1, b, kScreenColumns, 1);
    stage.Rows(target, b, bottom, 1);
    console.WaitTicks(1);
  }
  stage.All(target);
}

void Sweep(Console& console, Stage& stage, const CellImage& old, const CellImage& target,
           int bottom) {
  CalibratedDelay wait(console);
  for (int c = 79; c >= 1; --c) {
    stage.Columns(old, c, c, c + 1);
    wait(9);
    if (c > 2) {
      int w = std::clamp(81 - c, 1, 10);
      console.ScrollLeft(1, std::max(1, c - w), bottom, c, 2);
    }
    stage.Columns(target, c, c + 1);
  }
}

void Blinds(Console& console, Stage& stage, const CellImage& target) {
  for (int b = 0; b <= 9; ++b) {
    for (int s = 1; s <= 71; s += 10) stage.Columns(target, s, s + b);
    console.WaitTicks(1);
  }
}

void SlideIn(Stage& stage, const CellImage& target) {
  for (int b = 2; b <= 80; b += 2) stage.Columns(target, 1, b, 81 - b);
}

void PaintWithTransition(Console& console, const ScreenRecord& record, int transition) {
  if (transition == 0) {
    PaintDirect(console, record);
    return;
  }
  if (transition == 1 || transition >= 12) {
    console.ClearScreen();
    PaintDirect(console, record);
    return;
  }

  int bottom = record.bottom;
  CellImage old = console.SaveRect(1, 1, bottom, kScreenColumns);
  CellImage target = old;
  PaintRecordInto(target, record);
  Stage stage(console, bottom);

  console.MouseHide();
  switch (transition) {
    case 2:
      SplitOpen(console, stage, old, target);
      break;
    case 3:
      Interleave(stage, target, bottom);
      break;
    case 4:
      Expand(console, stage, target, record);
      break;
    case 5:
      RollDown(console, stage, target, bottom);
      break;
    case 6:
      PushRight(console, stage, target, bottom);
      break;
    case 7:
      PushLeft(console, stage, target, bottom);
      break;
    case 8:
      RollUp(console, stage, target, bottom);
      break;
    case 9:
      Sweep(console, stage, old, target, bottom);
      break;
    case 10:
      Blinds(console, stage, target);
      break;
    case 11:
      SlideIn(stage, target);
      break;
    default:
      break;
  }
  console.MouseShow();
}

int RowsAvailable(Console& console, int wanted) {
  switch (console.DisplayKind()) {
    case 6:
    case 7:
    case 11:
      return std::min(wanted, 50);
    case 4:
    case 5:
      return std::min(wanted, 43);
    default:
      return 25;
  }
}

void PaintShadow(Console& console, const ScreenRecord& record, int rows) {
  if (record.right < 79) {
    console.PaintBox(record.top + 1, record.right + 1, std::min(record.bottom + 1, rows),
                     record.right + 2, attr::kShadow);
  }
  if (record.bottom < rows) {
    console.PaintBox(record.bottom + 1, record.left + 2, record.bottom + 1, record.right,
                     attr::kShadow);
  }
}

}  // namespace

std::string ScreenEntry::Name() const {
  std::string text;
  for (std::uint8_t b : name) {
    if (b == 0) break;
    text.push_back(static_cast<char>(b));
  }
  return text;
}

int LibraryWords(std::string fileName) {
  std::int64_t words = ImageWordsOfFile(WithExtension(fileName));
  if (words <= 0 || words > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(words);
}

int LoadLibrary(std::string fileName, LibraryImage& library) {
  fileName = WithExtension(fileName);
  std::int64_t words = ImageWordsOfFile(fileName);
  if (words < 2) return -1;
  if (static_cast<std::uint64_t>(library.size()) < static_cast<std::uint64_t>(words) + 1) return -1;

  std::ifstream file(fileName, std::ios::binary);
  if (!file) return -1;
  unsigned char marker[2] = {};
  if (!file.seekg(kMarkerOffset) || !file.read(reinterpret_cast<char*>(marker), 2)) return -1;
  if ((marker[0] | (marker[1] << 8)) != kLibraryMarker) return -1;

  // The words are little-endian whatever the host is, so they are assembled byte by byte.
  if (!file.seekg(kHeaderBytes)) return -1;
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::size_t count = std::min(bytes.size() / 2 + bytes.size() % 2, library.size());
  for (std::size_t w = 0; w < count; ++w) {
    auto low = static_cast<unsigned char>(bytes[2 * w]);
    auto high = 2 * w + 1 < bytes.size() ? static_cast<unsigned char>(bytes[2 * w + 1]) : 0;
    library[w] = static_cast<std::uint16_t>(low | (high << 8));
  }
  return 0;
}

std::vector<ScreenEntry> LibraryDirectory(const LibraryImage& library) {
  std::size_t words = ImageWords(library);
  if (words < 2) return {};
  std::size_t count = library[0];
  if (kEntryWords * count + kEntryWords - 1 >= words) return {};

  std::vector<ScreenEntry> entries;
  entries.reserve(count);
  for (std::size_t d = 1; d <= count; ++d) {
    std::size_t at = kEntryWords * d;
    ScreenEntry entry;
    entry.index = static_cast<int>(d);
    entry.position = library[at];
    entry.transition = Low(library[at + 2]);
    entry.rows = High(library[at + 2]);
    for (std::size_t i = 0; i < 4; ++i) {
      entry.name[2 * i] = Low(library[at + 3 + i]);
      entry.name[2 * i + 1] = High(library[at + 3 + i]);
    }
    entries.push_back(entry);
  }
  return entries;
}

std::optional<ScreenEntry> FindScreen(const LibraryImage& library, std::string_view name) {
  for (const ScreenEntry& entry : LibraryDirectory(library)) {
    if (NameMatches(name, entry.name)) return entry;
  }
  return std::nullopt;
}

std::optional<ScreenRecord> DecodeScreen(const LibraryImage& library, const ScreenEntry& entry) {
  std::size_t words = ImageWords(library);
  std::size_t at = entry.position;
  if (at + 1 >= words) return std::nullopt;

  ScreenRecord record;
  record.top = Low(library[at]);
  record.left = High(library[at]);
  record.bottom = Low(library[at + 1]);
  record.right = High(library[at + 1]);
  // The rows byte decides whether the display is switched, so a screen made for a row count the
  // display cannot have, or one reaching below its own rows, is as damaged as a torn record.
  if (!IsTextRows(entry.rows) || record.top < 1 || record.left < 1 ||
      record.right > kScreenColumns || record.bottom < record.top || record.right < record.left ||
      record.bottom > entry.rows) {
    return std::nullopt;
  }

  // The whole stream is decoded before anything is painted, so a record that runs off the end of
  // the image is refused outright instead of leaving half a screen behind.
  auto wanted = static_cast<std::size_t>(record.Width() * record.Height());
  record.cells.reserve(wanted);
  at += 2;
  while (record.cells.size() < wanted) {
    if (at >= words) return std::nullopt;
    std::uint16_t word = library[at++];
    if (Low(word) != kRunMark) {
      record.cells.push_back(word);
      continue;
    }
    if (at >= words) return std::nullopt;
    Cell cell = library[at++];
    // A run may reach past the rectangle's last cell; the painter stops taking cells there.
    std::size_t repeat = std::min<std::size_t>(High(word) + 1u, wanted - record.cells.size());
    record.cells.insert(record.cells.end(), repeat, cell);
  }
  return record;
}

void PaintRecordInto(CellImage& image, const ScreenRecord& record) {
  auto rows = static_cast<int>(image.size() / kScreenColumns);
  std::size_t next = 0;
  for (int r = record.top; r <= record.bottom; ++r) {
    for (int c = record.left; c <= record.right; ++c) {
      if (next >= record.cells.size()) return;
      Cell cell = record.cells[next++];
      if (r < 1 || r > rows || c < 1 || c > kScreenColumns) continue;
      image[static_cast<std::size_t>((r - 1) * kScreenColumns + (c - 1))] = cell;
    }
  }
}

int ShowScreen(Console& console, std::string& name, const LibraryImage& library, int mode,
               int& options) {
  // Cells are always painted as stored; no caller asks for anything else.
  static_cast<void>(mode);

  name = Normalised(name);
  auto entry = FindScreen(library, name);
  if (!entry) return 1;
  auto record = DecodeScreen(library, *entry);
  if (!record) return 1;

  int available = RowsAvailable(console, entry->rows);
  if (record->bottom > available) return 2;

  // The shadow is clipped to the rows there were before any switch.
  int rowsBefore = console.VideoState().rows;
  if (rowsBefore < available || options == -1 || options == -3) {
    console.MouseHide();
    console.SetTextRows(available);
    console.MouseRange(1, 1, available, kScreenColumns);
    console.MouseShow();
  }

  PaintWithTransition(console, *record, entry->transition);
  if (options >= -1) PaintShadow(console, *record, rowsBefore);
  options = entry->transition | (entry->rows << 8);
  return 0;
}

int ShowLibraryScreen(Console& console, const LibraryImage& library, std::string name) {
  const std::string asked = name;
  int options = 0;
  const int status = ShowScreen(console, name, library, 0, options);
  if (status == 1) {
    // ShowScreen has normalised the name as the directory compares it.
    throw MissingScreen(std::string(kLibraryFileName) +
                        (FindScreen(library, name) ? ": the screen " + asked + " is damaged"
                                                   : ": no screen named " + asked));
  }
  return status;
}

}  // namespace dugout
