#include "host/sound/square_voice.h"

#include <cmath>
#include <numbers>

namespace brimmel {

namespace {

// The polynomial correction that turns a unit step of the naive square at
// phase 0 into a band-limited one; `t` is the phase and `dt` the step per
// sample, both in cycles.
double polyBlep(double t, double dt) {
  if (t < dt) {
    const double x = t / dt;
    return x + x - x * x - 1;
  }
  if (t > 1 - dt) {
    const double x = (t - 1) / dt;
    return x * x + x + x + 1;
  }
  return 0;
}

double bandLimitedSquare(double phase, double dt) {
  // From a third of the Nyquist frequency up even the third harmonic would
  // fold back, and the band-limited square is its fundamental alone.
  if (6 * dt >= 1) return 4 / std::numbers::pi * std::sin(2 * std::numbers::pi * phase);
  const double naive = phase < 0.5 ? 1 : -1;
  double falling = phase + 0.5;
  if (falling >= 1) falling -= 1;
  return naive + polyBlep(phase, dt) - polyBlep(falling, dt);
}

}  // namespace

void SquareVoice::setFrequency(std::uint32_t hertz) {
  if (hertz == 0 || 2 * hertz >= kSampleRate) {
    on_ = false;
    return;
  }
  on_ = true;
  step_ = static_cast<double>(hertz) / kSampleRate;
}

float SquareVoice::next() {
  if (on_ && level_ < kRampSamples) ++level_;
  if (!on_ && level_ > 0) --level_;
  if (level_ == 0) return 0;
  const double value = bandLimitedSquare(phase_, step_) * level_ / kRampSamples;
  phase_ += step_;
  if (phase_ >= 1) phase_ -= 1;
  return static_cast<float>(value * amplitude_);
}

}  // namespace brimmel
