/*
 * Lays out a game's fields at whatever columns the caller passes, so the printed sheet reuses the
 * line routine with its own column set. The line shows the plays stored in the record and never
 * works them out itself. PlaysOf computes them afresh from the game's current fields, and
 * StoredPlaysDiffer sets that result against the stored pair.
 */
#include "logic/PlaySheet.h"

#include <string_view>

#include "logic/NumberForms.h"

namespace dugout {

void WritePlayLine(CursorWriter& out, const PlayLineColumns& columns, const GameRecord& game,
                   const Tables& tables) {
  const Team& away = tables.TeamNumber(game.AwayTeam);
  const Team& home = tables.TeamNumber(game.HomeTeam);
  // Six blanks take a cursor at column 1 to column 7, where both column sets start the away team,
  // so the move that follows adds nothing.
  out.Put("      ");
  PrintAtColumn(out, columns.away);
  out.Put(away.abbreviation);
  PrintAtColumn(out, columns.home);
  out.Put(home.abbreviation);
  PrintAtColumn(out, columns.line);
  out.Put(PlainNumber(game.MoneyLine));
  PrintAtColumn(out, columns.side);
  out.Put(SidePlayText(game.SidePlay, game.AwayTeam, game.HomeTeam, tables));
  PrintAtColumn(out, columns.total);
  out.Put(PlainNumber(game.Total));
  PrintAtColumn(out, columns.play);
  out.Put(TotalPlayText(game.TotalPlay));
  PrintAtColumn(out, columns.time);
  out.Put(game.DayGame == 1 ? "Day" : "Night");
  PrintAtColumn(out, columns.surface);
  // Any stored value other than 1 picks name 0, which keeps the index to 0 or 1.
  out.Put(tables.surfaceNames[home.surface == 1 ? 1 : 0]);
  PrintAtColumn(out, columns.dome);
  out.Put(home.dome);
  out.EndLine();
}

namespace {
const std::string kSheetRule(79, '=');

void PutLine(CursorWriter& out, std::string_view text) {
  out.Put(text);
  out.EndLine();
}
}  // namespace

void WritePlaySheetTitle(CursorWriter& sheet, const std::string& date) {
  PutLine(sheet, "    BASEBALL PLAYS OF  " + date + " ");
}

void WritePlaySheetGame(CursorWriter& sheet, const GameRecord& game, const Tables& tables) {
  PutLine(sheet, kSheetRule);
  WritePlayLine(sheet, kPrinterPlayColumns, game, tables);
}

void WritePlaySheetEnd(CursorWriter& sheet) {
  PutLine(sheet, kSheetRule);
  PutLine(sheet, kPlaySheetFooter);
  PutLine(sheet, kSheetRule);
}

Plays PlaysOf(const GameRecord& game, const Tables& tables) {
  if (!IsEvaluable(game.MoneyLine, game.Total)) return {};
  return ComputePlays(game.MoneyLine, game.Total, game.DayGame, game.AwayTeam, game.HomeTeam,
                      tables);
}

bool StoredPlaysDiffer(const GameRecord& game, const Tables& tables) {
  const Plays plays = PlaysOf(game, tables);
  // One differing play is enough, whether the total's or the side's.
  return game.TotalPlay != plays.TotalPlay || game.SidePlay != plays.SidePlay;
}

}  // namespace dugout
