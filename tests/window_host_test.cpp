// The real window host on SDL's dummy video driver: the title screen goes in
// through show(), and the pixels read back from the renderer are the text
// mode's picture, unscaled and scaled.
#include "host/window/window_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/story_helpers.h"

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

class WindowHostOnDummyVideo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
  }

  // The window's pixels with `image` shown under `scaling`.
  std::vector<std::uint32_t> shownPixels(const ScreenImage& image, Scaling scaling) {
    LaunchOptions options;
    options.frontEnd = FrontEnd::window;
    options.scaling = scaling;
    WindowHost host(options, nullptr);
    host.show(image);
    return host.readBack(width_, height_);
  }

  int width_ = 0;
  int height_ = 0;
};

TEST_F(WindowHostOnDummyVideo, ShowsTheTitleScreenPixelForPixelWithSquarePixels) {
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

TEST_F(WindowHostOnDummyVideo, ScalesTheTitleScreenToFourByThreeKeepingEveryRowSharp) {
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
  // Some text was there to be seen.
  EXPECT_NE(std::count(pixels.begin(), pixels.end(), 0x55FFFFu), 0);
}

}  // namespace
}  // namespace brimmel::testing
