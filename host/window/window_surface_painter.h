#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/window/sharp_scaler.h"
#include "host/window/window_painter.h"

namespace brimmel {

// A window's own surface as the painter sees it: the pixels it draws into,
// which SDL may make anew at any time (after a resize, blank), and the ways
// to send what it drew to the display, all of it or some rows.
class SurfaceWindow {
 public:
  virtual ~SurfaceWindow() = default;
  // The surface now; null where the window has none.
  virtual SDL_Surface* surface() = 0;
  virtual void sendWhole() = 0;
  virtual void sendRects(std::span<const SDL_Rect> rects) = 0;
};

// Puts the picture into the window's own surface, scaled on the CPU
// (SharpScaler), with no renderer and no graphics device: a changed picture
// row is scaled again and only the window rows that read it are sent to the
// display; an unchanged picture costs nothing. Where the window was
// uncovered or its surface lost, all of it is drawn and sent again.
class WindowSurfacePainter final : public WindowPainter {
 public:
  // Takes the window's surface; where the window has none with 32-bit
  // 0xRRGGBB pixels (Wayland, for one, has none in SDL 2.26), says why in
  // `error`.
  bool open(SDL_Window* window, std::string& error);
  // The same for any surface window, which must outlive the painter.
  bool open(SurfaceWindow& window, std::string& error);

  void paint(std::span<const std::uint32_t> picture, ChangedRows changed, Scaling scaling,
             bool windowChanged) override;
  std::vector<std::uint32_t> readBack(Scaling scaling, int& width, int& height) override;

 private:
  // Lays the picture out anew where the surface or the scaling changed;
  // says whether it did.
  bool follow(SDL_Surface* surface, Scaling scaling);
  std::span<std::uint32_t> row(int y) const;

  std::unique_ptr<SurfaceWindow> sdlWindow_;  // where open() was given an SDL window
  SurfaceWindow* window_ = nullptr;
  // The surface laid out for, marked by its userdata; SDL makes a new one
  // when the window's size changes.
  SDL_Surface* surface_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  Scaling scaling_ = Scaling::aspect;
  SharpScaler scaler_;
  std::vector<SDL_Rect> rects_;
};

}  // namespace brimmel
