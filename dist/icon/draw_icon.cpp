// Draws the program's icon at one size into a PNG file, from the built-in
// font and the PC palette, at build time.
// Usage: brimmel_draw_icon SIDE FILE.png (the icon is SIDE pixels a side)
#include <charconv>
#include <cstdio>
#include <string_view>

#include "dist/icon/icon_picture.h"
#include "host/window/png_file.h"

int main(int argc, char* argv[]) {
  int side = 0;
  const std::string_view text = argc == 3 ? argv[1] : "";
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
  if (argc != 3 || error != std::errc() || end != text.data() + text.size() || side < 16 ||
      side > 1024) {
    std::fputs("usage: brimmel_draw_icon SIDE FILE.png (SIDE from 16 to 1024)\n", stderr);
    return 2;
  }
  if (!brimmel::writeRgbaPngFile(argv[2], side, side,
                                 brimmel::iconPicture(brimmel::embeddedGlyphFont(), side))) {
    std::fprintf(stderr, "brimmel_draw_icon: cannot write %s\n", argv[2]);
    return 1;
  }
}
