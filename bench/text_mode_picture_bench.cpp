// The cost of one window frame: the composition of a whole 80 by 25 screen
// of cells, blink phase and cursor to the 720 by 400 picture, and its
// scaling on the CPU to a 1152 by 864 or 1440 by 1080 window, all of it or
// one text row of it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "host/pc/picture_layout.h"
#include "host/pc/text_mode_picture.h"
#include "host/window/sharp_scaler.h"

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

// Pictures scaled 4:3 into a window of the benchmark's width (3:4 of it
// high) one after the other, each frame as the window draws it: the
// horizontal passes of the picture rows that changed, where they are not
// kept already, and every window row that reads them.
void scaleFrames(benchmark::State& state, const std::vector<ScreenImage>& images, int rows) {
  const int width = static_cast<int>(state.range(0));
  const int height = width * 3 / 4;
  std::vector<std::vector<std::uint32_t>> pictures;
  for (const ScreenImage& image : images)
    pictures.push_back(composePicture(image, embeddedGlyphFont(), BlinkPhases{}));
  std::vector<std::uint32_t> window(static_cast<std::size_t>(width) * height);
  SharpScaler scaler;
  scaler.setLayout(layoutPicture(Scaling::aspect, width, height), width, height);
  scaler.pictureRowsChanged(pictures.back(), 0, kPictureHeight);
  const int end = rows * kCellHeight;
  std::size_t next = 0;
  for (auto _ : state) {
    scaler.pictureRowsChanged(pictures[next], 0, end);
    next = (next + 1) % pictures.size();
    const SharpScaler::Rows changed = scaler.outputRowsReading(0, end);
    for (int y = changed.first; y < changed.end; ++y) {
      scaler.drawRow(y, std::span(window).subspan(static_cast<std::size_t>(y) * width, width));
    }
    benchmark::DoNotOptimize(window.data());
  }
}

// The busy screen with every code moved on by `shift`.
ScreenImage busyScreenShifted(int shift) {
  ScreenImage image = busyScreen();
  for (Cell& cell : image.cells)
    cell.code = static_cast<std::uint8_t>(cell.code + shift);
  return image;
}

// Every row new in every frame.
void BM_ScaleNewFrame(benchmark::State& state) {
  scaleFrames(state, {busyScreenShifted(0), busyScreenShifted(1)}, kScreenRows);
}

// As the logo does: rows 1 to 24 scrolled up by one, a new row 24.
void BM_ScaleScrolledFrame(benchmark::State& state) {
  std::vector<ScreenImage> images{busyScreen()};
  for (int step = 1; step < 50; ++step) {
    ScreenImage image = images.back();
    std::copy(image.cells.begin() + kScreenColumns, image.cells.begin() + 24 * kScreenColumns,
              image.cells.begin());
    for (int column = 1; column <= kScreenColumns; ++column)
      image.at(24, column) = Cell{static_cast<std::uint8_t>(step + column), 7};
    images.push_back(image);
  }
  scaleFrames(state, images, kScreenRows);
}

// One new text row in every frame, as a walk through pictures not seen before.
void BM_ScaleOneNewTextRow(benchmark::State& state) {
  std::vector<ScreenImage> images;
  for (int shift = 0; shift < 64; ++shift)
    images.push_back(busyScreenShifted(shift));
  scaleFrames(state, images, 1);
}

BENCHMARK(BM_ScaleNewFrame)->Arg(1152)->Arg(1440);
BENCHMARK(BM_ScaleScrolledFrame)->Arg(1152)->Arg(1440);
BENCHMARK(BM_ScaleOneNewTextRow)->Arg(1152)->Arg(1440);

}  // namespace
}  // namespace brimmel
