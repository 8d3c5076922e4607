#pragma once

#include "host/launch_options.h"

namespace brimmel {

// What the process finds around it when it starts.
struct Surroundings {
  bool inputIsTerminal = false;
  bool outputIsTerminal = false;
  bool displayReachable = false;  // DISPLAY or WAYLAND_DISPLAY is set
};

Surroundings surroundingsOfThisProcess();

// The front end to start: the one asked for; automatically the terminal when
// standard input and output are both terminals, else the window where a
// display is reachable, else the terminal, which then refuses to start.
// Never FrontEnd::automatic.
FrontEnd chooseFrontEnd(FrontEnd asked, const Surroundings& surroundings);

}  // namespace brimmel
