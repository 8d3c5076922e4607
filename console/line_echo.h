#pragma once

#include <cstddef>
#include <string>

namespace brimmel {

class TextScreen;

// Shows the line of line input from the cell after the prompt, wrapping and
// scrolling like any output. Cells are found by counting from the line's
// start; when writing scrolls the print area, the part of the line in it
// moves up with it. A line begun on row 25, which never scrolls, keeps its
// first part there and continues in the print area from row 24.
class LineEcho {
 public:
  // The cursor stands just after the prompt.
  explicit LineEcho(TextScreen& screen);

  // Writes the line again from `from`, and blanks what a shorter line freed.
  void redraw(const std::string& text, std::size_t from, std::size_t oldLength);

  // Puts the cursor on the cell of `index`.
  void place(const std::string& text, std::size_t index);

 private:
  struct Cell {
    int row;
    int column;
  };

  // Index -1 is the prompt's blank.
  Cell cellOf(long index) const;
  bool belowPrintArea(long index) const;
  void moveTo(const std::string& text, long index);
  void write(const std::string& text, long index);

  TextScreen& screen_;
  // Indices below bottomEnd_ lie on row 25, index 0 in bottomColumn_; none
  // do (bottomEnd_ is -1) when the line began in the print area.
  long bottomEnd_;
  int bottomColumn_;
  // The cell of index bottomEnd_, counted along the rows from row 1,
  // column 1; on row 25 or below while that part is not on the screen yet.
  long areaStart_;
};

}  // namespace brimmel
