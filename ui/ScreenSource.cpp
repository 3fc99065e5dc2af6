/*
 * Turns library screens between readable source text, ScreenSource values and the bytes of a
 * library file. Parser takes text line by line, gathering header values, the legend and two grids
 * in its members, and joins them into cells only after the last line, since headers may come in
 * any order. FormatScreenSource writes such text back with a legend it makes up. BuildLibrary
 * checks every screen first, then lays out a directory followed by run-length packed records;
 * ScreenFromLibrary rebuilds a screen from a directory entry and its decoded record.
 */
#include "ui/ScreenSource.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "logic/Cp437.h"

namespace dugout {

namespace {

constexpr char kBar = '|';
constexpr std::string_view kLibraryHeader{"DUGOUT\x1a", 7};
constexpr std::size_t kMaxNameLength = 8;
// A run stores its length less one in a single byte, so lengths 1..256 become 0..255.
constexpr int kMaxRunLength = 256;

bool IsControl(char32_t c) {
  return c < 0x20 || c == 0x7F;
}

// nullopt when the text is not well-formed UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    int extra = lead < 0x80             ? 0
                : (lead & 0xE0) == 0xC0 ? 1
                : (lead & 0xF0) == 0xE0 ? 2
                : (lead & 0xF8) == 0xF0 ? 3
                                        : -1;
    if (extra < 0) return std::nullopt;
    // The mask keeps the lead byte's payload: five bits for one extra byte, four for two, three
    // for three. For E2 95 94 the value goes 0x2, 0x95, 0x2554, which is the corner glyph '╔'.
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      if (i + static_cast<std::size_t>(k) >= text.size()) return std::nullopt;
      auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (next & 0x3F);
    }
    // The smallest value that needs each length. Without this test C0 80 would pass as an overlong
    // form of U+0000; surrogates and values past U+10FFFF are refused here too.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    out.push_back(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// Expects a valid code point; the range is not checked here.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string Utf8(char32_t c) {
  std::string out;
  AppendUtf8(out, c);
  return out;
}

