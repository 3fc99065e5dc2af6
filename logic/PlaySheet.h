// The plays of a game and the line that shows them, the same on the screen and on the printed
// play sheet.
#pragma once

#include <string>

#include "logic/PlayRules.h"
#include "logic/PrintPositions.h"
#include "logic/SeasonFiles.h"
#include "logic/Tables.h"

namespace dugout {

// Where each field of a game's line starts; the screen and the printed sheet differ.
struct PlayLineColumns {
  int away, home, line, side, total, play, time, surface, dome;
};
inline constexpr PlayLineColumns kScreenPlayColumns{7, 15, 20, 28, 38, 44, 52, 60, 71};
inline constexpr PlayLineColumns kPrinterPlayColumns{7, 15, 20, 28, 33, 40, 47, 56, 73};

inline constexpr const char* kPlaySheetFooter =
    "  Plays from line, total, day/night and parks only.   * = strong play";

// One game's line, ended. The teams must be table numbers.
void WritePlayLine(CursorWriter& out, const PlayLineColumns& columns, const GameRecord& game,
                   const Tables& tables);

// The printed play sheet, less its closing form feed: the title, then each game after a rule,
// then the footer between two rules.
void WritePlaySheetTitle(CursorWriter& sheet, const std::string& date);
void WritePlaySheetGame(CursorWriter& sheet, const GameRecord& game, const Tables& tables);
void WritePlaySheetEnd(CursorWriter& sheet);

// The plays a game gets: the rules when its line and total can be evaluated, none otherwise.
Plays PlaysOf(const GameRecord& game, const Tables& tables);

// Whether the plays stored with the game are other than PlaysOf gives its fields now, as a
// correction made after Predictions leaves them.
bool StoredPlaysDiffer(const GameRecord& game, const Tables& tables);

}  // namespace dugout
