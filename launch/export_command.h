#pragma once

#include <cstdio>
#include <string>

namespace brimmel {

// What `brimmel --export OUT --from FILE` was asked for.
struct ExportRequest {
  std::string output;     // OUT: its extension picks the format
  std::string recording;  // FILE: the .brimrec to replay
  int scale = 1;          // the GIF's pixels, scale by scale
};

// Replays the recording on the virtual host into the export's writer, with
// a progress bar on `err` while it takes more than a second (where `err` is
// a terminal), and ends with one line on `out`: what was written, its size,
// the pictures and the time played. Returns the exit status: 0 once the
// whole recording has replayed exactly into the file; 2, with one line on
// `err`, for a name of no export format or a FILE that cannot be read or is
// not a recording; 1, with one line, for a file that cannot be written, or
// a replay that departed from its recording (the file then holds the game
// up to the departure).
int runExport(const ExportRequest& request, std::FILE* out, std::FILE* err);

}  // namespace brimmel
