#include "host/export/gif_writer.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "host/pc/blink_timing.h"
#include "host/pc/glyph_font.h"
#include "host/pc/vga_palette.h"
#include "tests/host/export/played_game.h"

namespace brimmel::testing {
namespace {

constexpr Nanos kHundredth = 10'000'000;

struct GifFrame {
  std::int64_t start = 0;             // hundredths
  std::vector<std::uint32_t> pixels;  // the whole picture after it, 0xRRGGBB
};

struct ReadGif {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> palette;
  std::vector<GifFrame> frames;
  std::int64_t length = 0;  // hundredths
};

// Reads the GIF back frame by frame, each frame drawn over the ones before.
ReadGif readGif(const std::string& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  EXPECT_NE(gif, nullptr) << GifErrorString(error);
  ReadGif read;
  if (gif == nullptr) return read;
  EXPECT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
  read.width = gif->SWidth;
  read.height = gif->SHeight;
  for (int i = 0; gif->SColorMap != nullptr && i < gif->SColorMap->ColorCount; ++i) {
    const GifColorType& c = gif->SColorMap->Colors[i];
    read.palette.push_back(static_cast<std::uint32_t>(c.Red << 16 | c.Green << 8 | c.Blue));
  }
  std::vector<std::uint32_t> canvas(static_cast<std::size_t>(read.width * read.height));
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& at = image.ImageDesc;
    EXPECT_EQ(at.ColorMap, nullptr) << "frame " << i << " has a palette of its own";
    for (int y = 0; y < at.Height; ++y) {
      for (int x = 0; x < at.Width; ++x) {
        const GifByteType index = image.RasterBits[y * at.Width + x];
        canvas[static_cast<std::size_t>((at.Top + y) * read.width + at.Left + x)] =
            index < read.palette.size() ? read.palette[index] : 0xDEAD;
      }
    }
    GraphicsControlBlock control{};
    EXPECT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK) << "frame " << i;
    EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT);
    read.frames.push_back(GifFrame{read.length, canvas});
    read.length += control.DelayTime;
  }
  DGifCloseFile(gif, &error);
  return read;
}

// What the screen shows through hundredth `hundredth`: the last picture
// shown by its end, in the blink phases of then, scaled.
std::vector<std::uint32_t> expectedAt(const PlayedGame& game, std::int64_t hundredth, int scale) {
  const Nanos then = hundredth * kHundredth + kHundredth / 2 - 1;
  const Frame* shown = &game.pictures.front();
  for (const Frame& frame : game.pictures) {
    if (frame.at <= then) shown = &frame;
  }
  const Nanos since = then - game.pictures.front().at;
  const std::vector<std::uint32_t> picture = composePicture(
      shown->image, embeddedGlyphFont(), blinkPhasesAt(std::chrono::nanoseconds(since)));
  std::vector<std::uint32_t> scaled(picture.size() * static_cast<std::size_t>(scale * scale));
  for (int y = 0; y < kPictureHeight * scale; ++y) {
    for (int x = 0; x < kPictureWidth * scale; ++x) {
      scaled[static_cast<std::size_t>(y * kPictureWidth * scale + x)] =
          picture[static_cast<std::size_t>((y / scale) * kPictureWidth + x / scale)];
    }
  }
  return scaled;
}

// Every hundredth at which the screen changes: each picture's, and each of
// the blink phases' changes while a picture that blinks is shown.
std::set<std::int64_t> changes(const PlayedGame& game) {
  std::set<std::int64_t> hundredths;
  const auto hundredthOf = [](Nanos at) { return (at + kHundredth / 2) / kHundredth; };
  const Nanos first = game.pictures.front().at;
  for (std::size_t i = 0; i < game.pictures.size(); ++i) {
    const Nanos until = i + 1 < game.pictures.size() ? game.pictures[i + 1].at : game.end;
    hundredths.insert(hundredthOf(game.pictures[i].at));
    if (!blinkMatters(game.pictures[i].image)) continue;
    for (Nanos at = game.pictures[i].at;;) {
      at = first + nextBlinkChangeAfter(std::chrono::nanoseconds(at - first)).count();
      if (at >= until) break;
      hundredths.insert(hundredthOf(at));
    }
  }
  return hundredths;
}

// A prompt whose cursor blinks for a second, then a picture with a
// blinking cell and a cursor, changes 4 ms apart (the same hundredth) and
// 6 ms apart (the next), and an end a moment after the last.
PlayedGame blinkingAndClose() {
  ScreenImage prompt;
  prompt.at(1, 1).code = '?';
  prompt.cursorRow = 1;
  prompt.cursorColumn = 2;
  prompt.cursorShape = CursorShape::underline;
  ScreenImage blinking = prompt;
  blinking.at(2, 5) = Cell{'*', 0x8E};
  ScreenImage later = blinking;
  later.at(3, 1).code = 'a';
  ScreenImage latest = later;
  latest.at(3, 2).code = 'b';
  PlayedGame game;
  game.pictures = {{3'000'000, prompt},
                   {1'003'000'000, blinking},
                   {1'007'000'000, later},
                   {1'013'000'000, latest}};
  game.end = 2'500'000'000;
  return game;
}

struct Case {
  const char* name;
  PlayedGame (*game)();
  int scale;
};
void PrintTo(const Case& param, std::ostream* out) {
  *out << param.name;
}

class GifExport : public ::testing::TestWithParam<Case> {};

TEST_P(GifExport, ShowsEachChangeAsTheComposerDrawsItForTheRecordedTime) {
  const PlayedGame game = GetParam().game();
  const int scale = GetParam().scale;
  const TemporaryFile file(std::string(GetParam().name) + ".gif");
  const std::string& path = file.path;
  GifWriter writer(path, scale);
  feed(writer, game);

  const ReadGif gif = readGif(path);
  EXPECT_EQ(gif.width, kPictureWidth * scale);
  EXPECT_EQ(gif.height, kPictureHeight * scale);
  EXPECT_EQ(gif.palette, std::vector<std::uint32_t>(kVgaPalette.begin(), kVgaPalette.end()));
  ASSERT_FALSE(gif.frames.empty());
  // The delays add up to the recorded time, to the nearest hundredth.
  EXPECT_LE(std::abs(gif.length * kHundredth - game.end), kHundredth / 2);

  // At every hundredth where the screen changes, and where a frame starts,
  // the frame on show is the composer's picture of then.
  std::set<std::int64_t> hundredths = changes(game);
  for (const GifFrame& frame : gif.frames)
    hundredths.insert(frame.start);
  std::size_t frame = 0;
  for (const std::int64_t hundredth : hundredths) {
    while (frame + 1 < gif.frames.size() && gif.frames[frame + 1].start <= hundredth)
      ++frame;
    ASSERT_EQ(gif.frames[frame].pixels, expectedAt(game, hundredth, scale))
        << "hundredth " << hundredth << ", frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(Games, GifExport,
                         ::testing::Values(Case{"winning_game", [] { return winningGame(); }, 1},
                                           Case{"blinking_and_close", blinkingAndClose, 1},
                                           Case{"blinking_and_close_sharp_twice", blinkingAndClose,
                                                2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brimmel::testing
