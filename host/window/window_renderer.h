#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/launch_options.h"
#include "host/window/window_painter.h"

namespace brimmel {

// Puts the 720 by 400 picture into a window with SDL's renderer: one
// streaming texture holds the picture; where it is smoothed to its size, a
// target texture first enlarges it by a whole factor, sharp. For windows
// without a surface of their own, and where a renderer is asked for.
class WindowRenderer final : public WindowPainter {
 public:
  WindowRenderer() = default;
  ~WindowRenderer() override;
  WindowRenderer(const WindowRenderer&) = delete;
  WindowRenderer& operator=(const WindowRenderer&) = delete;

  // Creates the renderer and its textures; on failure says why in `error`.
  bool open(SDL_Window* window, std::string& error);

  // Uploads a changed picture and presents the whole window again.
  void paint(std::span<const std::uint32_t> picture, ChangedRows changed, Scaling scaling,
             bool windowChanged) override;

  // What a present shows, read back from the renderer.
  std::vector<std::uint32_t> readBack(Scaling scaling, int& width, int& height) override;

  // The device lost its textures: make them anew.
  void recreateTextures() override;

 private:
  void upload(std::span<const std::uint32_t> pixels);
  void present(Scaling scaling);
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
