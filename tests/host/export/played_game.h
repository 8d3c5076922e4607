#pragma once

// A whole winning game played once on the virtual host, and what it showed
// and sounded handed to an export writer in time order, as a replay would.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/export/export_writer.h"
#include "tests/support/winning_game.h"

namespace brimmel::testing {

struct PlayedGame {
  std::vector<Frame> pictures;
  std::vector<ToneChange> tones;
  std::vector<Nanos> bells;
  Nanos end = 0;
};

inline const PlayedGame& winningGame() {
  static const PlayedGame game = [] {
    VirtualConsole vc;
    scriptTheWinningGame(vc.host);
    try {
      runGame(vc.console);
    } catch (const ProgramEnded&) {
    }
    return PlayedGame{vc.host.frames(), vc.host.tones(), vc.host.bellRings(), vc.host.now()};
  }();
  return game;
}

inline void feed(ExportWriter& writer, const PlayedGame& game) {
  std::size_t picture = 0;
  std::size_t tone = 0;
  std::size_t bell = 0;
  for (;;) {
    const Nanos nextPicture =
        picture < game.pictures.size() ? game.pictures[picture].at : kNoDeadline;
    const Nanos nextTone = tone < game.tones.size() ? game.tones[tone].at : kNoDeadline;
    const Nanos nextBell = bell < game.bells.size() ? game.bells[bell] : kNoDeadline;
    const Nanos next = std::min({nextPicture, nextTone, nextBell});
    if (next == kNoDeadline) break;
    if (next == nextPicture) {
      writer.picture(next, game.pictures[picture].image);
      ++picture;
    } else if (next == nextTone) {
      writer.tone(game.tones[tone++]);
    } else {
      writer.bell(game.bells[bell++]);
    }
  }
  writer.finish(game.end);
}

// A file name of the test's own in the temporary folder, the file removed
// at the end.
struct TemporaryFile {
  explicit TemporaryFile(const std::string& name)
      : path((std::filesystem::temp_directory_path() /
              ("brimmel-" + std::to_string(::getpid()) + "-" + name))
                 .string()) {}
  ~TemporaryFile() { std::filesystem::remove(path); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string path;
};

}  // namespace brimmel::testing
