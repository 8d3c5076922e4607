/*
 * Chooses a front end from facts gathered beforehand, so the choice itself depends on nothing but
 * its arguments.
 */
#include "launch/front_end_choice.h"

#include <unistd.h>

#include <cstdlib>

namespace brimmel {
namespace {

// A variable set to an empty value counts as not set.
bool isSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

}  // namespace

Surroundings surroundingsOfThisProcess() {
  return Surroundings{.inputIsTerminal = isatty(STDIN_FILENO) == 1,
                      .outputIsTerminal = isatty(STDOUT_FILENO) == 1,
                      .displayReachable = isSet("DISPLAY") || isSet("WAYLAND_DISPLAY")};
}

std::optional<FrontEnd> chooseFrontEnd(FrontEnd asked, const Surroundings& surroundings) {
  // A request is returned unchecked, even for a window with no display reachable.
  if (asked != FrontEnd::automatic) return asked;
  if (surroundings.inputIsTerminal && surroundings.outputIsTerminal) return FrontEnd::terminal;
  if (surroundings.displayReachable) return FrontEnd::window;
  return std::nullopt;
}

}  // namespace brimmel
