#include "logic/MessageLines.h"

namespace dugout {

std::vector<std::string> MessageLines(std::string_view text, int width) {
  std::vector<std::string> lines;
  if (width < 1) return lines;
  const std::size_t length = text.size();
  const std::size_t span = static_cast<std::size_t>(width);
  std::size_t p = 0;
  while (true) {
    while (p < length && text[p] == ' ') ++p;
    if (p >= length) break;
    // The break is the last blank within width + 1 characters of p; none means the word is cut.
    std::size_t e = p + span;
    bool cut = false;
    if (e < length) {
      std::size_t blank = e;
      while (blank > p && text[blank] != ' ') --blank;
      if (blank > p) {
        e = blank;
      } else {
        cut = true;
      }
    } else {
      e = length;
    }
    lines.emplace_back(text.substr(p, e - p));
    if (e >= length) break;
    // A cut word goes on from where it was cut; a line ended at a blank drops that blank.
    p = cut ? e : e + 1;
  }
  return lines;
}

}  // namespace dugout
