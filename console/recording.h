#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/clock.h"
#include "host/key_sink.h"
#include "host/local_time.h"

namespace brimmel {

// A kept game: everything that came into the game from outside, each stamped
// with the point of the game's own progress where it came, checkpoints of
// what the game showed and held, and how the game ended. docs/recording.md
// describes the text form that readRecording and the Recorder share.
//
// The stamp is a look: the console counts each call by which the game looks
// at its input (each poll, each wait for a key, each key-taking step of line
// input, each discard of pending keys, each tune or tone, which sees a stop
// request, and each reading of the time of day). An input stamped n came
// after look n began and before look n+1 began; if look n was a wait, the
// input came while it waited. The console time beside it is only for
// showing each picture when it first came; exactness rests on the look.

inline constexpr int kRecordingFormatVersion = 1;

enum class InputKind : std::uint8_t { press, keyDownOnly, breakKey };

struct RecordedInput {
  std::uint64_t look = 0;
  Nanos at = 0;  // console time when the key came
  InputKind kind = InputKind::press;
  KeyPress key;  // for a press only
  bool operator==(const RecordedInput&) const = default;
};

struct RecordedTimeOfDay {
  std::uint64_t look = 0;
  LocalTime time;
};

// What a player sees and what the game holds unseen, at the start of a look.
struct CheckpointState {
  std::uint32_t screen = 0;  // hash of the 2,000 cells: codes and attributes
  int cursorRow = 1;
  int cursorColumn = 1;
  int cursorShape = 0;      // CursorShape as a number
  std::uint32_t seed = 0;   // the game's random seed
  std::uint32_t notes = 0;  // hash of every entry the game has queued so far
  bool operator==(const CheckpointState&) const = default;
};

struct Checkpoint {
  std::uint64_t number = 0;  // 1, 2, 3, ... in the file's order
  std::uint64_t look = 0;
  CheckpointState state;
};

// How a recording ends: the program's own end, or what ended it from outside.
struct RecordingEnd {
  std::string how;  // "program", "interrupted", "terminated", "hangup", "display-lost", ...
  Nanos timePlayed = 0;
  std::uint64_t pictures = 0;
};

using RecordingEntry = std::variant<RecordedInput, RecordedTimeOfDay, Checkpoint>;

struct Recording {
  int formatVersion = kRecordingFormatVersion;
  std::string program;                  // "brimmel 0.1.0"
  std::vector<RecordingEntry> entries;  // in look order, as written
  RecordingEnd end;
};

// The first fault of a file that is not a whole, well-formed recording.
struct RecordingError {
  int line = 0;  // 1-based
  std::string message;
  // "FILE:LINE: MESSAGE", the one line the program prints.
  std::string describe(std::string_view fileName) const;
};

// Reads the text of a .brimrec file. Any bytes give either a recording or
// the first fault: not a recording, a newer format, a cut-off file (no end
// line, or a last line without its newline), a stamp out of order, a key no
// keyboard gives, or a line that is none of the recording's lines.
std::variant<Recording, RecordingError> readRecording(std::string_view text);

// The text lines, each ending in a newline, that the Recorder writes.
std::string formatFirstLines(std::string_view program);
std::string formatEntry(const RecordingEntry& entry);
std::string formatEnd(const RecordingEnd& end);

// True for the scan codes of keys that a keyboard gives.
bool isKnownScanCode(std::uint8_t scanCode);

}  // namespace brimmel
