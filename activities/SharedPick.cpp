/*
 * Runs a pick list with the pointer shown meanwhile; app.pickChoice supplies the opening item and
 * then takes whatever choice comes back, so a later list opens there.
 */
#include "activities/SharedPick.h"

namespace dugout {

PickResult PickShared(App& app, std::vector<std::string>& items, int row, int column, int width,
                      int bottom, const KeyText& alsoEnds) {
  Console& console = app.console;
  console.PlaceCursor(row, column);
  console.MouseShow();
  PickResult picked =
      PickList(console, items, app.pickChoice, width, bottom, app.colours, alsoEnds);
  console.MouseHide();
  app.pickChoice = picked.choice;
  return picked;
}

}  // namespace dugout
