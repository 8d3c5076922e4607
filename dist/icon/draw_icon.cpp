// Draws the program's icon at one size into a PNG file, from the built-in
// font and the PC palette, at build time.
// Usage: brimmel_draw_icon SCALE FILE.png (the icon is 16 * SCALE pixels a side)
#include <charconv>
#include <cstdio>
#include <string_view>

#include "dist/icon/icon_picture.h"
#include "host/window/png_file.h"

int main(int argc, char* argv[]) {
  int scale = 0;
  const std::string_view text = argc == 3 ? argv[1] : "";
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
  if (argc != 3 || error != std::errc() || end != text.data() + text.size() || scale < 1 ||
      scale > 64) {
    std::fputs("usage: brimmel_draw_icon SCALE FILE.png (SCALE from 1 to 64)\n", stderr);
    return 2;
  }
  const int side = brimmel::kIconCells * scale;
  if (!brimmel::writePngFile(argv[2], side, side,
                             brimmel::iconPicture(brimmel::embeddedGlyphFont(), scale))) {
    std::fprintf(stderr, "brimmel_draw_icon: cannot write %s\n", argv[2]);
    return 1;
  }
}
