// Recordings from arbitrary bytes: the reader, then, for what it accepts, the
// writer and the reader again, and a replay on the virtual host.
//
// The reader must give a recording or a one-line error with a line number
// in the file, for any bytes. What it accepts must read back the same once
// written, and must replay without a crash whatever its stamps and keys say.
#include "console/recording.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz/fuzz_check.h"
#include "replay/virtual_replay.h"

namespace {

using brimmel::fuzz::require;
using namespace brimmel;

// A replay of a recording that says it lasted longer costs the fuzzer too
// much simulated time.
constexpr Nanos kLongestReplayed = 20'000'000'000;

std::string written(const Recording& recording) {
  std::string text = formatFirstLines(recording.program);
  for (const RecordingEntry& entry : recording.entries)
    text += formatEntry(entry);
  return text + formatEnd(recording.end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto read = readRecording(text);
  if (const auto* error = std::get_if<RecordingError>(&read)) {
    require(error->line >= 1, "an error before the first line");
    require(error->message.find('\n') == std::string::npos, "an error of more than one line");
    return 0;
  }
  const Recording& recording = std::get<Recording>(read);
  require(written(recording) == text, "a recording that does not write back as it was read");
  if (recording.end.timePlayed <= kLongestReplayed) {
    const ReplayOutcome outcome = replayOnVirtualHost(recording);
    require(outcome.exact == outcome.departure.empty(), "an outcome both exact and departed");
  }
  return 0;
}
