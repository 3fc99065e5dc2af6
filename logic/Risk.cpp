#include "logic/Risk.h"

#include <algorithm>
#include <cmath>

#include "logic/Cp437.h"
#include "logic/DATE2DAY.h"
#include "logic/NumberForms.h"

namespace dugout {

namespace {

// One play more of the run's grade, on the day.
void Extend(PlayRun& now, PlayRun& longest, int day) {
  if (now.plays == 0) now.firstDay = day;
  ++now.plays;
  now.lastDay = day;
  if (now.plays > longest.plays) longest = now;
}

// Compared as reals: exact sums that are equal are one reduced fraction and so one real, and a
// difference a real cannot tell apart from none is no lead worth naming.
bool Above(const Units& a, const Units& b) {
  return a.Value() > b.Value();
}

}  // namespace

void CountRiskDate(SeasonRisk& risk, int day, std::span<const GameRecord> games,
                   Selection selection) {
  // Summed a win at a time: a date has few plays, and a tally's table of every price would cost
  // more to clear and to read than they take to add. Only the wins at the totals' price, about
  // half of them, are counted and added at once.
  UnitsSum won;
  int plays = 0, losses = 0, winsAtTotalPrice = 0;
  for (const GameRecord& game : games) {
    const CategoryPlays counted = ScoreboardPlays(game, selection);
    for (int i = 0; i < counted.count; ++i) {
      const CategoryPlay& play = counted.plays[static_cast<std::size_t>(i)];
      const float price = PlayPrice(game, play);
      risk.plays.Add(play.grade, price);
      ++plays;
      if (play.grade == Grade::kWin) {
        if (price == kTotalPrice) {
          ++winsAtTotalPrice;
        } else {
          won.Add(WinAtPrice(price));
        }
        Extend(risk.winningNow, risk.longestWinning, day);
        risk.losingNow = {};
      } else if (play.grade == Grade::kLoss) {
        ++losses;
        Extend(risk.losingNow, risk.longestLosing, day);
        risk.winningNow = {};
      }
    }
  }
  if (plays == 0) return;
  won.Add(WinAtPrice(kTotalPrice), winsAtTotalPrice);
  won.Add(UnitsFraction(-losses, 1));
  const Units dateWon = won.Total();
  const Units running = risk.dates.empty() ? dateWon : risk.dates.back().running + dateWon;
  risk.dates.push_back({day, dateWon, running});
  const int index = static_cast<int>(risk.dates.size()) - 1;
  // Each sum is turned into a real once: the conversion of a large exact sum costs more than the
  // comparisons it serves.
  const long double dateValue = dateWon.Value(), runningValue = running.Value();
  if (risk.bestDate < 0 || dateValue > risk.bestValue) {
    risk.bestDate = index;
    risk.bestValue = dateValue;
  }
  if (risk.worstDate < 0 || risk.worstValue > dateValue) {
    risk.worstDate = index;
    risk.worstValue = dateValue;
  }
  if (runningValue > risk.highValue) {
    risk.high = running;
    risk.highDay = day;
    risk.highValue = runningValue;
  }
  // The exact fall only where it may be the largest: a drop short of it by more than the reals'
  // error cannot be.
  const long double near = 1e-12L * (std::fabs(risk.highValue) + std::fabs(runningValue) + 1);
  if (risk.highValue - runningValue + near > risk.fallValue) {
    const Units fall = risk.high + running * -1;
    if (fall.Value() > risk.fallValue) {
      risk.largestFall = {fall, risk.highDay, day, risk.high, running};
      risk.fallValue = fall.Value();
    }
  }
}

namespace {

// Code page 437: the bars' blocks and the scale's line.
struct ChartGlyphs {
  char full, lowerHalf, upperHalf, scaleLine, scaleMark;
};
constexpr ChartGlyphs kBlockGlyphs{static_cast<char>(219), static_cast<char>(220),
                                   static_cast<char>(223), static_cast<char>(179),
                                   static_cast<char>(180)};
constexpr ChartGlyphs kAsciiGlyphs{'#', '.', '\'', '|', '+'};
constexpr int kScaleWidth = 9;  // the values at the chart's left and a blank, then its line

std::string WithoutTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

std::vector<std::string> RiskChart(const SeasonRisk& risk, int width, int height, bool blocks) {
  const ChartGlyphs& glyph = blocks ? kBlockGlyphs : kAsciiGlyphs;
  const int barsWidth = width - kScaleWidth - 1;
  if (risk.dates.empty() || height < 1 || barsWidth < 1) return {};
  const int dates = static_cast<int>(risk.dates.size());
  const int perColumn = (dates + barsWidth - 1) / barsWidth;
  const int columns = (dates + perColumn - 1) / perColumn;
  // Each column shows the running units at the last of its dates; the scale runs from the least
  // of them to the most, 0 always within it.
  std::vector<Units> shown;
  Units top, bottom;
  for (int c = 0; c < columns; ++c) {
    const int last = std::min(dates, (c + 1) * perColumn) - 1;
    shown.push_back(risk.dates[static_cast<std::size_t>(last)].running);
    if (Above(shown.back(), top)) top = shown.back();
    if (Above(bottom, shown.back())) bottom = shown.back();
  }
  const long double low = bottom.Value(), span = top.Value() - low;
  const int halves = 2 * height;  // half rows, counted from the bottom
  auto halfRows = [&](const Units& value) {
    return span > 0 ? static_cast<int>(std::lround((value.Value() - low) / span * halves)) : 0;
  };
  const int zero = halfRows(Units{});
  // The row whose cells the zero line bounds or halves: a bar up from 0 starts in it.
  const int zeroRow = std::clamp((halves - zero - 1) / 2, 0, height - 1);

  std::vector<std::string> lines;
  lines.push_back(perColumn == 1 ? "Running units won, one column a date:"
                                 : "Running units won, one column for every " +
                                       std::to_string(perColumn) + " dates, at the last of them:");
  for (int row = 0; row < height; ++row) {
    std::string label;
    if (row == 0) {
      label = TenthsText(top);
    } else if (row == height - 1) {
      label = TenthsText(bottom);
    } else if (row == zeroRow) {
      label = TenthsText(Units{});
    }
    std::string line = RightAligned(label, kScaleWidth - 1) + ' ';
    line += label.empty() ? glyph.scaleLine : glyph.scaleMark;
    const int lowerHalf = halves - 2 * (row + 1);
    for (const Units& value : shown) {
      const int end = halfRows(value);
      const int from = std::min(zero, end), to = std::max(zero, end);
      const bool lower = from <= lowerHalf && lowerHalf < to;
      const bool upper = from <= lowerHalf + 1 && lowerHalf + 1 < to;
      line += lower && upper ? glyph.full : lower ? glyph.lowerHalf : upper ? glyph.upperHalf : ' ';
    }
    lines.push_back(WithoutTrailingBlanks(line));
  }
  const std::string first = SeasonDayDate(risk.dates.front().day);
  const std::string last = SeasonDayDate(risk.dates.back().day);
  std::string dateLine = Blanks(kScaleWidth + 1) + first;
  if (columns >= static_cast<int>(first.size() + 1 + last.size())) {
    dateLine += Blanks(columns - static_cast<int>(first.size() + last.size())) + last;
  }
  lines.push_back(dateLine);
  return lines;
}

namespace {

constexpr int kFigureLabelWidth = 20, kFigureWidth = 7;

std::string Figure(const char* label, const std::string& figure, const std::string& rest) {
  return LeftAligned(label, kFigureLabelWidth) + RightAligned(figure, kFigureWidth) + rest;
}

std::string RunFigure(const char* label, const PlayRun& run) {
  if (run.plays == 0) return Figure(label, "none", "");
  const std::string plays = run.plays == 1 ? " play, " : " plays, ";
  return Figure(label, std::to_string(run.plays),
                plays + (run.firstDay == run.lastDay
                             ? "on " + SeasonDayDate(run.firstDay)
                             : SeasonDayDate(run.firstDay) + " to " + SeasonDayDate(run.lastDay)));
}

void PutLine(CursorWriter& out, const std::string& text) {
  out.Put(text);
  out.EndLine();
}

}  // namespace

std::vector<std::string> RiskFigureLines(const SeasonRisk& risk) {
  if (risk.dates.empty()) return {};
  std::vector<std::string> lines;
  lines.push_back(Figure("Units won", TenthsText(risk.plays.Won()),
                         ", return " + TenthsText(risk.plays.ReturnPercent()) + "%"));
  const Fall& fall = risk.largestFall;
  if (Above(fall.amount, Units{})) {
    lines.push_back(
        Figure("Largest fall", TenthsText(fall.amount),
               " from " + TenthsText(fall.high) +
                   (fall.highDay == 0 ? " at the start" : " on " + SeasonDayDate(fall.highDay)) +
                   " to " + TenthsText(fall.low) + " on " + SeasonDayDate(fall.lowDay)));
  } else {
    lines.push_back(Figure("Largest fall", "none", ": the running units never fell"));
  }
  lines.push_back(RunFigure("Longest winning run", risk.longestWinning));
  lines.push_back(RunFigure("Longest losing run", risk.longestLosing));
  for (const auto& [label, index] :
       {std::pair{"Best date", risk.bestDate}, std::pair{"Worst date", risk.worstDate}}) {
    const DateUnits& date = risk.dates[static_cast<std::size_t>(index)];
    lines.push_back(Figure(label, TenthsText(date.won), " on " + SeasonDayDate(date.day)));
  }
  return lines;
}

void WriteRiskReport(CursorWriter& out, const SeasonRisk& risk, const std::string& title,
                     bool utf8) {
  PutLine(out, "Season risk: " + title);
  if (risk.dates.empty()) {
    PutLine(out, "No play of these games is graded yet.");
    return;
  }
  PutLine(out, std::to_string(risk.plays.Risked()) + " plays won or lost and " +
                   std::to_string(risk.plays.pushes) + " pushed on " +
                   std::to_string(risk.dates.size()) + " dates, " +
                   SeasonDayDate(risk.dates.front().day) + " to " +
                   SeasonDayDate(risk.dates.back().day));
  out.EndLine();
  // Without UTF-8 the chart is the page's own ASCII one: a half block written as a whole one
  // would show a bar half a row off.
  for (const std::string& line : RiskChart(risk, kRiskChartWidth, kRiskChartHeight, utf8)) {
    PutLine(out, Cp437Text(line, utf8));
  }
  out.EndLine();
  for (const std::string& line : RiskFigureLines(risk)) PutLine(out, line);
  out.EndLine();
  WriteMoneyNotes(out);
  PutLine(out, "A push neither ends nor extends a run. Runs go in date and record order, a game's");
  PutLine(out, "total play before its side play.");
}

void WriteRiskCsv(CursorWriter& out, const SeasonRisk& risk) {
  PutLine(out, "date,units,running");
  for (const DateUnits& date : risk.dates) {
    PutLine(out, SeasonDayDate(date.day) + "," + DecimalText(date.won, kGameUnitsPlaces) + "," +
                     DecimalText(date.running, kGameUnitsPlaces));
  }
}

}  // namespace dugout
