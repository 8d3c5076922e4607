#include "host/sound/tone_renderer.h"

#include <algorithm>
#include <cmath>

namespace brimmel {

namespace {

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

}  // namespace

std::int64_t nanosToSamples(Nanos nanos) {
  const WideInt scaled =
      static_cast<WideInt>(nanos) * ToneRenderer::kSampleRate + kNanosPerSecond / 2;
  WideInt samples = scaled / kNanosPerSecond;
  if (scaled % kNanosPerSecond < 0) --samples;
  return static_cast<std::int64_t>(samples);
}

ToneRenderer::ToneRenderer(int volume, Nanos latency)
    : latency_(latency),
      tone_(kAmplitude * static_cast<float>(volume) / kFullVolume),
      bell_(kAmplitude * static_cast<float>(volume) / kFullVolume) {
  bell_.setFrequency(0);
}

std::int64_t ToneRenderer::sampleAt(Nanos at) const {
  return anchorSample_ + nanosToSamples(at - anchorTime_);
}

void ToneRenderer::render(std::span<std::int16_t> out, Nanos now) {
  if (suspended_.load(std::memory_order_relaxed)) {
    renderSuspended(out);
    return;
  }
  if (silencedBySuspension_) goOnAfterSuspension();
  followDevice(now);
  const std::uint32_t rings = bellRings_.load(std::memory_order_relaxed);
  if (rings != bellRingsSeen_) {
    bellRingsSeen_ = rings;
    bellLeft_ = kBellSamples;
    bell_.setFrequency(kBellHertz);
  }

  const std::size_t size = out.size();
  std::size_t i = 0;
  while (i < size) {
    const std::int64_t sample = rendered_ + static_cast<std::int64_t>(i);
    applyDueChanges(sample);
    std::size_t end = size;
    if (pending_) {
      end = std::min(end, static_cast<std::size_t>(sampleAt(pending_->at) - rendered_));
    }
    for (; i < end; ++i)
      out[i] = mixSample();
  }
  rendered_ += static_cast<std::int64_t>(size);
}

void ToneRenderer::followDevice(Nanos now) {
  const Nanos mappedNow = now - latency_;
  if (!anchored_) {
    anchored_ = true;
    anchorTime_ = mappedNow;
    anchorSample_ = rendered_;
    return;
  }
  const std::int64_t ahead = rendered_ - sampleAt(mappedNow);
  const bool wandered = ahead > kAheadLimitSamples || ahead < -kBehindLimitSamples;
  const bool quiet = tone_.silent() && !pending_ && changes_.empty();
  wanderedRenders_ = wandered && quiet ? wanderedRenders_ + 1 : 0;
  if (wanderedRenders_ >= kWanderRenders) {
    anchorTime_ = mappedNow;
    anchorSample_ = rendered_;
    wanderedRenders_ = 0;
  }
}

bool ToneRenderer::quiet() const {
  return tone_.silent() && bell_.silent() && !pending_ && changes_.empty() &&
         bellRings_.load(std::memory_order_relaxed) == bellRingsSeen_;
}

void ToneRenderer::applyDueChanges(std::int64_t sample) {
  for (;;) {
    if (!pending_) pending_ = changes_.pop();
    // A change that arrived after its sample has passed sounds at once.
    if (!pending_) return;
    const std::int64_t due = sampleAt(pending_->at);
    if (due > sample) return;
    ++arrivals_.changes;
    if (due < sample) {
      ++arrivals_.late;
      arrivals_.worstLateSamples = std::max(arrivals_.worstLateSamples, sample - due);
    }
    toneFrequency_ = pending_->frequency;
    tone_.setFrequency(toneFrequency_);
    pending_.reset();
  }
}

void ToneRenderer::renderSuspended(std::span<std::int16_t> out) {
  if (!silencedBySuspension_) {
    silencedBySuspension_ = true;
    tone_.setFrequency(0);
    bell_.setFrequency(0);
  }
  for (std::int16_t& sample : out)
    sample = mixVoices();
}

void ToneRenderer::goOnAfterSuspension() {
  silencedBySuspension_ = false;
  tone_.setFrequency(toneFrequency_);
  if (bellLeft_ > 0) bell_.setFrequency(kBellHertz);
}

std::int16_t ToneRenderer::mixSample() {
  if (bellLeft_ > 0 && --bellLeft_ == 0) bell_.setFrequency(0);
  return mixVoices();
}

std::int16_t ToneRenderer::mixVoices() {
  const float mixed = tone_.next() + bell_.next();
  return static_cast<std::int16_t>(std::clamp(std::lround(mixed), -32'768L, 32'767L));
}

}  // namespace brimmel
