#include "console/line_editor.h"

#include <algorithm>
#include <cctype>

namespace brimmel {

namespace {

// Scan codes of the keys without a character that the editor knows.
enum Scan : std::uint8_t {
  kHome = 71,
  kUp = 72,
  kLeft = 75,
  kRight = 77,
  kEnd = 79,
  kDown = 80,
  kIns = 82,
  kDel = 83,
  kCtrlLeft = 115,
  kCtrlRight = 116,
  kCtrlEnd = 117,
  kF1 = 59,
  kF10 = 68,
  kF11 = 133,
  kF12 = 134,
};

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
      case kLeft:
        return Action::left;
      case kRight:
        return Action::right;
      case kCtrlLeft:
        return Action::wordLeft;
      case kCtrlRight:
        return Action::wordRight;
      case kHome:
        return Action::home;
      case kEnd:
        return Action::end;
      case kCtrlEnd:
        return Action::eraseToEnd;
      case kIns:
        return Action::toggleInsert;
      case kDel:
        return Action::del;
      case kF11:
      case kF12:
        return Action::ignore;
      default:
        if (key.scanCode >= kF1 && key.scanCode <= kF10) return Action::ignore;
        return Action::beep;  // Up, Down, PgUp, PgDn, Alt keys, combined keys
    }
  }
  switch (key.code) {
    case 13:
      return Action::enter;
    case 8:
      return Action::backspace;
    case 29:
      return Action::left;
    case 28:
      return Action::right;
    case 2:
      return Action::wordLeft;
    case 6:
      return Action::wordRight;
    case 11:
      return Action::home;
    case 14:
      return Action::end;
    case 5:
      return Action::eraseToEnd;
    case 27:
    case 21:
      return Action::eraseLine;
    case 9:
      return Action::tab;
    case 18:
      return Action::toggleInsert;
    case 10:
      return Action::ignoreAndLeaveInsert;
    case 3:
      return Action::breakKey;
    case 20:
      return Action::ignore;  // no function-key label row is shown
    case 7:
    case 12:
    case 30:
    case 31:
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

bool LineEditor::fits(std::size_t count) const {
  const std::size_t length =
      insert_ ? text_.size() + count : std::max(text_.size(), position_ + count);
  return length <= kMaxLength;
}

LineEditor::Result LineEditor::type(std::string_view characters) {
  if (characters.empty()) return Result::ignored;
  if (!fits(characters.size())) return Result::beep;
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
