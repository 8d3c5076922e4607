// The window's keys: SDL key events to PC keys, as tables.
#include "host/window/window_keys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ostream>

namespace brimmel {

// GoogleTest finds this by the namespace of WindowKey, so it must stand in brimmel itself and not
// in the unnamed namespace below. Without it a failed comparison of key lists would not show the
// keys in this form. The code is printed as a number, so that control codes such as 27 can be
// read.
void PrintTo(const WindowKey& key, std::ostream* out) {
  *out << "{kind " << static_cast<int>(key.kind) << " code " << int{key.key.code} << " scan "
       << static_cast<int>(key.key.scanCode) << "}";
}

namespace {

using Kind = WindowKey::Kind;

// The key expected where a character is typed, given by its code page 437 code.
WindowKey character(std::uint8_t code) {
  return WindowKey{Kind::key, characterKey(code)};
}
// By number, so that the table checks the PC's numbers and not only the names.
WindowKey scan(std::uint8_t scanCode) {
  // The cast lets a row write the bare number, so a wrong value behind a ScanCode name makes the
  // row fail instead of agreeing with itself.
  return WindowKey{Kind::key, scanKey(static_cast<ScanCode>(scanCode))};
}
// For the kinds that carry no key: the key stays at its default, code and scan code alike, and the
// translation must leave it so too.
WindowKey only(Kind kind) {
  return WindowKey{kind, {}};
}

// One row of the translation table: a single key event and what it must become on its own, with no
// key before it.
struct KeyCase {
  // Names the row in the failure message, since the loop gives no other hint of which one failed.
  const char* name;
  WindowKeyEvent down;
  WindowKey expected;
};

// Builds a first press: the repeat flag is false and the release flag keeps its default. Rows for
// held keys write out the whole WindowKeyEvent instead, to set the repeat flag.
WindowKeyEvent key(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers = KMOD_NONE,
                   const char* text = "") {
  return WindowKeyEvent{scancode, keycode, modifiers, false, text};
}

// The rows fix which part of an event decides. Typed text wins over the key's place: the Y
// position with the text "z" gives 'z'. Text is UTF-8, so the two bytes of e acute become the one
// code 130, while the euro sign, which code page 437 lacks, only counts as a key going down. Alt
// wins over text: Alt+x gives scan code 45 although "x" came with it.
TEST(WindowKeyTranslation, GivesEachKeyAsThePcKeyboardDoes) {
  // Repeats differ by kind: a held letter gives its character again, but held modifiers, Pause and
  // the window's own keys give none. Ctrl with a letter gives its place in the alphabet, so a is
  // 1, c is 3 and z is 26. Modifiers also change the scan code of keys without a character: F1 is
  // 59 alone and 84 with Shift, and Left with Ctrl is 115. The keypad follows the NumLock bit in
  // the modifiers: keypad 8 is the digit with it and scan code 72 without.
  const KeyCase cases[] = {
      // Keys that change no character are modifiers, once however long held.
      {"Shift alone", key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT), only(Kind::modifier)},
      {"right Ctrl alone", key(SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL), only(Kind::modifier)},
      {"Alt alone", key(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT), only(Kind::modifier)},
      {"AltGr alone", key(SDL_SCANCODE_RALT, SDLK_MODE, KMOD_MODE), only(Kind::modifier)},
      {"Caps Lock", key(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_CAPS), only(Kind::modifier)},
      {"Num Lock", key(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR), only(Kind::modifier)},
      {"Scroll Lock", key(SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK), only(Kind::modifier)},
      {"Shift held", WindowKeyEvent{SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT, true, ""},
       only(Kind::none)},
      // Typing keys give the code page 437 code of the text they typed.
      {"a", key(SDL_SCANCODE_A, SDLK_a, KMOD_NONE, "a"), character('a')},
      {"Shift+a", key(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, "A"), character('A')},
      {"a held", WindowKeyEvent{SDL_SCANCODE_A, SDLK_a, KMOD_NONE, true, "a"}, character('a')},
      {"4", key(SDL_SCANCODE_4, SDLK_4, KMOD_NONE, "4"), character('4')},
      {"space", key(SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, " "), character(' ')},
      {"z on a German layout", key(SDL_SCANCODE_Y, SDLK_z, KMOD_NONE, "z"), character('z')},
      {"e acute", key(SDL_SCANCODE_2, SDLK_2, KMOD_NONE, "\xC3\xA9"), character(130)},
      {"AltGr+q", key(SDL_SCANCODE_Q, SDLK_q, KMOD_MODE, "@"), character('@')},
      {"euro sign", key(SDL_SCANCODE_E, SDLK_e, KMOD_MODE, "\xE2\x82\xAC"),
       only(Kind::keyDownOnly)},
      // Keys that type a control code.
      {"Enter", key(SDL_SCANCODE_RETURN, SDLK_RETURN), character(13)},
      {"keypad Enter", key(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), character(13)},
      {"Esc", key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), character(27)},
      {"Backspace", key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), character(8)},
      {"Tab", key(SDL_SCANCODE_TAB, SDLK_TAB), character(9)},
      {"Shift+Tab", key(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT), scan(15)},
      {"Ctrl+a", key(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL), character(1)},
      {"Ctrl+c", key(SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL), character(3)},
      {"Ctrl+z", key(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL), character(26)},
      {"Ctrl+Enter", key(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL), character(10)},
      {"Ctrl+[", key(SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, KMOD_LCTRL), character(27)},
      {"Ctrl+Backspace", key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_LCTRL), character(127)},
      // Keys without a character: code 0 and the PC scan code.
      {"Up", key(SDL_SCANCODE_UP, SDLK_UP), scan(72)},
      {"Shift+Home", key(SDL_SCANCODE_HOME, SDLK_HOME, KMOD_LSHIFT), scan(71)},
      {"Del", key(SDL_SCANCODE_DELETE, SDLK_DELETE), scan(83)},
      {"Ctrl+Left", key(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL), scan(115)},
      {"Ctrl+Right", key(SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LCTRL), scan(116)},
      {"Ctrl+End", key(SDL_SCANCODE_END, SDLK_END, KMOD_LCTRL), scan(117)},
      {"Alt+Up", key(SDL_SCANCODE_UP, SDLK_UP, KMOD_LALT), scan(152)},
      {"F1", key(SDL_SCANCODE_F1, SDLK_F1), scan(59)},
      {"F10", key(SDL_SCANCODE_F10, SDLK_F10), scan(68)},
      {"Shift+F1", key(SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT), scan(84)},
      {"Ctrl+F2", key(SDL_SCANCODE_F2, SDLK_F2, KMOD_LCTRL), scan(95)},
      {"Alt+F10", key(SDL_SCANCODE_F10, SDLK_F10, KMOD_LALT), scan(113)},
      {"Alt+x", key(SDL_SCANCODE_X, SDLK_x, KMOD_LALT, "x"), scan(45)},
      {"Alt+q", key(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT), scan(16)},
      {"Alt+1", key(SDL_SCANCODE_1, SDLK_1, KMOD_LALT), scan(120)},
      {"Alt+0", key(SDL_SCANCODE_0, SDLK_0, KMOD_LALT), scan(129)},
      {"Alt+comma", key(SDL_SCANCODE_COMMA, SDLK_COMMA, KMOD_LALT, ","), only(Kind::keyDownOnly)},
      // The keypad: digits with NumLock on, navigation keys with it off.
      {"keypad 8, NumLock on", key(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, "8"), character('8')},
      {"keypad 8, NumLock off", key(SDL_SCANCODE_KP_8, SDLK_KP_8), scan(72)},
      {"keypad 7, NumLock off", key(SDL_SCANCODE_KP_7, SDLK_KP_7), scan(71)},
      {"keypad 3, NumLock off", key(SDL_SCANCODE_KP_3, SDLK_KP_3), scan(81)},
      {"keypad 0, NumLock off", key(SDL_SCANCODE_KP_0, SDLK_KP_0), scan(82)},
      {"keypad point, NumLock off", key(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD), scan(83)},
      {"keypad minus", key(SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, KMOD_NONE, "-"), character('-')},
      // Ctrl-Break, and the window's own keys.
      {"Pause", key(SDL_SCANCODE_PAUSE, SDLK_PAUSE), only(Kind::pause)},
      {"Pause held", WindowKeyEvent{SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_NONE, true, ""},
       only(Kind::none)},
      {"Ctrl+Pause", key(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL), only(Kind::breakKey)},
      {"F11", key(SDL_SCANCODE_F11, SDLK_F11), only(Kind::toggleFullscreen)},
      {"Alt+Enter", key(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), only(Kind::toggleFullscreen)},
      {"Shift+F11", key(SDL_SCANCODE_F11, SDLK_F11, KMOD_LSHIFT), only(Kind::cycleScaling)},
      {"F12", key(SDL_SCANCODE_F12, SDLK_F12), only(Kind::savePicture)},
      {"Ctrl+F12", key(SDL_SCANCODE_F12, SDLK_F12, KMOD_LCTRL), only(Kind::savePicture)},
      // Held down, the window's own keys act once.
      {"F12 held", WindowKeyEvent{SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, true, ""},
       only(Kind::none)},
      {"F11 held", WindowKeyEvent{SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, true, ""},
       only(Kind::none)},
      {"Alt+Enter held", WindowKeyEvent{SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, true, ""},
       only(Kind::none)},
      // A key the PC lacks still goes down.
      {"Menu", key(SDL_SCANCODE_APPLICATION, SDLK_APPLICATION), only(Kind::keyDownOnly)},
  };
  for (const KeyCase& c : cases) {
    // The translation sees one event at a time and keeps nothing between calls, so the order of
    // the rows does not matter.
    const WindowKey got = translateWindowKey(c.down);
    EXPECT_EQ(got, c.expected) << c.name << ": got kind " << static_cast<int>(got.kind) << " code "
                               << int{got.key.code} << " scan "
                               << static_cast<int>(got.key.scanCode);
  }
}

