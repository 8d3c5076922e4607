#pragma once

#include <cstdio>
#include <string>
#include <variant>

#include "console/recording.h"

namespace brimmel {

// Reads and parses the recording at `path`; on failure, the one line to
// print: "brimmel: FILE:LINE: what is wrong" (or why the file cannot be read).
std::variant<Recording, std::string> loadRecording(const std::string& path);

// `brimmel --replay FILE --check`: replays FILE on the virtual host and
// prints the summary line on `out`, or the reader's one-line error on `err`.
// Returns the exit status: 0 replayed exactly, 1 departed, 2 not a good
// recording.
int checkRecording(const std::string& path, std::FILE* out, std::FILE* err);

}  // namespace brimmel
