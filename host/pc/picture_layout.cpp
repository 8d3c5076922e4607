/*
 * Works out where the 720 by 400 picture lies in an area and how large a new window opens. Both
 * calculations are plain integer arithmetic on shared helpers for the 4:3 size and the whole
 * factor, so they keep no state and need no order of calls. Sizes round down; sharp factors round
 * up.
 */
#include "host/pc/picture_layout.h"

#include <algorithm>

#include "host/pc/text_mode_picture.h"

namespace brimmel {
namespace {

// The largest 4:3 size within width by height.
WindowSize fourByThree(int width, int height) {
  // Cross-multiplied to compare shapes without fractions: 1920 by 1080 gives 5760 > 4320, so the
  // height limits and the result is 1440 by 1080.
  if (width * 3 > height * 4) return {height * 4 / 3, height};
  return {width, width * 3 / 4};
}

int wholeFactorWithin(int width, int height) {
  return std::max(1, std::min(width / kPictureWidth, height / kPictureHeight));
}

// The smallest whole factor that makes the picture at least `height` tall.
int factorReaching(int height) {
  return std::max(1, (height + kPictureHeight - 1) / kPictureHeight);
}

}  // namespace

PictureLayout layoutPicture(Scaling scaling, int areaWidth, int areaHeight) {
  switch (scaling) {
    case Scaling::integer: {
      const int factor = wholeFactorWithin(areaWidth, areaHeight);
      const int width = kPictureWidth * factor;
      const int height = kPictureHeight * factor;
      // The offsets turn negative where the area is smaller than the picture at factor 1: a width
      // of 600 gives x = -60.
      return {(areaWidth - width) / 2, (areaHeight - height) / 2, width, height, factor, false};
    }
    case Scaling::stretch:
      // Either direction may need the larger factor: 1920 by 600 takes 2 for the height but 3 for
      // the width.
      return {0,
              0,
              areaWidth,
              areaHeight,
              std::max(factorReaching(areaHeight), (areaWidth + kPictureWidth - 1) / kPictureWidth),
              true};
    case Scaling::aspect:
      break;
  }
  const WindowSize size = fourByThree(areaWidth, areaHeight);
  return {(areaWidth - size.width) / 2,
          (areaHeight - size.height) / 2,
          size.width,
          size.height,
          factorReaching(size.height),
          true};
}

WindowSize initialWindowSize(Scaling scaling, int usableWidth, int usableHeight) {
  const int width = usableWidth * 4 / 5;
  const int height = usableHeight * 4 / 5;
  if (scaling == Scaling::integer) {
    const int factor = wholeFactorWithin(width, height);
    return {kPictureWidth * factor, kPictureHeight * factor};
  }
  const WindowSize size = fourByThree(width, height);
  // The picture's own height at least; a 4:3 window that tall is 534 wide.
  if (size.height < kPictureHeight) return {kPictureHeight * 4 / 3, kPictureHeight};
  return size;
}

}  // namespace brimmel
