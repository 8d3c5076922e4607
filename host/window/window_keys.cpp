#include "host/window/window_keys.h"

#include <array>
#include <optional>

#include "host/pc/cp437.h"
#include "host/pc/scan_code_rows.h"
#include "host/pc/utf8_decoder.h"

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
constexpr WindowKey scan(ScanCode scanCode) {
  return WindowKey{WindowKey::Kind::key, scanKey(scanCode)};
}
constexpr WindowKey kKeyDownOnly{WindowKey::Kind::keyDownOnly, {}};

// A navigation key's PC scan codes, alone (and with Shift), with Ctrl and
// with Alt. The keypad's keys are these when they type no digit (NumLock off).
struct NavigationKey {
  SDL_Scancode scancode;
  ScanCode plain;
  ScanCode ctrl;
  ScanCode alt;
};
constexpr NavigationKey kHome{SDL_SCANCODE_HOME, ScanCode::home, ScanCode::ctrlHome,
                              ScanCode::altHome};
constexpr NavigationKey kUp{SDL_SCANCODE_UP, ScanCode::up, ScanCode::ctrlUp, ScanCode::altUp};
constexpr NavigationKey kPageUp{SDL_SCANCODE_PAGEUP, ScanCode::pageUp, ScanCode::ctrlPageUp,
                                ScanCode::altPageUp};
constexpr NavigationKey kLeft{SDL_SCANCODE_LEFT, ScanCode::left, ScanCode::ctrlLeft,
                              ScanCode::altLeft};
constexpr NavigationKey kRight{SDL_SCANCODE_RIGHT, ScanCode::right, ScanCode::ctrlRight,
                               ScanCode::altRight};
constexpr NavigationKey kEnd{SDL_SCANCODE_END, ScanCode::end, ScanCode::ctrlEnd, ScanCode::altEnd};
constexpr NavigationKey kDown{SDL_SCANCODE_DOWN, ScanCode::down, ScanCode::ctrlDown,
                              ScanCode::altDown};
constexpr NavigationKey kPageDown{SDL_SCANCODE_PAGEDOWN, ScanCode::pageDown, ScanCode::ctrlPageDown,
                                  ScanCode::altPageDown};
constexpr NavigationKey kInsert{SDL_SCANCODE_INSERT, ScanCode::insert, ScanCode::ctrlInsert,
                                ScanCode::altInsert};
constexpr NavigationKey kDelete{SDL_SCANCODE_DELETE, ScanCode::del, ScanCode::ctrlDel,
                                ScanCode::altDel};

// The same key on the keypad, where it types no digit (NumLock off).
constexpr NavigationKey onKeypad(NavigationKey key, SDL_Scancode keypadScancode) {
  key.scancode = keypadScancode;
  return key;
}

constexpr std::array<NavigationKey, 20> kNavigationKeys = {
    kHome,
    kUp,
    kPageUp,
    kLeft,
    kRight,
    kEnd,
    kDown,
    kPageDown,
    kInsert,
    kDelete,
    onKeypad(kHome, SDL_SCANCODE_KP_7),
    onKeypad(kUp, SDL_SCANCODE_KP_8),
    onKeypad(kPageUp, SDL_SCANCODE_KP_9),
    onKeypad(kLeft, SDL_SCANCODE_KP_4),
    onKeypad(kRight, SDL_SCANCODE_KP_6),
    onKeypad(kEnd, SDL_SCANCODE_KP_1),
    onKeypad(kDown, SDL_SCANCODE_KP_2),
    onKeypad(kPageDown, SDL_SCANCODE_KP_3),
    onKeypad(kInsert, SDL_SCANCODE_KP_0),
    onKeypad(kDelete, SDL_SCANCODE_KP_PERIOD),
};

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLineFeed = 10;  // Ctrl+Enter
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kSpace = 32;
constexpr std::uint8_t kDeleteCharacter = 127;  // Ctrl+Backspace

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
  const ScanCode first = alt     ? ScanCode::altF1
                         : ctrl  ? ScanCode::ctrlF1
                         : shift ? ScanCode::shiftF1
                                 : ScanCode::f1;
  return scan(scanCodeAfter(first, scancode - SDL_SCANCODE_F1));
}

// Alt with a letter, a digit, minus or equals: a key without a character.
WindowKey altKey(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return scan(altLetterScanCode(static_cast<char>('a' + (scancode - SDL_SCANCODE_A))));
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
    // SDL numbers the top row 1 to 9, then 0.
    const int place = scancode - SDL_SCANCODE_1;
    return scan(altDigitScanCode(place == 9 ? '0' : static_cast<char>('1' + place)));
  }
  switch (scancode) {
    case SDL_SCANCODE_MINUS:
      return scan(ScanCode::altMinus);
    case SDL_SCANCODE_EQUALS:
      return scan(ScanCode::altEquals);
    case SDL_SCANCODE_TAB:
      return scan(ScanCode::altTab);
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
      return character(kDeleteCharacter);
    case SDL_SCANCODE_TAB:
      return scan(ScanCode::ctrlTab);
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
      return shift ? scan(ScanCode::shiftTab) : character(kTab);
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

  // The window's own keys act once a press: held down, they would flip full
  // screen to and fro or write a picture at every repeat.
  const auto windowsOwn = [&down](WindowKey::Kind kind) {
    return down.repeat ? WindowKey{} : WindowKey{kind, {}};
  };
  switch (down.scancode) {
    case SDL_SCANCODE_F11:
      return windowsOwn(shift ? WindowKey::Kind::cycleScaling : WindowKey::Kind::toggleFullscreen);
    case SDL_SCANCODE_F12:
      return windowsOwn(WindowKey::Kind::savePicture);
    case SDL_SCANCODE_PAUSE:
      return ctrl ? WindowKey{WindowKey::Kind::breakKey, {}} : windowsOwn(WindowKey::Kind::pause);
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      if (alt) return windowsOwn(WindowKey::Kind::toggleFullscreen);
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
