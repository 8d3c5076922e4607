#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "host/launch_options.h"
#include "host/pc/text_mode_picture.h"

namespace brimmel {

// Puts the 720 by 400 picture into the window. Only the thread that owns the
// window calls it.
class WindowPainter {
 public:
  virtual ~WindowPainter() = default;

  // Shows `picture` (kPictureWidth by kPictureHeight, 0xRRGGBB) under
  // `scaling`. `changed` are the text rows that differ from the picture
  // painted last; `windowChanged` says the window needs all of it anew
  // (resized, uncovered, another scaling). With neither, nothing is done.
  virtual void paint(std::span<const std::uint32_t> picture, ChangedRows changed, Scaling scaling,
                     bool windowChanged) = 0;

  // What the window shows after the last paint, 0xRRGGBB, in the window's
  // size in pixels.
  virtual std::vector<std::uint32_t> readBack(Scaling scaling, int& width, int& height) = 0;

  // The graphics device lost what it held (SDL_RENDER_DEVICE_RESET).
  virtual void recreateTextures() {}
};

}  // namespace brimmel
