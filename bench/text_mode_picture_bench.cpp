// The cost of one window frame's composition: a whole 80 by 25 screen of
// cells, blink phase and cursor to the 720 by 400 picture.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "host/pc/text_mode_picture.h"

namespace brimmel {
namespace {

// Every cell different: all 256 codes in turn, every attribute in turn
// (a quarter of them blinking), the cursor in the middle.
ScreenImage busyScreen() {
  ScreenImage image;
  for (std::size_t i = 0; i < image.cells.size(); ++i) {
    image.cells[i] = Cell{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7)};
  }
  image.cursorRow = 13;
  image.cursorColumn = 40;
  image.cursorShape = CursorShape::underline;
  return image;
}

void composeFrames(benchmark::State& state, const ScreenImage& image) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kPictureWidth) * kPictureHeight);
  bool on = true;
  for (auto _ : state) {
    composePicture(image, embeddedGlyphFont(), BlinkPhases{on, on}, pixels);
    benchmark::DoNotOptimize(pixels.data());
    on = !on;  // each frame in the other blink phase, as a blinking screen draws
  }
  state.SetItemsProcessed(state.iterations() * kScreenRows * kScreenColumns);
}

void BM_ComposeBlankScreen(benchmark::State& state) {
  composeFrames(state, ScreenImage{});
}
void BM_ComposeBusyScreen(benchmark::State& state) {
  composeFrames(state, busyScreen());
}

BENCHMARK(BM_ComposeBlankScreen);
BENCHMARK(BM_ComposeBusyScreen);

}  // namespace
}  // namespace brimmel
