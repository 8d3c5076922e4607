#include "host/browser/page_keys.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "host/pc/utf8_decoder.h"

namespace brimmel {
namespace {

// Keys the browser keeps whatever modifiers are held: reload, full screen,
// the developer tools.
constexpr std::array<std::string_view, 3> kBrowserKeys = {"F5", "F11", "F12"};

// The modifiers by their HID usage, left and right: Ctrl, Shift, Alt, the
// system key.
constexpr KeyUsage kLeftCtrl = 224;
constexpr KeyUsage kRightCtrl = 228;
constexpr KeyUsage kRightAlt = 230;

enum class Held { ctrl, shift, alt, meta, lock };

Held heldAs(KeyUsage usage) {
  if (usage < kLeftCtrl || usage > kRightCtrl + 3) return Held::lock;
  return static_cast<Held>((usage - kLeftCtrl) % 4);
}

// The one character of `text`, or 0 where it holds none or more than one.
char32_t singleCharacter(std::string_view text) {
  Utf8Decoder decoder;
  char32_t found = 0;
  int count = 0;
  for (const char byte : text) {
    if (const std::optional<char32_t> c = decoder.feed(static_cast<std::uint8_t>(byte))) {
      found = *c;
      ++count;
    }
  }
  return count == 1 ? found : 0;
}

// Ctrl+Left, Ctrl+Right and Ctrl+End: the line editor's word moves and its
// erase to the end of the line.
bool editsTheAnswer(const PcKey& key) {
  if (key.kind != PcKey::Kind::key || key.key.code != 0) return false;
  const ScanCode scanCode = key.key.scanCode;
  return scanCode == ScanCode::ctrlLeft || scanCode == ScanCode::ctrlRight ||
         scanCode == ScanCode::ctrlEnd;
}

}  // namespace

PhysicalKeyDown physicalKeyOf(const DomKeyDown& down, KeyUsage usage) {
  PhysicalKeyDown physical{.usage = usage,
                           .layoutCharacter = 0,
                           .modifiers = down.modifiers,
                           .repeat = down.repeat,
                           .text = ""};
  const char32_t character = singleCharacter(down.key);
  // With Shift the layout's character is the shifted one; Ctrl with a letter
  // wants the letter itself.
  physical.layoutCharacter =
      character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character;
  // Ctrl and Alt type nothing, except as AltGr, which types the layout's
  // third characters.
  const bool types = down.modifiers.altGr || (!down.modifiers.ctrl && !down.modifiers.alt);
  if (types && character >= ' ' && character != 0x7F) physical.text = down.key;
  return physical;
}

bool otherModifiersHeld(const DomKeyDown& down) {
  const KeyUsage usage = keyUsageOfDomCode(down.code).value_or(0);
  const Held self = heldAs(usage);
  const KeyModifiers& held = down.modifiers;
  return (held.ctrl && self != Held::ctrl) || (held.shift && self != Held::shift) ||
         (held.alt && self != Held::alt) || (down.meta && self != Held::meta) ||
         (held.altGr && usage != kRightAlt);
}

PageKey decidePageKey(const DomKeyDown& down) {
  const PageKey browsers{.pcKey = {}, .browserKeeps = true};
  if (std::find(kBrowserKeys.begin(), kBrowserKeys.end(), down.code) != kBrowserKeys.end()) {
    return browsers;
  }
  const std::optional<KeyUsage> usage = keyUsageOfDomCode(down.code);
  const PhysicalKeyDown physical = physicalKeyOf(down, usage.value_or(0));
  // A key outside the table counts by the text it types (the punctuation of
  // the layout); one that types nothing (a media key) is the browser's.
  if (!usage && physical.text.empty() && physical.layoutCharacter == 0) return browsers;
  const PcKey pcKey = translatePhysicalKey(physical);
  PhysicalKeyDown pressed = physical;
  pressed.repeat = false;
  if (translatePhysicalKey(pressed).kind == PcKey::Kind::modifier) {
    // Alone it is the game's (it ends a wait); held with another modifier
    // it is on its way to a shortcut, whose keys stay the browser's.
    return PageKey{.pcKey = pcKey, .browserKeeps = otherModifiersHeld(down)};
  }
  // Ctrl, Alt and the system key make the browser's shortcuts, in every
  // browser; Ctrl+Pause is Break, which no browser uses, and Ctrl with Left,
  // Right or End edits the typed answer, which no browser needs on a page
  // without a text field.
  const KeyModifiers& held = down.modifiers;
  if ((held.ctrl || held.alt || down.meta) && pcKey.kind != PcKey::Kind::breakKey &&
      !editsTheAnswer(pcKey)) {
    return browsers;
  }
  return PageKey{.pcKey = pcKey, .browserKeeps = false};
}

}  // namespace brimmel
