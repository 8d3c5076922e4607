#include "host/window/window_keys.h"

#include <array>
#include <optional>

#include "host/terminal/cp437.h"
#include "host/terminal/utf8_decoder.h"

namespace brimmel {

std::vector<WindowKeyDown> keyDownsOf(std::span<const SDL_Event> events) {
  std::vector<WindowKeyDown> downs;
  bool lastTakesText = false;  // the last event was a key-down still without its text
  for (const SDL_Event& event : events) {
    if (event.type == SDL_KEYDOWN) {
      const SDL_Keysym& key = event.key.keysym;
      downs.push_back(WindowKeyDown{.scancode = key.scancode,
                                    .keycode = key.sym,
                                    .modifiers = key.mod,
                                    .repeat = event.key.repeat != 0,
                                    .text = {}});
      lastTakesText = true;
    } else if (event.type == SDL_TEXTINPUT) {
      if (lastTakesText) {
        downs.back().text = event.text.text;
      } else {
        downs.push_back(WindowKeyDown{.text = event.text.text});
      }
      lastTakesText = false;
    } else if (event.type == SDL_KEYUP) {
      lastTakesText = false;
    }
  }
  return downs;
}

namespace {

constexpr WindowKey character(std::uint8_t code) {
  return WindowKey{WindowKey::Kind::key, characterKey(code)};
}
constexpr WindowKey scan(std::uint8_t scanCode) {
  return WindowKey{WindowKey::Kind::key, scanKey(scanCode)};
}
constexpr WindowKey kKeyDownOnly{WindowKey::Kind::keyDownOnly, {}};

// A navigation key's PC scan codes, alone (and with Shift), with Ctrl and
// with Alt. The keypad's keys are these when they type no digit (NumLock off).
struct NavigationKey {
  SDL_Scancode scancode;
  std::uint8_t plain;
  std::uint8_t ctrl;
  std::uint8_t alt;
};
constexpr std::array<NavigationKey, 20> kNavigationKeys = {{
    {SDL_SCANCODE_HOME, 71, 119, 151},   {SDL_SCANCODE_UP, 72, 141, 152},
    {SDL_SCANCODE_PAGEUP, 73, 132, 153}, {SDL_SCANCODE_LEFT, 75, 115, 155},
    {SDL_SCANCODE_RIGHT, 77, 116, 157},  {SDL_SCANCODE_END, 79, 117, 159},
    {SDL_SCANCODE_DOWN, 80, 145, 160},   {SDL_SCANCODE_PAGEDOWN, 81, 118, 161},
    {SDL_SCANCODE_INSERT, 82, 146, 162}, {SDL_SCANCODE_DELETE, 83, 147, 163},
    {SDL_SCANCODE_KP_7, 71, 119, 151},   {SDL_SCANCODE_KP_8, 72, 141, 152},
    {SDL_SCANCODE_KP_9, 73, 132, 153},   {SDL_SCANCODE_KP_4, 75, 115, 155},
    {SDL_SCANCODE_KP_6, 77, 116, 157},   {SDL_SCANCODE_KP_1, 79, 117, 159},
    {SDL_SCANCODE_KP_2, 80, 145, 160},   {SDL_SCANCODE_KP_3, 81, 118, 161},
    {SDL_SCANCODE_KP_0, 82, 146, 162},   {SDL_SCANCODE_KP_PERIOD, 83, 147, 163},
}};

// The PC scan codes of the letter keys A to Z (set 1), by position: Alt with
// a letter gives its key's scan code and no character.
constexpr std::array<std::uint8_t, 26> kLetterScanCodes = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,
};

// F1 to F10: the PC numbers each group of ten in a row.
constexpr std::uint8_t kF1 = 59;
constexpr std::uint8_t kShiftF1 = 84;
constexpr std::uint8_t kCtrlF1 = 94;
constexpr std::uint8_t kAltF1 = 104;

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLineFeed = 10;  // Ctrl+Enter
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kSpace = 32;
constexpr std::uint8_t kDelete = 127;  // Ctrl+Backspace
constexpr std::uint8_t kShiftTab = 15;
constexpr std::uint8_t kCtrlTab = 148;
constexpr std::uint8_t kAltTab = 165;
constexpr std::uint8_t kAltDigit1 = 120;  // Alt+1 to Alt+9, then Alt+0 is 129
constexpr std::uint8_t kAltMinus = 130;
constexpr std::uint8_t kAltEquals = 131;

bool isModifierOrLock(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_MODE:
    case SDL_SCANCODE_CAPSLOCK:
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

std::optional<WindowKey> navigationKey(SDL_Scancode scancode, bool ctrl, bool alt) {
  for (const NavigationKey& key : kNavigationKeys) {
    if (key.scancode == scancode) return scan(alt ? key.alt : ctrl ? key.ctrl : key.plain);
  }
  return std::nullopt;
}

std::optional<WindowKey> functionKey(SDL_Scancode scancode, bool shift, bool ctrl, bool alt) {
  if (scancode < SDL_SCANCODE_F1 || scancode > SDL_SCANCODE_F10) return std::nullopt;
  const std::uint8_t first = alt ? kAltF1 : ctrl ? kCtrlF1 : shift ? kShiftF1 : kF1;
  return scan(static_cast<std::uint8_t>(first + (scancode - SDL_SCANCODE_F1)));
}

// Alt with a letter, a digit, minus or equals: a key without a character.
WindowKey altKey(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return scan(kLetterScanCodes[scancode - SDL_SCANCODE_A]);
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
    return scan(static_cast<std::uint8_t>(kAltDigit1 + (scancode - SDL_SCANCODE_1)));
  }
  switch (scancode) {
    case SDL_SCANCODE_MINUS:
      return scan(kAltMinus);
    case SDL_SCANCODE_EQUALS:
      return scan(kAltEquals);
    case SDL_SCANCODE_TAB:
      return scan(kAltTab);
    default:
      return kKeyDownOnly;
  }
}

// Ctrl with a key of the layout: letters give 1 to 26, a few others the
// remaining control codes.
WindowKey ctrlKey(const WindowKeyDown& down) {
  if (down.keycode >= SDLK_a && down.keycode <= SDLK_z) {
    return character(static_cast<std::uint8_t>(down.keycode - SDLK_a + 1));
  }
  switch (down.scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return character(kLineFeed);
    case SDL_SCANCODE_BACKSPACE:
      return character(kDelete);
    case SDL_SCANCODE_TAB:
      return scan(kCtrlTab);
    default:
      break;
  }
  switch (down.keycode) {
    case SDLK_LEFTBRACKET:
      return character(27);
    case SDLK_BACKSLASH:
      return character(28);
    case SDLK_RIGHTBRACKET:
      return character(29);
    case SDLK_6:
      return character(30);
    case SDLK_MINUS:
      return character(31);
    case SDLK_SPACE:
      return character(kSpace);
    default:
      return kKeyDownOnly;
  }
}

// The keys that type a control code of their own and no text.
std::optional<WindowKey> controlCodeKey(SDL_Scancode scancode, bool shift) {
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return character(kEnter);
    case SDL_SCANCODE_ESCAPE:
      return character(kEscape);
    case SDL_SCANCODE_BACKSPACE:
      return character(kBackspace);
    case SDL_SCANCODE_TAB:
      return shift ? scan(kShiftTab) : character(kTab);
    default:
      return std::nullopt;
  }
}

