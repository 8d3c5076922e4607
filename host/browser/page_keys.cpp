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

// Keys the browser keeps with Ctrl (and Shift or not): new, close, reopen
// and switch tabs and windows, the address bar, reload, quit, zoom.
constexpr std::array<std::string_view, 13> kBrowserCtrlKeys = {
    "KeyT",   "KeyW",     "KeyN",  "KeyL",  "KeyR",   "KeyQ", "Tab",
    "PageUp", "PageDown", "Equal", "Minus", "Digit0", "F4",
};

// Keys the browser keeps with Ctrl and Shift: the developer tools.
constexpr std::array<std::string_view, 3> kBrowserCtrlShiftKeys = {"KeyI", "KeyJ", "KeyC"};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& codes, std::string_view code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool browserShortcut(const DomKeyDown& down) {
  if (down.meta) return true;  // the system's and the browser's own
  if (among(kBrowserKeys, down.code)) return true;
  const KeyModifiers& held = down.modifiers;
  if (!held.ctrl || held.alt || held.altGr) return false;
  if (among(kBrowserCtrlKeys, down.code)) return true;
  return held.shift && among(kBrowserCtrlShiftKeys, down.code);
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

PageKey decidePageKey(const DomKeyDown& down) {
  if (browserShortcut(down)) return PageKey{.pcKey = {}, .browserKeeps = true};
  // A key outside the table counts by the text it types (the punctuation of
  // the layout); one that types nothing (a media key) is the browser's.
  const std::optional<KeyUsage> usage = keyUsageOfDomCode(down.code);
  const PhysicalKeyDown physical = physicalKeyOf(down, usage.value_or(0));
  if (!usage && physical.text.empty() && physical.layoutCharacter == 0) {
    return PageKey{.pcKey = {}, .browserKeeps = true};
  }
  return PageKey{.pcKey = translatePhysicalKey(physical), .browserKeeps = false};
}

}  // namespace brimmel
