#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/launch_options.h"

namespace brimmel {

// How the terminal is asked to show the colours.
enum class ColourPlan {
  none,   // no colour at all: the user set NO_COLOR
  own,    // the terminal's own 16 colours, as its theme has them
  exact,  // the PC's RGB values, where a direct-colour description is at hand
};

// From NO_COLOR and COLORTERM (either may be null: not set) and the choice
// made on the command line. NO_COLOR set and not empty wins over all else;
// the automatic choice takes the RGB values where COLORTERM says the
// terminal has 24-bit colour.
ColourPlan planColours(const char* noColour, const char* colourTerm, PaletteChoice choice);

// The direct-colour terminal descriptions to try for the terminal type TERM,
// best first: the same terminal with its colours given as RGB values
// (xterm-256color has xterm-direct, tmux-256color tmux-direct).
std::vector<std::string> directColourTypes(std::string_view term);

}  // namespace brimmel
