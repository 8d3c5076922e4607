#include "host/export/wav_writer.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <span>
#include <vector>

#include "tests/host/export/played_game.h"

namespace brimmel::testing {
namespace {

// The samples the sound device is fed for `game`: 10 ms buffers asked for
// in step with the clock, each change posted by its time (as the player
// posts it, a latency before its samples are asked for), the bell rung
// before the buffer it falls in.
std::vector<std::int16_t> deviceSamples(const PlayedGame& game) {
  constexpr std::size_t kBuffer = 480;
  ToneRenderer renderer;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(nanosToSamples(game.end)));
  std::size_t tone = 0;
  std::size_t bell = 0;
  for (std::size_t from = 0; from < samples.size(); from += kBuffer) {
    const Nanos now = static_cast<Nanos>(from) * 1'000'000'000 / ToneRenderer::kSampleRate;
    const Nanos bufferEnd =
        static_cast<Nanos>(from + kBuffer) * 1'000'000'000 / ToneRenderer::kSampleRate;
    while (tone < game.tones.size() && game.tones[tone].at < bufferEnd)
      renderer.post(game.tones[tone++]);
    while (bell < game.bells.size() && game.bells[bell] < bufferEnd) {
      renderer.ringBell();
      ++bell;
    }
    const std::size_t count = std::min(kBuffer, samples.size() - from);
    renderer.render(std::span(samples).subspan(from, count), now + ToneRenderer::kLatency);
  }
  return samples;
}

std::vector<std::int16_t> readWav(const std::string& path, SF_INFO& format) {
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &format);
  EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
  if (file == nullptr) return {};
  std::vector<std::int16_t> samples(static_cast<std::size_t>(format.frames));
  EXPECT_EQ(sf_read_short(file, samples.data(), format.frames), format.frames);
  sf_close(file);
  return samples;
}

// A tone, and the bell on a buffer's first sample, where the device starts
// it too, ringing beside the tone and on past its end.
PlayedGame toneAndBell() {
  PlayedGame game;
  game.tones = {{.at = 100'000'000, .frequency = 440}, {.at = 310'000'000, .frequency = 0}};
  game.bells = {200'000'000};
  game.end = 600'000'000;
  return game;
}

struct Case {
  const char* name;
  PlayedGame (*game)();
};
void PrintTo(const Case& param, std::ostream* out) {
  *out << param.name;
}

class WavExport : public ::testing::TestWithParam<Case> {};

TEST_P(WavExport, HoldsTheSamplesTheDeviceIsFedFromTimeZeroToTheEnd) {
  const PlayedGame game = GetParam().game();
  const TemporaryFile file(std::string(GetParam().name) + ".wav");
  const std::string& path = file.path;
  WavWriter writer(path);
  feed(writer, game);

  SF_INFO format{};
  const std::vector<std::int16_t> samples = readWav(path, format);
  EXPECT_EQ(format.samplerate, 48'000);
  EXPECT_EQ(format.channels, 1);
  EXPECT_EQ(format.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  const std::vector<std::int16_t> expected = deviceSamples(game);
  ASSERT_EQ(samples.size(), expected.size());
  EXPECT_GT(std::count_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; }),
            0);
  std::size_t first = 0;
  while (first < samples.size() && samples[first] == expected[first])
    ++first;
  EXPECT_EQ(first, samples.size()) << "first differing sample";
}

INSTANTIATE_TEST_SUITE_P(Games, WavExport,
                         ::testing::Values(Case{"winning_game", [] { return winningGame(); }},
                                           Case{"tone_and_bell", toneAndBell}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WavExport, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
  try {
    WavWriter writer("/nonexistent-folder/game.wav");
    FAIL() << "opened";
  } catch (const ExportError& error) {
    EXPECT_NE(std::string(error.what()).find("/nonexistent-folder/game.wav"), std::string::npos);
  }
}

}  // namespace
}  // namespace brimmel::testing
