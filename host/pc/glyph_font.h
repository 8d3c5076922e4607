#pragma once

#include <array>
#include <cstdint>

namespace brimmel {

// An 8 by 16 text-mode font: 256 glyphs, glyph n showing code page 437 code
// n. Each glyph is 16 pixel rows, top first, one byte a row with bit 7 the
// leftmost pixel.
struct GlyphFont {
  std::array<std::array<std::uint8_t, 16>, 256> glyphs;
};

// The font built into the program (console-data's default8x16, GPL-2), so
// that nothing is read from disk to draw text. Safe from any thread.
const GlyphFont& embeddedGlyphFont();

}  // namespace brimmel
