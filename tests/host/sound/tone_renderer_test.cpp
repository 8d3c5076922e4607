#include "host/sound/tone_renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/sound_analysis.h"

namespace brimmel {
namespace {

using testing::findSounds;
using testing::frequencyBetween;
using testing::largestStep;
using testing::Sound;

constexpr Nanos kMs = 1'000'000;
constexpr Nanos kStart = 1'000 * kMs;  // the clock's time at the first render
constexpr std::int64_t kRamp = SquareVoice::kRampSamples;

// Where a change at `at` belongs when the first render came at kStart.
std::int64_t idealSample(Nanos at) {
  return (at - (kStart - ToneRenderer::kLatency)) * ToneRenderer::kSampleRate / 1'000'000'000;
}

// A renderer driven the way a sound device drives it: buffer after buffer,
// each rendered with the clock's time at the moment it is asked for. The
// device's sample clock runs at `rate` times the clock's speed.
class FakeDevice {
 public:
  explicit FakeDevice(double rate = 1.0, Nanos latency = ToneRenderer::kLatency)
      : rate_(rate),
        renderer_(std::make_unique<ToneRenderer>(ToneRenderer::kFullVolume, latency)) {}

  ToneRenderer& renderer() { return *renderer_; }
  const std::vector<std::int16_t>& samples() const { return samples_; }

  // The clock's time when the device asks for its next buffer, `jitter` off
  // its steady pace. The device's samples while the clock stood still do
  // not count.
  Nanos clockTime(Nanos jitter = 0) const {
    const std::size_t stillFor = stillSamples_ + (stillSince_ ? samples_.size() - *stillSince_ : 0);
    return kStart +
           static_cast<Nanos>(static_cast<double>(samples_.size() - stillFor) * 1e9 /
                              (ToneRenderer::kSampleRate * rate_)) +
           jitter;
  }

  // The clock and the sound stand still together, as time does for a
  // standstill, while the device goes on asking for samples.
  void standStill() {
    renderer_->suspend();
    stillSince_ = samples_.size();
  }
  void goOn() {
    stillSamples_ += samples_.size() - *stillSince_;
    stillSince_.reset();
    renderer_->resume();
  }

  void render(std::size_t count, Nanos jitter = 0) {
    const Nanos now = clockTime(jitter);
    const std::size_t from = samples_.size();
    samples_.resize(from + count);
    renderer_->render(std::span(samples_).subspan(from), now);
  }

  // Buffers of `sizes` (taken in turn) until the clock reaches `until`,
  // each asked for `jitter` (taken in turn) off the steady pace; each change
  // is posted as the clock reaches its time, as the player would post it.
  void playLive(const std::vector<ToneChange>& changes, Nanos until,
                const std::vector<std::size_t>& sizes = {480},
                const std::vector<Nanos>& jitter = {0}) {
    std::size_t next = 0;
    for (std::size_t i = 0; clockTime() < until; ++i) {
      const Nanos offPace = jitter[i % jitter.size()];
      while (next < changes.size() && changes[next].at <= clockTime(offPace)) {
        renderer_->post(changes[next++]);
      }
      render(sizes[i % sizes.size()], offPace);
    }
  }

