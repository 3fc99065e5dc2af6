/*
 * Reads a text of rule changes, one to a line, into a copy of a base table, and writes the
 * differences between two tables back in the same wording. ReadVariant splits a line into words,
 * finds the rule and hands a copy of it to Change, which picks the reader for the condition named.
 * Those readers throw a Fault when the words do not fit; ReadVariant catches it, notes the line
 * number and goes on, so a bad line changes nothing and the others still count. VariantText goes
 * the other way, so a new condition has to be added to both.
 */
#include "logic/RuleVariant.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace dugout {

namespace {

constexpr const char* kChanges = "off, on, line, totals, when, divisions or away";

// The words of one line as written, a comment cut off.
std::vector<std::string> Words(std::string_view line) {
  // Cut before the split, so a line that is only a comment yields no words and ReadVariant passes
  // over it.
  if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  std::vector<std::string> words;
  std::string word;
  for (const char c : line) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f') {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string holds an unspecified value; clearing it makes it a sure empty start
      // for the next word.
      word.clear();
    } else {
      word += c;
    }
  }
  // The last word has no blank after it to end it.
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// Words are read in any letter case.
std::vector<std::string> Keys(const std::vector<std::string>& words) {
  std::vector<std::string> keys = words;
  for (std::string& key : keys) {
    // Only A to Z are folded, whatever the locale; other bytes stay as they are.
    for (char& c : key) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return keys;
}

// A word as a reason quotes it: what cannot be shown as a question mark, a long one cut short.
std::string Quoted(std::string_view word) {
  constexpr std::size_t kLongest = 24;
  std::string shown;
  for (const char c : word.substr(0, kLongest)) {
    // Works byte by byte, so a letter of two bytes in UTF-8 shows as two question marks.
    shown += c >= ' ' && c <= '~' ? c : '?';
  }
  if (word.size() > kLongest) shown += "...";
  return "'" + shown + "'";
}

std::optional<float> Number(std::string_view word) {
  // from_chars does not accept a leading plus, which is a usual way to write a line such as +120.
  if (word.starts_with('+')) word.remove_prefix(1);
  float value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be used up, so "7.5x" is refused. from_chars also reads "inf" and "nan",
  // which the last test keeps out of the bounds.
  if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Why a line cannot be read, thrown from the depths of reading it.
struct Fault {
  std::string reason;
};

float NumberOrFault(const std::string& word) {
  if (const auto value = Number(word)) return *value;
  throw Fault{Quoted(word) + " is not a number"};
}

// What each change is, by rule and condition, to tell a second change of the same thing.
enum Condition { kOnOff, kLine, kTotals, kWhen, kDivisions, kAway, kConditions };
// Indexed by Condition, so the order must follow the enum, whose last member is the count.
constexpr const char* kConditionNames[kConditions] = {"switching", "line",      "totals",
                                                      "kind",      "divisions", "away park"};

// One line's words as written (for the reasons to quote) and in lower case (to read).
struct Line {
  std::vector<std::string> words;
  // Same indexes as words, since Keys changes letters and never the number of words.
  std::vector<std::string> keys;
  std::size_t Size() const { return words.size(); }
};

// Both places must be filled, so the result replaces the rule's old range whole: "N3 line - -"
// leaves no bound on either side.
StrictRange LineBounds(const Line& line) {
  if (line.Size() != 4) {
    throw Fault{
        "line takes two bounds, the line above the first and below the second, each a "
        "number or - for none: N3 line -180 -140"};
  }
  StrictRange range;
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string& word = line.words[2 + i];
    if (word == "-") continue;
    const auto value = Number(word);
    if (!value) throw Fault{Quoted(word) + " is not a number or -"};
    (i == 0 ? range.above : range.below) = {true, *value};
  }
  // Equal bounds are refused too: both are strict, so no line lies above -140 and below -140.
  if (range.above.set && range.below.set && !(range.above.value < range.below.value)) {
    throw Fault{"no line is above " + line.words[2] + " and below " + line.words[3] +
                ": the first bound must be the lower"};
  }
  return range;
}

// Starts from an empty condition, so nothing of the rule's earlier range or list remains. Bounds
// come first and listed totals after them: "totals above 7 8 8.5" sets one bound and two members,
// while "totals 8 above 7" fails at "above", read there as a total.
TotalsTaken Totals(const Line& line) {
  constexpr const char* kForms =
      "totals takes the totals the rule takes (N3 totals 6.5 7.5 8), below or above a total "
      "(N2 totals below 7.5), none or any";
  if (line.Size() < 3) throw Fault{kForms};
  TotalsTaken totals;
  if (line.Size() == 3 && (line.keys[2] == "any" || line.keys[2] == "none")) {
    // "none" is a listed set without members, which no total can be in; "any" is no list and no
    // range.
    totals.listed = line.keys[2] == "none";
    return totals;
  }
  std::size_t at = 2;
  while (at < line.Size() && (line.keys[at] == "above" || line.keys[at] == "below")) {
    Bound& bound = line.keys[at] == "above" ? totals.range.above : totals.range.below;
    // The condition began empty, so a bound already set can only come from this same line.
    if (bound.set) throw Fault{"totals " + line.keys[at] + " is given twice"};
    if (at + 1 == line.Size()) throw Fault{"totals " + line.keys[at] + " needs a total after it"};
    bound = {true, NumberOrFault(line.words[at + 1])};
    at += 2;
  }
  if (totals.range.above.set && totals.range.below.set &&
      !(totals.range.above.value < totals.range.below.value)) {
    throw Fault{"no total is above " + RuleNumberText(totals.range.above.value) + " and below " +
                RuleNumberText(totals.range.below.value)};
  }
  for (; at < line.Size(); ++at) {
    const auto value = Number(line.words[at]);
    // Add would leave out a total such as 7.25 without a word; refusing it here lets the user
    // know. A total given twice only sets the same bit again.
    if (!value || !TotalSet::Storable(*value)) {
      throw Fault{Quoted(line.words[at]) + " is not a total: whole or half runs from 5 to 99"};
    }
    totals.listed = true;
    totals.set.Add(*value);
  }
  return totals;
}

void Kind(const Line& line, Rule& rule) {
  constexpr const char* kForm =
      "when takes day or night and the home park, grass or artificial: N3 when night artificial";
  if (line.Size() != 4) throw Fault{kForm};
  const std::string& when = line.keys[2];
  const std::string& park = line.keys[3];
  if (when != "day" && when != "night") throw Fault{Quoted(line.words[2]) + ": " + kForm};
  // "turf" is read as another word for "artificial"; VariantText writes "artificial".
  if (park != "grass" && park != "artificial" && park != "turf") {
    throw Fault{Quoted(line.words[3]) + ": " + kForm};
  }
  rule.when = when == "day" ? RuleWhen::kDay : RuleWhen::kNight;
  rule.homePark = park == "grass" ? RulePark::kGrass : RulePark::kArtificial;
}

// A condition of one word: "divisions differ|any", "away grass|any".
bool Needed(const Line& line, const char* needed, const char* what) {
  if (line.Size() != 3 || (line.keys[2] != needed && line.keys[2] != "any")) {
    throw Fault{line.keys[1] + " takes " + needed + " or any: whether " + what};
  }
  // True for the needed word; "any" gives false, which lifts the condition.
  return line.keys[2] == needed;
}

// One change to the rule it names; the condition it changes.
Condition Change(const Line& line, Rule& rule) {
  if (line.Size() < 2) throw Fault{std::string(rule.name) + " needs a change: " + kChanges};
  const std::string& change = line.keys[1];
  if (change == "off" || change == "on") {
    if (line.Size() > 2) {
      throw Fault{std::string(rule.name) + " " + change + " takes nothing after it; " +
                  Quoted(line.words[2]) + " is left over"};
    }
    rule.on = change == "on";
    return kOnOff;
  }
  if (change == "line") {
    rule.line = LineBounds(line);
    return kLine;
  }
  if (change == "totals") {
    rule.totals = Totals(line);
    return kTotals;
  }
  if (change == "when") {
    Kind(line, rule);
    return kWhen;
  }
  if (change == "divisions") {
    rule.divisionsDiffer = Needed(line, "differ", "the two teams' divisions must differ");
    return kDivisions;
  }
  if (change == "away") {
    rule.awayParkGrass = Needed(line, "grass", "the away team's own park must be grass");
    return kAway;
  }
  throw Fault{Quoted(line.words[1]) + " is no change of a rule: " + kChanges};
}

}  // namespace

