#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>

#include "host/clock.h"
#include "host/sound.h"
#include "host/sound/spsc_ring.h"
#include "host/sound/tone_synth.h"
#include "host/suspendable.h"

namespace brimmel {

// nanosToSamples, the nearest whole sample to a time on the clock's
// timeline, comes with tone_synth.h.

// The sound itself, apart from any device: turns tone changes stamped on the
// clock's timeline into 48 kHz mono samples, with the bell mixed in beside
// (the samples themselves come from a ToneSynth).
//
// A change lands on the sample its time maps to, so changes keep their exact
// spacing however late they were posted or however unevenly the device asks
// for samples. The mapping runs a fixed latency behind the clock (kLatency
// unless the device needs more), which gives a change time to arrive before
// its samples are rendered. It is fixed once
// made and is moved only while nothing sounds or waits, and only when the
// device's sample clock has wandered off the clock's by more than the
// device's jitter explains, so a tune is not bent to follow it.
//
// Suspended, the renderer falls silent at the next render, fading out as a
// stopped tone does, and its own count of samples stands still with the
// clock: the changes waiting keep their places, and once resumed the tone
// that sounded goes on for what was left of it, the next change comes at its
// own spacing and nothing is caught up.
class ToneRenderer final : public Suspendable {
 public:
  static constexpr int kSampleRate = ToneSynth::kSampleRate;
  static constexpr Nanos kLatency = 20'000'000;
  // How far the device may run ahead of the mapping (changes would arrive
  // too late) or behind it (the sound lags the clock) before the mapping is
  // moved. Ahead is corrected soon; behind only delays the sound, which the
  // ear forgives far more readily than a tune bent out of step, so it is
  // left until the device has wandered well off.
  static constexpr std::int64_t kAheadLimitSamples = kSampleRate * 5 / 1000;
  static constexpr std::int64_t kBehindLimitSamples = kSampleRate * 50 / 1000;
  // The mapping moves only after this many renders in a row have found the
  // device wandered off and nothing sounding or waiting: longer than the
  // silent gaps inside a tune, and a device that asks for buffers in bursts
  // swings to and fro instead.
  static constexpr int kWanderRenders = 8;
  // About a quarter of full scale for each voice at full volume, so tone and
  // bell together never clip; a lower volume scales both down in proportion.
  static constexpr float kAmplitude = 8'192;
  static constexpr int kFullVolume = 100;
  static constexpr std::uint32_t kBellHertz = ToneSynth::kBellHertz;
  static constexpr int kBellSamples = ToneSynth::kBellSamples;

  using Arrivals = ToneSynth::Arrivals;

  // `volume` from 0 (silent) to kFullVolume; `latency`, how far the mapping
  // runs behind the clock.
  explicit ToneRenderer(int volume = kFullVolume, Nanos latency = kLatency);

  // One producer at a time (calls that a lock keeps apart may come from
  // different threads). False when the ring is full and the change is lost;
  // the ring holds far more changes than a device delay can gather.
  bool post(const ToneChange& change) { return changes_.push(change); }

  // Any thread: a beep of its own, starting with the next render.
  void ringBell() { bellRings_.fetch_add(1, std::memory_order_relaxed); }

  // Any thread; the next render sees it.
  void suspend() override { suspended_.store(true, std::memory_order_relaxed); }
  void resume() override { suspended_.store(false, std::memory_order_relaxed); }

  // The consumer, the audio callback: the next out.size() samples, `now`
  // being the clock's time as the device asks for them. No locks, no
  // allocation.
  void render(std::span<std::int16_t> out, Nanos now);

  // The consumer only: the changes applied so far.
  const Arrivals& arrivals() const { return synth_.arrivals(); }

  // The consumer only: nothing sounds, waits or rings, so every further
  // sample is 0 until a change is posted or the bell rings.
  bool quiet() const;

 private:
  std::int64_t sampleAt(Nanos at) const;
  void followDevice(Nanos now);
  // Hands the changes posted so far to the synth, on their samples.
  void stampChanges();

  SpscRing<ToneChange, 1024> changes_;
  std::atomic<std::uint32_t> bellRings_{0};
  std::atomic<bool> suspended_{false};

  const Nanos latency_;

  // Consumer only.
  ToneSynth synth_;
  std::optional<ToneChange> unstamped_;  // popped, found no room in the synth
  bool anchored_ = false;
  Nanos anchorTime_ = 0;  // the time that maps to anchorSample_
  std::int64_t anchorSample_ = 0;
  int wanderedRenders_ = 0;
  std::uint32_t bellRingsSeen_ = 0;
};

}  // namespace brimmel
