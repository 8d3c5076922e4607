/*
 * Renders tone and bell by cutting each buffer where changes fall due: apply what is due, mix up
 * to the next change, repeat. Changes pass from waiting_ through pending_, which holds the one
 * looked at next. Only render moves rendered_, so a suspended stretch shifts no stamp.
 */
#include "host/sound/tone_synth.h"

#include <algorithm>
#include <cmath>

namespace brimmel {

namespace {
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
}  // namespace

std::int64_t nanosToSamples(Nanos nanos) {
  // Adding half a second's worth and then rounding down gives the nearest sample. Division
  // truncates towards zero, hence the step down for a negative remainder: -20'000 ns is -0.96
  // samples, scaled to -460'000'000, which divides to 0 and is lowered to -1.
  const WideInt scaled = static_cast<WideInt>(nanos) * ToneSynth::kSampleRate + kNanosPerSecond / 2;
  WideInt samples = scaled / kNanosPerSecond;
  if (scaled % kNanosPerSecond < 0) --samples;
  return static_cast<std::int64_t>(samples);
}

void ToneSynth::ringBell() {
  // A ring during a beep restarts its full length; while suspended only the count is set, and the
  // voice starts on resuming.
  bellLeft_ = kBellSamples;
  if (!silencedBySuspension_) bell_.setFrequency(kBellHertz);
}

bool ToneSynth::toneQuiet() const {
  return tone_.silent() && !pending_ && waiting_.empty();
}

void ToneSynth::render(std::span<std::int16_t> out) {
  if (silencedBySuspension_) goOnAfterSuspension();
  const std::size_t size = out.size();
  std::size_t i = 0;
  while (i < size) {
    applyDueChanges(rendered_ + static_cast<std::int64_t>(i));
    std::size_t end = size;
    // What is still pending lies after the current sample, so each pass advances. With 1000
    // rendered and a change on 1100, a 256-sample buffer is mixed as 100 and then 156.
    if (pending_) end = std::min(end, static_cast<std::size_t>(pending_->sample - rendered_));
    for (; i < end; ++i)
      out[i] = mixSample();
  }
  rendered_ += static_cast<std::int64_t>(size);
}

void ToneSynth::applyDueChanges(std::int64_t sample) {
  for (;;) {
    if (!pending_) pending_ = waiting_.pop();
    if (!pending_ || pending_->sample > sample) return;
    if (pending_->bell) {
      ringBell();
    } else {
      // A change that came after its sample had passed sounds at once.
      ++arrivals_.changes;
      if (pending_->sample < sample) {
        ++arrivals_.late;
        arrivals_.worstLateSamples =
            std::max(arrivals_.worstLateSamples, sample - pending_->sample);
      }
      toneFrequency_ = pending_->frequency;
      tone_.setFrequency(toneFrequency_);
    }
    pending_.reset();
  }
}

void ToneSynth::renderSuspended(std::span<std::int16_t> out) {
  if (!silencedBySuspension_) {
    silencedBySuspension_ = true;
    // toneFrequency_ and bellLeft_ are left alone, as goOnAfterSuspension restores the voices from
    // them.
    tone_.setFrequency(0);
    bell_.setFrequency(0);
  }
  for (std::int16_t& sample : out)
    sample = mixVoices();
}

void ToneSynth::goOnAfterSuspension() {
  silencedBySuspension_ = false;
  tone_.setFrequency(toneFrequency_);
  if (bellLeft_ > 0) bell_.setFrequency(kBellHertz);
}

std::int16_t ToneSynth::mixSample() {
  if (bellLeft_ > 0 && --bellLeft_ == 0) bell_.setFrequency(0);
  return mixVoices();
}

std::int16_t ToneSynth::mixVoices() {
  const float mixed = tone_.next() + bell_.next();
  return static_cast<std::int16_t>(std::clamp(std::lround(mixed), -32'768L, 32'767L));
}

}  // namespace brimmel
