// The tone worklet's own WebAssembly module: the tone synth alone, built
// with no runtime and no imports, so that the worklet instantiates it from
// bytes the page hands over. The worklet posts each stamped change and bell
// as it arrives and renders every quantum itself.
#include <cstdint>
#include <new>
#include <span>

#include "host/sound/tone_renderer.h"
#include "host/sound/tone_synth.h"

namespace {

// Longer than any quantum a browser renders at once.
constexpr int kMostSamples = 1024;

alignas(brimmel::ToneSynth) unsigned char synthStorage[sizeof(brimmel::ToneSynth)];
brimmel::ToneSynth* synth = nullptr;
std::int16_t samples[kMostSamples];
float floats[kMostSamples];

}  // namespace

extern "C" {

// A synth afresh, at full volume (the page's gain sets the volume), its
// sample 0 being the worklet's first rendered frame.
__attribute__((export_name("tone_start"))) void tone_start() {
  synth = new (synthStorage) brimmel::ToneSynth(brimmel::ToneRenderer::kAmplitude);
}

// A tone change to `frequency` (0 for silence) on `sample`; a bell rings
// its beep there where `bell` is 1. 0 where the synth had no room.
__attribute__((export_name("tone_post"))) int tone_post(double sample, std::uint32_t frequency,
                                                        int bell) {
  return synth->post({.sample = static_cast<std::int64_t>(sample),
                      .frequency = frequency,
                      .bell = bell != 0})
             ? 1
             : 0;
}

// The next `count` samples (at most kMostSamples), as floats from -1 to 1.
__attribute__((export_name("tone_render"))) const float* tone_render(int count) {
  const std::span<std::int16_t> out(samples, static_cast<std::size_t>(count));
  synth->render(out);
  for (std::size_t i = 0; i < out.size(); ++i)
    floats[i] = static_cast<float>(out[i]) / 32'768.0F;
  return floats;
}

// How the tone changes met their samples so far.
__attribute__((export_name("tone_changes"))) double tone_changes() {
  return static_cast<double>(synth->arrivals().changes);
}
__attribute__((export_name("tone_late"))) double tone_late() {
  return static_cast<double>(synth->arrivals().late);
}
__attribute__((export_name("tone_worst_late"))) double tone_worst_late() {
  return static_cast<double>(synth->arrivals().worstLateSamples);
}
}
