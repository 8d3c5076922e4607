#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/export/export_writer.h"
#include "host/sound/tone_renderer.h"

struct sf_private_tag;

namespace brimmel {

// The game's sound as a WAV file (48 kHz, mono, 16-bit): the tone changes
// and bells go through the very renderer that feeds the sound device, as a
// device would ask for its samples, so the file holds the device's samples
// from the console's time 0, one for one. The bell, which a device starts
// at its next buffer, starts here on its own sample.
class WavWriter final : public ExportWriter {
 public:
  // Opens `path` for writing; throws ExportError when it cannot.
  explicit WavWriter(const std::string& path);
  ~WavWriter() override;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  void tone(const ToneChange& change) override;
  void bell(Nanos at) override;
  void finish(Nanos end) override;

  std::int64_t samplesWritten() const { return rendered_; }

 private:
  // Renders and writes every sample before the one `at` falls on.
  void renderUntil(Nanos at);

  std::string path_;
  sf_private_tag* file_ = nullptr;
  ToneRenderer renderer_;
  std::int64_t rendered_ = 0;
  std::vector<std::int16_t> buffer_;
};

}  // namespace brimmel
