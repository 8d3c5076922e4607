/*
 * Keeps the last picture in a streaming texture and draws it, centred or stretched as
 * layoutPicture says, through an SDL renderer. paint uploads a changed picture and then presents;
 * render does the drawing for both present and readBack, going through the sharp texture where the
 * layout asks for smoothing. The copy in pixels_ outlives the textures, so they can be filled
 * again after a device reset. open must succeed before anything is painted.
 */
#include "host/window/window_renderer.h"

#include "host/pc/picture_layout.h"
#include "host/pc/text_mode_picture.h"

namespace brimmel {
namespace {

constexpr int kPitch = kPictureWidth * sizeof(std::uint32_t);

}  // namespace

// Textures go before the renderer: SDL_DestroyRenderer frees the textures that belong to it, so
// destroying them afterwards would touch freed memory.
WindowRenderer::~WindowRenderer() {
  if (sharp_ != nullptr) SDL_DestroyTexture(sharp_);
  if (picture_ != nullptr) SDL_DestroyTexture(picture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
}

bool WindowRenderer::open(SDL_Window* window, std::string& error) {
  renderer_ = SDL_CreateRenderer(window, -1, 0);
  if (renderer_ == nullptr) {
    error = std::string("no renderer: ") + SDL_GetError();
    return false;
  }
  // Black pixels of full size, because createPicture uploads from pixels_ before any picture has
  // been painted.
  pixels_.assign(std::size_t{kPictureWidth} * kPictureHeight, 0);
  if (!createPicture()) {
    error = std::string("no texture: ") + SDL_GetError();
    return false;
  }
  return true;
}

bool WindowRenderer::createPicture() {
  picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                               kPictureWidth, kPictureHeight);
  if (picture_ == nullptr) return false;
  SDL_UpdateTexture(picture_, nullptr, pixels_.data(), kPitch);
  return true;
}

void WindowRenderer::recreateTextures() {
  if (sharp_ != nullptr) SDL_DestroyTexture(sharp_);
  sharp_ = nullptr;
  // Factor 0 and the null pointer make the next sharpTexture call build and fill a new texture.
  // Nothing is presented here; that waits for the next paint with a change.
  sharpFactor_ = 0;
  if (picture_ != nullptr) SDL_DestroyTexture(picture_);
  createPicture();
}

void WindowRenderer::paint(std::span<const std::uint32_t> picture, ChangedRows changed,
                           Scaling scaling, bool windowChanged) {
  // A window change alone skips the upload: the texture still holds the picture and only has to be
  // drawn again.
  if (changed.any()) upload(picture);
  if (changed.any() || windowChanged) present(scaling);
}

void WindowRenderer::upload(std::span<const std::uint32_t> pixels) {
  pixels_.assign(pixels.begin(), pixels.end());
  if (picture_ != nullptr) SDL_UpdateTexture(picture_, nullptr, pixels_.data(), kPitch);
  sharpStale_ = true;
}

SDL_Texture* WindowRenderer::sharpTexture(int factor) {
  // The texture is kept while the factor stays the same; factor 2 needs 1440 by 800 pixels, factor
  // 3 needs 2160 by 1200.
  if (factor != sharpFactor_ || sharp_ == nullptr) {
    if (sharp_ != nullptr) SDL_DestroyTexture(sharp_);
    sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                               kPictureWidth * factor, kPictureHeight * factor);
    sharpFactor_ = factor;
    sharpStale_ = true;
    if (sharp_ == nullptr) return nullptr;
    SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
  }
  if (sharpStale_) {
    // Set each time, since render may have left picture_ on linear, which would blur the
    // enlargement.
    SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
    SDL_SetRenderTarget(renderer_, sharp_);
    SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
    // Back to the window, or render's clear and copy would land in the sharp texture.
    SDL_SetRenderTarget(renderer_, nullptr);
    sharpStale_ = false;
  }
  return sharp_;
}

void WindowRenderer::render(Scaling scaling) {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const PictureLayout layout = layoutPicture(scaling, width, height);

  // Enlarged sharp first where it is smoothed, so that smoothing only
  // blurs the edge between two rows, never a row itself.
  SDL_Texture* source = nullptr;
  if (layout.smoothed && layout.sharpFactor > 1 && SDL_RenderTargetSupported(renderer_)) {
    source = sharpTexture(layout.sharpFactor);
  }
  // Also reached when the sharp texture could not be created: the picture is then stretched
  // straight to its size.
  if (source == nullptr) {
    source = picture_;
    SDL_SetTextureScaleMode(picture_, layout.smoothed ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  const SDL_Rect where{layout.x, layout.y, layout.width, layout.height};
  SDL_RenderCopy(renderer_, source, nullptr, &where);
}

void WindowRenderer::present(Scaling scaling) {
  render(scaling);
  SDL_RenderPresent(renderer_);
}

// Draws again before reading, without presenting, because the back buffer's contents are undefined
// once it has been presented.
std::vector<std::uint32_t> WindowRenderer::readBack(Scaling scaling, int& width, int& height) {
  render(scaling);
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(),
                       width * static_cast<int>(sizeof(std::uint32_t)));
  // The top byte of RGB888 carries no colour, so it is cleared to leave 0xRRGGBB.
  for (std::uint32_t& pixel : pixels)
    pixel &= 0xFFFFFF;
  return pixels;
}

}  // namespace brimmel
