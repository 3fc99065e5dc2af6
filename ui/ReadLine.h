// Line entry: the prompt followed by "? ", an echoed answer with Backspace editing, ended by
// Enter. The answer is typed from where the prompt leaves the cursor up to a last column: the end
// of the field the screen draws for it, the end of the row unless the caller says otherwise. Only
// printable characters that fit in the field are taken; anything else sounds the bell.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/Console.h"
#include "ui/MenuPointer.h"

namespace dugout {

// A text answer: leading and trailing blanks removed; an answer that begins with a double quote
// runs to the closing quote, otherwise a comma ends it.
std::string ReadLineText(Console& console, std::string_view prompt,
                         int lastColumn = kScreenColumns);

// ReadLineText where Escape is a way out: nullopt when the entry ended with Escape (the cursor
// stays where it was and the line is not ended).
std::optional<std::string> ReadLineTextOrEscape(Console& console, std::string_view prompt,
                                                int lastColumn = kScreenColumns);

// A number answer; an answer that is not a number is refused with the bell, erased and typed
// again in the same place. An empty answer is 0.
double ReadLineNumber(Console& console, std::string_view prompt, int lastColumn = kScreenColumns);

// A whole-number answer; a fraction or a non-number is refused like a non-number.
long ReadLineWholeNumber(Console& console, std::string_view prompt,
                         int lastColumn = kScreenColumns);

// How an answer the user may decline ended: with a number, with Enter on nothing typed (blanks
// only), or with Escape (whatever was typed).
enum class LineEnd { kNumber, kNothing, kEscape };
struct WholeNumberReply {
  LineEnd end = LineEnd::kNumber;
  long number = 0;  // kNumber only
};
// ReadLineWholeNumber for a question that can be skipped or left: Enter on nothing and Escape
// come back as such instead of as 0 and the bell.
WholeNumberReply ReadLineWholeNumberOrNot(Console& console, std::string_view prompt,
                                          int lastColumn = kScreenColumns);
// The same at a menu of keyed items (ui/MenuPointer.h) on the screen: the item the pointer starts
// answers with its key, in place of anything typed.
WholeNumberReply ReadLineWholeNumberOrNot(Console& console, std::string_view prompt,
                                          KeyedItems& items);

// The answer rules on their own, for the callers above and for tests.
std::string TextAnswer(std::string_view typed);
std::optional<double> NumberAnswer(std::string_view typed);
std::optional<long> WholeNumberAnswer(std::string_view typed);

}  // namespace dugout
