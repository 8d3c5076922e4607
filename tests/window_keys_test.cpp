// The window's keys: SDL key events to PC keys, as tables.
#include "host/window/window_keys.h"

#include <gtest/gtest.h>

#include <cstring>

namespace brimmel {
namespace {

using Kind = WindowKey::Kind;

// Expects a key that carries a character, given as its code page 437 code or control code.
WindowKey character(std::uint8_t code) {
  return WindowKey{Kind::key, characterKey(code)};
}
// By number, so that the table checks the PC's numbers and not only the names.
WindowKey scan(std::uint8_t scanCode) {
  return WindowKey{Kind::key, scanKey(static_cast<ScanCode>(scanCode))};
}
// For the outcomes that carry no PC key. The key part keeps its default value.
WindowKey only(Kind kind) {
  return WindowKey{kind, {}};
}

// One row of the translation table. The name serves only to tell in a failure message which row
// went wrong.
struct KeyCase {
  const char* name;
  // The key as SDL names it by place and by layout, with the modifiers, whether it is a repeat,
  // and the text it typed. The rows need all five: the place and the layout differ on a German
  // keyboard, and a held key can give another result than a fresh press.
  WindowKeyDown down;
  WindowKey expected;
};

// A fresh press, never a repeat; rows for held keys spell out WindowKeyDown instead. The text is
// UTF-8, as SDL delivers it, and stays empty for a key that typed nothing.
WindowKeyDown key(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers = KMOD_NONE,
                  const char* text = "") {
  return WindowKeyDown{scancode, keycode, modifiers, false, text};
}

// The rows also fix which rule wins when several could apply. Alt goes before the text: Alt+x
// arrives with "x" and still gives scan code 45. AltGr arrives as KMOD_MODE and not as Alt, so its
// text "@" counts. Text goes before the key's place: the key at SDL's Y position that typed "z"
// gives 'z'. Text without a code page 437 code, such as the euro sign, leaves only the key going
// down.
TEST(WindowKeyTranslation, GivesEachKeyAsThePcKeyboardDoes) {
  // Many numbers run in series. Ctrl with a letter gives its place in the alphabet, so Ctrl+c is
  // 3. F1 to F10 are 59 to 68, and the series starts again at 84 with Shift, 94 with Ctrl and 104
  // with Alt: Ctrl+F2 is 94 + 1 = 95 and Alt+F10 is 104 + 9 = 113. Alt with the digits starts at
  // 120 for 1 and puts 0 last, at 129. A held typing key repeats its character, while held
  // modifiers and window keys give nothing.
  const KeyCase cases[] = {
      // Keys that change no character only go down, once however long held.
      {"Shift alone", key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT), only(Kind::keyDownOnly)},
      {"right Ctrl alone", key(SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL),
       only(Kind::keyDownOnly)},
      {"Alt alone", key(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT), only(Kind::keyDownOnly)},
      {"Caps Lock", key(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_CAPS), only(Kind::keyDownOnly)},
      {"Num Lock", key(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR), only(Kind::keyDownOnly)},
      {"Scroll Lock", key(SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK), only(Kind::keyDownOnly)},
      {"Shift held", WindowKeyDown{SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT, true, ""},
       only(Kind::none)},
      // Typing keys give the code page 437 code of the text they typed.
      {"a", key(SDL_SCANCODE_A, SDLK_a, KMOD_NONE, "a"), character('a')},
      {"Shift+a", key(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, "A"), character('A')},
      {"a held", WindowKeyDown{SDL_SCANCODE_A, SDLK_a, KMOD_NONE, true, "a"}, character('a')},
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
      {"ShiftPause", key(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LSHIFT), only(Kind::pause)},
      {"Ctrl+Pause", key(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL), only(Kind::breakKey)},
      {"F11", key(SDL_SCANCODE_F11, SDLK_F11), only(Kind::toggleFullscreen)},
      {"Alt+Enter", key(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), only(Kind::toggleFullscreen)},
      {"Shift+F11", key(SDL_SCANCODE_F11, SDLK_F11, KMOD_LSHIFT), only(Kind::cycleScaling)},
      {"F12", key(SDL_SCANCODE_F12, SDLK_F12), only(Kind::savePicture)},
      {"Ctrl+F12", key(SDL_SCANCODE_F12, SDLK_F12, KMOD_LCTRL), only(Kind::savePicture)},
      // Held down, the window's own keys act once.
      {"F12 held", WindowKeyDown{SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, true, ""},
       only(Kind::none)},
      {"F11 held", WindowKeyDown{SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, true, ""},
       only(Kind::none)},
      {"Alt+Enter held", WindowKeyDown{SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, true, ""},
       only(Kind::none)},
      // A key the PC lacks still goes down.
      {"Menu", key(SDL_SCANCODE_APPLICATION, SDLK_APPLICATION), only(Kind::keyDownOnly)},
  };
  for (const KeyCase& c : cases) {
    // Each row must stand on its own modifiers. The Num Lock key goes down early in the table, yet
    // keypad 8 without KMOD_NUM still expects the Up key's 72.
    const WindowKey got = translateWindowKey(c.down);
    // The code is turned into an int because a one-byte integer would print as a character, and
    // codes such as 13 or 27 would be unreadable.
    EXPECT_EQ(got, c.expected) << c.name << ": got kind " << static_cast<int>(got.kind) << " code "
                               << int{got.key.code} << " scan "
                               << static_cast<int>(got.key.scanCode);
  }
}

// Sets no modifiers, so the expected key-downs below carry KMOD_NONE, even the letter typed after
// Shift.
SDL_Event keyDownEvent(SDL_Scancode scancode, SDL_Keycode keycode, bool repeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = keycode;
  event.key.repeat = repeat ? 1 : 0;
  return event;
}
// Differs from the key-down in its type alone; the key's state field is not set, so the type has
// to tell the two apart.
SDL_Event keyUpEvent(SDL_Scancode scancode, SDL_Keycode keycode) {
  SDL_Event event = keyDownEvent(scancode, keycode);
  event.type = SDL_KEYUP;
  return event;
}
// Text comes from SDL as an event of its own that names no key. That is why it has to be paired
// with a key-down by its order in the queue.
SDL_Event textEvent(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // The event holds the text in a fixed array, so the copy is bounded by its size. strncpy fills
  // the rest with zeros, which ends the short texts used here.
  std::strncpy(event.text.text, text, sizeof event.text.text - 1);
  return event;
}

TEST(WindowKeyEvents, PairEachKeyDownWithTheTextThatFollowsIt) {
  struct Case {
    const char* name;
    // In the order SDL would queue them; the pairing depends on nothing else.
    std::vector<SDL_Event> events;
    // One entry for each key-down, in order, plus one for text that belongs to no key. A key going
    // up adds no entry.
    std::vector<WindowKeyDown> expected;
  };
  // A key-down gets the text only if no other key event comes between. After Shift and then B, the
  // text goes to B and Shift stays without. Once Enter has gone up, a later "x" is no longer
  // Enter's text and becomes an entry with an unknown key, so typed text is not lost. A repeat
  // takes its text in the same way and stays marked as a repeat.
  const Case cases[] = {
      {"a key that types",
       {keyDownEvent(SDL_SCANCODE_A, SDLK_a), textEvent("a"), keyUpEvent(SDL_SCANCODE_A, SDLK_a)},
       {{SDL_SCANCODE_A, SDLK_a, KMOD_NONE, false, "a"}}},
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
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, false, ""}}},
      {"a repeat with its text",
       {keyDownEvent(SDL_SCANCODE_A, SDLK_a, true), textEvent("a")},
       {{SDL_SCANCODE_A, SDLK_a, KMOD_NONE, true, "a"}}},
      {"text from an input method, after a key went up",
       {keyDownEvent(SDL_SCANCODE_RETURN, SDLK_RETURN),
        keyUpEvent(SDL_SCANCODE_RETURN, SDLK_RETURN), textEvent("x")},
       {{SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, false, ""},
        {SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, KMOD_NONE, false, "x"}}},
  };
  for (const Case& c : cases) {
    // Whole lists are compared, so a missing, extra or misplaced entry fails. "Esc twice" ends on
    // a key-down with nothing after it, which must still be given and not held back to wait for
    // text.
    EXPECT_EQ(keyDownsOf(c.events), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace brimmel
