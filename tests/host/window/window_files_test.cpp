// The built-in font and the PNG writer, the two pieces of the window front
// end that other tools reuse.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/pc/glyph_font.h"
#include "host/window/png_file.h"

namespace brimmel {
namespace {

using Rows = std::array<std::uint8_t, 16>;

// Each glyph is sixteen bytes, one a row, and the array compares as a whole, so one wrong row
// fails its code.
TEST(EmbeddedGlyphFont, HoldsTheTextModeGlyphsByCodePage437Code) {
  const GlyphFont& font = embeddedGlyphFont();
  struct Case {
    int code;
    Rows rows;
  };
  // The empty braces of code 0 stand for sixteen zero rows: that glyph must be blank.
  const Case cases[] = {
      {0, {}},
      // The smiling face.
      {1,
       {0x00, 0x00, 0x7e, 0x81, 0xa5, 0x81, 0x81, 0xbd, 0x99, 0x81, 0x81, 0x7e, 0x00, 0x00, 0x00,
        0x00}},
      {'A',
       {0x00, 0x00, 0x10, 0x38, 0x6c, 0xc6, 0xc6, 0xfe, 0xc6, 0xc6, 0xc6, 0xc6, 0x00, 0x00, 0x00,
        0x00}},
      // The dark shade: alternate rows of a dense dither, top to bottom.
      {178,
       {0xdd, 0x77, 0xdd, 0x77, 0xdd, 0x77, 0xdd, 0x77, 0xdd, 0x77, 0xdd, 0x77, 0xdd, 0x77, 0xdd,
        0x77}},
      // The full block.
      {219,
       {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
        0xff}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(font.glyphs[c.code], c.rows) << "code " << c.code;
  }
}

class PngFile : public ::testing::Test {
 protected:
  // Removing a file that is not there is no error, so tests that write nothing at path_ end here
  // too.
  void TearDown() override { std::filesystem::remove(path_); }

  // The process number keeps test programs running side by side from sharing a file.
  std::string path_ = (std::filesystem::temp_directory_path() /
                       ("brimmel-png-" + std::to_string(getpid()) + ".png"))
                          .string();
};

TEST_F(PngFile, ReadsBackAsTheSameRgbPixels) {
  const int width = 3;
  const int height = 2;
  const std::vector<std::uint32_t> pixels = {0xFF0000, 0x00FF00, 0x0000FF,
                                             0xAA5500, 0x000000, 0xFFFFFF};
  ASSERT_TRUE(writePngFile(path_, width, height, pixels));

  png_image image{};
  // libpng refuses the image unless its version is set before the read begins.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, path_.c_str()), 0);
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  // The format must be set before PNG_IMAGE_SIZE, which counts by it: 3 by 2 pixels of 3 bytes
  // make 18.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed without gaps, which the loop below relies on.
  ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0);
  std::vector<std::uint32_t> read;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    // Red goes in the high byte, as in the input: AA, 55, 00 gives 0xAA5500.
    read.push_back(std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
  }
  EXPECT_EQ(read, pixels);
}

TEST_F(PngFile, RefusesPixelsThatDoNotFillThePicture) {
  // Three pixels for a picture of four: the call must fail and leave no file behind.
  EXPECT_FALSE(writePngFile(path_, 2, 2, {0, 0, 0}));
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(PngFile, FailsWhereNoFileCanBeWritten) {
  EXPECT_FALSE(writePngFile("/nonexistent-directory/picture.png", 1, 1, {0}));
}

}  // namespace
}  // namespace brimmel
