#pragma once

#include <cstdint>
#include <vector>

#include "host/display.h"
#include "host/pc/frame_pacing.h"
#include "host/pc/text_mode_picture.h"

namespace brimmel {

// The screen in the page's 720 by 400 canvas, composed as the PC's text mode
// showed it, only the cells that changed and only their rows put into the
// canvas. Draws only when something changed (a new picture, a blink or
// cursor phase), once the picture has settled (FramePacing: the game's clear
// and redraw in two steps never show apart); while nothing changes no frame
// is asked for at all.
class BrowserDisplay final : public Display {
 public:
  // A blank screen with the cursor at the top left.
  ScreenImage startImage() override { return ScreenImage{}; }
  void show(const ScreenImage& image) override;

  // The page's frame timer, asked for by show or a blink phase.
  void drawFrame();
  // The program waits, and nothing but the player can change the picture
  // for a settling time: in place of the frame timer the page dropped, a
  // picture still settling is drawn now and the next blink phase asked for.
  void drawSettledFrame();

  // The program has ended: the last picture stays, with the cursor shown
  // again in the PC's own shape.
  void showEnded();

  // The picture the game last showed, for reading out as text.
  const ScreenImage& latest() const { return latest_; }

  // The pictures put into the canvas so far, for the page's diagnostics.
  int picturesDrawn() const { return picturesDrawn_; }

 private:
  // Asks the page for a frame when the pacing says the picture is due.
  void askForFrame(FramePacing::Clock::time_point now);
  // Moves the shown rows 1 to 24 up by `rows`; returns the rows whose
  // pixels changed.
  ChangedRows scrollUp(int rows);
  // Puts the text rows `rows` into the canvas, from the first to the last.
  void putRows(const ChangedRows& rows);

  ScreenImage latest_;
  bool fresh_ = false;  // latest_ has not been drawn yet
  FramePacing pacing_;
  bool drawnAny_ = false;
  ScreenImage shown_;                          // what the canvas shows
  FramePacing::Clock::time_point firstShown_;  // the blink phases count from here
  BlinkPhases shownPhases_;
  int picturesDrawn_ = 0;
  // The canvas's RGBA bytes, a pixel to a word (kCanvasPalette).
  std::vector<std::uint32_t> pixels_ = std::vector<std::uint32_t>(kPictureWidth * kPictureHeight);
};

}  // namespace brimmel
