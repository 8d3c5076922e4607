#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "host/key_sink.h"

namespace brimmel {

// What one key read from the terminal stands for on the PC keyboard: no code
// (a key going down that adds nothing to the queue), a key, Ctrl-Break, or
// the Pause key, which the terminal host keeps for itself.
struct TerminalKey {
  enum class Kind { none, key, breakKey, pause };
  Kind kind = Kind::none;
  KeyPress key;
  bool operator==(const TerminalKey&) const = default;
};

// Key codes this program binds itself: Esc followed by a letter or digit
// (what a terminal sends for Alt with that key) is kAltKeyBase plus the
// character; a Ctrl or Alt navigation key that the terminal description
// lacks is kBoundKeyBase plus its index in modifiedKeys(). Both lie far above
// the codes curses uses.
inline constexpr int kAltKeyBase = 0x4000;
inline constexpr int kBoundKeyBase = 0x4100;

// A navigation key with Ctrl or Alt: its extended terminfo name, the sequence
// xterm-like terminals send for it, and its PC scan code.
struct ModifiedKey {
  const char* terminfoName;
  const char* xtermSequence;
  ScanCode scanCode;
};
std::span<const ModifiedKey> modifiedKeys();

// The PC scan code of function key `number` as terminals number them: F1-F12
// are 1-12, and with Shift 13-24, with Ctrl 25-36, with Alt 49-60.
std::optional<ScanCode> functionKeyScanCode(int number);

// The characters that Alt combines with into a key of its own.
bool takesAlt(char character);

// Turns what curses reads (a character, or a key code) into a PC key.
class KeyTranslator {
 public:
  // A key code assigned while the program runs (extended terminfo keys get
  // theirs from curses at start-up) and the PC scan code it stands for.
  void addRuntimeKey(int keyCode, ScanCode scanCode) { runtimeKeys_[keyCode] = scanCode; }

  TerminalKey fromCharacter(char32_t character) const;
  TerminalKey fromKeyCode(int keyCode) const;

 private:
  std::unordered_map<int, ScanCode> runtimeKeys_;
};

// One thing curses read: a character or a key code.
struct RawInput {
  bool isKeyCode = false;
  std::uint32_t value = 0;
};

// The keys in a burst of input read at once. A sequence that the terminal
// sent for a key curses could not decode comes as Esc followed at once by
// '[' or 'O' and the sequence's bytes: it stands for one key without a code,
// never for Esc and typed characters. Resize notices are no keys at all.
std::vector<TerminalKey> translateBurst(std::span<const RawInput> burst,
                                        const KeyTranslator& translator);

}  // namespace brimmel
