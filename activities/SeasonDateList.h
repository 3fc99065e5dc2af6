// The date chooser every date-based activity starts with. Build mode offers the fourteen days
// after the last built date and a new-date entry; pick mode lists every season day up to the
// last built one.
#pragma once

#include <string>
#include <vector>

#include "activities/App.h"
#include "logic/SeasonGames.h"
#include "logic/StoredSeason.h"

namespace dugout {

enum class DateListMode { kBuild, kPick };

struct DateChoice {
  int item = 0;          // the chosen item number
  KeyText key;           // Enter (Escape never comes back: it leaves the activity)
  std::string dateText;  // "MM-DD-YYYY" of the chosen day
};

inline constexpr const char* kNewDateItem = " * * New date * * ";

// "Mon    04-08-1991": the weekday name, four blanks and the date text.
std::string DateItem(int serial);

// Build mode: the days after season end N up to fourteen, never past the last day a typed date
// may have, then the new-date entry.
std::vector<std::string> BuildModeItems(int seasonEnd);
// Pick mode: season days 1..N.
std::vector<std::string> PickModeItems(int seasonEnd);

// Shows the list and gives the chosen date, or leaves the activity (LeaveActivity) on Escape and
// when a typed new date is refused.
DateChoice SeasonDateList(App& app, DateListMode mode);

// What the user is told of a listed date for which no schedule was built.
std::string NoGamesLine(const std::string& dateText);

// The index record of a chosen date. A date without a schedule is refused on the refusal screen
// with NoGamesLine; a damaged record, or one whose games are not all in the game file, with the
// alert alone. Either way the activity is left before anything is written.
DateIndexRecord UsableDateRecord(App& app, const std::string& dateText);

// The games of a chosen date in record order, read from the game file (opened anew) in one go.
// A date whose index record is not usable is refused as UsableDateRecord refuses it.
std::vector<DateGame> GamesOfDate(App& app, const std::string& dateText);

// The "no data" line of an empty date index, on a cleared screen.
void ShowNoSeasonData(Console& console);

// The season's games for a screen that counts them, read through the app's files a run at a time
// (as the reports read them): a game record no date names is no game of the season, and an index
// that cannot say which records are is refused with the line the reports give (the activity is
// left), not counted as far as it goes. Every date is judged here, before anything is counted.
StoredSeason SeasonOrRefuse(App& app);

}  // namespace dugout
