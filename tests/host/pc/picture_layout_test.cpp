// Where the window puts the picture, and the size it opens at.
#include "host/pc/picture_layout.h"

#include <gtest/gtest.h>

namespace brimmel {
namespace {

TEST(PictureLayout, FitsThePictureAsEachScalingSays) {
  struct Case {
    Scaling scaling;
    int areaWidth;
    int areaHeight;
    PictureLayout expected;
  };
  const Case cases[] = {
      // 4:3, letterboxed, enlarged sharp to at least its height, then shrunk.
      {Scaling::aspect, 1280, 1024, {0, 32, 1280, 960, 3, true}},
      {Scaling::aspect, 1920, 1080, {240, 0, 1440, 1080, 3, true}},
      {Scaling::aspect, 800, 600, {0, 0, 800, 600, 2, true}},
      {Scaling::aspect, 720, 400, {93, 0, 533, 400, 1, true}},
      // Square pixels, the largest whole factor, centred.
      {Scaling::integer, 1280, 1024, {280, 312, 720, 400, 1, false}},
      {Scaling::integer, 1500, 900, {30, 50, 1440, 800, 2, false}},
      {Scaling::integer, 500, 300, {-110, -50, 720, 400, 1, false}},
      // The whole area; the factor reaches its width and its height.
      {Scaling::stretch, 1000, 1000, {0, 0, 1000, 1000, 3, true}},
      {Scaling::stretch, 2000, 500, {0, 0, 2000, 500, 3, true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(layoutPicture(c.scaling, c.areaWidth, c.areaHeight), c.expected)
        << static_cast<int>(c.scaling) << " in " << c.areaWidth << "x" << c.areaHeight;
  }
}

TEST(InitialWindowSize, IsTheLargestFitWithinEightyPercentOfTheScreen) {
  EXPECT_EQ(initialWindowSize(Scaling::aspect, 1920, 1050), (WindowSize{1120, 840}));
  EXPECT_EQ(initialWindowSize(Scaling::stretch, 2560, 1400), (WindowSize{1493, 1120}));
  EXPECT_EQ(initialWindowSize(Scaling::integer, 1920, 1050), (WindowSize{1440, 800}));
  // Never smaller than the picture itself.
  EXPECT_EQ(initialWindowSize(Scaling::aspect, 640, 480), (WindowSize{533, 400}));
  EXPECT_EQ(initialWindowSize(Scaling::integer, 640, 480), (WindowSize{720, 400}));
}

}  // namespace
}  // namespace brimmel
