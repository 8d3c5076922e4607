#pragma once

#include <cstdint>
#include <vector>

#include "host/pc/glyph_font.h"

namespace brimmel {

// The program's icon, `side` pixels a side on a transparent background:
// the hero (code 2) and the gem (code 4) side by side as `font` inks them,
// in the PC's colours, every font pixel a whole-factor square block so the
// glyphs stay sharp, as large as fits inside a margin of a thirty-second of
// the side (one pixel at least), centred on what is inked. Where the pair
// cannot fit with a margin (16 pixels), the hero alone. Row-major
// 0xAARRGGBB, side * side values.
std::vector<std::uint32_t> iconPicture(const GlyphFont& font, int side);

// The icon's colours, from the PC palette: a yellow hero and a light cyan gem.
inline constexpr int kIconHero = 14;
inline constexpr int kIconGem = 11;
inline constexpr unsigned char kHeroCode = 2;
inline constexpr unsigned char kGemCode = 4;
inline constexpr std::uint32_t kIconTransparent = 0;
inline constexpr std::uint32_t kIconOpaque = 0xFF000000;

}  // namespace brimmel
