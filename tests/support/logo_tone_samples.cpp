// Writes the logo's first seconds of sound twice over, for the tone
// worklet's test: the tone changes as the page posts them to its worklet
// (stamped with their audio frames by FrameStamps, on an audio whose frame 0
// comes with the first change), and the samples the tone renderer makes of
// the same changes behind a sound device, as 16-bit numbers.
//   logo_tone_samples SECONDS MESSAGES.json SAMPLES.s16
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/game.h"
#include "host/browser/frame_stamps.h"
#include "host/sound/tone_renderer.h"
#include "tests/support/virtual_console.h"

namespace {

using brimmel::Nanos;
using brimmel::ToneChange;

constexpr Nanos kNanosPerSecond = 1'000'000'000;

// The logo's tone changes from its start until `seconds` after its first.
std::vector<ToneChange> logoTones(Nanos seconds) {
  brimmel::testing::VirtualConsole machine;
  brimmel::Game game{machine.console, {}};
  machine.host.typeAt(seconds * kNanosPerSecond, "x");  // the logo ends after that cycle
  machine.host.onShow([&](const brimmel::ScreenImage& image) {
    if (image.at(1, 26).code != 'T') return false;  // "The Saga Of Brimmel"
    machine.host.typeAt(machine.host.now(), " ");
    return true;
  });
  brimmel::runOpening(game);
  std::vector<ToneChange> tones;
  for (const ToneChange& change : machine.host.tones()) {
    if (tones.empty() || change.at < tones.front().at + seconds * kNanosPerSecond) {
      tones.push_back(change);
    }
  }
  return tones;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: logo_tone_samples SECONDS MESSAGES.json SAMPLES.s16\n");
    return 2;
  }
  const Nanos seconds = std::atoi(argv[1]);
  const std::vector<ToneChange> tones = logoTones(seconds);
  if (tones.empty()) {
    std::fprintf(stderr, "logo_tone_samples: the logo sounded nothing\n");
    return 1;
  }
  const Nanos first = tones.front().at;

  // As the page stamps them: each posted at its own time, on an audio whose
  // frames run with the clock from the first change on.
  brimmel::FrameStamps stamps;
  std::string json = "[";
  for (const ToneChange& change : tones) {
    const std::int64_t frame = brimmel::nanosToSamples(change.at - first);
    const std::int64_t stamp = stamps.tone(change.at, change.frequency, change.at, frame);
    if (json.size() > 1) json += ',';
    json += "{\"at\":" + std::to_string(stamp) +
            ",\"frequency\":" + std::to_string(change.frequency) + "}";
  }
  json += "]\n";

  // As a sound device plays them: every change posted by the first render,
  // which comes with the first change, and the device keeping the clock's
  // pace to the sample.
  brimmel::ToneRenderer renderer(brimmel::ToneRenderer::kFullVolume,
                                 brimmel::FrameStamps::kLatency);
  for (const ToneChange& change : tones)
    renderer.post(change);
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds) *
                                    brimmel::ToneRenderer::kSampleRate);
  constexpr std::size_t kBuffer = 480;
  for (std::size_t from = 0; from < samples.size(); from += kBuffer) {
    const Nanos now =
        first + static_cast<Nanos>(from) * kNanosPerSecond / brimmel::ToneRenderer::kSampleRate;
    renderer.render(std::span<std::int16_t>(samples).subspan(from, kBuffer), now);
  }

  std::FILE* messages = std::fopen(argv[2], "w");
  std::FILE* out = std::fopen(argv[3], "wb");
  if (messages == nullptr || out == nullptr) return 1;
  const bool written =
      std::fputs(json.c_str(), messages) >= 0 &&
      std::fwrite(samples.data(), sizeof samples[0], samples.size(), out) == samples.size();
  return std::fclose(messages) == 0 && std::fclose(out) == 0 && written ? 0 : 1;
}
