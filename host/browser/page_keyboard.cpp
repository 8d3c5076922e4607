#include "host/browser/page_keyboard.h"

namespace brimmel {
namespace {

// The modifiers by their HID usage, left and right: Ctrl, Shift, Alt, the
// system key.
constexpr KeyUsage kLeftCtrl = 224;
constexpr KeyUsage kRightCtrl = 228;

enum class Held { ctrl, shift, alt, meta, lock };

Held heldAs(KeyUsage usage) {
  if (usage < kLeftCtrl || usage > kRightCtrl + 3) return Held::lock;
  return static_cast<Held>((usage - kLeftCtrl) % 4);
}

// Whether a modifier other than the one going down is held with it.
bool othersHeld(const DomKeyDown& down, KeyUsage usage) {
  const Held self = heldAs(usage);
  const KeyModifiers& held = down.modifiers;
  return (held.ctrl && self != Held::ctrl) || (held.shift && self != Held::shift) ||
         (held.alt && self != Held::alt) || (down.meta && self != Held::meta) || held.altGr;
}

}  // namespace

bool PageKeyboard::keyDown(const DomKeyDown& down, Clock::time_point now) {
  const PageKey key = decidePageKey(down);
  if (key.pcKey.kind == PcKey::Kind::modifier) {
    const KeyUsage usage = keyUsageOfDomCode(down.code).value_or(0);
    loneModifier_.modifierDown(usage, othersHeld(down, usage), now);
    return true;
  }
  // Any other key, the browser's own among them, makes a held modifier one
  // held for it; a modifier's repeat is nothing at all.
  if (key.pcKey.kind != PcKey::Kind::none || key.browserKeeps) loneModifier_.otherKeyDown();
  if (stopped_) return !key.browserKeeps;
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
  return !key.browserKeeps;
}

void PageKeyboard::keyUp(std::string_view code) {
  const std::optional<KeyUsage> usage = keyUsageOfDomCode(code);
  if (usage && loneModifier_.keyUp(*usage) && !stopped_) keys_.keyDownOnly();
}

void PageKeyboard::heldAloneUntil(Clock::time_point now) {
  if (loneModifier_.heldAloneUntil(now) && !stopped_) keys_.keyDownOnly();
}

}  // namespace brimmel
