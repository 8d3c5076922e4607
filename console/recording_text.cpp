// The .brimrec text form: one line per fact, fields split by single spaces.
#include <array>
#include <charconv>
#include <cstdio>
#include <limits>

#include "console/recording.h"
#include "host/display.h"

namespace brimmel {

namespace {

// Shared by formatFirstLines and readRecording, so what is written and what is accepted on line
// one cannot drift apart.
constexpr std::string_view kMagic = "brimrec";

// The scan codes that some key gives, as inclusive ranges.
constexpr std::array<std::pair<int, int>, 15> kKnownScanCodes{{
    {15, 25},    // Shift+Tab, Alt+Q to Alt+P
    {30, 38},    // Alt+A to Alt+L
    {44, 50},    // Alt+Z to Alt+M
    {59, 68},    // F1 to F10
    {71, 73},    // Home, Up, Page Up
    {75, 75},    // Left
    {77, 77},    // Right
    {79, 113},   // End to Delete, then Shift, Ctrl and Alt with F1 to F10
    {115, 141},  // Ctrl navigation, Alt digits, F11 and F12 in all forms, Ctrl+Up
    {145, 148},  // Ctrl+Down, Ctrl+Insert, Ctrl+Delete, Ctrl+Tab
    {151, 153},  // Alt+Home, Alt+Up, Alt+Page Up
    {155, 155},  // Alt+Left
    {157, 157},  // Alt+Right
    {159, 163},  // Alt+End to Alt+Delete
    {165, 165},  // Alt+Tab
}};

// The position is the number kept in cursorShape: formatEntry indexes by it and readCursor stores
// it, so "half" stands for 2 both ways. Reordering the names would change what existing recordings
// mean.
constexpr std::array<std::string_view, 3> kShapeNames{"hidden", "underline", "half"};

// Pads with zeros to the width that readHex demands: 0xab with 6 digits gives "0000ab". The width
// is a minimum, so a caller must mask a value that could need more digits.
std::string hex(std::uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*x", digits, value);
  return text;
}

// A nonzero character code wins and gives "c65"; code 0 marks a key known by its scan code, such
// as "s72". readInput turns both forms back into keys.
std::string keyText(KeyPress key) {
  if (key.code != 0) return "c" + std::to_string(key.code);
  return "s" + std::to_string(static_cast<int>(key.scanCode));
}

// Gives at least one field, even for an empty line, so callers may use f[0] unchecked. Two spaces
// in a row give an empty field, which then fails the count or the number check of the line.
std::vector<std::string_view> fieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t space = line.find(' ', start);
    // At the last field `space` is npos, and npos minus start still exceeds what is left, so
    // substr takes the rest of the line.
    fields.push_back(line.substr(start, space - start));
    if (space == std::string_view::npos) return fields;
    start = space + 1;
  }
}

