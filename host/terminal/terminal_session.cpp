#include "host/terminal/terminal_session.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "host/pc/quiet_stderr.h"
#include "host/terminal/colour_choice.h"
#include "host/terminal/emergency_restore.h"
#include "host/terminal/host_signals.h"
#include "host/terminal/key_bindings.h"
#include "host/terminal/kitty_query.h"
#include "host/terminal/screen_painter.h"
#include "host/terminal/status_report.h"

namespace brimmel {
namespace {

// Esc alone arrives after this long without a following byte.
constexpr int kEscapeDelayMs = 25;

// Every terminal answers the device attributes at once; this only bounds the
// wait where one does not.
constexpr std::chrono::milliseconds kAnswerLimit{1000};

bool hasUtf8Codeset() {
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// A string capability of the terminal, or "" where it has none.
std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// A description whose colours are 24-bit RGB values has this many.
constexpr int kDirectColours = 1 << 24;

// The first direct-colour description of this terminal that is installed,
// or "" where there is none.
std::string knownDirectColourType() {
  const char* term = std::getenv("TERM");
  for (const std::string& type : directColourTypes(term == nullptr ? "" : term)) {
    int error = 0;
    if (setupterm(type.c_str(), STDOUT_FILENO, &error) == OK) {
      del_curterm(cur_term);
      return type;
    }
  }
  return {};
}

// Straight to the terminal, ahead of what curses holds back.
void writeNow(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// What undoes curses mode when there is no time for endwin: a frame left
// open, the keyboard flags, plain attributes and colours, the cursor shown,
// the keypad and the normal screen.
std::string emergencyResetSequence(bool kittyKeys) {
  std::string reset = kEndSynchronizedFrame;
  if (kittyKeys) reset += kPopKittyFlags;
  for (const char* name : {"sgr0", "op", "cnorm", "rmkx", "rmcup"})
    reset += capability(name);
  return reset;
}

// DECKPAM switches the keypad to sending escape sequences in place of its
// digits and Enter; xterm-like descriptions put it in their keypad-on string,
// beside the switch of the arrows to their cursor-key sequences, and curses
// sends that whenever it takes the terminal. DECKPNM puts the digits back.
constexpr std::string_view kKeypadApplicationMode = "\x1b=";
constexpr const char* kKeypadNumericMode = "\x1b>";

// Sets the cursor back to the shape the user's terminal is configured with.
constexpr const char* kUserCursorShape = "\x1b[0 q";

}  // namespace

TerminalSession::TerminalSession(PaletteChoice palette)
    : colours_(planColours(std::getenv("NO_COLOR"), std::getenv("COLORTERM"), palette)) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    fail("standard input and standard output must be a terminal");
  }
  std::setlocale(LC_ALL, "");
  if (!hasUtf8Codeset() && (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr || !hasUtf8Codeset())) {
    fail("a UTF-8 locale is needed to show the game's characters, and C.UTF-8 is missing");
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') fail("TERM is not set, so the terminal's type is unknown");

  int setupError = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &setupError) != OK) {
    fail("the terminal type '" + std::string(term) + "' (TERM) is unknown here");
  }
  const bool canMoveCursor = !capability("cup").empty();
  // The description read for these checks; newterm reads its own.
  del_curterm(cur_term);
  if (!canMoveCursor) fail("this terminal cannot move its cursor (TERM is too simple)");
  if (!setUp()) fail("cannot read the terminal's modes");
}

void TerminalSession::makeScreen() {
  // Exact colours come from the same terminal's direct-colour description.
  const std::string type = colours_ == ColourPlan::exact ? knownDirectColourType() : std::string();
  keepCursesFromStopSignal();
  screen_ = newterm(type.empty() ? nullptr : type.c_str(), stdout, stdin);
  if (screen_ == nullptr) fail("cannot set up the terminal");
  raw();  // Ctrl-C, Ctrl-S and Ctrl-Z are keys, not signals or flow control
  noecho();
  nonl();  // Enter arrives as 13
  keypad(stdscr, TRUE);
  keepKeypadNumeric();
  nodelay(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  typeahead(-1);  // pending keys must not hold back a frame
  curs_set(0);
  setUpColours();
  keys_ = bindTerminalKeys();
  define_key(std::string(kStatusAnswer).c_str(), kStatusAnswerCode);
  refresh();  // onto the alternate screen, whose keyboard flags are ours
  KittyAnswer answer = askForKittyKeyboard(STDIN_FILENO, STDOUT_FILENO, kAnswerLimit);
  kittyKeys_ = answer.kittyKeyboard;
  reportsStatus_ = answer.reportsStatus;
  earlyInput_ = std::move(answer.otherBytes);
}

bool TerminalSession::setUp() {
  if (setUp_) return true;
  if (tcgetattr(STDIN_FILENO, &savedModes_) != 0) return false;
  if (screen_ == nullptr) {
    makeScreen();
  } else {
    // Curses takes the screen up again where endwin left it: its modes, the
    // alternate screen, the keypad and the cursor, and a full redraw.
    def_shell_mode();
    refresh();
    keepKeypadNumeric();
  }
  if (kittyKeys_) writeNow(kPushKittyFlags);
  setUp_ = true;
  armEmergencyRestore(emergencyResetSequence(kittyKeys_), savedModes_);
  return true;
}

void TerminalSession::keepKeypadNumeric() {
  // The game is played on the keypad's digits: they must stay digits.
  if (capability("smkx").find(kKeypadApplicationMode) == std::string::npos) return;
  putp(kKeypadNumericMode);
  fflush(stdout);
}

void TerminalSession::setUpColours() {
  if (colours_ == ColourPlan::none || !has_colors() || start_color() != OK) return;
  if (COLORS >= kDirectColours) {
    // Colour numbers are RGB values here, but for 0-7, the terminal's own.
    palette_.depth = colours_ == ColourPlan::exact ? ColourDepth::exact : ColourDepth::eight;
  } else {
    palette_.depth = COLORS >= 16 ? ColourDepth::sixteen : ColourDepth::eight;
  }
  palette_.pairs = COLOR_PAIRS;
  const int pairs = std::min(pairCount(palette_.depth), COLOR_PAIRS - 1);
  for (int pair = 1; pair <= pairs; ++pair) {
    const PairColours colours = coloursOfPair(pair, palette_.depth);
    init_extended_pair(pair, colours.foreground, colours.background);
  }
  // What erasing leaves: the normal grey on black.
  const CellStyle blank = styleOf(0x07, palette_);
  bkgdset(static_cast<chtype>(' ') | COLOR_PAIR(blank.pair));
}

void TerminalSession::tearDown() {
  if (!setUp_) return;
  setUp_ = false;
  // On the alternate screen still, whose flags they are.
  if (kittyKeys_) writeNow(kPopKittyFlags);
  endwin();
  if (cursorShapeChanged_) {
    cursorShapeChanged_ = false;
    // At once: the ways out that end with _exit never flush stdio.
    writeNow(kUserCursorShape);
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &savedModes_);
  disarmEmergencyRestore();
}

void TerminalSession::leave() {
  tearDown();
  if (screen_ == nullptr) return;
  delscreen(screen_);
  screen_ = nullptr;
}

void TerminalSession::fail(const std::string& reason) {
  leave();
  sayOnStderr("brimmel: " + reason);
  std::exit(1);
}

}  // namespace brimmel
