#include "dist/icon/icon_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/pc/vga_palette.h"

namespace brimmel {
namespace {

constexpr std::uint32_t kHero = kIconOpaque | kVgaPalette[kIconHero];
constexpr std::uint32_t kGem = kIconOpaque | kVgaPalette[kIconGem];

// A font whose hero inks only its top-left pixel on row 5 and whose gem only
// its right-most pixel on row 8: the pair is 16 by 4 font pixels, the hero
// alone 1 by 1.
GlyphFont twoDotFont() {
  GlyphFont font{};
  font.glyphs[kHeroCode][5] = 0x80;
  font.glyphs[kGemCode][8] = 0x01;
  return font;
}

TEST(IconPicture, ScalesWhatIsInkedByTheLargestWholeFactorInsideTheMarginAndCentresIt) {
  struct Block {
    int x, y, size;
    std::uint32_t colour;
  };
  struct Case {
    int side;
    std::vector<Block> blocks;  // everything else is transparent
  };
  const Case cases[] = {
      // A margin of 2: 60 pixels of room, a factor of 3 for the 16 columns.
      {64, {{8, 26, 3, kHero}, {53, 35, 3, kGem}}},
      // A margin of 1: 14 pixels of room, too few for the pair; the hero alone.
      {16, {{1, 1, 14, kHero}}},
      // A margin of 8: 240 pixels of room, a factor of 15.
      {256, {{8, 98, 15, kHero}, {233, 143, 15, kGem}}},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint32_t> pixels = iconPicture(twoDotFont(), c.side);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(c.side * c.side));
    for (int y = 0; y < c.side; ++y) {
      for (int x = 0; x < c.side; ++x) {
        std::uint32_t expected = kIconTransparent;
        for (const Block& b : c.blocks) {
          if (x >= b.x && x < b.x + b.size && y >= b.y && y < b.y + b.size) expected = b.colour;
        }
        ASSERT_EQ(pixels[y * c.side + x], expected) << c.side << " at " << x << "," << y;
      }
    }
  }
}

TEST(IconPicture, LeavesATransparentMarginAtEveryHicolorSize) {
  for (const int side : {16, 32, 48, 64, 128, 256}) {
    const std::vector<std::uint32_t> pixels = iconPicture(embeddedGlyphFont(), side);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(side * side));
    int left = side, right = -1, top = side, bottom = -1, hero = 0, gem = 0;
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const std::uint32_t pixel = pixels[y * side + x];
        ASSERT_TRUE(pixel == kIconTransparent || pixel == kHero || pixel == kGem)
            << side << " at " << x << "," << y << ": " << std::hex << pixel;
        if (pixel == kIconTransparent) continue;
        hero += pixel == kHero;
        gem += pixel == kGem;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    const int margin = std::max(1, side / 32);
    EXPECT_GE(left, margin) << side;
    EXPECT_GE(top, margin) << side;
    EXPECT_LT(right, side - margin) << side;
    EXPECT_LT(bottom, side - margin) << side;
    // Not lost in its margin: the picture spans half the side at least.
    EXPECT_GE(right - left + 1, side / 2) << side;
    EXPECT_GT(hero, 0) << side;
    // The gem has room from 32 pixels on.
    EXPECT_EQ(gem > 0, side >= 32) << side;
  }
}

}  // namespace
}  // namespace brimmel
