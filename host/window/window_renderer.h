#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/launch_options.h"

namespace brimmel {

// Puts the 720 by 400 picture into a window with SDL's renderer: one
// streaming texture holds the picture; where it is smoothed to its size, a
// target texture first enlarges it by a whole factor, sharp. Only the
// thread that owns the window calls it.
class WindowRenderer {
 public:
  WindowRenderer() = default;
  ~WindowRenderer();
  WindowRenderer(const WindowRenderer&) = delete;
  WindowRenderer& operator=(const WindowRenderer&) = delete;

  // Creates the renderer and its textures; on failure says why in `error`.
  bool open(SDL_Window* window, std::string& error);

  // The next picture, kPictureWidth by kPictureHeight, 0xRRGGBB.
  void upload(std::span<const std::uint32_t> pixels);

  // Draws the last picture into the whole window and shows it.
  void present(Scaling scaling);

  // What present() would show, read back from the renderer, 0xRRGGBB, in
  // the window's size in pixels.
  std::vector<std::uint32_t> readBack(Scaling scaling, int& width, int& height);

  // The device lost its textures (SDL_RENDER_DEVICE_RESET): make them anew.
  void recreateTextures();

 private:
  void render(Scaling scaling);
  bool createPicture();
  SDL_Texture* sharpTexture(int factor);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* picture_ = nullptr;
  std::vector<std::uint32_t> pixels_;  // the last picture, for a device reset
  SDL_Texture* sharp_ = nullptr;
  int sharpFactor_ = 0;
  bool sharpStale_ = true;  // the sharp texture does not show the picture yet
};

}  // namespace brimmel
