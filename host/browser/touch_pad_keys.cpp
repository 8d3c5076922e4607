/*
 * Holds the touch pad's fixed key table and hands it out as a view, whose order numbers the keys
 * both in the page's JSON and in the touches it sends back.
 */
#include "host/browser/touch_pad_keys.h"

#include <array>

namespace brimmel {
namespace {

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kEsc = 27;

// Labels and faces go into the page's JSON unescaped, so a quote or backslash here would break it.
// Column 3 stays empty but for Space.
constexpr std::array<TouchPadKey, 16> kKeys{{
    {"7", "7", characterKey('7'), 0, 0},
    {"8", "8", characterKey('8'), 0, 1},
    {"9", "9", characterKey('9'), 0, 2},
    {"4", "4", characterKey('4'), 1, 0},
    {"6", "6", characterKey('6'), 1, 2},
    {"2", "2", characterKey('2'), 2, 1},
    {"Y", "Y", characterKey('Y'), 0, 4},
    {"N", "N", characterKey('N'), 0, 5},
    {"C", "C", characterKey('C'), 0, 6},
    {"A", "A", characterKey('A'), 1, 4},
    {"B", "B", characterKey('B'), 1, 5},
    {"D", "D", characterKey('D'), 1, 6},
    {"Esc", "Esc", characterKey(kEsc), 2, 4},
    {"Backspace", "\u232B", characterKey(kBackspace), 2, 5},
    {"Enter", "Enter", characterKey(kEnter), 2, 6},
    {"Space", "Space", characterKey(' '), 3, 0, kTouchPadColumns},
}};

}  // namespace

std::span<const TouchPadKey> touchPadKeys() {
  return kKeys;
}

}  // namespace brimmel
