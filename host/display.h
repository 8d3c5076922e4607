#pragma once

#include <array>
#include <cstdint>

namespace brimmel {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// One character cell: a code page 437 code and its attribute byte
// (bits 0-3 foreground, bits 4-6 background, bit 7 blink).
struct Cell {
  std::uint8_t code = ' ';
  std::uint8_t attribute = 7;
  bool operator==(const Cell&) const = default;
};

inline constexpr int foregroundOf(std::uint8_t attribute) {
  return attribute & 0x0F;
}
inline constexpr int backgroundOf(std::uint8_t attribute) {
  return (attribute >> 4) & 0x07;
}
inline constexpr bool blinks(std::uint8_t attribute) {
  return (attribute & 0x80) != 0;
}

enum class CursorShape : std::uint8_t { hidden, underline, halfBlock };

// The whole picture: the cells, where the text cursor stands (row 1-25,
// column 1-81, where 81 is the past-the-end state) and how it is shown.
struct ScreenImage {
  std::array<Cell, kScreenRows * kScreenColumns> cells{};
  int cursorRow = 1;
  int cursorColumn = 1;
  CursorShape cursorShape = CursorShape::hidden;

  Cell& at(int row, int column) { return cells[(row - 1) * kScreenColumns + (column - 1)]; }
  const Cell& at(int row, int column) const {
    return cells[(row - 1) * kScreenColumns + (column - 1)];
  }
  bool operator==(const ScreenImage&) const = default;
};

// The character display: shows the 80 by 25 grid and the text cursor.
class Display {
 public:
  virtual ~Display() = default;

  // What the host screen holds when the program starts, and where its cursor
  // stands. Called once, before anything is drawn.
  virtual ScreenImage startImage() = 0;

  // False when the host does not yet show the 80 by 25 colour text screen, so
  // that selecting the text mode has to switch (and so blank) it.
  virtual bool showsTextMode() { return true; }

  // Called by the game thread, never with a console lock held, at each point
  // where the game gives way (before it blocks). The display copies the image
  // and shows it when it can; the call itself never blocks for long.
  virtual void show(const ScreenImage& image) = 0;
};

}  // namespace brimmel