// Makes a key-down event as SDL would queue it. The event starts zeroed, so its modifiers are
// KMOD_NONE; that is why the expected events below carry no modifiers even for a shifted letter.
SDL_Event keyDownEvent(SDL_Scancode scancode, SDL_Keycode keycode, bool repeat = false) {
  SDL_Event event{};
  // SDL_Event is a union, and the type says which member holds the data; here it is event.key.
  event.type = SDL_KEYDOWN;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = keycode;
  event.key.repeat = repeat ? 1 : 0;
  return event;
}
// A release differs from a first press only in its type, so it is built from one.
SDL_Event keyUpEvent(SDL_Scancode scancode, SDL_Keycode keycode) {
  SDL_Event event = keyDownEvent(scancode, keycode);
  event.type = SDL_KEYUP;
  return event;
}
// Makes the event SDL sends for typed text. It names no key, so the text can be matched to a key
// only by its place in the sequence.
SDL_Event textEvent(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // The copy stops one byte short of the buffer, and that last byte is still zero from the
  // initialisation, so the text ends properly even if it is too long.
  std::strncpy(event.text.text, text, sizeof event.text.text - 1);
  return event;
}

// Text joins the key that went down just before it: after Shift and then B, the "B" belongs to the
// B key and Shift keeps an empty text. A release in between ends the pairing, so the "x" after
// Enter went up becomes an event of its own with an unknown key. Releases stay in the list as
// events whose last field is true.
TEST(WindowKeyEvents, PairEachKeyDownWithTheTextThatFollowsItAndKeepTheReleases) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    // Can be shorter than the list of SDL events, as text is folded into its key: in the first
    // row, down, text and up become two events.
    std::vector<WindowKeyEvent> expected;
  };
  const Case cases[] = {
      {"a key that types",
       {keyDownEvent(SDL_SCANCODE_A, SDLK_a), textEvent("a"), keyUpEvent(SDL_SCANCODE_A, SDLK_a)},
       {{SDL_SCANCODE_A, SDLK_a, KMOD_NONE, false, "a"},
        {SDL_SCANCODE_A, SDLK_a, KMOD_NONE, false, "", true}}},
      {"Shift, then a shifted letter",
       {keyDownEvent(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), keyDownEvent(SDL_SCANCODE_B, SDLK_b),
        textEvent("B")},
       {{SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_NONE, false, ""},
        {SDL_SCANCODE_B, SDLK_b, KMOD_NONE, false, "B"}}},
      {"Esc twice",
       {keyDownEvent(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE),
        keyUpEvent(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE),
        keyDownEvent(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)},
       {{SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, false, ""},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, false, "", true},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, false, ""}}},
      {"a repeat with its text",
       {keyDownEvent(SDL_SCANCODE_A, SDLK_a, true), textEvent("a")},
       {{SDL_SCANCODE_A, SDLK_a, KMOD_NONE, true, "a"}}},
      {"text from an input method, after a key went up",
       {keyDownEvent(SDL_SCANCODE_RETURN, SDLK_RETURN),
        keyUpEvent(SDL_SCANCODE_RETURN, SDLK_RETURN), textEvent("x")},
       {{SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, false, ""},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, false, "", true},
        {SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, KMOD_NONE, false, "x"}}},
  };
  for (const Case& c : cases) {
    // The whole lists are compared, so a missing event, an extra one or a changed order fails the
    // row.
    EXPECT_EQ(keyEventsOf(c.events), c.expected) << c.name;
  }
}