std::string CodePoint(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

std::string_view TrimBlanks(std::string_view text) {
  auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (true) {
    i = text.find_first_not_of(" \t", i);
    if (i == std::string_view::npos) break;
    auto end = text.find_first_of(" \t", i);
    if (end == std::string_view::npos) end = text.size();
    words.push_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

// The whole word must be a number: from_chars skips no blanks and takes no '+', the end test
// refuses "25x", and an empty or overflowing word reports an error.
std::optional<int> ParseInt(std::string_view word) {
  int value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

bool ValidRows(int rows) {
  return IsTextRows(rows);
}

// Empty when the name is usable as stored, else why not.
std::string NameProblem(std::string_view name) {
  if (name.empty()) return "the name is empty";
  if (name.size() > kMaxNameLength) return "the name is longer than 8 characters";
  for (char ch : name) {
    auto c = static_cast<unsigned char>(ch);
    // Bytes of a multi-byte UTF-8 character are all 0x80 or more, so accented letters are refused
    // along with blanks and controls.
    if (c <= ' ' || c >= 0x7F) return "the name may hold only visible ASCII characters";
  }
  return {};
}

std::string Capitals(std::string_view text) {
  std::string out(text);
  // std::toupper is undefined for negative values other than EOF, hence the cast first.
  for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return out;
}

// One '|' row, a code point per cell. The line number is kept because bad cells are found only in
// Finish, long after the line was read.
struct GridLine {
  int line;
  std::u32string cells;
};

struct Grid {
  int line = 0;  // of its "chars:" or "attrs:" header; 0 while absent
  std::vector<GridLine> rows;
};

// One object parses one text: a second Parse would find the header keys already in seen_.
class Parser {
 public:
  explicit Parser(std::string fileName) : file_(std::move(fileName)) {}

  ScreenSource Parse(std::string_view text) {
    int number = 0;
    std::size_t start = 0;
    // With '<=' the text after the last newline is also a line, even when empty. "a\n" gives "a"
    // and then an empty line, which Line ignores; empty text still reaches Finish and fails there.
    while (start <= text.size()) {
      auto end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      ++number;
      Line(number, text.substr(start, end - start));
      start = end + 1;
    }
    return Finish();
  }

 private:
  [[noreturn]] void Fail(int line, const std::string& message) const {
    throw SourceError(file_, line, message);
  }

  void Line(int number, std::string_view line) {
    // Only the right end is trimmed, so '#' and '|' have their meaning in the first column alone.
    // The CR of a CRLF ending goes too, which lets the closing bar be the last character.
    auto end = line.find_last_not_of(" \t\r");
    line = end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
    // Returning before current_ is cleared lets blank and comment lines stand between the rows of
    // a grid.
    if (line.empty() || line.front() == '#') return;
    if (line.front() == kBar) {
      GridRow(number, line);
      return;
    }
    // Any 'key: value' line, a legend line included, ends the grid being read.
    current_ = nullptr;
    // The first colon splits the line, so a value may hold colons: "legend: : 7" makes ':' a
    // legend key.
    auto colon = line.find(':');
    if (colon == std::string_view::npos)
      Fail(number, "expected 'key: value', a '|' row or a '#' comment");
    std::string key(TrimBlanks(line.substr(0, colon)));
    std::string_view value = TrimBlanks(line.substr(colon + 1));
    // Handled ahead of seen_, because legend is the one key that may be repeated.
    if (key == "legend") {
      Legend(number, value);
      return;
    }
    if (!seen_.insert(key).second) Fail(number, "'" + key + ":' given twice");
    if (key == "chars" || key == "attrs") {
      if (!value.empty()) Fail(number, "the rows of '" + key + ":' start on the next line");
      current_ = key == "chars" ? &chars_ : &attrs_;
      current_->line = number;
    } else if (key == "name") {
      std::string problem = NameProblem(value);
      if (!problem.empty()) Fail(number, problem);
      screen_.name = Capitals(value);
    } else if (key == "rows") {
      auto rows = ParseInt(value);
      if (!rows || !ValidRows(*rows)) Fail(number, "rows must be 25, 43 or 50");
      screen_.rows = *rows;
    } else if (key == "transition") {
      auto code = ParseInt(value);
      // The code shares a 16-bit directory word with the row count and has one byte there.
      if (!code || *code < 0 || *code > 255) Fail(number, "transition must be a number 0..255");
      screen_.transition = *code;
    } else if (key == "rect") {
      auto words = Words(value);
      std::array<int, 4> edges{};
      if (words.size() != edges.size())
        Fail(number, "rect takes four numbers: top left bottom right");
      for (std::size_t i = 0; i < edges.size(); ++i) {
        auto n = ParseInt(words[i]);
        if (!n) Fail(number, "rect takes four numbers: top left bottom right");
        edges[i] = *n;
      }
      // The edges are only stored here. Their bounds depend on 'rows:', which may come later, so
      // Finish checks them and blames rectLine_.
      screen_.top = edges[0], screen_.left = edges[1];
      screen_.bottom = edges[2], screen_.right = edges[3];
      rectLine_ = number;
    } else {
      Fail(number, "unknown key '" + key + "'");
    }
  }

  void Legend(int number, std::string_view value) {
    auto words = Words(value);
    // Words after the second are ignored as description: "T 112 help band" maps 'T' to 112.
    if (words.size() < 2) Fail(number, "legend takes a key character and an attribute 0..255");
    auto key = DecodeUtf8(words[0]);
    // The size counts code points, not bytes, so a key such as 'Ā' is accepted. MakeLegend may
    // hand out such keys.
    if (!key || key->size() != 1) Fail(number, "a legend key is a single character");
    char32_t k = (*key)[0];
    if (k == U'|' || IsControl(k)) Fail(number, "'|' and control characters cannot be legend keys");
    auto attribute = ParseInt(words[1]);
    if (!attribute || *attribute < 0 || *attribute > 255) {
      Fail(number, "a legend attribute is a number 0..255");
    }
    // Only the key must be unique; two keys may stand for the same attribute.
    if (!legend_.emplace(k, static_cast<std::uint8_t>(*attribute)).second) {
      Fail(number, "legend key '" + std::string(words[0]) + "' given twice");
    }
  }

  void GridRow(int number, std::string_view line) {
    if (current_ == nullptr) Fail(number, "a '|' row outside 'chars:' or 'attrs:'");
    // A lone '|' is both first and last character, so the length test is what demands two bars.
    // "||" passes as an empty row and is refused by CheckShape.
    if (line.size() < 2 || line.back() != kBar) Fail(number, "a row must end with '|'");
    // Just the outer bars are removed, so a bar between them is a cell: "|a|b|" holds three cells.
    auto cells = DecodeUtf8(line.substr(1, line.size() - 2));
    if (!cells) Fail(number, "the row is not valid UTF-8");
    current_->rows.push_back({number, std::move(*cells)});
  }

  ScreenSource Finish() {
    for (const char* key : {"name", "rows", "transition", "rect", "chars", "attrs"}) {
      if (!seen_.count(key)) Fail(0, std::string("missing '") + key + ":'");
    }
    ScreenSource& s = screen_;
    // This must come before any use of Width() or Height(), which are positive only for a
    // rectangle in order.
    if (s.top < 1 || s.left < 1 || s.bottom < s.top || s.right < s.left ||
        s.right > kScreenColumns || s.bottom > s.rows) {
      Fail(rectLine_, "rect must satisfy 1 <= top <= bottom <= rows and 1 <= left <= right <= 80");
    }
    // After both checks the two grids have the same number of rows, each exactly Width() cells
    // long. The loops below index attrs_ and s.cells by positions in chars_ and rely on that.
    CheckShape(chars_, "chars");
    CheckShape(attrs_, "attrs");

    s.cells.assign(static_cast<std::size_t>(s.Width() * s.Height()), 0);
    for (std::size_t r = 0; r < chars_.rows.size(); ++r) {
      const GridLine& glyphs = chars_.rows[r];
      const GridLine& keys = attrs_.rows[r];
      for (std::size_t c = 0; c < glyphs.cells.size(); ++c) {
        // The column counts cells from 1 after the opening bar, not bytes and not screen columns.
        // In a rectangle with left 10, column 1 is screen column 10.
        std::string where = " in column " + std::to_string(c + 1);
        char32_t g = glyphs.cells[c];
        // Control characters are refused before the lookup, so a tab inside a row is reported as
        // U+0009.
        auto code = IsControl(g) ? std::nullopt : UnicodeToCp437(g);
        if (!code) {
          Fail(glyphs.line, CodePoint(g) + where + " is not a code page 437 glyph");
        }
        auto attribute = legend_.find(keys.cells[c]);
        if (attribute == legend_.end()) {
          const std::string key = Utf8(keys.cells[c]);
          Fail(keys.line, "'" + key + "'" + where + " is not in the legend");
        }
        // Cells lie row by row, as ScreenSource::At expects: at width 80, row 2 and column 5, both
        // from 0, give index 165.
        s.cells[r * static_cast<std::size_t>(s.Width()) + c] = MakeCell(*code, attribute->second);
      }
    }
    return s;
  }

  // A wrong row count is blamed on the grid's header line, a wrong width on the row itself.
  void CheckShape(const Grid& grid, const std::string& key) const {
    auto height = static_cast<std::size_t>(screen_.Height());
    auto width = static_cast<std::size_t>(screen_.Width());
    if (grid.rows.size() != height) {
      Fail(grid.line, "'" + key + ":' holds " + std::to_string(grid.rows.size()) +
                          " rows; the rectangle has " + std::to_string(height));
    }
    for (const GridLine& row : grid.rows) {
      if (row.cells.size() != width) {
        Fail(row.line, "the row holds " + std::to_string(row.cells.size()) +
                           " cells between the bars; the rectangle is " + std::to_string(width) +
                           " wide");
      }
    }
  }

  std::string file_;
  ScreenSource screen_;
  // Serves twice: Line uses it to refuse repeated keys, Finish to find missing ones.
  std::set<std::string> seen_;
  std::map<char32_t, std::uint8_t> legend_;
  Grid chars_;
  Grid attrs_;
  // The grid that '|' rows go to, either chars_ or attrs_; null while no grid is open.
  Grid* current_ = nullptr;
  int rectLine_ = 0;
};

// Keys that say what the product's named attributes are for; others get letters and digits.
char32_t PreferredKey(std::uint8_t attribute) {
  // The letters must differ from one another, since MakeLegend assigns them without looking for
  // clashes. Zero means no preference.
  switch (attribute) {
    case attr::kNormal:
      return U'.';
    case attr::kShadow:
      return U'S';
    case attr::kBright:
      return U'W';
    case attr::kPanel:
      return U'P';
    case attr::kListText:
      return U'L';
    case attr::kListFrame:
      return U'F';
    case attr::kHighlight:
      return U'H';
    case attr::kTitleBand:
      return U'T';
    default:
      return 0;
  }
}

std::map<std::uint8_t, char32_t> MakeLegend(const CellImage& cells) {
  // A sorted set gives each attribute once and in rising order, so equal cells always get the same
  // legend.
  std::set<std::uint8_t> attributes;
  for (Cell cell : cells) attributes.insert(CellAttr(cell));

  std::map<std::uint8_t, char32_t> legend;
  std::set<char32_t> used;
  for (std::uint8_t a : attributes) {
    if (char32_t key = PreferredKey(a)) legend[a] = key, used.insert(key);
  }
  // Letters and digits first, then the rest of visible ASCII, then Latin letters: enough keys for
  // all 256 attributes.
  std::u32string pool = U"abcdefghijklmnopqrstuvwxyz0123456789ABCDEGIJKMNOQRUVXYZ";
  // This repeats letters and digits already in the pool, which the used set skips. Visible ASCII
  // without '|' gives 93 keys and the Latin range 336 more, so next cannot run off the end.
  for (char32_t c = U'!'; c <= U'~'; ++c) pool.push_back(c);
  for (char32_t c = 0x100; c < 0x250; ++c) pool.push_back(c);
  std::size_t next = 0;
  for (std::uint8_t a : attributes) {
    if (legend.count(a)) continue;
    while (pool[next] == U'|' || used.count(pool[next])) ++next;
    legend[a] = pool[next];
    used.insert(pool[next]);
  }
  return legend;
}

// Repeats the parser's rules for screens built by other means. The rectangle is tested before the
// cell count, whose product makes sense only for a valid one.
void CheckScreen(const ScreenSource& s) {
  auto fail = [&](const std::string& why) {
    throw std::invalid_argument("screen '" + s.name + "': " + why);
  };
  std::string problem = NameProblem(s.name);
  if (!problem.empty()) fail(problem);
  if (!ValidRows(s.rows)) fail("rows must be 25, 43 or 50");
  if (s.transition < 0 || s.transition > 255) fail("transition must be 0..255");
  if (s.top < 1 || s.left < 1 || s.bottom < s.top || s.right < s.left || s.right > kScreenColumns ||
      s.bottom > s.rows) {
    fail("the rectangle lies off the screen");
  }
  if (s.cells.size() != static_cast<std::size_t>(s.Width() * s.Height())) {
    fail("the cells do not fill the rectangle");
  }
}

void AppendRecord(std::vector<std::uint16_t>& image, const ScreenSource& s) {
  // Each corner takes one word, row in the low byte and column in the high: "1 1 25 80" gives
  // 0x0101 and 0x5019. No record length is written; the rectangle tells how many cells follow.
  image.push_back(static_cast<std::uint16_t>(s.top | (s.left << 8)));
  image.push_back(static_cast<std::uint16_t>(s.bottom | (s.right << 8)));
  const CellImage& cells = s.cells;
  for (std::size_t i = 0; i < cells.size();) {
    std::size_t length = 1;
    // Character and attribute must both match, and a run may cross the end of a row. 300 equal
    // cells become runs of 256 and 44.
    while (i + length < cells.size() && cells[i + length] == cells[i] &&
           length < static_cast<std::size_t>(kMaxRunLength)) {
      ++length;
    }
    // A lone cell whose character is the run mark would read as the start of a run.
    if (length >= 2 || CellChar(cells[i]) == kRunMark) {
      // Five equal cells give the mark with 4 in its high byte, then the cell once. A lone mark
      // cell gets a 0 there.
      image.push_back(static_cast<std::uint16_t>(kRunMark | ((length - 1) << 8)));
    }
    image.push_back(cells[i]);
    i += length;
  }
}

// "file:line: message", or "file: message" when no line is to blame.
std::string PlacedMessage(const std::string& fileName, int lineNumber, const std::string& message) {
  std::string text = fileName;
  if (lineNumber > 0) {
    text += ':';
    text += std::to_string(lineNumber);
  }
  text += ": ";
  text += message;
  return text;
}

}  // namespace

SourceError::SourceError(const std::string& fileName, int lineNumber, const std::string& message)
    : std::runtime_error(PlacedMessage(fileName, lineNumber, message)),
      file(fileName),
      line(lineNumber) {}

ScreenSource ParseScreenSource(std::string_view text, const std::string& fileName) {
  return Parser(fileName).Parse(text);
}

ScreenSource ReadScreenSource(const std::filesystem::path& file) {
  // Binary mode leaves line endings as they are in the file; Line drops any CR.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SourceError(file.string(), 0, "cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return ParseScreenSource(text.str(), file.string());
}

std::string AttributeName(std::uint8_t attribute) {
  static constexpr std::array<const char*, 16> kColours = {
      "black",      "blue",           "green",     "cyan",        "red",          "magenta",
      "brown",      "white",          "dark grey", "bright blue", "bright green", "bright cyan",
      "bright red", "bright magenta", "yellow",    "bright white"};
  std::string name =
      std::string(kColours[attribute & 0x0F]) + " on " + kColours[(attribute >> 4) & 0x07];
  if (attribute & 0x80) name += ", blinking";
  return name;
}

// The cells must fill the rectangle, because At does no bounds check. Both grids are built in one
// pass over the cells and joined after the header.
std::string FormatScreenSource(const ScreenSource& s) {
  std::string out;
  out += "name: " + s.name + "\n";
  out += "rows: " + std::to_string(s.rows) + "\n";
  out += "transition: " + std::to_string(s.transition) + "\n";
  out += "rect: " + std::to_string(s.top) + " " + std::to_string(s.left) + " " +
         std::to_string(s.bottom) + " " + std::to_string(s.right) + "\n";
  auto legend = MakeLegend(s.cells);
  for (auto [attribute, key] : legend) {
    out += "legend: " + Utf8(key) + " " + std::to_string(attribute) + " " +
           AttributeName(attribute) + "\n";
  }
  std::string chars = "chars:\n";
  std::string attrs = "attrs:\n";
  for (int r = s.top; r <= s.bottom; ++r) {
    chars += kBar;
    attrs += kBar;
    for (int c = s.left; c <= s.right; ++c) {
      Cell cell = s.At(r, c);
      char32_t glyph = Cp437ToUnicode(CellChar(cell));
      // A glyph that maps back to another code would change the cell when the text is parsed
      // again, so it is refused.
      if (UnicodeToCp437(glyph) != CellChar(cell)) {
        throw SourceError(s.name, 0,
                          "row " + std::to_string(r) + " column " + std::to_string(c) +
                              " holds character code " + std::to_string(CellChar(cell)) +
                              ", which has no glyph of its own");
      }
      AppendUtf8(chars, glyph);
      AppendUtf8(attrs, legend[CellAttr(cell)]);
    }
    chars += "|\n";
    attrs += "|\n";
  }
  return out + chars + attrs;
}

std::vector<std::uint8_t> BuildLibrary(const std::vector<ScreenSource>& screens) {
  std::set<std::string> names;
  for (const ScreenSource& s : screens) {
    CheckScreen(s);
    // Names are compared as they will be stored, so "comp" and "COMP" clash.
    if (!names.insert(Capitals(s.name)).second) {
      throw std::invalid_argument("screen '" + s.name + "' is given twice");
    }
  }
  if (screens.size() > 0xFFFF) throw std::invalid_argument("too many screens for one library");

  // The directory has one leading entry for the count and marker, then one per screen. Words not
  // set below stay zero.
  std::vector<std::uint16_t> image(kEntryWords * (screens.size() + 1), 0);
  image[0] = static_cast<std::uint16_t>(screens.size());
  image[1] = kLibraryMarker;
  for (std::size_t d = 1; d <= screens.size(); ++d) {
    const ScreenSource& s = screens[d - 1];
    if (image.size() > 0xFFFF) throw std::invalid_argument("the screens do not fit in one library");
    // Entries are reached by index, since AppendRecord grows the vector and may move its storage.
    std::size_t at = kEntryWords * d;
    // The record starts at the current end of the image, counted in words without the file header.
    // The offset has 16 bits, hence the test above.
    image[at] = static_cast<std::uint16_t>(image.size());
    // Transition 3 on 25 rows gives 0x1903.
    image[at + 2] = static_cast<std::uint16_t>(s.transition | (s.rows << 8));
    std::string name = Capitals(s.name);
    // Padding with NULs makes every name four words: "COMP" becomes 0x4F43, 0x504D, 0, 0.
    name.resize(kMaxNameLength, '\0');
    for (std::size_t i = 0; i < 4; ++i) {
      image[at + 3 + i] =
          static_cast<std::uint16_t>(static_cast<unsigned char>(name[2 * i]) |
                                     (static_cast<unsigned char>(name[2 * i + 1]) << 8));
    }
    AppendRecord(image, s);
  }

  std::vector<std::uint8_t> bytes(kLibraryHeader.begin(), kLibraryHeader.end());
  for (std::uint16_t word : image) {
    // Writing the low byte first fixes the file's byte order whatever the host's is.
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(word >> 8));
  }
  // The reader counts words from the file's length less one byte, so the file always ends in one.
  bytes.push_back(0);
  return bytes;
}

std::optional<ScreenSource> ScreenFromLibrary(const LibraryImage& library,
                                              const ScreenEntry& entry) {
  auto record = DecodeScreen(library, entry);
  if (!record) return std::nullopt;
  ScreenSource s;
  // Name, rows and transition come from the directory entry; the rectangle and cells come from the
  // record.
  s.name = entry.Name();
  s.rows = entry.rows;
  s.transition = entry.transition;
  s.top = record->top;
  s.left = record->left;
  s.bottom = record->bottom;
  s.right = record->right;
  s.cells = std::move(record->cells);
  return s;
}

}  // namespace dugout
