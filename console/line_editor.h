#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "host/key_sink.h"

namespace brimmel {

// The line buffer of line input and what each key does to it. Knows nothing
// of the screen: it reports which part of the line a key changed, and the
// echo redraws that part.
class LineEditor {
 public:
  static constexpr std::size_t kMaxLength = 255;

  enum class Result { edited, ignored, beep, enter, breakKey };

  // True for a key that types itself into the line.
  static bool isTyped(KeyPress key);

  // How many more characters typing can put into the line at the edit
  // position and keep it within 255.
  std::size_t room() const;

  // Typed characters put into the line together at the edit position; the
  // whole batch is refused with a beep when the line would pass 255.
  Result type(std::string_view characters);

  // Any other key (a typed key given here goes through type()).
  Result apply(KeyPress key);

  const std::string& text() const { return text_; }
  std::size_t position() const { return position_; }
  bool insertMode() const { return insert_; }

  // The first index whose cell may show something else since the last call,
  // and the line's length then.
  struct Change {
    std::size_t from;
    std::size_t oldLength;
  };
  Change takeChange();

 private:
  void changedFrom(std::size_t index);
  void erase(std::size_t from, std::size_t count);
  std::size_t previousWordStart() const;
  std::size_t nextWordStart() const;

  std::string text_;
  std::size_t position_ = 0;
  bool insert_ = false;
  std::size_t changedFrom_ = std::string::npos;
  std::size_t lengthBefore_ = 0;
};

// The answer in a finished line: leading spaces skipped; a quoted answer runs
// to the next double quote (only spaces may follow it); otherwise the answer
// runs to the end with trailing spaces removed. No answer when the line must
// be typed again (a comma after the answer, or more after a closing quote).
std::optional<std::string> readAnswer(std::string_view line);

}  // namespace brimmel
