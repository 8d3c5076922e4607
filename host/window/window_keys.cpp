#include "host/window/window_keys.h"

namespace brimmel {

std::vector<WindowKeyEvent> keyEventsOf(std::span<const SDL_Event> events) {
  std::vector<WindowKeyEvent> keys;
  bool lastTakesText = false;  // the last event was a key-down still without its text
  for (const SDL_Event& event : events) {
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
      const SDL_Keysym& key = event.key.keysym;
      const bool released = event.type == SDL_KEYUP;
      keys.push_back(WindowKeyEvent{.scancode = key.scancode,
                                    .keycode = key.sym,
                                    .modifiers = key.mod,
                                    .repeat = event.key.repeat != 0,
                                    .text = {},
                                    .released = released});
      lastTakesText = !released;
    } else if (event.type == SDL_TEXTINPUT) {
      if (lastTakesText) {
        keys.back().text = event.text.text;
      } else {
        keys.push_back(WindowKeyEvent{.text = event.text.text});
      }
      lastTakesText = false;
    }
  }
  return keys;
}

PhysicalKeyDown physicalKeyDownOf(const WindowKeyEvent& down) {
  const auto held = [&down](int mask) { return (down.modifiers & mask) != 0; };
  // A key of the layout that types a character has that character as its
  // key code; the others have their scan code with a mark.
  const bool typesCharacter = (down.keycode & SDLK_SCANCODE_MASK) == 0;
  return PhysicalKeyDown{
      .usage = static_cast<KeyUsage>(down.scancode),
      .layoutCharacter = typesCharacter ? static_cast<char32_t>(down.keycode) : U'\0',
      // AltGr comes as the mode key.
      .modifiers = KeyModifiers{.shift = held(KMOD_SHIFT),
                                .ctrl = held(KMOD_CTRL),
                                .alt = held(KMOD_ALT),
                                .altGr = held(KMOD_MODE),
                                .numLock = held(KMOD_NUM),
                                .capsLock = held(KMOD_CAPS)},
      .repeat = down.repeat,
      .text = down.text};
}

namespace {

WindowKey::Kind windowKindOf(PcKey::Kind kind) {
  switch (kind) {
    case PcKey::Kind::none:
      break;
    case PcKey::Kind::key:
      return WindowKey::Kind::key;
    case PcKey::Kind::keyDownOnly:
      return WindowKey::Kind::keyDownOnly;
    case PcKey::Kind::modifier:
      return WindowKey::Kind::modifier;
    case PcKey::Kind::breakKey:
      return WindowKey::Kind::breakKey;
    case PcKey::Kind::pause:
      return WindowKey::Kind::pause;
  }
  return WindowKey::Kind::none;
}

// The modifier bit that the modifier key `keycode` sets, 0 for the locks
// and every other key. SDL sets them by the layout's key, not the physical
// one: AltGr is the right Alt key giving the mode key.
std::uint16_t modifierBitOf(SDL_Keycode keycode) {
  switch (keycode) {
    case SDLK_LSHIFT:
      return KMOD_LSHIFT;
    case SDLK_RSHIFT:
      return KMOD_RSHIFT;
    case SDLK_LCTRL:
      return KMOD_LCTRL;
    case SDLK_RCTRL:
      return KMOD_RCTRL;
    case SDLK_LALT:
      return KMOD_LALT;
    case SDLK_RALT:
      return KMOD_RALT;
    case SDLK_LGUI:
      return KMOD_LGUI;
    case SDLK_RGUI:
      return KMOD_RGUI;
    case SDLK_MODE:
      return KMOD_MODE;
    default:
      return 0;
  }
}

// Whether a modifier other than the one going down is held with it.
bool othersHeld(const WindowKeyEvent& down) {
  constexpr int kModifiers = KMOD_SHIFT | KMOD_CTRL | KMOD_ALT | KMOD_GUI | KMOD_MODE;
  return (down.modifiers & kModifiers & ~modifierBitOf(down.keycode)) != 0;
}

}  // namespace

WindowKey translateWindowKey(const WindowKeyEvent& down) {
  const PhysicalKeyDown physical = physicalKeyDownOf(down);
  const KeyModifiers& held = physical.modifiers;

  // The window's own keys act once a press: held down, they would flip full
  // screen to and fro or write a picture at every repeat.
  const auto windowsOwn = [&down](WindowKey::Kind kind) {
    return down.repeat ? WindowKey{} : WindowKey{kind, {}};
  };
  switch (down.scancode) {
    case SDL_SCANCODE_F11:
      return windowsOwn(held.shift ? WindowKey::Kind::cycleScaling
                                   : WindowKey::Kind::toggleFullscreen);
    case SDL_SCANCODE_F12:
      return windowsOwn(WindowKey::Kind::savePicture);
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      if (held.alt && !held.altGr) return windowsOwn(WindowKey::Kind::toggleFullscreen);
      break;
    default:
      break;
  }
  const PcKey key = translatePhysicalKey(physical);
  return WindowKey{windowKindOf(key.kind), key.key};
}

std::optional<WindowKey> WindowKeyboard::take(const WindowKeyEvent& event, Clock::time_point now) {
  if (event.released) {
    if (loneModifier_.keyUp(static_cast<std::uint32_t>(event.scancode))) {
      return WindowKey{WindowKey::Kind::keyDownOnly, {}};
    }
    return std::nullopt;
  }
  const WindowKey key = translateWindowKey(event);
  switch (key.kind) {
    case WindowKey::Kind::none:
      return std::nullopt;
    case WindowKey::Kind::modifier:
      loneModifier_.modifierDown(static_cast<std::uint32_t>(event.scancode), othersHeld(event),
                                 now);
      return std::nullopt;
    default:
      loneModifier_.otherKeyDown();
      return key;
  }
}

std::optional<WindowKey> WindowKeyboard::heldAloneUntil(Clock::time_point now) {
  if (!loneModifier_.heldAloneUntil(now)) return std::nullopt;
  return WindowKey{WindowKey::Kind::keyDownOnly, {}};
}

}  // namespace brimmel
