#pragma once

#include <array>
#include <cstdint>

namespace brimmel {

// A pixel value for each of the 16 colours, by attribute colour number.
using PixelPalette = std::array<std::uint32_t, 16>;

// The PC text mode's 16 colours as 0xRRGGBB, by attribute colour number.
// Colour 6 is brown, not dark yellow: the display halves its green.
inline constexpr PixelPalette kVgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace brimmel
