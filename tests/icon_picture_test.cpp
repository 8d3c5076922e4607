#include "dist/icon/icon_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/pc/vga_palette.h"

namespace brimmel {
namespace {

// A font whose hero inks only its top-left pixel on row 5 and whose gem only
// its right-most pixel on row 8: rows 5 to 8 are centred, one row down.
GlyphFont twoDotFont() {
  GlyphFont font{};
  font.glyphs[kHeroCode][5] = 0x80;
  font.glyphs[kGemCode][8] = 0x01;
  return font;
}

TEST(IconPicture, PutsEachInkedPixelInItsCellsColourAsABlockOfTheScale) {
  constexpr int kScale = 3;
  constexpr int kSide = kIconCells * kScale;
  const std::vector<std::uint32_t> pixels = iconPicture(twoDotFont(), kScale);
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kSide * kSide));
  // (column, row) of the top-left pixel of each inked block.
  const int heroX = 0, heroY = 6 * kScale, gemX = 15 * kScale, gemY = 9 * kScale;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      std::uint32_t expected = kVgaPalette[kIconBackground];
      if (x >= heroX && x < heroX + kScale && y >= heroY && y < heroY + kScale)
        expected = kVgaPalette[kIconHero];
      if (x >= gemX && x < gemX + kScale && y >= gemY && y < gemY + kScale)
        expected = kVgaPalette[kIconGem];
      ASSERT_EQ(pixels[y * kSide + x], expected) << "at " << x << "," << y;
    }
  }
}

TEST(IconPicture, ScalesTheBuiltInFontsPictureByWholeFactors) {
  const GlyphFont& font = embeddedGlyphFont();
  const std::vector<std::uint32_t> small = iconPicture(font, 1);
  int hero = 0, gem = 0;
  for (const std::uint32_t pixel : small) {
    hero += pixel == kVgaPalette[kIconHero];
    gem += pixel == kVgaPalette[kIconGem];
  }
  EXPECT_GT(hero, 20);
  EXPECT_GT(gem, 10);
  for (const int scale : {2, 16}) {
    const int side = kIconCells * scale;
    const std::vector<std::uint32_t> large = iconPicture(font, scale);
    ASSERT_EQ(large.size(), static_cast<std::size_t>(side * side));
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x)
        ASSERT_EQ(large[y * side + x], small[y / scale * kIconCells + x / scale])
            << "scale " << scale << " at " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace brimmel
