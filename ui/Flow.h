// The two ways control leaves the normal path. Activities never return error codes through their
// layers: giving up throws, and the main loop (or main itself) catches.
#pragma once

namespace dugout {

// The current activity gives up (Escape in a list, Escape at the printer prompt, a refused date):
// the main menu is shown next. Files the activity held close as their owners unwind.
struct LeaveActivity {};

// The program must end now (interrupt, terminate or hang-up signal): main restores the terminal
// and exits with this status.
struct ProgramEnd {
  int status;
};

}  // namespace dugout
