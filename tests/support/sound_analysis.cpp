/*
 * Measures 16-bit samples held in memory: where they sound, how fast they cross zero, how strong
 * one frequency is and how sharply they jump. The functions share no state. Ranges are sample
 * indices, so the bounds findSounds returns can go straight to frequencyBetween or largestStep.
 */
#include "tests/support/sound_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>

namespace brimmel::testing {

std::vector<Sound> findSounds(std::span<const std::int16_t> samples, int threshold,
                              int minSilence) {
  std::vector<Sound> sounds;
  for (std::int64_t i = 0; i < static_cast<std::int64_t>(samples.size()); ++i) {
    if (std::abs(samples[i]) <= threshold) continue;
    // A quiet run too short for a silence belongs to the sound before it.
    if (sounds.empty() || i - sounds.back().end >= minSilence) sounds.push_back({.begin = i});
    // The end is exclusive: after a loud sample 10 it is 11, so with minSilence 48 a loud sample
    // 58 extends the sound and 59 starts another.
    sounds.back().end = i + 1;
  }
  return sounds;
}

double frequencyBetween(std::span<const std::int16_t> samples, std::int64_t begin,
                        std::int64_t end) {
  double first = 0;
  double last = 0;
  int crossings = 0;
  for (std::int64_t i = std::max<std::int64_t>(begin, 0) + 1;
       i < std::min<std::int64_t>(end, static_cast<std::int64_t>(samples.size())); ++i) {
    const double a = samples[i - 1];
    const double b = samples[i];
    if ((a < 0) == (b < 0)) continue;
    // The signs differ here, so a - b is never zero; -100 followed by 300 crosses a quarter of the
    // way along.
    const double at = static_cast<double>(i - 1) + a / (a - b);
    if (crossings == 0) first = at;
    last = at;
    ++crossings;
  }
  if (crossings < 3) return 0;
  // Neighbouring crossings lie half a period apart: three spread over 48 samples make one period,
  // 1000 Hz.
  return (crossings - 1) / 2.0 * kSamplesPerSecond / (last - first);
}

double componentAmplitude(std::span<const std::int16_t> samples, double hertz) {
  const double w = 2 * std::numbers::pi * hertz / kSamplesPerSecond;
  double re = 0;
  double im = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    re += samples[i] * std::cos(w * static_cast<double>(i));
    im -= samples[i] * std::sin(w * static_cast<double>(i));
  }
  // Doubled because a real tone puts only half its amplitude into this bin.
  return 2 * std::hypot(re, im) / static_cast<double>(samples.size());
}

// Unlike frequencyBetween, this doesn't clamp the range, which must lie within the samples.
int largestStep(std::span<const std::int16_t> samples, std::int64_t begin, std::int64_t end) {
  int largest = 0;
  for (std::int64_t i = begin + 1; i < end; ++i) {
    largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
  }
  return largest;
}

std::vector<std::int16_t> readSamples(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
  // The division drops an odd last byte; an unreadable file gives no samples.
  std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
  std::copy_n(bytes.data(), samples.size() * sizeof(std::int16_t),
              reinterpret_cast<char*>(samples.data()));
  return samples;
}

}  // namespace brimmel::testing