// A sequence of keys going down and up, each at its time in milliseconds,
// as the window takes them: the keys, the key-down notices and the
// window's own keys. The window asks after every step whether a modifier
// has been held alone long enough; a step without an event only asks.
struct Step {
  // Counted from the start of the sequence, not from the step before.
  int ms;
  // down, up and repeat become a WindowKeyEvent in play(); nothing only lets time pass;
  // otherWindow calls heldForAnotherWindow() and sends no event.
  enum class What { down, up, repeat, nothing, otherWindow } what;
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  SDL_Keycode keycode = SDLK_UNKNOWN;
  // The modifiers as they stand once the event has happened: Shift going down carries KMOD_LSHIFT,
  // and its release carries 0.
  std::uint16_t modifiers = KMOD_NONE;
  const char* text = "";
};
// Unlike key() above, this has no default for the modifiers, so each row spells out the state that
// a real keyboard would report.
Step down(int ms, SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers,
          const char* text = "") {
  return Step{ms, Step::What::down, scancode, keycode, modifiers, text};
}
// A release types nothing, so the text stays empty.
Step up(int ms, SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers) {
  return Step{ms, Step::What::up, scancode, keycode, modifiers};
}
// The keyboard's own repeat of a key that is still down, which must not count as a new press.
Step held(int ms, SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers) {
  return Step{ms, Step::What::repeat, scancode, keycode, modifiers};
}
// Lets the clock reach this time without an event, to see whether a held modifier is noticed by
// time alone.
Step at(int ms) {
  return Step{ms, Step::What::nothing};
}
// The keyboard goes to another window or comes back from one.
Step otherWindow(int ms) {
  return Step{ms, Step::What::otherWindow};
}

