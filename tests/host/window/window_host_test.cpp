// The real window host on SDL's dummy video driver, through the window
// surface and through SDL's software renderer: the title screen goes in
// through show(), and the pixels read back are the text mode's picture,
// unscaled and scaled.
#include "host/window/window_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "host/pc/vga_palette.h"
#include "host/standstill/standstill_gate.h"
#include "tests/support/story_helpers.h"

namespace brimmel::testing {
namespace {

bool isTitle(const ScreenImage& image) {
  return showsAt(image, 1, 26, "The Saga Of Brimmel");
}

ScreenImage titleScreen() {
  Story story;
  story.host.typeAt(0, "x");  // ends the logo
  typeWhenShown(story.host, isTitle, " ");
  runOpening(story.game);
  const auto title = firstFrame(story.host.frames(), isTitle);
  if (!title) return {};
  return story.host.frames()[*title].image;
}

// Whether SDL's renderer is asked for by name.
enum class Painter { windowSurface, renderer };

class WindowHostOnDummyVideo : public ::testing::TestWithParam<Painter> {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
  void SetUp() override {
    if (GetParam() == Painter::renderer) {
      setenv("SDL_RENDER_DRIVER", "software", 1);
    } else {
      unsetenv("SDL_RENDER_DRIVER");
    }
  }

  // The window's pixels with `image` shown under `scaling`.
  std::vector<std::uint32_t> shownPixels(const ScreenImage& image, Scaling scaling) {
    LaunchOptions options;
    options.frontEnd = FrontEnd::window;
    options.scaling = scaling;
    StandstillGate standstill;
    WindowHost host(options, /*displayReachable=*/false, standstill, nullptr);
    host.show(image);
    return host.readBack(width_, height_);
  }

  int width_ = 0;
  int height_ = 0;
};

TEST_P(WindowHostOnDummyVideo, ShowsTheTitleScreenPixelForPixelWithSquarePixels) {
  const ScreenImage title = titleScreen();
  ASSERT_TRUE(isTitle(title));
  const std::vector<std::uint32_t> pixels = shownPixels(title, Scaling::integer);
  // The dummy screen is 1024 by 768: a whole factor of 1 fits in 80 % of it.
  ASSERT_EQ(width_, kPictureWidth);
  ASSERT_EQ(height_, kPictureHeight);
  EXPECT_TRUE(pixels == composePicture(title, embeddedGlyphFont(), BlinkPhases{}));
  // The title is blue, the commands light cyan, on black.
  EXPECT_EQ(pixels[(0 * kCellHeight + 5) * kPictureWidth + 25 * kCellWidth + 4], 0x0000AAu);
  EXPECT_EQ(pixels[(4 * kCellHeight + 5) * kPictureWidth + 25 * kCellWidth + 1], 0x55FFFFu);
}

TEST_P(WindowHostOnDummyVideo, ScalesTheTitleScreenToFourByThreeKeepingEveryRowSharp) {
  const ScreenImage title = titleScreen();
  const std::vector<std::uint32_t> picture =
      composePicture(title, embeddedGlyphFont(), BlinkPhases{});
  const std::vector<std::uint32_t> pixels = shownPixels(title, Scaling::aspect);
  // 80 % of 1024 by 768 is 819 by 614; its largest 4:3 part is 818 by 614.
  ASSERT_EQ(width_, 818);
  ASSERT_EQ(height_, 614);
  // Where the picture around a point is all one colour, the window shows
  // that colour there (smoothing changes a channel by a step at most).
  int checked = 0;
  int wrong = 0;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const int sx = static_cast<int>((x + 0.5) * kPictureWidth / width_);
      const int sy = static_cast<int>((y + 0.5) * kPictureHeight / height_);
      if (sx < 1 || sy < 1 || sx >= kPictureWidth - 1 || sy >= kPictureHeight - 1) continue;
      const std::uint32_t colour = picture[sy * kPictureWidth + sx];
      bool uniform = true;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          uniform = uniform && picture[(sy + dy) * kPictureWidth + sx + dx] == colour;
        }
      }
      if (!uniform) continue;
      ++checked;
      const std::uint32_t got = pixels[y * width_ + x];
      for (int shift : {0, 8, 16}) {
        const int difference =
            static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF);
        if (std::abs(difference) > 2) {
          ++wrong;
          break;
        }
      }
    }
  }
  EXPECT_GT(checked, width_ * height_ / 2);
  EXPECT_EQ(wrong, 0);
  // Sharp: between two rows of the picture lies at most one pixel of a
  // blend of both, never a blur, so a row one pixel high shows as at most
  // two blends, one for each edge; the same for columns. A blend counts for
  // the rows only where the picture has no edge across them there.
  const auto isPaletteColour = [&](std::uint32_t pixel) {
    return std::find(kVgaPalette.begin(), kVgaPalette.end(), pixel) != kVgaPalette.end();
  };
  const auto source = [&](int sx, int sy) {
    sx = std::clamp(sx, 0, kPictureWidth - 1);
    sy = std::clamp(sy, 0, kPictureHeight - 1);
    return picture[sy * kPictureWidth + sx];
  };
  int longestBlend = 0;
  for (int x = 0; x < width_; ++x) {
    const int sx = x * kPictureWidth / width_;
    for (int y = 0, run = 0; y < height_; ++y) {
      const int sy = y * kPictureHeight / height_;
      const bool flatAcross = source(sx - 1, sy) == source(sx, sy) &&
                              source(sx + 1, sy) == source(sx, sy) &&
                              source(sx - 1, sy + 1) == source(sx, sy + 1) &&
                              source(sx + 1, sy + 1) == source(sx, sy + 1);
      run = flatAcross && !isPaletteColour(pixels[y * width_ + x]) ? run + 1 : 0;
      longestBlend = std::max(longestBlend, run);
    }
  }
  for (int y = 0; y < height_; ++y) {
    const int sy = y * kPictureHeight / height_;
    for (int x = 0, run = 0; x < width_; ++x) {
      const int sx = x * kPictureWidth / width_;
      const bool flatAcross = source(sx, sy - 1) == source(sx, sy) &&
                              source(sx, sy + 1) == source(sx, sy) &&
                              source(sx + 1, sy - 1) == source(sx + 1, sy) &&
                              source(sx + 1, sy + 1) == source(sx + 1, sy);
      run = flatAcross && !isPaletteColour(pixels[y * width_ + x]) ? run + 1 : 0;
      longestBlend = std::max(longestBlend, run);
    }
  }
  EXPECT_LE(longestBlend, 2);
  // Some text was there to be seen.
  EXPECT_NE(std::count(pixels.begin(), pixels.end(), 0x55FFFFu), 0);
}

