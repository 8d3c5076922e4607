// The winning game as files, for the exports' end-to-end test: played once
// on the virtual host with a recorder watching, it leaves in DIR its
// recording (game.brimrec) and what the writers make of what it showed and
// sounded (played.cast, played.gif, played.wav), which an export of the
// recording must repeat byte for byte. With PICTURES, the cast holds only
// that many first pictures. On standard output goes the screen of the
// cast's last picture: its 25 rows of glyphs, then for each row the
// foreground and background of its cells as RGB values (fg/bg, in hex),
// then where the cursor stands and whether it shows (row and column from 1,
// and 1 or 0), so that a terminal that played the cast can be held
// against it.
//   winning_game_files DIR [PICTURES]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/recorder.h"
#include "host/export/cast_writer.h"
#include "host/export/gif_writer.h"
#include "host/export/wav_writer.h"
#include "host/pc/cp437.h"
#include "host/pc/recording_file.h"
#include "host/pc/vga_palette.h"
#include "tests/host/export/played_game.h"

namespace brimmel::testing {
namespace {

PlayedGame recordWinningGame(const std::string& path) {
  RecordingFile file(path);
  if (!file.opened()) {
    std::fprintf(stderr, "winning_game_files: %s: %s\n", path.c_str(), file.problem().c_str());
    std::exit(1);
  }
  VirtualConsole vc;
  Recorder recorder(file, "brimmel test", vc.console, vc.host);
  vc.console.watchInput(recorder);
  scriptTheWinningGame(vc.host);
  try {
    runGame(vc.console);
  } catch (const ProgramEnded&) {
  }
  return PlayedGame{vc.host.frames(), vc.host.tones(), vc.host.bellRings(), vc.host.now()};
}

void printScreen(const ScreenImage& image) {
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string text;
    for (int column = 1; column <= kScreenColumns; ++column)
      appendUtf8(text, unicodeOfCp437(image.at(row, column).code));
    std::printf("%s\n", text.c_str());
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const std::uint8_t attribute = image.at(row, column).attribute;
      std::printf("%s%06x/%06x", column > 1 ? " " : "",
                  kVgaPalette[static_cast<std::size_t>(foregroundOf(attribute))],
                  kVgaPalette[static_cast<std::size_t>(backgroundOf(attribute))]);
    }
    std::printf("\n");
  }
  // Past the end of a row the cursor waits on the row's last cell.
  std::printf("%d %d %d\n", image.cursorRow, std::min(image.cursorColumn, kScreenColumns),
              image.cursorShape == CursorShape::hidden ? 0 : 1);
}

}  // namespace
}  // namespace brimmel::testing

int main(int argc, char* argv[]) {
  using namespace brimmel;
  using namespace brimmel::testing;
  if (argc < 2) {
    std::fputs("usage: winning_game_files DIR [PICTURES]\n", stderr);
    return 2;
  }
  const std::string folder = argv[1];
  const PlayedGame game = recordWinningGame(folder + "/game.brimrec");
  GifWriter gif(folder + "/played.gif", 1);
  feed(gif, game);
  WavWriter wav(folder + "/played.wav");
  feed(wav, game);

  PlayedGame cut = game;
  if (argc > 2) {
    cut.pictures.resize(std::min<std::size_t>(cut.pictures.size(), std::stoul(argv[2])));
    cut.end = cut.pictures.back().at;
  }
  CastWriter cast(folder + "/played.cast");
  feed(cast, cut);
  printScreen(cut.pictures.back().image);
}