// The code page 437 code of the first character of `text`.
std::optional<std::uint8_t> codeOfText(const std::string& text) {
  Utf8Decoder decoder;
  for (const char byte : text) {
    if (const auto c = decoder.feed(static_cast<std::uint8_t>(byte))) return cp437OfUnicode(*c);
  }
  return std::nullopt;
}

}  // namespace

WindowKey translateWindowKey(const WindowKeyDown& down) {
  const bool shift = (down.modifiers & KMOD_SHIFT) != 0;
  const bool ctrl = (down.modifiers & KMOD_CTRL) != 0;
  // AltGr comes as the mode key: it types characters and is no Alt.
  const bool alt = (down.modifiers & KMOD_ALT) != 0 && (down.modifiers & KMOD_MODE) == 0;

  switch (down.scancode) {
    case SDL_SCANCODE_F11:
      return WindowKey{shift ? WindowKey::Kind::cycleScaling : WindowKey::Kind::toggleFullscreen,
                       {}};
    case SDL_SCANCODE_F12:
      return WindowKey{WindowKey::Kind::savePicture, {}};
    case SDL_SCANCODE_PAUSE:
      return WindowKey{WindowKey::Kind::breakKey, {}};
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      if (alt) return WindowKey{WindowKey::Kind::toggleFullscreen, {}};
      break;
    default:
      break;
  }
  // A modifier or lock key held down repeats, but goes down only once.
  if (isModifierOrLock(down.scancode)) return down.repeat ? WindowKey{} : kKeyDownOnly;

  // The keypad's digits type digits (NumLock on), or are navigation keys.
  if (down.text.empty() || alt || ctrl) {
    if (const auto key = navigationKey(down.scancode, ctrl, alt)) return *key;
    if (const auto key = functionKey(down.scancode, shift, ctrl, alt)) return *key;
  }
  if (alt) return altKey(down.scancode);
  if (ctrl) return ctrlKey(down);
  if (const auto key = controlCodeKey(down.scancode, shift)) return *key;
  if (!down.text.empty()) {
    if (const auto code = codeOfText(down.text)) return character(*code);
    return kKeyDownOnly;  // a character the code page lacks
  }
  if (down.scancode == SDL_SCANCODE_SPACE) return character(kSpace);
  // A key the PC keyboard has no code for still went down.
  return kKeyDownOnly;
}

}  // namespace brimmel
