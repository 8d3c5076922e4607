#include "console/line_editor.h"

#include <algorithm>
#include <cctype>

#include "console/control_codes.h"

namespace brimmel {

namespace {

bool isWordCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// What a key means to the editor once the control codes that stand for keys
// have been paired with them.
enum class Action {
  type,
  enter,
  backspace,
  del,
  left,
  right,
  wordLeft,
  wordRight,
  home,
  end,
  eraseToEnd,
  eraseLine,
  tab,
  toggleInsert,
  ignore,
  ignoreAndLeaveInsert,
  breakKey,
  beep,
};

Action actionOf(KeyPress key) {
  if (key.code == 0) {
    switch (key.scanCode) {
      case ScanCode::left:  // one left
        return Action::left;
      case ScanCode::right:  // one right, or a space at the end
        return Action::right;
      case ScanCode::ctrlLeft:  // to the previous word
        return Action::wordLeft;
      case ScanCode::ctrlRight:  // to the next word
        return Action::wordRight;
      case ScanCode::home:  // to the start
        return Action::home;
      case ScanCode::end:  // to the end
        return Action::end;
      case ScanCode::ctrlEnd:  // erases to the end
        return Action::eraseToEnd;
      case ScanCode::insert:  // switches insert mode
        return Action::toggleInsert;
      case ScanCode::del:  // erases the character at the position
        return Action::del;
      case ScanCode::f11:  // ignored, as F1 to F10 below
      case ScanCode::f12:
        return Action::ignore;
      default:
        if (key.scanCode >= ScanCode::f1 && key.scanCode <= ScanCode::f10) return Action::ignore;
        return Action::beep;  // Up, Down, PgUp, PgDn, Alt keys, combined keys
    }
  }
  using namespace control;
  switch (key.code) {
    case kEnter:  // ends the line
      return Action::enter;
    case kBackspace:  // erases left of the position
      return Action::backspace;
    case kCursorLeft:  // one left, as the Left key
      return Action::left;
    case kCursorRight:  // one right, as the Right key
      return Action::right;
    case kCtrlB:  // to the previous word, as Ctrl-Left
      return Action::wordLeft;
    case kCtrlF:  // to the next word, as Ctrl-Right
      return Action::wordRight;
    case kHome:  // to the start, as the Home key
      return Action::home;
    case kCtrlN:  // to the end, as the End key
      return Action::end;
    case kCtrlE:  // erases to the end, as Ctrl-End
      return Action::eraseToEnd;
    case kEscape:  // empties the line
    case kCtrlU:
      return Action::eraseLine;
    case kTab:  // spaces to the next multiple of 8
      return Action::tab;
    case kCtrlR:  // switches insert mode, as the Ins key
      return Action::toggleInsert;
    case kLineFeed:  // ignored, but leaves insert mode
      return Action::ignoreAndLeaveInsert;
    case kCtrlC:  // the Break stop
      return Action::breakKey;
    case kCtrlT:  // ignored: no function-key label row is shown
      return Action::ignore;
    case kBell:  // refused with a beep
    case kFormFeed:
    case kCursorUp:
    case kCursorDown:
      return Action::beep;
    default:
      return Action::type;
  }
}

bool leavesInsertMode(Action action) {
  switch (action) {
    case Action::enter:
    case Action::left:
    case Action::right:
    case Action::home:
    case Action::end:
    case Action::wordLeft:
    case Action::wordRight:
    case Action::eraseToEnd:
    case Action::eraseLine:
    case Action::breakKey:
    case Action::ignoreAndLeaveInsert:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool LineEditor::isTyped(KeyPress key) {
  return actionOf(key) == Action::type;
}

std::size_t LineEditor::room() const {
  // Overwriting lengthens the line only past its end.
  return kMaxLength - (insert_ ? text_.size() : position_);
}

LineEditor::Result LineEditor::type(std::string_view characters) {
  if (characters.empty()) return Result::ignored;
  if (characters.size() > room()) return Result::beep;
  changedFrom(position_);
  if (insert_) {
    text_.insert(position_, characters);
  } else {
    const std::size_t overwritten = std::min(characters.size(), text_.size() - position_);
    text_.replace(position_, overwritten, characters);
  }
  position_ += characters.size();
  return Result::edited;
}

LineEditor::Result LineEditor::apply(KeyPress key) {
  const Action action = actionOf(key);
  if (leavesInsertMode(action)) insert_ = false;
  switch (action) {
    case Action::type:
      return type(std::string(1, static_cast<char>(key.code)));
    case Action::enter:
      return Result::enter;
    case Action::breakKey:
      return Result::breakKey;
    case Action::beep:
      return Result::beep;
    case Action::ignore:
    case Action::ignoreAndLeaveInsert:
      return Result::ignored;
    case Action::backspace:
      if (position_ > 0) {
        --position_;
        erase(position_, 1);
      } else if (!text_.empty()) {
        erase(0, 1);
      }
      return Result::edited;
    case Action::del:
      if (position_ < text_.size()) erase(position_, 1);
      return Result::edited;
    case Action::left:
      if (position_ > 0) --position_;
      return Result::edited;
    case Action::right:
      if (position_ < text_.size()) {
        ++position_;
        return Result::edited;
      }
      return type(" ");
    case Action::wordLeft:
      position_ = previousWordStart();
      return Result::edited;
    case Action::wordRight:
      position_ = nextWordStart();
      return Result::edited;
    case Action::home:
      position_ = 0;
      return Result::edited;
    case Action::end:
      position_ = text_.size();
      return Result::edited;
    case Action::eraseToEnd:
      erase(position_, text_.size() - position_);
      return Result::edited;
    case Action::eraseLine:
      erase(0, text_.size());
      position_ = 0;
      return Result::edited;
    case Action::tab:
      return type(std::string(8 - position_ % 8, ' '));
    case Action::toggleInsert:
      insert_ = !insert_;
      return Result::edited;
  }
  return Result::ignored;
}

LineEditor::Change LineEditor::takeChange() {
  const Change change{changedFrom_ == std::string::npos ? text_.size() : changedFrom_,
                      changedFrom_ == std::string::npos ? text_.size() : lengthBefore_};
  changedFrom_ = std::string::npos;
  return change;
}

void LineEditor::changedFrom(std::size_t index) {
  if (changedFrom_ == std::string::npos) {
    changedFrom_ = index;
    lengthBefore_ = text_.size();
  } else {
    changedFrom_ = std::min(changedFrom_, index);
  }
}

void LineEditor::erase(std::size_t from, std::size_t count) {
  if (count == 0) return;
  changedFrom(from);
  text_.erase(from, count);
}

std::size_t LineEditor::previousWordStart() const {
  std::size_t p = position_;
  while (p > 0 && !isWordCharacter(text_[p - 1]))
    --p;
  while (p > 0 && isWordCharacter(text_[p - 1]))
    --p;
  return p;
}

std::size_t LineEditor::nextWordStart() const {
  std::size_t p = position_;
  while (p < text_.size() && isWordCharacter(text_[p]))
    ++p;
  while (p < text_.size() && !isWordCharacter(text_[p]))
    ++p;
  return p;
}

std::optional<std::string> readAnswer(std::string_view line) {
  std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::string();
  if (line[start] == '"') {
    const std::size_t close = line.find('"', start + 1);
    if (close == std::string_view::npos) return std::string(line.substr(start + 1));
    if (line.find_first_not_of(' ', close + 1) != std::string_view::npos) return std::nullopt;
    return std::string(line.substr(start + 1, close - start - 1));
  }
  if (line.find(',', start) != std::string_view::npos) return std::nullopt;
  const std::size_t last = line.find_last_not_of(' ');
  return std::string(line.substr(start, last - start + 1));
}

}  // namespace brimmel