// Runs the steps through a new WindowKeyboard and collects every key it gives, in order. Each step
// can add two: one from the event and one from the question about a modifier held alone. The list
// holds no times, so a row shows which keys came and how many, not at which step.
std::vector<WindowKey> play(const std::vector<Step>& steps) {
  // The time is made up and handed to the keyboard, so a row that spans two seconds runs without
  // waiting.
  const WindowKeyboard::Clock::time_point start{};
  WindowKeyboard keyboard;
  std::vector<WindowKey> given;
  for (const Step& step : steps) {
    const auto now = start + std::chrono::milliseconds(step.ms);
    if (step.what == Step::What::otherWindow) {
      keyboard.heldForAnotherWindow();
    } else if (step.what != Step::What::nothing) {
      // For a plain press both flags come out false; a repeat sets the first and a release the
      // second.
      const WindowKeyEvent event{step.scancode,  step.keycode,
                                 step.modifiers, step.what == Step::What::repeat,
                                 step.text,      step.what == Step::What::up};
      // Many events give no key at once, such as a modifier going down, which may yet turn out to
      // be part of a shortcut, or a letter's release.
      if (const auto key = keyboard.take(event, now)) given.push_back(*key);
    }
    // Asked after the event and with the same time, so that a key arriving in this step has
    // already ended the modifier's time alone. Asked first, a late step could give a notice for a
    // modifier that is just being used in a shortcut.
    if (const auto key = keyboard.heldAloneUntil(now)) given.push_back(*key);
  }
  return given;
}

