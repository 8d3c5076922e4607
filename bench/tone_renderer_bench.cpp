// The cost of one audio callback: a 10 ms buffer rendered from tone changes.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>

#include "host/sound/tone_renderer.h"

namespace brimmel {
namespace {

constexpr std::size_t kBuffer = 480;
constexpr Nanos kBufferNanos = 10'000'000;

// `hertz` 0 renders silence; otherwise a tone that changes pitch every
// period, the busiest the player can make it.
void renderBuffers(benchmark::State& state, std::uint32_t hertz) {
  auto renderer = std::make_unique<ToneRenderer>();
  std::array<std::int16_t, kBuffer> buffer{};
  Nanos now = 0;
  std::int64_t period = 0;
  for (auto _ : state) {
    while (hertz != 0 && periodsToNanos(period) < now + kBufferNanos) {
      const auto frequency = static_cast<std::uint32_t>(hertz + (period % 2) * hertz / 2);
      renderer->post({.at = periodsToNanos(period++), .frequency = frequency});
    }
    renderer->render(buffer, now);
    benchmark::DoNotOptimize(buffer.data());
    now += kBufferNanos;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBuffer));
}

void BM_RenderSilence(benchmark::State& state) {
  renderBuffers(state, 0);
}
void BM_RenderNoteEveryPeriod(benchmark::State& state) {
  renderBuffers(state, 440);
}
void BM_RenderHighNoteEveryPeriod(benchmark::State& state) {
  renderBuffers(state, 7'902);
}

BENCHMARK(BM_RenderSilence);
BENCHMARK(BM_RenderNoteEveryPeriod);
BENCHMARK(BM_RenderHighNoteEveryPeriod);

}  // namespace
}  // namespace brimmel
