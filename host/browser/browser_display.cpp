#include "host/browser/browser_display.h"

#include <chrono>

#include "host/browser/page_bridge.h"
#include "host/pc/blink_timing.h"
#include "host/pc/scroll_finder.h"
#include "host/pc/vga_palette.h"

namespace brimmel {
namespace {

// The colours as the canvas's RGBA bytes, opaque, in a word of
// WebAssembly's little-endian memory: the picture is composed straight into
// what the canvas takes.
constexpr PixelPalette kCanvasPalette = [] {
  PixelPalette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const std::uint32_t rgb = kVgaPalette[i];
    palette[i] = 0xFF000000u | (rgb & 0xFFu) << 16 | (rgb & 0xFF00u) | (rgb >> 16 & 0xFFu);
  }
  return palette;
}();

}  // namespace

ChangedRows BrowserDisplay::scrollUp(int rows) {
  ChangedRows redrawn =
      scrollRowsUp(shown_, shownPhases_, embeddedGlyphFont(), pixels_, rows, kCanvasPalette);
  for (int row = 1; row <= kScrolledRows - rows; ++row)
    redrawn.set(static_cast<std::size_t>(row - 1));
  return redrawn;
}

void BrowserDisplay::putRows(const ChangedRows& rows) {
  if (rows.none()) return;
  int first = 0;
  while (!rows.test(static_cast<std::size_t>(first)))
    ++first;
  int last = kScreenRows - 1;
  while (!rows.test(static_cast<std::size_t>(last)))
    --last;
  brimmel_page_put_picture(reinterpret_cast<const std::uint8_t*>(pixels_.data()),
                           first * kCellHeight, (last + 1 - first) * kCellHeight);
  ++picturesDrawn_;
}

void BrowserDisplay::show(const ScreenImage& image) {
  // A first image may equal the blank latest_; drawnAny_ lets it through so that the canvas gets
  // its first picture.
  if (image == latest_ && drawnAny_) return;
  latest_ = image;
  fresh_ = true;
  const auto now = FramePacing::Clock::now();
  pacing_.changed(now);
  askForFrame(now);
}

void BrowserDisplay::showEnded() {
  if (latest_.cursorShape == CursorShape::hidden) latest_.cursorShape = CursorShape::underline;
  fresh_ = true;
  const auto now = FramePacing::Clock::now();
  pacing_.redrawNow(now);
  askForFrame(now);
}

void BrowserDisplay::askForFrame(FramePacing::Clock::time_point now) {
  const std::optional<FramePacing::Clock::time_point> due = pacing_.due();
  if (!due) return;
  brimmel_page_frame_after(std::chrono::duration<double, std::milli>(*due - now).count());
}

void BrowserDisplay::drawSettledFrame() {
  // The frame timer the page dropped may have been the next blink phase's,
  // with no picture due: drawFrame asks for that phase again, or the cursor
  // would stand still in whichever phase it was last drawn.
  if (pacing_.due()) pacing_.redrawNow(FramePacing::Clock::now());
  drawFrame();
}

void BrowserDisplay::drawFrame() {
  // A picture still settling waits for its time.
  const auto now = FramePacing::Clock::now();
  if (const std::optional<FramePacing::Clock::time_point> due = pacing_.due(); due && now < *due) {
    askForFrame(now);
    return;
  }
  pacing_.drawn();
  if (!drawnAny_) firstShown_ = now;
  const std::chrono::nanoseconds since = now - firstShown_;
  const bool blinking = blinkMatters(latest_);
  const BlinkPhases phases = blinking ? blinkPhasesAt(since) : BlinkPhases{};
  if (!drawnAny_ || fresh_ || phases != shownPhases_) {
    ChangedRows changed;
    ChangedRows moved;
    if (drawnAny_) {
      // Rows that moved up are moved, not drawn again: the logo's scroll
      // composes one new row instead of all.
      if (const int up = rowsToScrollUp(shown_, latest_); up > 0) moved = scrollUp(up);
      changed = composeChangedCells(shown_, shownPhases_, latest_, phases, embeddedGlyphFont(),
                                    pixels_, kCanvasPalette);
    } else {
      composePicture(latest_, embeddedGlyphFont(), phases, pixels_, kCanvasPalette);
      changed.set();
    }
    putRows(changed | moved);
    shown_ = latest_;
    shownPhases_ = phases;
    drawnAny_ = true;
    fresh_ = false;
  }
  if (!blinking) return;
  const double untilChangeMs =
      static_cast<double>((nextBlinkChangeAfter(since) - since).count()) / 1e6;
  brimmel_page_frame_after(untilChangeMs);
}

}  // namespace brimmel