// Plain decimal digits only: no sign, no spaces, no overflow, and no
// leading zero, so that a number has one way of being written.
template <class Number>
bool readNumber(std::string_view text, Number& value) {
  // Twenty digits are enough for the largest 64-bit value, 18446744073709551615. "0" passes, "07"
  // does not.
  if (text.empty() || text.size() > 20 || (text.size() > 1 && text[0] == '0')) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  // Catches what the digit test cannot: a number too large for the type of `value`, such as 300
  // digits' worth cut to twenty or 99999999999 for an int.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

// Two digits of a time of day, 00 to 99.
bool readTwoDigits(std::string_view text, int& value) {
  if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9')
    return false;
  // "07" gives 0 * 10 + 7 = 7. readNumber cannot serve here because it refuses the leading zero.
  value = (text[0] - '0') * 10 + (text[1] - '0');
  return true;
}

bool readHex(std::string_view text, std::size_t digits, std::uint32_t& value) {
  // Exact length and lower case match what hex writes, so a value has one spelling. At most 8
  // digits are asked for, which fit in 32 bits.
  if (text.size() != digits) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return std::from_chars(text.data(), text.data() + text.size(), value, 16).ec == std::errc{};
}

// Reads the lines after the first two; each call reads one.
class EntryReader {
 public:
  explicit EntryReader(Recording& recording) : recording_(recording) {}

  // An empty string when the line is good.
  std::string read(std::string_view line) {
    const std::vector<std::string_view> f = fieldsOf(line);
    const std::string_view kind = f[0];
    // Each reader below checks its own field count before it touches f[1] and beyond.
    if (kind == "press" || kind == "down" || kind == "break") return readInput(f);
    if (kind == "time") return readTime(f);
    if (kind == "check") return readCheck(f);
    if (kind == "end") return readEnd(f);
    return "not a line of a recording: \"" + std::string(line.substr(0, 40)) + "\"";
  }

  bool ended() const { return ended_; }

 private:
  // Input, time and check lines share this one sequence. Equal stamps pass, since several things
  // may belong to one look: 5 after 5 is good, 4 after 5 is not.
  std::string stampInOrder(std::uint64_t look) {
    if (look < lastLook_) {
      return "stamp out of order: look " + std::to_string(look) + " after look " +
             std::to_string(lastLook_);
    }
    lastLook_ = look;
    return "";
  }

  // Covers input lines and the end line, the ones that carry a console time. Equal times are
  // allowed.
  std::string timeInOrder(Nanos at) {
    if (at < lastAt_) {
      return "stamp out of order: time " + std::to_string(at) + " after time " +
             std::to_string(lastAt_);
    }
    lastAt_ = at;
    return "";
  }

  std::string readInput(const std::vector<std::string_view>& f) {
    RecordedInput input;
    // The last branch takes whatever is left, which is right because read passes on just these
    // three kinds.
    input.kind = f[0] == "press"  ? InputKind::press
                 : f[0] == "down" ? InputKind::keyDownOnly
                                  : InputKind::breakKey;
    const std::size_t fields = input.kind == InputKind::press ? 4 : 3;
    if (f.size() != fields || !readNumber(f[1], input.look) || !readNumber(f[2], input.at)) {
      return "a bad " + std::string(f[0]) + " line";
    }
    if (input.kind == InputKind::press) {
      const std::string key =
          "key " + std::string(f[3].substr(0, 12)) + " is none a keyboard gives";
      int number = 0;
      // The length test comes first: substr(1) throws on an empty field, and a lone letter has no
      // number.
      if (f[3].size() < 2 || !readNumber(f[3].substr(1), number)) return key;
      // c0 is refused because code 0 means "no character" in keyText. For scan codes the 255 limit
      // must be tested before the cast: 328 would otherwise wrap to 72 and pass as Up.
      if (f[3][0] == 'c' && number >= 1 && number <= 255) {
        input.key = characterKey(static_cast<std::uint8_t>(number));
      } else if (f[3][0] == 's' && number <= 255 &&
                 isKnownScanCode(static_cast<std::uint8_t>(number))) {
        input.key = scanKey(static_cast<ScanCode>(number));
      } else {
        return key;
      }
    }
    if (std::string e = stampInOrder(input.look); !e.empty()) return e;
    if (std::string e = timeInOrder(input.at); !e.empty()) return e;
    recording_.entries.emplace_back(input);
    return "";
  }

  std::string readTime(const std::vector<std::string_view>& f) {
    RecordedTimeOfDay entry;
    const std::string_view t = f.size() == 3 ? f[2] : std::string_view{};
    LocalTime& time = entry.time;
    // The shape is "09:05:30.25": 11 characters, which is tested before t is indexed. The range
    // tests come last because readTwoDigits fills the values they look at; hundredths need none,
    // as two digits stop at 99.
    if (f.size() != 3 || !readNumber(f[1], entry.look) || t.size() != 11 || t[2] != ':' ||
        t[5] != ':' || t[8] != '.' || !readTwoDigits(t.substr(0, 2), time.hours) ||
        !readTwoDigits(t.substr(3, 2), time.minutes) ||
        !readTwoDigits(t.substr(6, 2), time.seconds) ||
        !readTwoDigits(t.substr(9, 2), time.hundredths) || time.hours > 23 || time.minutes > 59 ||
        time.seconds > 59) {
      return "a bad time line";
    }
    if (std::string e = stampInOrder(entry.look); !e.empty()) return e;
    recording_.entries.emplace_back(entry);
    return "";
  }

  std::string readCheck(const std::vector<std::string_view>& f) {
    Checkpoint check;
    CheckpointState& s = check.state;
    if (f.size() != 7 || !readNumber(f[1], check.number) || !readNumber(f[2], check.look) ||
        !readHex(f[3], 8, s.screen) || !readCursor(f[4], s) || !readHex(f[5], 6, s.seed) ||
        !readHex(f[6], 8, s.notes)) {
      return "a bad check line";
    }
    // Checkpoints count 1, 2, 3 without gaps, so a dropped or doubled line shows here. After two
    // good ones, checks_ is 2 and 3 must follow.
    if (check.number != checks_ + 1) {
      return "checkpoint " + std::to_string(check.number) + " where " +
             std::to_string(checks_ + 1) + " belongs";
    }
    if (std::string e = stampInOrder(check.look); !e.empty()) return e;
    ++checks_;
    recording_.entries.emplace_back(check);
    return "";
  }

  static bool readCursor(std::string_view text, CheckpointState& s) {
    const std::size_t first = text.find(',');
    // With no first comma the search starts at the end of the text and finds nothing, so the one
    // test below covers both missing commas.
    const std::size_t second = text.find(',', first == text.npos ? text.size() : first + 1);
    if (second == text.npos) return false;
    if (!readNumber(text.substr(0, first), s.cursorRow) ||
        !readNumber(text.substr(first + 1, second - first - 1), s.cursorColumn)) {
      return false;
    }
    const std::string_view shape = text.substr(second + 1);
    // For "12,81,hidden" the row is 12, the column 81 and the shape 0, which passes; column 82 is
    // refused.
    for (std::size_t i = 0; i < kShapeNames.size(); ++i) {
      if (shape == kShapeNames[i]) {
        s.cursorShape = static_cast<int>(i);
        // Column 81 is the past-the-end state.
        return s.cursorRow >= 1 && s.cursorRow <= kScreenRows && s.cursorColumn >= 1 &&
               s.cursorColumn <= kScreenColumns + 1;
      }
    }
    return false;
  }

  std::string readEnd(const std::vector<std::string_view>& f) {
    // Filled in place before the line is known to be good. That does no harm, as readRecording
    // returns the error and drops the recording.
    RecordingEnd& end = recording_.end;
    if (f.size() != 4 || f[1].empty() || !readNumber(f[2], end.timePlayed) ||
        !readNumber(f[3], end.pictures)) {
      return "a bad end line";
    }
    for (char c : f[1])
      if (!((c >= 'a' && c <= 'z') || c == '-')) return "a bad end line";
    // The play cannot end before the last recorded input.
    if (std::string e = timeInOrder(end.timePlayed); !e.empty()) return e;
    end.how = f[1];
    // Set once the whole line is good; readRecording uses it to refuse later lines and to notice a
    // missing end.
    ended_ = true;
    return "";
  }

  Recording& recording_;
  std::uint64_t lastLook_ = 0;
  Nanos lastAt_ = 0;
  std::uint64_t checks_ = 0;
  bool ended_ = false;
};

}  // namespace

