#pragma once

#include <termios.h>

#include <string>
#include <utility>

#include "host/launch_options.h"
#include "host/terminal/colour_choice.h"
#include "host/terminal/key_translation.h"
#include "host/terminal/terminal_colours.h"

struct screen;  // curses' SCREEN

namespace brimmel {

// The terminal in curses mode: raw keys, no echo, the cursor hidden, the
// colours ready. Curses is not reentrant: only the thread that owns the
// session at the time may use it or any curses call.
class TerminalSession {
 public:
  // Sets the terminal up, or writes one line on stderr saying why it cannot
  // and ends the process with status 1.
  explicit TerminalSession(PaletteChoice palette);
  ~TerminalSession() { leave(); }
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  const Palette& palette() const { return palette_; }
  const KeyTranslator& keys() const { return keys_; }

  // The terminal speaks the kitty keyboard protocol, and its flags are
  // pushed: keys come as its sequences, which curses cannot decode.
  bool kittyKeys() const { return kittyKeys_; }

  // What was typed while the terminal was asked about the protocol, as it
  // came; nothing the second time.
  std::string takeEarlyInput() { return std::exchange(earlyInput_, {}); }

  // Leaves curses and puts the terminal's modes back exactly as they were
  // before the session; nothing if already left.
  void leave();

 private:
  [[noreturn]] void fail(const std::string& reason);
  void setUpColours(ColourPlan plan);

  termios savedModes_{};
  ::screen* screen_ = nullptr;
  Palette palette_;
  KeyTranslator keys_;
  bool kittyKeys_ = false;
  std::string earlyInput_;
};

}  // namespace brimmel
