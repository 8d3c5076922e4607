#include "host/window/window_surface_painter.h"

#include <algorithm>

#include "host/pc/picture_layout.h"

namespace brimmel {
namespace {

// Pixels are written as whole 0xRRGGBB words with no conversion, so both the size and the colour
// order must match; a surface with red and blue swapped is refused.
bool holdsRgbPixels(const SDL_Surface* surface) {
  const SDL_PixelFormat* format = surface->format;
  return format->BytesPerPixel == 4 && format->Rmask == 0xFF0000 && format->Gmask == 0xFF00 &&
         format->Bmask == 0xFF;
}

// An SDL window's own surface.
class SdlSurfaceWindow final : public SurfaceWindow {
 public:
  explicit SdlSurfaceWindow(SDL_Window* window) : window_(window) {}
  // A valid surface comes back as it is; after a resize SDL makes a new one.
  SDL_Surface* surface() override { return SDL_GetWindowSurface(window_); }
  void sendWhole() override { SDL_UpdateWindowSurface(window_); }
  void sendRects(std::span<const SDL_Rect> rects) override {
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  }

 private:
  SDL_Window* window_;
};

}  // namespace

bool WindowSurfacePainter::open(SDL_Window* window, std::string& error) {
  sdlWindow_ = std::make_unique<SdlSurfaceWindow>(window);
  return open(*sdlWindow_, error);
}

bool WindowSurfacePainter::open(SurfaceWindow& window, std::string& error) {
  window_ = &window;
  SDL_Surface* surface = window.surface();
  if (surface == nullptr) {
    error = std::string("no window surface: ") + SDL_GetError();
    return false;
  }
  if (!holdsRgbPixels(surface)) {
    error = std::string("the window surface has pixels of another kind: ") +
            SDL_GetPixelFormatName(surface->format->format);
    return false;
  }
  return true;
}

bool WindowSurfacePainter::follow(SDL_Surface* surface, Scaling scaling) {
  // SDL makes the surface anew after a resize, blank, perhaps at the same
  // address and in the same size: the mark tells one painted here.
  if (surface == surface_ && surface->userdata == this && scaling == scaling_) return false;
  surface->userdata = this;
  surface_ = surface;
  width_ = surface->w;
  height_ = surface->h;
  scaling_ = scaling;
  scaler_.setLayout(layoutPicture(scaling, width_, height_), width_, height_);
  return true;
}

std::span<std::uint32_t> WindowSurfacePainter::row(int y) const {
  // The pitch counts bytes and may exceed width_ * 4, so the row's start is found in bytes before
  // the cast.
  auto* start = static_cast<std::uint8_t*>(surface_->pixels) +
                static_cast<std::ptrdiff_t>(y) * surface_->pitch;
  return {reinterpret_cast<std::uint32_t*>(start), static_cast<std::size_t>(width_)};
}

void WindowSurfacePainter::paint(std::span<const std::uint32_t> picture, ChangedRows changed,
                                 Scaling scaling, bool windowChanged) {
  SDL_Surface* surface = window_->surface();
  if (surface == nullptr) return;
  const bool laidOut = follow(surface, scaling);
  if (laidOut) changed.set();
  if (changed.none() && !windowChanged) return;

  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
  if (laidOut) {
    // The bars beside or above the picture.
    std::uint8_t* pixels = static_cast<std::uint8_t*>(surface_->pixels);
    std::fill(pixels, pixels + static_cast<std::size_t>(surface_->pitch) * height_, 0);
  }
  const PictureLayout& layout = scaler_.layout();
  const int left = std::max(layout.x, 0);
  const int right = std::min(layout.x + layout.width, width_);
  rects_.clear();
  for (int first = 0; first < kScreenRows;) {
    if (!changed.test(static_cast<std::size_t>(first))) {
      ++first;
      continue;
    }
    int end = first + 1;
    while (end < kScreenRows && changed.test(static_cast<std::size_t>(end)))
      ++end;
    scaler_.pictureRowsChanged(picture, first * kCellHeight, end * kCellHeight);
    const SharpScaler::Rows rows =
        scaler_.outputRowsReading(first * kCellHeight, end * kCellHeight);
    // Each run of rows drawn anew is one rectangle to send.
    for (int y = rows.first; y < rows.end; ++y) {
      if (!scaler_.drawRow(y, row(y))) continue;
      if (!rects_.empty() && rects_.back().y + rects_.back().h == y) {
        ++rects_.back().h;
      } else {
        rects_.push_back({left, y, right - left, 1});
      }
    }
    first = end;
  }
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);

  // The display lost what it showed of the window (it was uncovered, shown
  // again): the surface still holds it all.
  if (laidOut || windowChanged) {
    window_->sendWhole();
  } else if (!rects_.empty()) {
    window_->sendRects(rects_);
  }
}

// The size and pixels are those of the last paint's layout, so the scaling passed in is not used;
// before the first paint the result is empty and 0 by 0.
std::vector<std::uint32_t> WindowSurfacePainter::readBack(Scaling, int& width, int& height) {
  width = width_;
  height = height_;
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y) {
    for (std::uint32_t pixel : row(y))
      pixels.push_back(pixel & 0xFFFFFF);
  }
  return pixels;
}

}  // namespace brimmel
