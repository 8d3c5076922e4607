#pragma once

// Reading tones back out of rendered or captured 48 kHz mono samples.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace brimmel::testing {

inline constexpr int kSamplesPerSecond = 48'000;

// A stretch of sound between silences: [begin, end) in samples.
struct Sound {
  std::int64_t begin = 0;
  std::int64_t end = 0;
};

// The sounds in `samples`: runs of samples above `threshold` in magnitude,
// split wherever at least `minSilence` samples in a row stay at or below it
// (a square wave passes zero in a sample or two, silence lasts).
std::vector<Sound> findSounds(std::span<const std::int16_t> samples, int threshold = 64,
                              int minSilence = 48);

// The frequency in [begin, end), from the zero crossings inside it, placed
// between samples by interpolation; 0 when fewer than three cross.
double frequencyBetween(std::span<const std::int16_t> samples, std::int64_t begin,
                        std::int64_t end);

// The amplitude of the `hertz` component of `samples` (a single-bin DFT over
// the whole span), in sample units.
double componentAmplitude(std::span<const std::int16_t> samples, double hertz);

// The largest step from one sample to the next in [begin, end).
int largestStep(std::span<const std::int16_t> samples, std::int64_t begin, std::int64_t end);

// A raw capture of native 16-bit samples, as SDL's disk driver writes it.
std::vector<std::int16_t> readSamples(const std::string& path);

}  // namespace brimmel::testing
