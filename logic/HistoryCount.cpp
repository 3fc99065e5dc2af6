/*
 * Filters game records down to those between two chosen teams, tallies them against their totals
 * and formats them as fixed-width text. All running state sits in the caller's History, so a whole
 * span or one game at a time gives the same result. Heading and lines share their column
 * constants, so both need the same nameWidth to stay aligned.
 */
#include "logic/HistoryCount.h"

#include <algorithm>
#include <string_view>

#include "logic/NumberForms.h"
#include "logic/PrintPositions.h"

namespace dugout {

namespace {

constexpr int kScoreWidth = 4;
constexpr const char* kAt = "  at  ";
constexpr float kLowestTotal = 4.0f, kHighestTotal = 16.0f;

// A line of text and where the next character of it goes, so that the print zones are the ones
// the screen and the printer use.
class RowWriter : public CursorWriter {
 public:
  void Put(std::string_view text) override { row_ += text; }
  int Column() const override { return static_cast<int>(row_.size()) + 1; }
  void EndLine() override { ended_ = true; }
  const std::string& Row() const { return row_; }
  bool Ended() const { return ended_; }

 private:
  std::string row_;
  bool ended_ = false;
};

// The team-number tests keep HistoryLine's name lookups to table numbers; equal scores, 0 to 0
// among them, leave a game out.
bool Counts(const GameRecord& game, int a, int b) {
  return IsTeamNumber(game.AwayTeam) && IsTeamNumber(game.HomeTeam) && game.AwayScore >= 0 &&
         game.HomeScore >= 0 && game.AwayScore != game.HomeScore &&
         ((game.AwayTeam == a && game.HomeTeam == b) || (game.AwayTeam == b && game.HomeTeam == a));
}

}  // namespace

std::string HistoryLine(const GameRecord& game, const Tables& tables, int nameWidth) {
  return LeftAligned(tables.FullName(game.AwayTeam), nameWidth) +
         RightAligned(std::to_string(game.AwayScore), kScoreWidth) + kAt +
         LeftAligned(tables.FullName(game.HomeTeam), nameWidth) +
         RightAligned(std::to_string(game.HomeScore), kScoreWidth) + " " +
         NumberText(game.MoneyLine) + " " + NumberText(game.Total);
}

std::string HistoryHeading(int nameWidth) {
  // A line is four characters wide ("-150", " 105"); the total follows it after a blank.
  return LeftAligned("Visitor", nameWidth) + RightAligned("Runs", kScoreWidth) +
         Blanks(static_cast<int>(std::string_view(kAt).size())) +
         LeftAligned("Home team", nameWidth) + RightAligned("Runs", kScoreWidth) + " Line Total";
}

std::string HistorySummaryRow(const std::string& pair, int overs, int unders, int width) {
  const std::string title = "1991 match-up of " + pair;
  // PlainNumber puts a blank on both sides, so 10 and 4 give 19 characters here against 16 in the
  // closed form below.
  const std::string counts = PlainNumber(static_cast<float>(overs)) + " Over " +
                             PlainNumber(static_cast<float>(unders)) + " Under";
  RowWriter zoned;
  zoned.Put(title);
  NextZone(zoned);
  if (!zoned.Ended() && zoned.Row().size() + counts.size() <= static_cast<std::size_t>(width)) {
    return zoned.Row() + counts;
  }
  // Away from the pair by two blanks at least, the counts' own first one among them.
  std::string closed = " ";
  closed += std::to_string(overs) + " Over " + std::to_string(unders) + " Under";
  for (const std::string& tail : {counts, closed}) {
    const int blanks = width - static_cast<int>(title.size() + tail.size());
    // With a 22-character title and a width of 40, the first form leaves -1 blanks and is passed
    // over; the closed one leaves 2 and ends exactly at the width.
    if (blanks >= 1) return title + Blanks(blanks) + tail;
  }
  // Held at 0, since the cast below would turn a negative room into a huge length and keep the
  // whole title.
  const int room = std::max(width - 1 - static_cast<int>(closed.size()), 0);
  return title.substr(0, static_cast<std::size_t>(room)) + " " + closed;
}

History CountHistory(std::span<const GameRecord> games, int a, int b, const Tables& tables) {
  History history;
  for (const GameRecord& game : games) CountHistoryGame(history, game, a, b, tables);
  return history;
}

void CountHistoryGame(History& history, const GameRecord& game, int a, int b,
                      const Tables& tables) {
  if (!Counts(game, a, b)) return;
  // A game outside these bounds still counts as found and gets a line, so overs and unders
  // together can be less than found.
  if (game.Total >= kLowestTotal && game.Total <= kHighestTotal) {
    const float runs = static_cast<float>(game.AwayScore + game.HomeScore);
    if (runs > game.Total) ++history.overs;
    if (runs < game.Total) ++history.unders;
  }
  ++history.found;
  if (static_cast<int>(history.lines.size()) < kMostHistoryLines) {
    history.lines.push_back(HistoryLine(game, tables));
  }
}

}  // namespace dugout
