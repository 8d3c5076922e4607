#include "host/browser/page_keyboard.h"

namespace brimmel {

void PageKeyboard::keyDown(const DomKeyDown& down, Clock::time_point now) {
  const PageKey key = decidePageKey(down);
  if (key.pcKey.kind == PcKey::Kind::modifier) {
    loneModifier_.modifierDown(keyUsageOfDomCode(down.code).value_or(0), otherModifiersHeld(down),
                               now);
    return;
  }
  // Any other key, the browser's own among them, makes a held modifier one
  // held for it; a modifier's repeat is nothing at all.
  if (key.pcKey.kind != PcKey::Kind::none || key.browserKeeps) loneModifier_.otherKeyDown();
  if (stopped_ || key.browserKeeps) return;
  switch (key.pcKey.kind) {
    case PcKey::Kind::key:
      keys_.keyPressed(key.pcKey.key);
      break;
    case PcKey::Kind::keyDownOnly:
      keys_.keyDownOnly();
      break;
    case PcKey::Kind::breakKey:
      keys_.breakPressed();
      break;
    case PcKey::Kind::pause:
      standstill_.pausePressed();
      break;
    case PcKey::Kind::modifier:
    case PcKey::Kind::none:
      break;
  }
}

void PageKeyboard::keyUp(std::string_view code) {
  const std::optional<KeyUsage> usage = keyUsageOfDomCode(code);
  if (usage && loneModifier_.keyUp(*usage) && !stopped_) keys_.keyDownOnly();
}

void PageKeyboard::heldAloneUntil(Clock::time_point now) {
  if (loneModifier_.heldAloneUntil(now) && !stopped_) keys_.keyDownOnly();
}

}  // namespace brimmel
