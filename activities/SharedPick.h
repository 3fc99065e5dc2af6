// A pick list the way every activity shows one: the box's corner at (row, column), the pointer
// shown while it runs, opening on the shared pick choice and leaving the chosen item there for the
// next list. Callers that want a fixed start set app.pickChoice first; alsoEnds is a key of the
// caller's own that ends the list as Enter does (PickList).
#pragma once

#include <string>
#include <vector>

#include "activities/App.h"
#include "ui/VERTMENU.h"

namespace dugout {

PickResult PickShared(App& app, std::vector<std::string>& items, int row, int column, int width,
                      int bottom, const KeyText& alsoEnds = {});

}  // namespace dugout
