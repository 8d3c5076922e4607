#pragma once

#include "host/terminal/key_translation.h"

namespace brimmel {

// Teaches curses the keys it does not decode by itself (Alt with a letter or
// digit, Ctrl with a navigation key where the terminal description lacks it)
// and returns the translator that knows every code assigned. Curses thread
// only, after the screen is set up.
KeyTranslator bindTerminalKeys();

}  // namespace brimmel
