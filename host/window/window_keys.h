#pragma once

#include <SDL_events.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/key_sink.h"

namespace brimmel {

// One key going down in the window, as SDL reports it: the physical key, the
// key of the keyboard layout, the modifiers and lock states held, whether it
// is the key's auto-repeat, and the text it typed ("" for none).
struct WindowKeyDown {
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  SDL_Keycode keycode = SDLK_UNKNOWN;
  std::uint16_t modifiers = KMOD_NONE;
  bool repeat = false;
  std::string text;
  bool operator==(const WindowKeyDown&) const = default;
};

// Each key-down among a batch of SDL events, with the text event that
// followed it, so that a key that types is one key and not two. Text with no
// key-down before it (an input method's) comes as a key-down of its own.
std::vector<WindowKeyDown> keyDownsOf(std::span<const SDL_Event> events);

// What a key going down stands for: a key for the console (as on the PC
// keyboard), or one of the window's own keys, which the console never sees.
struct WindowKey {
  enum class Kind {
    none,              // nothing at all: a modifier's auto-repeat
    key,               // a key for the pending-key queue
    keyDownOnly,       // a key going down that adds nothing to the queue
    breakKey,          // Ctrl-Break
    pause,             // Pause without Ctrl: time stands still until a key
    toggleFullscreen,  // F11, Alt+Enter
    cycleScaling,      // Shift+F11
    savePicture,       // F12
  };
  Kind kind = Kind::none;
  KeyPress key;
  bool operator==(const WindowKey&) const = default;
};

WindowKey translateWindowKey(const WindowKeyDown& down);

}  // namespace brimmel
