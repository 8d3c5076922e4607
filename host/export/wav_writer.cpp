#include "host/export/wav_writer.h"

#include <sndfile.h>

#include <algorithm>
#include <span>

namespace brimmel {
namespace {

// Samples rendered at a time: a device's buffer of 10 ms.
constexpr std::int64_t kBufferSamples = ToneRenderer::kSampleRate / 100;

// The clock's time of sample `sample`, rounded down: nanosToSamples gives the
// sample back, so the renderer finds the file's "device" exactly in step.
Nanos timeOfSample(std::int64_t sample) {
  return static_cast<Nanos>(static_cast<WideInt>(sample) * 1'000'000'000 /
                            ToneRenderer::kSampleRate);
}

}  // namespace

WavWriter::WavWriter(const std::string& path)
    : path_(path), buffer_(static_cast<std::size_t>(kBufferSamples)) {
  SF_INFO format{};
  format.samplerate = ToneRenderer::kSampleRate;
  format.channels = 1;
  format.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  file_ = sf_open(path.c_str(), SFM_WRITE, &format);
  if (file_ == nullptr) throw ExportError(path + ": " + sf_strerror(nullptr));
}

WavWriter::~WavWriter() {
  if (file_ != nullptr) sf_close(file_);
}

void WavWriter::tone(const ToneChange& change) {
  // Rendered up to its sample first, so the renderer's ring never fills
  // however many changes a stretch holds; the change lands on its own sample
  // all the same.
  renderUntil(change.at);
  renderer_.post(change);
}

void WavWriter::bell(Nanos at) {
  renderUntil(at);
  renderer_.ringBell();
}

void WavWriter::finish(Nanos end) {
  renderUntil(end);
  const int status = sf_close(file_);
  file_ = nullptr;
  if (status != 0) throw ExportError(path_ + ": " + sf_error_number(status));
}

void WavWriter::renderUntil(Nanos at) {
  const std::int64_t end = nanosToSamples(at);
  while (rendered_ < end) {
    const auto count = static_cast<std::size_t>(std::min(kBufferSamples, end - rendered_));
    const std::span<std::int16_t> samples(buffer_.data(), count);
    // The device asks for its samples a latency ahead of the clock, so the
    // renderer maps the clock's time 0 to the file's first sample.
    renderer_.render(samples, ToneRenderer::kLatency + timeOfSample(rendered_));
    if (sf_write_short(file_, samples.data(), static_cast<sf_count_t>(count)) !=
        static_cast<sf_count_t>(count)) {
      throw ExportError(path_ + ": " + sf_strerror(file_));
    }
    rendered_ += static_cast<std::int64_t>(count);
  }
}

}  // namespace brimmel