 private:
  double rate_;
  std::size_t stillSamples_ = 0;           // the device's samples while the clock stood still
  std::optional<std::size_t> stillSince_;  // where the clock stands still now
  std::unique_ptr<ToneRenderer> renderer_;
  std::vector<std::int16_t> samples_;
};

// A tone, an octave jump straight into another, a long pause, and a note of
// three periods (about 5 ms).
const std::vector<ToneChange> kTune = {
    {.at = kStart, .frequency = 440},
    {.at = kStart + 50 * kMs, .frequency = 880},
    {.at = kStart + 100 * kMs, .frequency = 0},
    {.at = kStart + 2'100 * kMs, .frequency = 1'319},
    {.at = kStart + 2'100 * kMs + periodsToNanos(3), .frequency = 0},
};

struct DevicePattern {
  std::string name;
  std::vector<std::size_t> sizes;  // taken in turn
  std::vector<Nanos> jitter;       // taken in turn; the first render is on time
};

class RendererUnderDevice : public ::testing::TestWithParam<DevicePattern> {};

TEST_P(RendererUnderDevice, PutsEachChangeOnItsOwnSample) {
  const DevicePattern& pattern = GetParam();
  FakeDevice device;
  device.playLive(kTune, kTune.back().at + 100 * kMs, pattern.sizes, pattern.jitter);
  const auto& samples = device.samples();

  const std::vector<Sound> sounds = findSounds(samples);
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_NEAR(sounds[0].begin, idealSample(kTune[0].at), 1);
  EXPECT_NEAR(sounds[0].end, idealSample(kTune[2].at) + kRamp, 2);
  EXPECT_NEAR(sounds[1].begin, idealSample(kTune[3].at), 1);
  EXPECT_NEAR(sounds[1].end, idealSample(kTune[4].at) + kRamp, 2);

  const std::int64_t jump = idealSample(kTune[1].at);
  EXPECT_NEAR(frequencyBetween(samples, sounds[0].begin, jump), 440, 1);
  EXPECT_NEAR(frequencyBetween(samples, jump, idealSample(kTune[2].at)), 880, 1);
  EXPECT_NEAR(frequencyBetween(samples, sounds[1].begin, sounds[1].end), 1'319, 15);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, RendererUnderDevice,
    ::testing::Values(DevicePattern{"steady", {480}, {0}},
                      DevicePattern{"unevenBuffers", {1, 479, 1'000, 37, 403}, {0}},
                      // Two buffers asked for at once, the second 10 ms early.
                      DevicePattern{"pairedBuffers", {480}, {0, -10 * kMs}},
                      DevicePattern{"jittery", {480}, {0, 3 * kMs, -4 * kMs, 1 * kMs, -9 * kMs}}),
    [](const auto& info) { return info.param.name; });

TEST(ToneRenderer, AChangeThatArrivesLateSoundsAtOnce) {
  FakeDevice device;
  device.render(4'800);
  const std::int64_t arrival = static_cast<std::int64_t>(device.samples().size());
  ASSERT_LT(idealSample(kStart), arrival);
  device.renderer().post({.at = kStart, .frequency = 440});
  device.renderer().post({.at = kStart + 100 * kMs, .frequency = 0});
  device.render(9'600);
  const std::vector<Sound> sounds = findSounds(device.samples());
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_NEAR(sounds[0].begin, arrival, 1);
  // The late start does not drag the end along: it stays on its own sample.
  EXPECT_NEAR(sounds[0].end, idealSample(kStart + 100 * kMs) + kRamp, 2);
  // Both are counted, and the late one by how late it was.
  const ToneRenderer::Arrivals& arrivals = device.renderer().arrivals();
  EXPECT_EQ(arrivals.changes, 2u);
  EXPECT_EQ(arrivals.late, 1u);
  EXPECT_EQ(arrivals.worstLateSamples, arrival - idealSample(kStart));
}

// A device that asks early and in big blocks, as Web Audio does: a change
// posted 30 ms after its time still finds its samples unrendered where the
// latency is 50 ms, not where it is 20 ms.
TEST(ToneRenderer, ALongerLatencyGivesALateChangeItsOwnSample) {
  constexpr Nanos kPosted = 30 * kMs;
  for (const Nanos latency : {ToneRenderer::kLatency, 50 * kMs}) {
    FakeDevice device(1.0, latency);
    device.render(480);
    while (device.clockTime() < kStart + 10 * kMs + kPosted)
      device.render(480);
    device.renderer().post({.at = kStart + 10 * kMs, .frequency = 440});
    device.render(4'800);
    const bool late = device.renderer().arrivals().late != 0;
    EXPECT_EQ(late, latency < kPosted) << latency;
    EXPECT_EQ(device.renderer().arrivals().changes, 1u);
  }
}

TEST(ToneRenderer, FallsSilentWhileSuspendedAndGoesOnWithTheTuneAfterwards) {
  // 440 Hz for 100 ms, then 880 Hz for 100 ms; suspended 50 ms into the
  // first note for a second of the device's time.
  const std::vector<ToneChange> tune = {{.at = kStart, .frequency = 440},
                                        {.at = kStart + 100 * kMs, .frequency = 880},
                                        {.at = kStart + 200 * kMs, .frequency = 0}};
  FakeDevice device;
  for (const ToneChange& change : tune)
    device.renderer().post(change);
  while (device.clockTime() < kStart + 50 * kMs)
    device.render(480);
  const auto suspended = static_cast<std::int64_t>(device.samples().size());
  device.standStill();
  for (int buffer = 0; buffer < 100; ++buffer)
    device.render(480);
  const auto resumed = static_cast<std::int64_t>(device.samples().size());
  device.goOn();
  while (device.clockTime() < kStart + 300 * kMs)
    device.render(480);
  const auto& samples = device.samples();

  const std::vector<Sound> sounds = findSounds(samples);
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_NEAR(sounds[0].begin, idealSample(kStart), 1);
  // Faded out over the ramp, not cut off, and silent from then on.
  EXPECT_NEAR(sounds[0].end, suspended + kRamp, 2);
  EXPECT_EQ(largestStep(samples, suspended + kRamp, resumed), 0);
  EXPECT_EQ(samples[static_cast<std::size_t>(suspended + kRamp)], 0);
  EXPECT_NEAR(frequencyBetween(samples, sounds[0].begin, suspended), 440, 1);

  // The first note goes on for what was left of it, and the second comes at
  // its own spacing after it and lasts its whole length.
  const std::int64_t jump = resumed + idealSample(tune[1].at) - suspended;
  EXPECT_NEAR(sounds[1].begin, resumed, 1);
  EXPECT_NEAR(sounds[1].end, jump + idealSample(tune[2].at) - idealSample(tune[1].at) + kRamp, 2);
  EXPECT_NEAR(frequencyBetween(samples, resumed + kRamp, jump), 440, 1);
  EXPECT_NEAR(frequencyBetween(samples, jump, sounds[1].end - kRamp), 880, 1);
}

// How long after the device asked, in ms, a tone begins that the player
// starts right then, after `silence` of quiet on a device that runs at
// `rate`.
double delayAfterQuiet(double rate, Nanos silence) {
  FakeDevice device(rate);
  while (device.clockTime() < kStart + silence)
    device.render(480);
  const auto asked = static_cast<std::int64_t>(device.samples().size());
  device.renderer().post({.at = device.clockTime(), .frequency = 440});
  device.render(9'600);
  const std::vector<Sound> sounds = findSounds(device.samples());
  if (sounds.size() != 1) return -1;
  return static_cast<double>(sounds[0].begin - asked) * 1'000 / ToneRenderer::kSampleRate;
}

TEST(ToneRenderer, FollowsADeviceClockThatWandersWhileNothingSounds) {
  // Left alone, 5 s of a device 2 % off would move the tone 100 ms.
  for (const double rate : {0.98, 1.02}) {
    const double delay = delayAfterQuiet(rate, 5'000 * kMs);
    EXPECT_GE(delay, 20.0 - 5 - 1) << rate;
    EXPECT_LE(delay, 20.0 + 50 + 1) << rate;
  }
  EXPECT_NEAR(delayAfterQuiet(1.0, 5'000 * kMs), 20.0, 0.05);
}

TEST(ToneRenderer, KeepsATuneInStepOnADeviceThatWanders) {
  // Eighty notes of 45 ms with 7 ms gaps, on a device 3 % slow: by the end
  // it lags the clock by 125 ms, yet the mapping holds still under the tune.
  std::vector<ToneChange> tune;
  for (int note = 0; note < 80; ++note) {
    const Nanos begin = kStart + 100 * kMs + note * 52 * kMs;
    tune.push_back({.at = begin, .frequency = note % 2 == 0 ? 440u : 660u});
    tune.push_back({.at = begin + 45 * kMs, .frequency = 0});
  }
  FakeDevice device(0.97);
  device.playLive(tune, tune.back().at + 200 * kMs);
  const std::vector<Sound> sounds = findSounds(device.samples());
  ASSERT_EQ(sounds.size(), 80u);
  for (std::size_t note = 0; note < sounds.size(); ++note) {
    const std::int64_t spacing = idealSample(tune[2 * note].at) - idealSample(tune[0].at);
    EXPECT_NEAR(sounds[note].begin - sounds[0].begin, spacing, 1) << note;
  }
}

TEST(ToneRenderer, RingsTheBellBesideTheToneWithoutMovingIt) {
  FakeDevice both;
  FakeDevice toneOnly;
  FakeDevice bellOnly;
  for (FakeDevice* device : {&both, &toneOnly}) {
    for (const ToneChange& change : kTune)
      device->renderer().post(change);
  }
  for (int buffer = 0; buffer < 300; ++buffer) {
    // Rung while the first tone sounds, and again during the pause.
    if (buffer == 3 || buffer == 100) {
      both.renderer().ringBell();
      bellOnly.renderer().ringBell();
    }
    for (FakeDevice* device : {&both, &toneOnly, &bellOnly})
      device->render(480);
  }

  int largestDifference = 0;
  for (std::size_t i = 0; i < both.samples().size(); ++i) {
    const int sum = toneOnly.samples()[i] + bellOnly.samples()[i];
    largestDifference = std::max(largestDifference, std::abs(both.samples()[i] - sum));
  }
  EXPECT_LE(largestDifference, 1);

  const std::vector<Sound> beeps = findSounds(bellOnly.samples());
  ASSERT_EQ(beeps.size(), 2u);
  for (const Sound& beep : beeps) {
    EXPECT_NEAR(beep.end - beep.begin, ToneRenderer::kBellSamples + kRamp, 4);
    EXPECT_NEAR(frequencyBetween(bellOnly.samples(), beep.begin, beep.end), 800, 1);
  }
  EXPECT_NEAR(beeps[0].begin, 3 * 480, 2);
  EXPECT_NEAR(beeps[1].begin, 100 * 480, 2);
}

// The tune with the bell rung at its start, rendered at `volume` by a
// device on a steady pace.
std::vector<std::int16_t> tuneAndBellAt(int volume) {
  ToneRenderer renderer(volume);
  for (const ToneChange& change : kTune)
    renderer.post(change);
  renderer.ringBell();
  std::vector<std::int16_t> samples(ToneRenderer::kSampleRate / 2);
  for (std::size_t from = 0; from < samples.size(); from += 480) {
    const Nanos now = kStart + static_cast<Nanos>(from) * 1'000'000'000 / ToneRenderer::kSampleRate;
    renderer.render(std::span(samples).subspan(from, 480), now);
  }
  return samples;
}

TEST(ToneRenderer, ScalesToneAndBellTogetherWithTheVolume) {
  const std::vector<std::int16_t> full = tuneAndBellAt(ToneRenderer::kFullVolume);
  int peak = 0;
  for (const std::int16_t sample : full)
    peak = std::max(peak, std::abs(static_cast<int>(sample)));
  ASSERT_GT(peak, ToneRenderer::kAmplitude * 1.5) << "tone and bell sound together";

  for (const int volume : {50, 7, 0}) {
    const std::vector<std::int16_t> quieter = tuneAndBellAt(volume);
    int largestError = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
      const double expected = full[i] * volume / 100.0;
      largestError = std::max(largestError, static_cast<int>(std::abs(quieter[i] - expected)));
    }
    EXPECT_LE(largestError, 1) << "volume " << volume;
  }
}

}  // namespace
}  // namespace brimmel