// A modifier counts as a key only if nothing else was pressed with it, and then once: on its
// release, or as soon as it has been held for half a second. Shift down at 0 and F11 at 200 give
// only the scaling key, although Shift stays down past 800. With Shift alone until 600 and F11 at
// 700, the notice comes first and the scaling key after it.
TEST(WindowKeyboard, GivesAModifiersKeyDownOnlyWhereItWasPressedAlone) {
  // The scan code and key code of each modifier go together in the steps below; a modifier's press
  // must also carry its KMOD bit.
  constexpr auto lShift = SDL_SCANCODE_LSHIFT;
  constexpr auto kShiftKey = SDLK_LSHIFT;
  constexpr auto lCtrl = SDL_SCANCODE_LCTRL;
  constexpr auto kCtrlKey = SDLK_LCTRL;
  constexpr auto lAlt = SDL_SCANCODE_LALT;
  constexpr auto kAltKey = SDLK_LALT;
  // The translation calls a modifier's press Kind::modifier, but the keyboard gives it out as this
  // kind, and only once it is known to have been alone.
  const WindowKey keyDownOnly = only(Kind::keyDownOnly);
  struct Case {
    const char* name;
    std::vector<Step> steps;
    // An empty list means that the steps must give nothing at all, as when Ctrl and Shift are held
    // together or the focus moves while Alt is down.
    std::vector<WindowKey> given;
  };
  // The times are chosen around the half second. In the row with a lost release, Shift is tapped
  // by 50 for the first notice, goes down at 1000 and is held to 1500 for the second, then goes
  // down again at 2000 with no release before it. That press is not a repeat, so it starts afresh,
  // and its release at 2200 gives the third.
  const Case cases[] = {
      {"Shift tapped alone",
       {down(0, lShift, kShiftKey, KMOD_LSHIFT), up(90, lShift, kShiftKey, 0)},
       {keyDownOnly}},
      {"Shift held alone: once, at half a second",
       {down(0, lShift, kShiftKey, KMOD_LSHIFT), held(300, lShift, kShiftKey, KMOD_LSHIFT), at(499),
        at(500), held(600, lShift, kShiftKey, KMOD_LSHIFT), up(900, lShift, kShiftKey, 0)},
       {keyDownOnly}},
      {"Shift+F11 is the window's scaling key, and nothing else",
       {down(0, lShift, kShiftKey, KMOD_LSHIFT), down(200, SDL_SCANCODE_F11, SDLK_F11, KMOD_LSHIFT),
        up(300, SDL_SCANCODE_F11, SDLK_F11, KMOD_LSHIFT), at(800), up(1000, lShift, kShiftKey, 0)},
       {only(Kind::cycleScaling)}},
      {"Alt+Enter is full screen, and nothing else",
       {down(0, lAlt, kAltKey, KMOD_LALT), down(100, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT),
        up(150, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), up(200, lAlt, kAltKey, 0)},
       {only(Kind::toggleFullscreen)}},
      {"Shift held for a letter gives the letter alone",
       {down(0, lShift, kShiftKey, KMOD_LSHIFT), down(50, SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, "A"),
        up(80, SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT), up(100, lShift, kShiftKey, 0)},
       {character('A')}},
      {"Ctrl and Shift held together for a shortcut elsewhere",
       {down(0, lCtrl, kCtrlKey, KMOD_LCTRL),
        down(100, lShift, kShiftKey, KMOD_LCTRL | KMOD_LSHIFT), at(700),
        up(800, lShift, kShiftKey, KMOD_LCTRL), up(900, lCtrl, kCtrlKey, 0)},
       {}},
      {"Ctrl+Pause is Break, and Ctrl nothing",
       {down(0, lCtrl, kCtrlKey, KMOD_LCTRL), down(100, SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL),
        up(200, lCtrl, kCtrlKey, 0)},
       {only(Kind::breakKey)}},
      {"held alone long enough, then F11",
       {down(0, lShift, kShiftKey, KMOD_LSHIFT), at(600),
        down(700, SDL_SCANCODE_F11, SDLK_F11, KMOD_LSHIFT), up(800, lShift, kShiftKey, 0)},
       {keyDownOnly, only(Kind::cycleScaling)}},
      {"Ctrl tapped twice",
       {down(0, lCtrl, kCtrlKey, KMOD_LCTRL), up(50, lCtrl, kCtrlKey, 0),
        down(100, lCtrl, kCtrlKey, KMOD_LCTRL), up(150, lCtrl, kCtrlKey, 0)},
       {keyDownOnly, keyDownOnly}},
      {"AltGr and Caps Lock tapped alone",
       {down(0, SDL_SCANCODE_RALT, SDLK_MODE, KMOD_MODE), up(50, SDL_SCANCODE_RALT, SDLK_MODE, 0),
        down(100, SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_CAPS),
        up(150, SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_CAPS)},
       {keyDownOnly, keyDownOnly}},
      {"Alt held from another window as the focus comes back (Alt+Tab)",
       {down(0, lAlt, kAltKey, KMOD_LALT), otherWindow(0), at(600), up(700, lAlt, kAltKey, 0)},
       {}},
      {"Alt held as the focus leaves for another window, and let go by SDL",
       {down(0, lAlt, kAltKey, KMOD_LALT), otherWindow(100), up(100, lAlt, kAltKey, 0)},
       {}},
      {"a second press of Shift whose release went elsewhere counts afresh",
       {down(0, lShift, kShiftKey, KMOD_LSHIFT), up(50, lShift, kShiftKey, 0),
        down(1000, lShift, kShiftKey, KMOD_LSHIFT), at(1500),
        down(2000, lShift, kShiftKey, KMOD_LSHIFT), up(2200, lShift, kShiftKey, 0)},
       {keyDownOnly, keyDownOnly, keyDownOnly}},
      {"a letter's release is no key; F12 and Pause are the window's",
       {down(0, SDL_SCANCODE_A, SDLK_a, 0, "a"), up(50, SDL_SCANCODE_A, SDLK_a, 0),
        down(100, SDL_SCANCODE_F12, SDLK_F12, 0), up(150, SDL_SCANCODE_F12, SDLK_F12, 0),
        down(200, SDL_SCANCODE_PAUSE, SDLK_PAUSE, 0), up(250, SDL_SCANCODE_PAUSE, SDLK_PAUSE, 0)},
       {character('a'), only(Kind::savePicture), only(Kind::pause)}},
  };
  for (const Case& c : cases) {
    // Each row gets its own keyboard from play(), so a modifier left down in one row cannot reach
    // the next.
    EXPECT_EQ(play(c.steps), c.given) << c.name;
  }
}

}  // namespace
}  // namespace brimmel
