// readLine: the prompt, the edit with its echo on the screen, and the answer.
#include <algorithm>

#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/stops.h"
#include "console/text_screen.h"

namespace brimmel {

// Shows the line from the cell after the prompt, wrapping and scrolling like
// any output. Cells are found by counting from the line's first cell; when
// writing scrolls the print area, that first cell moves up with it.
class LineEcho {
 public:
  explicit LineEcho(TextScreen& screen)
      : screen_(screen),
        firstCell_((screen.cursorRow() - 1) * kScreenColumns + screen.cursorColumn() - 1) {}

  // Writes the line again from `from`, and blanks what a shorter line freed.
  void redraw(const std::string& text, std::size_t from, std::size_t oldLength) {
    const std::size_t end = std::max(text.size(), oldLength);
    if (from >= end) return;
    moveTo(text, static_cast<long>(from));
    for (std::size_t i = from; i < end; ++i) {
      write(characterAt(text, static_cast<long>(i)), static_cast<long>(i));
    }
  }

  // Puts the cursor on the cell of `index`.
  void place(const std::string& text, std::size_t index) { moveTo(text, static_cast<long>(index)); }

 private:
  int rowOf(long index) const { return static_cast<int>((firstCell_ + index) / 80) + 1; }
  int columnOf(long index) const { return static_cast<int>((firstCell_ + index) % 80) + 1; }

  // Index -1 is the prompt's blank.
  static char characterAt(const std::string& text, long index) {
    return index >= 0 && index < static_cast<long>(text.size()) ? text[index] : ' ';
  }

  void moveTo(const std::string& text, long index) {
    if (rowOf(index) <= TextScreen::kPrintAreaBottom) {
      screen_.moveCursor(rowOf(index), columnOf(index));
      return;
    }
    // The cell lies below the print area: stand past the end of the row
    // above instead, by writing the cell before it again, so that the next
    // character scrolls the print area as any output does.
    screen_.moveCursor(rowOf(index - 1), columnOf(index - 1));
    write(characterAt(text, index - 1), index - 1);
  }

  void write(char c, long index) {
    const int expectedRow = rowOf(index);
    screen_.putChar(static_cast<std::uint8_t>(c));
    const int scrolled = expectedRow - screen_.cursorRow();
    if (scrolled > 0) firstCell_ -= static_cast<long>(scrolled) * kScreenColumns;
  }

  TextScreen& screen_;
  long firstCell_;
};

class LineInput {
 public:
  explicit LineInput(Keyboard& keyboard) : keyboard_(keyboard), screen_(keyboard.screen_) {}

  std::string run() {
    for (;;) {
      const std::string line = editLine();
      if (std::optional<std::string> answer = readAnswer(line)) return *answer;
      screen_.newLine();
      for (char c : std::string_view("Redo from start"))
        screen_.putChar(static_cast<std::uint8_t>(c));
      screen_.newLine();
    }
  }

 private:
  std::string editLine() {
    screen_.putChar('?');
    screen_.putChar(' ');
    LineEditor editor;
    LineEcho echo(screen_);
    for (;;) {
      screen_.setCursorShape(editor.insertMode() ? CursorShape::halfBlock : CursorShape::underline);
      KeyPress key;
      if (!keyboard_.takeKeyWaiting(key)) breakStop(editor, echo);
      LineEditor::Result result;
      if (LineEditor::isTyped(key)) {
        result = editor.type(gatherTyped(editor, key));
      } else {
        result = editor.apply(key);
      }
      switch (result) {
        case LineEditor::Result::beep:
          keyboard_.bell_.ring();
          break;
        case LineEditor::Result::breakKey:
          breakStop(editor, echo);
        case LineEditor::Result::enter:
          screen_.setCursorShape(CursorShape::hidden);
          screen_.newLine();
          return editor.text();
        case LineEditor::Result::edited:
        case LineEditor::Result::ignored:
          break;
      }
      const LineEditor::Change change = editor.takeChange();
      echo.redraw(editor.text(), change.from, change.oldLength);
      echo.place(editor.text(), editor.position());
    }
  }

  // The typed key and those typed behind it that are already pending, as
  // long as the line has room for them all.
  std::string gatherTyped(const LineEditor& editor, KeyPress first) {
    std::string typed(1, static_cast<char>(first.code));
    auto lock = keyboard_.sync_.lock();
    while (keyboard_.size_ > 0 && editor.fits(typed.size() + 1)) {
      const KeyPress next = keyboard_.ring_[keyboard_.head_];
      if (!LineEditor::isTyped(next)) break;
      KeyPress taken;
      keyboard_.takeKeyLocked(taken);
      typed.push_back(static_cast<char>(taken.code));
    }
    return typed;
  }

  // Ctrl-C or a stop request: the whole line shown, "*Break*" after it.
  [[noreturn]] void breakStop(LineEditor& editor, LineEcho& echo) {
    const LineEditor::Change change = editor.takeChange();
    echo.redraw(editor.text(), change.from, change.oldLength);
    echo.place(editor.text(), editor.text().size());
    screen_.setCursorShape(CursorShape::hidden);
    keyboard_.discardPending();
    keyboard_.stops_.breakStop();
    __builtin_unreachable();  // a virtual call's [[noreturn]] does not reach the caller
  }

  Keyboard& keyboard_;
  TextScreen& screen_;
};

std::string Keyboard::readLine() {
  return LineInput(*this).run();
}

}  // namespace brimmel
