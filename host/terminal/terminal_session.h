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

// The terminal in curses mode: raw keys, no echo, the keypad sending digits,
// the cursor hidden, the colours ready. Curses is not reentrant: only the
// thread that owns the session at the time may use it or any curses call.
class TerminalSession {
 public:
  // Checks that the program can run here and sets the terminal up, or writes
  // one line on stderr saying why it cannot and ends the process with status
  // 1. `palette` picks how the 16 colours are shown.
  explicit TerminalSession(PaletteChoice palette);
  ~TerminalSession() { leave(); }
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  const Palette& palette() const { return palette_; }
  const KeyTranslator& keys() const { return keys_; }

  // The terminal speaks the kitty keyboard protocol, and its flags are
  // pushed while set up: keys come as its sequences, which curses cannot
  // decode.
  bool kittyKeys() const { return kittyKeys_; }

  // The terminal answers status reports (see status_report.h), and so can
  // say when it has taken what was sent to it. Under curses their answer
  // arrives as the key kStatusAnswerCode.
  bool reportsStatus() const { return reportsStatus_; }

  // What was typed while the terminal was asked about the protocol, as it
  // came; nothing the second time.
  std::string takeEarlyInput() { return std::exchange(earlyInput_, {}); }

  // The one way into curses mode: at start-up and again on every resume.
  // The first call makes the curses screen and asks the terminal about the
  // kitty keyboard protocol; later ones take the screen up again as it was,
  // so the next refresh draws everything. The protocol's flags are pushed
  // each time. Nothing if already set up. False, with nothing done, where
  // the terminal's modes cannot be read: the terminal has gone.
  [[nodiscard]] bool setUp();

  // The one way out of curses mode, for a suspend as for the end: the
  // protocol's flags popped, the terminal's modes back exactly as they were
  // at setUp, the normal screen, the cursor shown and, where the program
  // changed its shape, back in the user's own shape. The curses screen is
  // kept for the next setUp. Nothing if not set up.
  void tearDown();
  bool isSetUp() const { return setUp_; }

  // The painter has set a cursor shape: tearDown puts the user's back.
  void cursorShapeChanged() { cursorShapeChanged_ = true; }

  // tearDown, and curses is let go for good.
  void leave();

 private:
  [[noreturn]] void fail(const std::string& reason);
  void makeScreen();
  void setUpColours();
  void keepKeypadNumeric();

  ColourPlan colours_;
  termios savedModes_{};
  ::screen* screen_ = nullptr;
  bool setUp_ = false;
  bool cursorShapeChanged_ = false;
  Palette palette_;
  KeyTranslator keys_;
  bool kittyKeys_ = false;
  bool reportsStatus_ = false;
  std::string earlyInput_;
};

}  // namespace brimmel
