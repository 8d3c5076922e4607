#pragma once

#include <cstdint>
#include <vector>

#include "host/pc/glyph_font.h"

namespace brimmel {

// The program's icon: the hero (code 2) and the gem (code 4) side by side,
// two text cells of `font` in the PC's colours, centred upright on the inked
// rows in a 16 by 16 picture, every pixel drawn as a `scale` by `scale`
// block so the glyphs stay sharp. Row-major 0xRRGGBB, (16 * scale)^2 values.
std::vector<std::uint32_t> iconPicture(const GlyphFont& font, int scale);

// The icon's colours, from the PC palette: a blue screen, a yellow hero and a
// light cyan gem.
inline constexpr int kIconBackground = 1;
inline constexpr int kIconHero = 14;
inline constexpr int kIconGem = 11;
inline constexpr unsigned char kHeroCode = 2;
inline constexpr unsigned char kGemCode = 4;
inline constexpr int kIconCells = 16;  // pixels a side before scaling

}  // namespace brimmel
