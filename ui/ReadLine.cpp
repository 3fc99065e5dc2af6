#include "ui/ReadLine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace dugout {

namespace {

std::string_view Trim(std::string_view text) {
  auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

bool Printable(const KeyText& key) {
  if (key.size() != 1) return false;
  auto code = static_cast<unsigned char>(key[0]);
  return code >= 32 && code <= 126;
}

// Shows the prompt and "? ", leaving the cursor where the answer starts. An answer always starts
// on the row it is typed on, so a prompt that fills the row moves the answer to the next one.
void ShowPrompt(Console& console, std::string_view prompt) {
  console.PrintText(prompt);
  console.PrintText("? ");
  if (console.CursorColumn() > kScreenColumns) console.EndLine();
}

enum class EscapeKey { kRings, kEnds };

// Reads keys until Enter (or Escape, when it ends the entry: then nullopt); echoes, edits, and
// leaves the cursor after the answer (the line is not ended, so a refused answer can be erased in
// place). Nothing is echoed past lastColumn, so the answer never leaves its field or wraps. An
// item of the screen the pointer starts is the whole answer: its key replaces what was typed.
std::optional<std::string> TypeAnswer(Console& console, int lastColumn, EscapeKey escape,
                                      KeyedItems* items) {
  lastColumn = std::min(lastColumn, kScreenColumns);
  std::string typed;
  while (true) {
    const KeyedItems::Input input =
        items != nullptr ? items->Next() : KeyedItems::Input{console.WaitKeyText()};
    const KeyText& key = input.key;
    if (input.started) {
      const int start = console.CursorColumn() - static_cast<int>(typed.size());
      console.PlaceCursor(0, start);
      console.PrintAtCursor(std::string(typed.size(), ' '), console.TextAttribute());
      console.PrintText(key);
      return key;
    }
    if (IsKey(key, kEnter)) return typed;
    if (escape == EscapeKey::kEnds && IsKey(key, kEscape)) return std::nullopt;
    if (IsKey(key, kBackspace)) {
      if (typed.empty()) {
        console.Beep();
        continue;
      }
      typed.pop_back();
      console.PlaceCursor(0, console.CursorColumn() - 1);
      console.PrintAtCursor(" ", console.TextAttribute());
      continue;
    }
    if (!Printable(key) || console.CursorColumn() > lastColumn) {
      console.Beep();
      continue;
    }
    console.PrintText(key);
    typed += key;
  }
}

// The cursor shows only where the user types, so it goes again once the answer is in (or the
// activity is left from inside the entry).
class CursorShown {
 public:
  explicit CursorShown(Console& console) : console_(console) { console_.ShowCursor(); }
  ~CursorShown() { console_.HideCursor(); }
  CursorShown(const CursorShown&) = delete;
  CursorShown& operator=(const CursorShown&) = delete;

 private:
  Console& console_;
};

std::optional<std::string> ReadText(Console& console, std::string_view prompt, int lastColumn,
                                    EscapeKey escape) {
  CursorShown shown(console);
  ShowPrompt(console, prompt);
  std::optional<std::string> typed = TypeAnswer(console, lastColumn, escape, nullptr);
  if (!typed) return std::nullopt;
  console.EndLine();
  return TextAnswer(*typed);
}

}  // namespace

std::string TextAnswer(std::string_view typed) {
  std::string_view answer = Trim(typed);
  if (!answer.empty() && answer[0] == '"') {
    answer.remove_prefix(1);
    return std::string(answer.substr(0, answer.find('"')));
  }
  return std::string(Trim(answer.substr(0, answer.find(','))));
}

std::optional<double> NumberAnswer(std::string_view typed) {
  std::string answer(Trim(Trim(typed).substr(0, Trim(typed).find(','))));
  if (answer.empty()) return 0.0;
  // Only plain decimal notation: strtod alone would also take "inf", "nan" and hex.
  if (answer.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  double value = std::strtod(answer.c_str(), &end);
  if (end != answer.c_str() + answer.size()) return std::nullopt;
  return value;
}

std::string ReadLineText(Console& console, std::string_view prompt, int lastColumn) {
  return *ReadText(console, prompt, lastColumn, EscapeKey::kRings);
}

std::optional<std::string> ReadLineTextOrEscape(Console& console, std::string_view prompt,
                                                int lastColumn) {
  return ReadText(console, prompt, lastColumn, EscapeKey::kEnds);
}

namespace {

// Asks until the answer passes, refusing each failed one with the bell and erasing it in place.
template <typename Parse>
auto ReadAnswer(Console& console, std::string_view prompt, int lastColumn, Parse parse,
                EscapeKey escape = EscapeKey::kRings, KeyedItems* items = nullptr) {
  CursorShown shown(console);
  ShowPrompt(console, prompt);
  int row = console.CursorRow();
  int column = console.CursorColumn();
  while (true) {
    // Where Escape ends the entry, parse sees nullopt for it.
    const std::optional<std::string> typed = TypeAnswer(console, lastColumn, escape, items);
    if (auto value = parse(typed)) {
      console.EndLine();
      return *value;
    }
    console.Beep();
    console.PrintAt(std::string(typed->size(), ' '), row, column, console.TextAttribute());
    console.PlaceCursor(row, column);
  }
}

std::optional<double> TypedNumber(const std::optional<std::string>& typed) {
  return NumberAnswer(*typed);
}

}  // namespace

std::optional<long> WholeNumberAnswer(std::string_view typed) {
  auto value = NumberAnswer(typed);
  if (!value || *value != std::floor(*value) || std::fabs(*value) > 1e9) return std::nullopt;
  return static_cast<long>(*value);
}

double ReadLineNumber(Console& console, std::string_view prompt, int lastColumn) {
  return ReadAnswer(console, prompt, lastColumn, TypedNumber);
}

long ReadLineWholeNumber(Console& console, std::string_view prompt, int lastColumn) {
  return ReadAnswer(console, prompt, lastColumn, [](const std::optional<std::string>& typed) {
    return WholeNumberAnswer(*typed);
  });
}

namespace {

std::optional<WholeNumberReply> TypedWholeNumberOrNot(const std::optional<std::string>& typed) {
  if (!typed) return WholeNumberReply{.end = LineEnd::kEscape};
  if (Trim(*typed).empty()) return WholeNumberReply{.end = LineEnd::kNothing};
  if (auto number = WholeNumberAnswer(*typed)) return WholeNumberReply{.number = *number};
  return std::nullopt;
}

}  // namespace

WholeNumberReply ReadLineWholeNumberOrNot(Console& console, std::string_view prompt,
                                          int lastColumn) {
  return ReadAnswer(console, prompt, lastColumn, TypedWholeNumberOrNot, EscapeKey::kEnds);
}

WholeNumberReply ReadLineWholeNumberOrNot(Console& console, std::string_view prompt,
                                          KeyedItems& items) {
  return ReadAnswer(console, prompt, kScreenColumns, TypedWholeNumberOrNot, EscapeKey::kEnds,
                    &items);
}

}  // namespace dugout
