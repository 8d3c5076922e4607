/*
 * Turns a recording file into a parsed Recording or a one-line message, and runs the fast
 * comparison on the virtual host. The real-time replay loads through the same function, so a bad
 * file is reported alike in both.
 */
#include "replay/replay_check.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "replay/virtual_replay.h"

namespace brimmel {

std::variant<Recording, std::string> loadRecording(const std::string& path) {
  // Binary mode gives the parser the file's bytes as they are, without line-end conversion.
  std::ifstream file(path, std::ios::binary);
  if (!file) return "brimmel: cannot read " + path + ": " + std::strerror(errno);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return "brimmel: cannot read " + path + ": " + std::strerror(errno);
  auto read = readRecording(text);
  if (auto* error = std::get_if<RecordingError>(&read)) return "brimmel: " + error->describe(path);
  // Moved out of the variant, so that the parsed recording is not copied.
  return std::get<Recording>(std::move(read));
}

int checkRecording(const std::string& path, std::FILE* out, std::FILE* err) {
  const auto loaded = loadRecording(path);
  if (const auto* error = std::get_if<std::string>(&loaded)) {
    std::fprintf(err, "%s\n", error->c_str());
    return 2;
  }
  const ReplayOutcome outcome = replayOnVirtualHost(std::get<Recording>(loaded));
  std::fprintf(out, "%s\n", outcome.summary().c_str());
  // A departure is a result and not an error: its summary has gone to `out`, and the status tells
  // it apart.
  return outcome.exact ? 0 : 1;
}

}  // namespace brimmel
