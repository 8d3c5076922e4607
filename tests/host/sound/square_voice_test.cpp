#include "host/sound/square_voice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/support/sound_analysis.h"

namespace brimmel {
namespace {

using testing::componentAmplitude;
using testing::frequencyBetween;
using testing::largestStep;

constexpr float kAmplitude = 8'192;
constexpr int kOneSecond = SquareVoice::kSampleRate;

// `count` samples of `voice`, appended to `out`.
void render(SquareVoice& voice, int count, std::vector<std::int16_t>& out) {
  for (int i = 0; i < count; ++i)
    out.push_back(static_cast<std::int16_t>(std::lround(voice.next())));
}

std::vector<std::int16_t> steadyTone(std::uint32_t hertz, int count) {
  SquareVoice voice(kAmplitude);
  voice.setFrequency(hertz);
  std::vector<std::int16_t> fadeIn;
  render(voice, SquareVoice::kRampSamples, fadeIn);
  std::vector<std::int16_t> out;
  render(voice, count, out);
  return out;
}

class SquareVoiceFrequency : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(SquareVoiceFrequency, SoundsExactlyTheWholeFrequencyAtAboutAQuarterOfFullScale) {
  const std::uint32_t hertz = GetParam();
  const std::vector<std::int16_t> out = steadyTone(hertz, kOneSecond);
  EXPECT_NEAR(frequencyBetween(out, 0, kOneSecond), hertz, hertz * 1e-4);
  int peak = 0;
  for (const std::int16_t sample : out)
    peak = std::max(peak, std::abs(int{sample}));
  EXPECT_GT(peak, 0.2 * 32'767);
  EXPECT_LT(peak, 0.33 * 32'767);
}

// The game's lowest tone, notes across the octaves, the top note, and tones
// above it that only the fundamental can carry.
INSTANTIATE_TEST_SUITE_P(Tones, SquareVoiceFrequency,
                         ::testing::Values(37u, 39u, 131u, 440u, 1319u, 4186u, 7902u, 9000u,
                                           15000u));

TEST(SquareVoice, StaysSilentForZeroAndForWhatTheSampleRateCannotCarry) {
  for (const std::uint32_t hertz : {0u, 24'000u, 32'767u}) {
    SquareVoice voice(kAmplitude);
    voice.setFrequency(hertz);
    std::vector<std::int16_t> out;
    render(voice, 4'800, out);
    EXPECT_EQ(largestStep(out, 0, 4'800), 0) << hertz;
    EXPECT_EQ(out.front(), 0) << hertz;
    EXPECT_TRUE(voice.silent()) << hertz;
  }
}

TEST(SquareVoice, FadesInAndOutWithoutAClickAndThenStaysSilent) {
  SquareVoice voice(kAmplitude);
  voice.setFrequency(100);
  std::vector<std::int16_t> out;
  // Ten periods and a quarter: the stop falls on a plateau, where a hard cut
  // would step by the full amplitude.
  render(voice, 10 * 480 + 120, out);
  voice.setFrequency(0);
  render(voice, 960, out);

  const int gentle = static_cast<int>(kAmplitude / 20);
  EXPECT_LE(largestStep(out, 0, 2 * SquareVoice::kRampSamples), gentle);
  const std::int64_t stop = 10 * 480 + 120;
  EXPECT_LE(largestStep(out, stop - 2, stop + 2 * SquareVoice::kRampSamples), gentle);
  EXPECT_GT(std::abs(out[stop - 1]), 0.9 * kAmplitude);
  // Gone within the ramp, and silent from then on.
  const auto faded = stop + SquareVoice::kRampSamples;
  EXPECT_EQ(largestStep(out, faded, static_cast<std::int64_t>(out.size())), 0);
  EXPECT_EQ(out[faded], 0);
  EXPECT_TRUE(voice.silent());
}

TEST(SquareVoice, KeepsItsPhaseAcrossAChangeOfFrequency) {
  SquareVoice voice(kAmplitude);
  voice.setFrequency(440);
  std::vector<std::int16_t> out;
  // 4,827 samples end a quarter period into a 440 Hz cycle, on a plateau.
  constexpr int kChange = 4'827;
  render(voice, kChange, out);
  voice.setFrequency(660);
  render(voice, 4'800, out);

  EXPECT_LE(largestStep(out, kChange - 3, kChange + 3), static_cast<int>(kAmplitude / 20));
  EXPECT_NEAR(frequencyBetween(out, 0, kChange), 440, 0.5);
  EXPECT_NEAR(frequencyBetween(out, kChange, kChange + 4'800), 660, 0.5);
}

TEST(SquareVoice, HighNotesFoldBackNoWhistle) {
  // A naive square at 7,040 Hz folds its fifth harmonic to 12,800 Hz and its
  // seventh to 1,280 Hz at a fifth and a seventh of the fundamental, 14 and
  // 17 dB down.
  const std::vector<std::int16_t> out = steadyTone(7'040, kOneSecond);
  const double fundamental = componentAmplitude(out, 7'040);
  for (const double alias : {12'800.0, 1'280.0}) {
    EXPECT_LT(componentAmplitude(out, alias), fundamental / 30) << alias;
  }
}

}  // namespace
}  // namespace brimmel