// Always returns a table: the base with each good line applied. A caller that wants all or nothing
// must look at the faults.
RuleVariant ReadVariant(std::string_view text, const RuleTable& base) {
  RuleVariant variant{base, 0, {}};
  std::array<std::array<int, kConditions>, kRuleCount> changedOn{};  // line numbers, 0 for none
  int number = 0;
  while (!text.empty()) {
    // Counted before blank lines are skipped, so the number matches the line in the user's text.
    ++number;
    const auto end = text.find('\n');
    Line line{Words(text.substr(0, end)), {}};
    // Without a newline the rest was the last line, and the emptied text ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.words.empty()) continue;
    line.keys = Keys(line.words);
    try {
      const int index = RuleIndex(line.words[0]);
      if (index < 0) {
        throw Fault{Quoted(line.words[0]) + " is no rule: the rules are N1 to N7 and A1 to A8"};
      }
      // Taken from the variant, not the base, so that changes to different conditions of one rule
      // add up. It is a copy, so a throw below leaves the table as it was.
      Rule rule = variant.rules[index];
      const Condition condition = Change(line, rule);
      int& first = changedOn[static_cast<std::size_t>(index)][condition];
      // Tested after Change, which tells the condition. A faulty line is never recorded here, so a
      // later good line for the same condition is still accepted.
      if (first != 0) {
        throw Fault{std::string(rule.name) + "'s " + kConditionNames[condition] +
                    " is already changed on line " + std::to_string(first)};
      }
      first = number;
      // Goes through the table's own Change, which also moves the rule to the right kind mask when
      // its kind or switch changed.
      variant.rules.Change(index, rule);
      // Counts accepted lines, even one that restates what the base already says.
      ++variant.changes;
    } catch (const Fault& fault) {
      variant.faults.push_back({number, fault.reason});
    }
  }
  return variant;
}

