#pragma once

#include <cstdio>
#include <string>

#include "host/export/export_writer.h"
#include "host/export/terminal_frames.h"

namespace brimmel {

// The pictures as an asciicast version 2 file, the terminal recorder's
// format that its players show: a header line for an 80 by 25 terminal,
// then each picture's terminal text (TerminalFrames, in the PC's exact
// colours) as one output event at its console time. The file is written
// as the pictures come; only the header waits for the end, which gives its
// duration, so the events gather in memory until then.
class CastWriter final : public ExportWriter {
 public:
  // Opens `path` for writing; throws ExportError when it cannot.
  explicit CastWriter(const std::string& path);
  ~CastWriter() override;
  CastWriter(const CastWriter&) = delete;
  CastWriter& operator=(const CastWriter&) = delete;

  void picture(Nanos at, const ScreenImage& image) override;
  void finish(Nanos end) override;

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  TerminalFrames frames_{ColourDepth::exact};
  std::string events_;
};

// `text` as a JSON string, quotes included: UTF-8 as it is, the controls
// and the two characters JSON reserves escaped.
std::string jsonString(const std::string& text);

// Seconds as a JSON number with six decimals, the recorder's own precision.
std::string castSeconds(Nanos at);

}  // namespace brimmel