bool isKnownScanCode(std::uint8_t scanCode) {
  // Both bounds are inclusive, and codes in the gaps are refused: 74 lies between 71-73 and 75.
  for (const auto& [first, last] : kKnownScanCodes)
    if (scanCode >= first && scanCode <= last) return true;
  return false;
}

std::string RecordingError::describe(std::string_view fileName) const {
  return std::string(fileName) + ":" + std::to_string(line) + ": " + message;
}

// `program` must hold no newline, and at most 192 characters, or readRecording will refuse its
// line.
std::string formatFirstLines(std::string_view program) {
  return std::string(kMagic) + " " + std::to_string(kRecordingFormatVersion) + "\nprogram " +
         std::string(program) + "\n";
}

std::string formatEntry(const RecordingEntry& entry) {
  if (const auto* input = std::get_if<RecordedInput>(&entry)) {
    // Indexed by the number of the InputKind, so the order here must follow the enum.
    static constexpr std::array<std::string_view, 3> kKinds{"press", "down", "break"};
    std::string line = std::string(kKinds[static_cast<int>(input->kind)]) + " " +
                       std::to_string(input->look) + " " + std::to_string(input->at);
    if (input->kind == InputKind::press) line += " " + keyText(input->key);
    return line + "\n";
  }
  if (const auto* time = std::get_if<RecordedTimeOfDay>(&entry)) {
    char text[16];
    // The remainders hold each part to two digits, so the text is 11 characters and its
    // terminator, within the 16.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", time->time.hours % 100,
                  time->time.minutes % 100, time->time.seconds % 100, time->time.hundredths % 100);
    return "time " + std::to_string(time->look) + " " + text + "\n";
  }
  // The last alternative left; std::get throws if the variant ever gains another one that is not
  // handled above.
  const Checkpoint& check = std::get<Checkpoint>(entry);
  const CheckpointState& s = check.state;
  // readHex wants exactly six digits for the seed, so higher bits are masked off: 0x1234567 is
  // written as "234567". The remainder on the shape keeps the index inside kShapeNames.
  return "check " + std::to_string(check.number) + " " + std::to_string(check.look) + " " +
         hex(s.screen, 8) + " " + std::to_string(s.cursorRow) + "," +
         std::to_string(s.cursorColumn) + "," +
         std::string(kShapeNames[static_cast<std::size_t>(s.cursorShape) % kShapeNames.size()]) +
         " " + hex(s.seed & 0xFFFFFF, 6) + " " + hex(s.notes, 8) + "\n";
}