namespace {

std::string BoundText(const Bound& bound) {
  return bound.set ? RuleNumberText(bound.value) : "-";
}

}  // namespace

// Compares the rules index by index and gives an empty text when no condition differs. The action
// is not compared, as the change lines have no word for it.
std::string VariantText(const RuleTable& variant, const RuleTable& base) {
  std::string text;
  for (int index = 0; index < kRuleCount; ++index) {
    const Rule& was = base[index];
    const Rule& now = variant[index];
    const std::string name = now.name;
    const auto put = [&](const std::string& change) { text += name + " " + change + "\n"; };
    if (now.on != was.on) put(now.on ? "on" : "off");
    if (now.line != was.line) {
      // Both bounds are written even if one changed, because LineBounds wants two and reads "-" as
      // none.
      put("line " + BoundText(now.line.above) + " " + BoundText(now.line.below));
    }
    if (now.totals != was.totals) {
      const TotalsTaken& totals = now.totals;
      std::string words = "totals";
      // Appended a piece at a time: a text added to a temporary sets off a false overlap warning
      // of the compiler's optimiser.
      if (totals.range.above.set) {
        words += " above ";
        words += RuleNumberText(totals.range.above.value);
      }
      if (totals.range.below.set) {
        words += " below ";
        words += RuleNumberText(totals.range.below.value);
      }
      // Bounds have to stand before the members, the order in which Totals reads them.
      for (const float total : totals.set.Values()) {
        words += ' ';
        words += RuleNumberText(total);
      }
      if (totals.listed && totals.set.Empty()) {
        // A listed set with nothing in it and a range cannot both be said; none takes no total
        // whatever the range.
        words = "totals none";
      } else if (words == "totals") {
        words += " any";
      }
      put(words);
    }
    if (now.when != was.when || now.homePark != was.homePark) {
      // Day or night and the park go together, as Kind takes both or refuses the line.
      put(std::string("when ") + (now.when == RuleWhen::kDay ? "day" : "night") +
          (now.homePark == RulePark::kGrass ? " grass" : " artificial"));
    }
    if (now.divisionsDiffer != was.divisionsDiffer) {
      put(now.divisionsDiffer ? "divisions differ" : "divisions any");
    }
    if (now.awayParkGrass != was.awayParkGrass) put(now.awayParkGrass ? "away grass" : "away any");
  }
  return text;
}

}  // namespace dugout
