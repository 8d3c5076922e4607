// readLine: the prompt, the edit with its echo on the screen, and the answer.
#include "console/keyboard.h"
#include "console/line_echo.h"
#include "console/line_editor.h"
#include "console/stops.h"
#include "console/text_screen.h"

namespace brimmel {

class LineInput {
 public:
  LineInput(Keyboard& keyboard, TextScreen& screen, Bell& bell, Stops& stops)
      : keyboard_(keyboard), screen_(screen), bell_(bell), stops_(stops) {}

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
    screen_.beginLineInput();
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
          bell_.ring();
          break;
        case LineEditor::Result::breakKey:
          breakStop(editor, echo);
        case LineEditor::Result::enter:
          // The finished line as typed, keys typed together with Enter
          // too, before the cursor goes.
          screen_.present();
          screen_.setCursorShape(CursorShape::hidden);
          screen_.newLine();
          screen_.endLineInput(editor.text());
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
    const std::size_t room = editor.room();
    return static_cast<char>(first.code) + keyboard_.takeTypedRun(room > 0 ? room - 1 : 0);
  }

  // Ctrl-C or a stop request: the whole line shown, "*Break*" after it.
  [[noreturn]] void breakStop(LineEditor& editor, LineEcho& echo) {
    const LineEditor::Change change = editor.takeChange();
    echo.redraw(editor.text(), change.from, change.oldLength);
    echo.place(editor.text(), editor.text().size());
    screen_.setCursorShape(CursorShape::hidden);
    screen_.endLineInput(editor.text());
    keyboard_.discardPending();
    stops_.breakStop();
    __builtin_unreachable();  // a virtual call's [[noreturn]] does not reach the caller
  }

  Keyboard& keyboard_;
  TextScreen& screen_;
  Bell& bell_;
  Stops& stops_;
};

std::string Keyboard::readLine() {
  return LineInput(*this, screen_, bell_, stops_).run();
}

}  // namespace brimmel
