// Writes the cast of the winning game's first PICTURES pictures (all of
// them without it) to OUT.cast, and on standard output the screen that the
// last of them is: its 25 rows of glyphs, then for each row the foreground
// and background of its cells as RGB values (fg/bg, in hex), then where the
// cursor stands and whether it shows (row, column from 1, and 1 or 0), so
// that a terminal that played the cast can be held against it.
//   cast_of_played_game OUT.cast [PICTURES]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/export/cast_writer.h"
#include "host/pc/cp437.h"
#include "host/pc/vga_palette.h"
#include "tests/host/export/played_game.h"

int main(int argc, char* argv[]) {
  using namespace brimmel;
  using namespace brimmel::testing;
  if (argc < 2) {
    std::fputs("usage: cast_of_played_game OUT.cast [PICTURES]\n", stderr);
    return 2;
  }
  PlayedGame game = winningGame();
  if (argc > 2) {
    game.pictures.resize(std::min<std::size_t>(game.pictures.size(), std::stoul(argv[2])));
    game.end = game.pictures.back().at;
    game.tones.clear();
  }
  CastWriter writer(argv[1]);
  feed(writer, game);

  const ScreenImage& last = game.pictures.back().image;
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string text;
    for (int column = 1; column <= kScreenColumns; ++column)
      appendUtf8(text, unicodeOfCp437(last.at(row, column).code));
    std::printf("%s\n", text.c_str());
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const std::uint8_t attribute = last.at(row, column).attribute;
      std::printf("%s%06x/%06x", column > 1 ? " " : "",
                  kVgaPalette[static_cast<std::size_t>(foregroundOf(attribute))],
                  kVgaPalette[static_cast<std::size_t>(backgroundOf(attribute))]);
    }
    std::printf("\n");
  }
  // Past the end of a row the cursor waits on the row's last cell.
  std::printf("%d %d %d\n", last.cursorRow, std::min(last.cursorColumn, kScreenColumns),
              last.cursorShape == CursorShape::hidden ? 0 : 1);
}
