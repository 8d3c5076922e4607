/*
 * Plays changes stamped in clock time: a render first settles the clock-to-sample mapping, then
 * stamps the posted changes through it and lets the synth fill the buffer. The mapping comes first
 * because a stamp counts from its anchor. A suspended render skips all this and leaves posted
 * changes in the ring.
 */
#include "host/sound/tone_renderer.h"

namespace brimmel {

ToneRenderer::ToneRenderer(int volume, Nanos latency)
    : latency_(latency), synth_(kAmplitude * static_cast<float>(volume) / kFullVolume) {}

std::int64_t ToneRenderer::sampleAt(Nanos at) const {
  return anchorSample_ + nanosToSamples(at - anchorTime_);
}

void ToneRenderer::render(std::span<std::int16_t> out, Nanos now) {
  if (suspended_.load(std::memory_order_relaxed)) {
    synth_.renderSuspended(out);
    return;
  }
  followDevice(now);
  const std::uint32_t rings = bellRings_.load(std::memory_order_relaxed);
  // Several rings since the last render make one beep.
  if (rings != bellRingsSeen_) {
    bellRingsSeen_ = rings;
    synth_.ringBell();
  }
  stampChanges();
  synth_.render(out);
}

void ToneRenderer::stampChanges() {
  for (;;) {
    if (!unstamped_) unstamped_ = changes_.pop();
    if (!unstamped_) return;
    // With the synth full, the change stays in unstamped_ and goes first next time, keeping the
    // order.
    if (!synth_.post({.sample = sampleAt(unstamped_->at), .frequency = unstamped_->frequency})) {
      return;
    }
    unstamped_.reset();
  }
}

void ToneRenderer::followDevice(Nanos now) {
  // At the default 20 ms latency, a change stamped `now` lands 960 samples after the anchor just
  // made.
  const Nanos mappedNow = now - latency_;
  const std::int64_t rendered = synth_.rendered();
  if (!anchored_) {
    anchored_ = true;
    anchorTime_ = mappedNow;
    anchorSample_ = rendered;
    return;
  }
  const std::int64_t ahead = rendered - sampleAt(mappedNow);
  const bool wandered = ahead > kAheadLimitSamples || ahead < -kBehindLimitSamples;
  // Changes already stamped keep sample numbers from the old anchor, so the anchor may not move
  // under them.
  const bool quiet = synth_.toneQuiet() && !unstamped_ && changes_.empty();
  wanderedRenders_ = wandered && quiet ? wanderedRenders_ + 1 : 0;
  if (wanderedRenders_ >= kWanderRenders) {
    anchorTime_ = mappedNow;
    anchorSample_ = rendered;
    wanderedRenders_ = 0;
  }
}

bool ToneRenderer::quiet() const {
  return synth_.quiet() && !unstamped_ && changes_.empty() &&
         bellRings_.load(std::memory_order_relaxed) == bellRingsSeen_;
}

}  // namespace brimmel
