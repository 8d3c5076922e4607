// Reads a picture of the text screen (the window's F12 PNG, 720 by 400) back
// into text: each 9 by 16 cell becomes the character whose glyph it shows,
// one UTF-8 line per row. Where a cell could be either of two glyphs drawn
// the other way round (a lower half block on blue, or an upper one in blue
// on black), the one on black is taken, as the game draws.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/pc/cp437.h"
#include "host/pc/glyph_font.h"
#include "host/pc/text_mode_picture.h"

namespace {

using brimmel::kCellHeight;
using brimmel::kCellWidth;
using brimmel::kPictureWidth;

// The code of the glyph in the cell at `row`, `column` (from 0), '?' where
// no glyph fits.
std::uint8_t codeOfCell(const std::vector<std::uint32_t>& pixels, int row, int column) {
  const auto pixel = [&](int x, int y) {
    return pixels[(row * kCellHeight + y) * kPictureWidth + column * kCellWidth + x];
  };
  // The colour of the first pixel counts as background unless that colour
  // is not black and the other one is.
  const std::uint32_t first = pixel(0, 0);
  std::uint32_t other = first;
  for (int y = 0; y < kCellHeight && other == first; ++y) {
    for (int x = 0; x < 8 && other == first; ++x)
      other = pixel(x, y);
  }
  if (other == first) return ' ';
  const std::uint32_t background = other == 0 ? other : first;
  std::array<std::uint8_t, 16> lit{};
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < 8; ++x) {
      const std::uint32_t p = pixel(x, y);
      if (p != first && p != other) return '?';
      if (p != background) lit[y] = static_cast<std::uint8_t>(lit[y] | (0x80 >> x));
    }
  }
  const auto& glyphs = brimmel::embeddedGlyphFont().glyphs;
  for (int code = 1; code < 256; ++code) {
    if (glyphs[code] == lit) return static_cast<std::uint8_t>(code);
  }
  return '?';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: picture_text PICTURE.png\n");
    return 2;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, argv[1]) == 0) {
    std::fprintf(stderr, "picture_text: %s: %s\n", argv[1], image.message);
    return 1;
  }
  if (image.width != brimmel::kPictureWidth || image.height != brimmel::kPictureHeight) {
    std::fprintf(stderr, "picture_text: %s is not 720 by 400\n", argv[1]);
    png_image_free(&image);
    return 1;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    std::fprintf(stderr, "picture_text: %s: %s\n", argv[1], image.message);
    return 1;
  }
  std::vector<std::uint32_t> pixels;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    pixels.push_back(std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
  }
  for (int row = 0; row < brimmel::kScreenRows; ++row) {
    std::string line;
    for (int column = 0; column < brimmel::kScreenColumns; ++column) {
      brimmel::appendUtf8(line, brimmel::unicodeOfCp437(codeOfCell(pixels, row, column)));
    }
    std::puts(line.c_str());
  }
}
