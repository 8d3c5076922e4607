#include "host/browser/browser_display.h"

#include <emscripten.h>

#include <chrono>

#include "host/browser/page_bridge.h"
#include "host/pc/blink_timing.h"

namespace brimmel {
namespace {

std::chrono::nanoseconds sinceMs(double fromMs, double nowMs) {
  return std::chrono::nanoseconds(static_cast<std::int64_t>((nowMs - fromMs) * 1e6));
}

// 0xRRGGBB to the canvas's RGBA bytes, opaque.
void toRgba(const std::vector<std::uint32_t>& pixels, std::vector<std::uint8_t>& rgba) {
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    rgba[i * 4] = static_cast<std::uint8_t>(pixels[i] >> 16);
    rgba[i * 4 + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
    rgba[i * 4 + 2] = static_cast<std::uint8_t>(pixels[i]);
    rgba[i * 4 + 3] = 0xFF;
  }
}

}  // namespace

void BrowserDisplay::show(const ScreenImage& image) {
  if (image == latest_ && drawnAny_) return;
  latest_ = image;
  fresh_ = true;
  brimmel_page_frame_after(0);
}

void BrowserDisplay::showEnded() {
  if (latest_.cursorShape == CursorShape::hidden) latest_.cursorShape = CursorShape::underline;
  ended_ = true;
  fresh_ = true;
  brimmel_page_frame_after(0);
}

void BrowserDisplay::drawFrame() {
  const double nowMs = emscripten_get_now();
  if (!drawnAny_) firstShownMs_ = nowMs;
  const bool blinking = !ended_ && blinkMatters(latest_);
  const BlinkPhases phases =
      blinking ? blinkPhasesAt(sinceMs(firstShownMs_, nowMs)) : BlinkPhases{};
  if (!drawnAny_ || fresh_ || phases != shownPhases_) {
    composePicture(latest_, embeddedGlyphFont(), phases, pixels_);
    toRgba(pixels_, rgba_);
    brimmel_page_put_picture(rgba_.data());
    ++picturesDrawn_;
    shownPhases_ = phases;
    drawnAny_ = true;
    fresh_ = false;
  }
  if (!blinking) return;
  const std::chrono::nanoseconds since = sinceMs(firstShownMs_, nowMs);
  const double untilChangeMs =
      static_cast<double>((nextBlinkChangeAfter(since) - since).count()) / 1e6;
  brimmel_page_frame_after(untilChangeMs);
}

}  // namespace brimmel
