// readLine: the prompt, the edit with its echo on the screen, and the answer.
#include <algorithm>

#include "console/keyboard.h"
#include "console/line_echo.h"
#include "console/line_editor.h"
#include "console/stops.h"
#include "console/text_screen.h"

namespace brimmel {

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
