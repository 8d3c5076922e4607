#pragma once

#include <cstdint>

namespace brimmel {

// One square-wave voice, rendered sample by sample at 48 kHz. The wave is
// band-limited (PolyBLEP edges, a plain sine once only the fundamental lies
// below the Nyquist frequency) so high notes do not alias into a whistle; the
// phase runs on across frequency changes, and the voice fades in and out over
// a short ramp, so neither a change nor a start or stop clicks.
class SquareVoice {
 public:
  static constexpr int kSampleRate = 48'000;
  // 2 ms: long enough to take the click out of a start or stop, short against
  // the shortest silent gap between notes (about 7 ms).
  static constexpr int kRampSamples = 96;

  // `amplitude`: the height of the square's plateaus in sample units.
  explicit SquareVoice(float amplitude) : amplitude_(amplitude) {}

  // Sounds exactly `hertz` from the next sample on. 0, and anything at or
  // above the Nyquist frequency (which no sample rate of 48 kHz can carry),
  // fades the voice out at the pitch it had.
  void setFrequency(std::uint32_t hertz);

  // The next sample.
  float next();

  // Faded out completely: every further sample is 0 until setFrequency.
  bool silent() const { return !on_ && level_ == 0; }

 private:
  float amplitude_;
  double phase_ = 0;  // in cycles, [0, 1)
  double step_ = 0;   // cycles per sample
  bool on_ = false;
  int level_ = 0;  // position on the fade ramp, 0 to kRampSamples
};

}  // namespace brimmel
