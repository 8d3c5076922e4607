#include "console/music_string.h"

#include <optional>

#include "console/music_notation.h"

namespace brimmel {

namespace {

constexpr int kEnd = -1;

bool isDigit(int c) {
  return c >= '0' && c <= '9';
}
bool isLetter(int c) {
  return c >= 'A' && c <= 'Z';
}

// A sharp or flat reaches only the five notes between the letters: E#, B#,
// C- and F- would name another letter's note or leave the octave.
bool isBlackKey(int semitone) {
  return semitone == 1 || semitone == 3 || semitone == 6 || semitone == 8 || semitone == 10;
}

class Reader {
 public:
  Reader(std::string_view text, MusicSettings& settings, const EntrySink& sink)
      : text_(text), settings_(settings), sink_(sink) {}

  bool readAll() {
    while (peek() != kEnd) {
      if (!readCommand()) return false;
    }
    return true;
  }

 private:
  // The next character, blanks and tabs skipped, a to z read as A to Z;
  // kEnd at the end of the string.
  int peek() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
      ++pos_;
    if (pos_ == text_.size()) return kEnd;
    const int c = static_cast<unsigned char>(text_[pos_]);
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
  }
  int take() {
    const int c = peek();
    if (c != kEnd) ++pos_;
    return c;
  }
  bool skip(int c) {
    if (peek() != c) return false;
    ++pos_;
    return true;
  }

  bool readCommand() {
    const int c = take();
    switch (c) {
      case 'A':
      case 'B':
      case 'C':
      case 'D':
      case 'E':
      case 'F':
      case 'G':
        return readNote(c);
      case 'N':
        return readNoteNumber();
      case 'P':
        return readPause();
      case 'O':
        return readSetting(0, 6, settings_.octave);
      case 'L':
        return readSetting(1, 64, settings_.defaultLength);
      case 'T':
        return readSetting(32, 255, settings_.tempo);
      case '>':
        if (settings_.octave < 6) ++settings_.octave;
        return true;
      case '<':
        if (settings_.octave > 0) --settings_.octave;
        return true;
      case 'M':
        return readMode();
      default:
        // Anything else, "X" and bytes 128 to 255 included, is no command.
        return false;
    }
  }

  // Up to five digits, none giving 0. A fifth digit must end the string; a
  // ";" after the digits belongs to them.
  std::optional<int> readDigits() {
    // The "=" form, a number taken from the caller's variable, is not offered.
    if (peek() == '=') return std::nullopt;
    int value = 0;
    int count = 0;
    while (count < 5 && isDigit(peek())) {
      value = value * 10 + (take() - '0');
      ++count;
    }
    if (count == 5 && peek() != kEnd) return std::nullopt;
    skip(';');
    return value;
  }

  // The number of L, N, O, P or T: required, with any number of signs.
  std::optional<int> readNumber() {
    if (peek() == kEnd || isLetter(peek())) return std::nullopt;
    bool negative = false;
    while (peek() == '+' || peek() == '-') {
      if (take() == '-') negative = !negative;
    }
    if (peek() == kEnd) return std::nullopt;
    const auto digits = readDigits();
    if (!digits) return std::nullopt;
    return negative ? -*digits : *digits;
  }

  std::optional<int> readInRange(int low, int high) {
    const auto number = readNumber();
    if (!number || *number < low || *number > high) return std::nullopt;
    return number;
  }

  template <class Setting>
  bool readSetting(int low, int high, Setting& setting) {
    const auto value = readInRange(low, high);
    if (value) setting = static_cast<Setting>(*value);
    return value.has_value();
  }

  bool readMode() {
    switch (take()) {
      case 'N':
        settings_.articulation = Articulation::Normal;
        return true;
      case 'L':
        settings_.articulation = Articulation::Legato;
        return true;
      case 'S':
        settings_.articulation = Articulation::Staccato;
        return true;
      case 'F':
        settings_.mode = MusicMode::Foreground;
        return true;
      case 'B':
        settings_.mode = MusicMode::Background;
        return true;
      default:
        return false;
    }
  }

  // A note's own length: 1 to 64, 0 or none for the default length.
  std::optional<int> readLength() {
    const auto digits = readDigits();
    if (!digits || *digits > 64) return std::nullopt;
    return *digits == 0 ? settings_.defaultLength : *digits;
  }

  // The note's length in units with its dots; each dot adds half of what the
  // one before it added.
  std::optional<std::uint32_t> readDots(int length) {
    std::uint32_t units = noteUnits(settings_.tempo, length);
    std::uint32_t increment = units;
    while (skip('.')) {
      increment /= 2;
      units += increment;
      if (units > 65'535) return std::nullopt;
    }
    return units;
  }

  bool readNote(int letter) {
    // Semitones above C of the letters A to G.
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};
    int semitone = kSemitones[letter - 'A'];
    if (skip('#') || skip('+')) {
      ++semitone;
      if (!isBlackKey(semitone)) return false;
    } else if (skip('-')) {
      --semitone;
      if (!isBlackKey(semitone)) return false;
    }
    const auto length = readLength();
    if (!length) return false;
    return sound(noteFrequency(settings_.octave, semitone), *length);
  }

  bool readNoteNumber() {
    const auto number = readInRange(0, 84);
    if (!number) return false;
    // n takes every digit that follows it, so a length of its own can stand
    // only behind the ";" that ends n.
    const auto length = readLength();
    if (!length) return false;
    if (*number == 0) return pause(*length);
    const int index = *number - 1;
    return sound(noteFrequency(index / 12, index % 12), *length);
  }

  bool readPause() {
    const auto length = readInRange(0, 64);
    if (!length) return false;
    if (*length == 0) {
      while (skip('.')) {
      }
      return true;
    }
    return pause(*length);
  }

  bool sound(std::uint16_t frequency, int length) {
    const auto units = readDots(length);
    if (!units) return false;
    const NoteEntries entries = noteEntries(frequency, *units, settings_.articulation);
    sink_(entries.sound);
    if (entries.gap) sink_(*entries.gap);
    return true;
  }

  bool pause(int length) {
    const auto units = readDots(length);
    if (!units) return false;
    sink_(pauseEntry(*units));
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  MusicSettings& settings_;
  const EntrySink& sink_;
};

}  // namespace

bool readMusicString(std::string_view musicString, MusicSettings& settings, const EntrySink& sink) {
  return Reader(musicString, settings, sink).readAll();
}

}  // namespace brimmel
