#include "host/terminal/key_bindings.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <string>

namespace brimmel {
namespace {

constexpr char kEscape = '\x1b';

// The key code curses gives for a sequence already bound, 0 when unbound, -1
// when it is the start of a longer bound sequence.
int boundCode(const char* sequence) {
  if (sequence == nullptr || sequence == reinterpret_cast<const char*>(-1)) return 0;
  return key_defined(sequence);
}

}  // namespace

KeyTranslator bindTerminalKeys() {
  KeyTranslator translator;
  for (int c = 0; c < 128; ++c) {
    if (!takesAlt(static_cast<char>(c))) continue;
    const std::string sequence{kEscape, static_cast<char>(c)};
    // Esc O starts the keypad's own sequences: it must stay a prefix.
    if (boundCode(sequence.c_str()) == 0) define_key(sequence.c_str(), kAltKeyBase + c);
  }
  const auto keys = modifiedKeys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    int code = boundCode(tigetstr(keys[i].terminfoName));
    if (code <= 0) code = boundCode(keys[i].xtermSequence);
    if (code == 0) {
      code = kBoundKeyBase + static_cast<int>(i);
      define_key(keys[i].xtermSequence, code);
    }
    if (code > 0) translator.addRuntimeKey(code, keys[i].scanCode);
  }
  return translator;
}

}  // namespace brimmel
