// Writes the picture the title screen should show in the browser's canvas:
// the title as the game draws it on the virtual host, composed by the text
// mode's composer, as the canvas's RGBA bytes (720 by 400, opaque). Where
// the picture blinks, the off phase follows as a second file, PATH.off.
//   browser_title_picture PATH
#include <cstdio>
#include <string>
#include <vector>

#include "game/game.h"
#include "host/pc/text_mode_picture.h"
#include "tests/support/virtual_console.h"

namespace {

using brimmel::ScreenImage;

bool isTitle(const ScreenImage& image) {
  const std::string title = "The Saga Of Brimmel";
  for (std::size_t i = 0; i < title.size(); ++i) {
    if (image.at(1, 26 + static_cast<int>(i)).code != static_cast<std::uint8_t>(title[i])) {
      return false;
    }
  }
  return true;
}

bool writeRgba(const std::string& path, const ScreenImage& image, brimmel::BlinkPhases phases) {
  const std::vector<std::uint32_t> pixels =
      brimmel::composePicture(image, brimmel::embeddedGlyphFont(), phases);
  std::vector<unsigned char> rgba;
  rgba.reserve(pixels.size() * 4);
  for (const std::uint32_t pixel : pixels) {
    rgba.insert(rgba.end(),
                {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                 static_cast<unsigned char>(pixel), 0xFF});
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(rgba.data(), 1, rgba.size(), file) == rgba.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: browser_title_picture PATH\n");
    return 2;
  }
  brimmel::testing::VirtualConsole machine;
  brimmel::Game game{machine.console, {}};
  machine.host.typeAt(0, "x");  // ends the logo after its first cycle
  bool titleShown = false;
  machine.host.onShow([&](const ScreenImage& image) {
    if (!isTitle(image)) return false;
    titleShown = true;
    machine.host.typeAt(machine.host.now(), " ");
    return true;
  });
  brimmel::runOpening(game);
  // The picture that stood as the title waited for its key.
  const ScreenImage* title = nullptr;
  for (const brimmel::Frame& frame : machine.host.frames()) {
    if (isTitle(frame.image)) title = &frame.image;
  }
  if (!titleShown || title == nullptr) {
    std::fprintf(stderr, "browser_title_picture: the title never showed\n");
    return 1;
  }
  const std::string path = argv[1];
  if (!writeRgba(path, *title, brimmel::BlinkPhases{})) return 1;
  if (brimmel::blinkMatters(*title) &&
      !writeRgba(path + ".off", *title, brimmel::BlinkPhases{false, false})) {
    return 1;
  }
  return 0;
}
