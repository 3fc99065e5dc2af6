// What lives for the whole run. Activities take it by reference; nothing else survives from one
// activity to the next.
#pragma once

#include "logic/SeasonFiles.h"
#include "logic/Tables.h"
#include "ui/ColourSet.h"
#include "ui/Console.h"
#include "ui/Keys.h"
#include "ui/Printer.h"
#include "ui/SCRNDISP.h"

namespace dugout {

struct App {
  Console& console;
  const Tables& tables;
  LibraryImage library{};
  ColourSet colours = kColourDisplaySet;
  // The season files of the current folder; activities open them, "END" closes them.
  Season season{};
  // The files no report may be printed into, found at start-up: the season files and its lock,
  // the screen library and the statistics files where this run reads them.
  ProtectedFiles seasonFiles{};
  // The pick list's shared choice: a list opens on the item chosen in the previous one.
  int pickChoice = 0;
};

}  // namespace dugout