// Every frame the window sends to the display, saved by the dummy driver as
// SDL_window1-00000001.bmp and so on in the current directory, which the
// test makes a folder of its own while it runs.
class WindowFramesOnDummyVideo : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    unsetenv("SDL_RENDER_DRIVER");
    setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    unsetenv("SDL_VIDEO_DUMMY_SAVE_FRAMES");
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(folder_);
  }

  // Reads and removes the frames saved so far; counts those with nothing
  // but black in them.
  static int takeBlackFrames(int& frames) {
    int black = 0;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      SDL_Surface* frame = SDL_LoadBMP(entry.path().c_str());
      if (frame == nullptr) continue;
      ++frames;
      SDL_Surface* pixels = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGB888, 0);
      bool lit = false;
      for (int y = 0; y < pixels->h && !lit; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(pixels->pixels) + y * pixels->pitch);
        lit =
            std::any_of(row, row + pixels->w, [](std::uint32_t p) { return (p & 0xFFFFFF) != 0; });
      }
      if (!lit) ++black;
      SDL_FreeSurface(pixels);
      SDL_FreeSurface(frame);
      std::filesystem::remove(entry.path());
    }
    return black;
  }

  const std::filesystem::path home_ = std::filesystem::current_path();
  const std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("brimmel-frames-" + std::to_string(getpid()));
};

// The hero alone, white on black, in row 10.
ScreenImage heroAt(int column) {
  ScreenImage image;
  image.at(10, column) = Cell{kHeroCode, 0x0F};
  return image;
}

// As the cave does when a bat steps: the screen cleared and, half a
// millisecond later, the hero drawn again. No frame may catch the picture
// in between, unless this thread itself was held up so long that the clear
// stood for longer than a picture must stand to be drawn.
TEST_F(WindowFramesOnDummyVideo, NeverShowsThePictureBetweenAClearAndWhatIsDrawnOnIt) {
  using Clock = std::chrono::steady_clock;
  LaunchOptions options;
  options.frontEnd = FrontEnd::window;
  options.scaling = Scaling::integer;  // frames of 720 by 400
  StandstillGate standstill;
  WindowHost host(options, /*displayReachable=*/false, standstill, nullptr);
  host.show(heroAt(1));
  int width = 0;
  int height = 0;
  host.readBack(width, height);
  int frames = 0;
  takeBlackFrames(frames);  // the blank screen before the first picture
  frames = 0;
  constexpr int kSteps = 30;
  int heldUp = 0;
  for (int step = 1; step <= kSteps; ++step) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));  // the hero is drawn
    const Clock::time_point cleared = Clock::now();
    host.show(ScreenImage{});
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    host.show(heroAt(1 + step % 20));
    if (Clock::now() - cleared >= FramePacing::kSettle) ++heldUp;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(25));
  host.readBack(width, height);
  const int black = takeBlackFrames(frames);
  EXPECT_GE(frames, kSteps) << "each step's picture was drawn";
  EXPECT_LE(black, heldUp) << frames << " frames";
  EXPECT_LT(heldUp, kSteps / 2) << "too busy a machine to tell";
}

INSTANTIATE_TEST_SUITE_P(Painters, WindowHostOnDummyVideo,
                         ::testing::Values(Painter::windowSurface, Painter::renderer),
                         [](const auto& info) {
                           return info.param == Painter::renderer ? "Renderer" : "WindowSurface";
                         });

}  // namespace
}  // namespace brimmel::testing
