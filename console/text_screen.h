#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

#include "host/display.h"
#include "host/sound.h"

namespace brimmel {

class Stops;

// What follows a printed item.
enum class PrintEnding { none, nextZone, lineEnd };

// The 80 by 25 colour character screen and its print rules: a 24-row print
// area that scrolls, row 25 outside it, the past-the-end column 81, the fit
// rule, print zones and the number format. Game thread only.
class TextScreen {
 public:
  static constexpr int kPrintAreaBottom = 24;
  static constexpr int kZoneWidth = 14;

  // Takes the host's starting picture and cursor from `display`.
  TextScreen(Display& display, Bell& bell, Stops& stops);

  void selectTextMode();
  void clearScreen();
  void setColour(int foreground);        // 0-31; 16-31 blink; else error stop
  void moveCursor(int row, int column);  // row 1-25, column 1-80; else error stop
  void printText(std::string_view text, PrintEnding ending);
  void printSpaces(int count);
  void printNumber(float value, PrintEnding ending);
  void putChar(std::uint8_t code);
  void newLine();

  int cursorRow() const { return image_.cursorRow; }
  int cursorColumn() const { return image_.cursorColumn; }
  const ScreenImage& image() const { return image_; }
  std::uint8_t attribute() const { return attribute_; }

  // For line input: how the text cursor is shown while it waits.
  void setCursorShape(CursorShape shape);

  // Hands the picture to the display if it looks different from the last
  // one: other cells, another cursor shape, or a visible cursor elsewhere.
  // A hidden cursor that moves, as it does on every pass of a busy loop,
  // shows nothing new.
  void present();

  // Pictures handed to the display so far. Any thread.
  std::uint64_t picturesShown() const { return picturesShown_.load(std::memory_order_relaxed); }

 private:
  void settleStart();
  void scrollPrintArea();
  void blankRow(int row);
  void writeGlyph(std::uint8_t code);
  void writeSpacesToTabStop();
  void cursorRight();
  void cursorLeft();
  void setCursor(int row, int column);
  void setCell(Cell& cell, Cell value);
  void applyEnding(PrintEnding ending);
  void fitOnRow(int length);
  void touch() { changed_ = true; }

  Display& display_;
  Bell& bell_;
  Stops& stops_;
  ScreenImage image_;
  std::uint8_t attribute_ = 7;
  bool startScrollPending_ = false;
  bool changed_ = true;
  // The picture last handed to the display.
  ScreenImage shown_;
  bool shownAny_ = false;
  std::atomic<std::uint64_t> picturesShown_{0};
};

}  // namespace brimmel
