#pragma once

#include "host/launch_options.h"

namespace brimmel {

// Where the 720 by 400 picture goes in an area of a window or a page, in pixels.
struct PictureLayout {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  // The whole factor the picture is first enlarged by, sharp (nearest
  // neighbour), before it is smoothed to its size; 1 where no smoothing
  // follows.
  int sharpFactor = 1;
  bool smoothed = false;
  bool operator==(const PictureLayout&) const = default;
};

// aspect: the largest 4:3 rectangle, centred, letterboxed in black;
// integer: square pixels, the largest whole factor that fits (at least 1);
// stretch: the whole area. The sharp factor of a smoothed picture is the
// smallest whole factor at least as tall as the picture ends up, so the
// smoothing only shrinks and each row keeps its height within one pixel.
PictureLayout layoutPicture(Scaling scaling, int areaWidth, int areaHeight);

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// The size a new window opens at on a screen whose usable part is
// `usableWidth` by `usableHeight`: the largest 4:3 size (a whole factor for
// integer scaling) within 80 % of it, never below the picture's own size.
WindowSize initialWindowSize(Scaling scaling, int usableWidth, int usableHeight);

}  // namespace brimmel
