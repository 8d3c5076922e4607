#pragma once

#include <optional>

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
// display is reachable, else none. Never FrontEnd::automatic.
std::optional<FrontEnd> chooseFrontEnd(FrontEnd asked, const Surroundings& surroundings);

// What the program says when no front end can start.
inline constexpr const char* kNoFrontEnd =
    "brimmel: no terminal and no display: run it in a terminal, or with DISPLAY or "
    "WAYLAND_DISPLAY set for a window";

}  // namespace brimmel
