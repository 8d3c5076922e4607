// The line editor alone, fed arbitrary keys. Runs of typed characters go in
// as one batch, as line input gathers keys that are already pending.
//
// After every key: the line holds at most 255 characters, the edit position
// lies within it or just past its end, and the reported change lies within
// the old or the new line.
#include "console/line_editor.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/key_bytes.h"

namespace {

using brimmel::LineEditor;
using brimmel::fuzz::require;

void checkEditor(LineEditor& editor, std::size_t lengthBefore) {
  require(editor.text().size() <= LineEditor::kMaxLength, "the line passed 255 characters");
  require(editor.position() <= editor.text().size(), "the edit position left the line");
  const LineEditor::Change change = editor.takeChange();
  require(change.oldLength == lengthBefore || change.oldLength == editor.text().size(),
          "the change reports a length the line never had");
  require(change.from <= std::max(change.oldLength, editor.text().size()),
          "the change starts beyond both the old and the new line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto keys = brimmel::fuzz::keysOf({data, size});
  LineEditor editor;
  for (std::size_t i = 0; i < keys.size();) {
    const std::size_t lengthBefore = editor.text().size();
    if (keys[i].isBreak) {
      ++i;
      continue;
    }
    if (!LineEditor::isTyped(keys[i].key)) {
      (void)editor.apply(keys[i].key);
      ++i;
    } else {
      std::string batch;
      for (; i < keys.size() && !keys[i].isBreak && LineEditor::isTyped(keys[i].key); ++i) {
        batch.push_back(static_cast<char>(keys[i].key.code));
      }
      const LineEditor::Result result = editor.type(batch);
      require(result == LineEditor::Result::edited || result == LineEditor::Result::beep,
              "typing neither edited nor beeped");
      require(result == LineEditor::Result::beep || editor.text().size() >= batch.size(),
              "typed characters missing from the line");
    }
    checkEditor(editor, lengthBefore);
  }
  return 0;
}
