/*
 * Works purely on the strings passed in and keeps no state: one function picks the colour plan,
 * the other turns a terminal type into names of direct-colour descriptions, leaving it to the
 * caller to see which exist.
 */
#include "host/terminal/colour_choice.h"

#include <array>

namespace brimmel {

ColourPlan planColours(const char* noColour, const char* colourTerm, PaletteChoice choice) {
  if (noColour != nullptr && *noColour != '\0') return ColourPlan::none;
  switch (choice) {
    case PaletteChoice::vga:
      return ColourPlan::exact;
    case PaletteChoice::terminal:
      return ColourPlan::own;
    case PaletteChoice::automatic:
      break;
  }
  // A string_view must not be built from a null pointer, so an unset variable becomes empty text
  // and ends as the terminal's own colours.
  const std::string_view depth = colourTerm == nullptr ? "" : colourTerm;
  return depth == "truecolor" || depth == "24bit" ? ColourPlan::exact : ColourPlan::own;
}

std::vector<std::string> directColourTypes(std::string_view term) {
  if (term.empty()) return {};
  if (term.find("direct") != std::string_view::npos) return {std::string(term)};
  // kitty's own description is named after xterm, its direct one after kitty.
  if (term == "xterm-kitty") return {"kitty-direct"};
  // At most one suffix comes off; a name without one is kept whole, so "foot" gives "foot-direct".
  for (std::string_view suffix :
       std::array<std::string_view, 4>{"-256color", "-88color", "-16color", "-color"}) {
    if (term.ends_with(suffix)) {
      term.remove_suffix(suffix.size());
      break;
    }
  }
  return {std::string(term) + "-direct"};
}

}  // namespace brimmel