// readEnd accepts `how` only as lower-case letters and hyphens, and not empty.
std::string formatEnd(const RecordingEnd& end) {
  return "end " + end.how + " " + std::to_string(end.timePlayed) + " " +
         std::to_string(end.pictures) + "\n";
}

// Walks the text line by line and stops at the first error, with `number` counting from 1 for the
// message. Lines one and two are handled here, the rest by the EntryReader, which appends to
// `recording` in file order.
std::variant<Recording, RecordingError> readRecording(std::string_view text) {
  Recording recording;
  EntryReader reader(recording);
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    ++number;
    const std::size_t newline = text.find('\n', start);
    // A line counts only with its newline, so a file cut in mid-line is caught even where the
    // remaining piece would read well.
    if (newline == std::string_view::npos) {
      if (number == 1) return RecordingError{1, "not a recording"};
      return RecordingError{number, "cut off: the last line has no end"};
    }
    const std::string_view line = text.substr(start, newline - start);
    start = newline + 1;
    if (number == 1) {
      const std::vector<std::string_view> f = fieldsOf(line);
      if (f.size() != 2 || f[0] != kMagic || !readNumber(f[1], recording.formatVersion) ||
          recording.formatVersion < 1) {
        return RecordingError{1, "not a recording"};
      }
      if (recording.formatVersion > kRecordingFormatVersion) {
        return RecordingError{1, "format version " + std::to_string(recording.formatVersion) +
                                     " is newer than this program reads (" +
                                     std::to_string(kRecordingFormatVersion) + ")"};
      }
    } else if (number == 2) {
      // The 200 includes the 8 characters of "program ", which are then cut off.
      if (!line.starts_with("program ") || line.size() > 200) {
        return RecordingError{2, "a bad program line"};
      }
      recording.program = line.substr(8);
    } else if (reader.ended()) {
      return RecordingError{number, "a line after the end line"};
    } else if (std::string error = reader.read(line); !error.empty()) {
      return RecordingError{number, error};
    }
  }
  if (number == 0) return RecordingError{1, "not a recording"};
  // Catches a file cut cleanly between two lines, which the newline test above cannot see.
  if (!reader.ended()) return RecordingError{number, "cut off: no end line"};
  return recording;
}

}  // namespace brimmel
