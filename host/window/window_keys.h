#pragma once

#include <SDL_events.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/key_sink.h"
#include "host/pc/lone_modifier.h"
#include "host/pc/physical_keys.h"

namespace brimmel {

// One key going down or up in the window, as SDL reports it: the physical
// key, the key of the keyboard layout, the modifiers and lock states held,
// whether it is the key's auto-repeat, and the text it typed ("" for none).
struct WindowKeyEvent {
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  SDL_Keycode keycode = SDLK_UNKNOWN;
  std::uint16_t modifiers = KMOD_NONE;
  bool repeat = false;
  std::string text;
  bool released = false;  // the key went up
  bool operator==(const WindowKeyEvent&) const = default;
};

// Each key going down or up among a batch of SDL events, in their order; a
// key-down comes with the text event that followed it, so that a key that
// types is one key and not two. Text with no key-down before it (an input
// method's) comes as a key-down of its own.
std::vector<WindowKeyEvent> keyEventsOf(std::span<const SDL_Event> events);

// The key going down as the physical key table reads it. SDL's scan codes
// are the keys' USB HID usages.
PhysicalKeyDown physicalKeyDownOf(const WindowKeyEvent& down);

// What a key going down stands for: a key for the console (as on the PC
// keyboard), or one of the window's own keys, which the console never sees.
struct WindowKey {
  enum class Kind {
    none,              // nothing at all: a modifier's auto-repeat
    key,               // a key for the pending-key queue
    keyDownOnly,       // a key going down that adds nothing to the queue
    modifier,          // Shift, Ctrl, Alt or a lock key going down
    breakKey,          // Ctrl-Break
    pause,             // the Pause key, without Ctrl
    toggleFullscreen,  // F11, Alt+Enter
    cycleScaling,      // Shift+F11
    savePicture,       // F12
  };
  Kind kind = Kind::none;
  KeyPress key;
  bool operator==(const WindowKey&) const = default;
};

WindowKey translateWindowKey(const WindowKeyEvent& down);

// The window's keys in the order they go down and up, as the console and
// the window take them: a modifier's key-down only where LoneModifier says
// it counts (as keyDownOnly), never for a modifier held for another key.
class WindowKeyboard {
 public:
  using Clock = LoneModifier::Clock;
  // What the key going down or up at `now` gives.
  std::optional<WindowKey> take(const WindowKeyEvent& event, Clock::time_point now);
  // A modifier held alone until `now`, once.
  std::optional<WindowKey> heldAloneUntil(Clock::time_point now);
  // When heldAloneUntil gives a key, if no key goes down or up first.
  std::optional<Clock::time_point> due() const { return loneModifier_.due(); }
  // The keyboard goes to another window or comes back from one: a modifier
  // held now is held for a key of the desktop's (Alt+Tab), not pressed
  // alone. SDL lets go of the keys held as the focus leaves, and gives the
  // modifiers held as it comes back as going down.
  void heldForAnotherWindow() { loneModifier_.otherKeyDown(); }

 private:
  LoneModifier loneModifier_;
};

}  // namespace brimmel
