#pragma once

#include <optional>
#include <string_view>

#include "host/browser/page_keys.h"
#include "host/key_sink.h"
#include "host/pc/lone_modifier.h"
#include "host/standstill.h"

namespace brimmel {

// The page's keyboard as the console gets it: each key going down through
// the shared table, the browser's own shortcuts left to the browser, Pause
// to the standstill, and a modifier counted only where it was pressed alone
// (on its release with no other key between, or once held alone half a
// second), so that the Ctrl of Ctrl+T or the Shift of Ctrl+Shift+I never
// ends a wait. Plain data for the page's one thread; the time is given with
// each call.
class PageKeyboard {
 public:
  using Clock = LoneModifier::Clock;

  PageKeyboard(KeySink& keys, Standstill& standstill) : keys_(keys), standstill_(standstill) {}

  // A key went down; the browser's own keys (decidePageKey) reach only the
  // lone-modifier rule.
  void keyDown(const DomKeyDown& down, Clock::time_point now);
  // The key of KeyboardEvent.code `code` went up.
  void keyUp(std::string_view code);
  // A modifier held alone until `now` counts, once.
  void heldAloneUntil(Clock::time_point now);
  // When heldAloneUntil has a modifier to count, if no key goes down or up first.
  std::optional<Clock::time_point> due() const { return loneModifier_.due(); }
  // The page lost the keyboard: a modifier held now was held for a key
  // elsewhere (Alt+Tab), not pressed alone.
  void keyboardLeft() { loneModifier_.otherKeyDown(); }
  // From now on no key reaches the console.
  void stop() { stopped_ = true; }

 private:
  KeySink& keys_;
  Standstill& standstill_;
  LoneModifier loneModifier_;
  bool stopped_ = false;
};

}  // namespace brimmel
