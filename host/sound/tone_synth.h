#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "host/clock.h"
#include "host/sound/spsc_ring.h"
#include "host/sound/square_voice.h"

namespace brimmel {

// The nearest whole 48 kHz sample to `nanos`, exact for any sign and any
// run length.
std::int64_t nanosToSamples(Nanos nanos);

// The tone and the bell on a count of samples of their own: changes stamped
// with the sample they belong on, rendered into 48 kHz mono samples. Plain
// data on one thread, with nothing of any clock or device, so that the same
// code runs behind a sound device (ToneRenderer maps the clock's times to
// samples for it) and in the page's audio worklet (the page stamps the
// changes itself).
//
// Suspended, it falls silent, fading out as a stopped tone does, and its
// count of samples stands still: the changes waiting keep their places,
// and once it goes on the tone that sounded goes on for what was left of
// it, the next change comes at its own spacing and nothing is caught up.
class ToneSynth {
 public:
  static constexpr int kSampleRate = SquareVoice::kSampleRate;
  static constexpr std::uint32_t kBellHertz = 800;
  static constexpr int kBellSamples = kSampleRate / 4;

  // A tone change (or, with `bell`, the bell's beep) on its sample.
  struct Stamped {
    std::int64_t sample = 0;
    std::uint32_t frequency = 0;
    bool bell = false;
  };

  // How the tone changes met their samples: a change is late when its
  // sample had been rendered already as it was posted, and then sounds at
  // once.
  struct Arrivals {
    std::uint64_t changes = 0;
    std::uint64_t late = 0;
    std::int64_t worstLateSamples = 0;
  };

  // `amplitude`: each voice's height in sample units.
  explicit ToneSynth(float amplitude) : tone_(amplitude), bell_(amplitude) {}

  // Stamps come in the order they are to sound. False when the synth holds
  // as many as it can and the change is lost; it holds far more than any
  // latency gathers.
  bool post(const Stamped& change) { return waiting_.push(change); }

  // A beep from the next sample on.
  void ringBell();

  // The next out.size() samples, the count moving on by as many.
  void render(std::span<std::int16_t> out);
  // The same suspended: silence after the fade, the count standing still.
  void renderSuspended(std::span<std::int16_t> out);

  // The samples rendered so far, not counting those suspended.
  std::int64_t rendered() const { return rendered_; }
  // The tone is silent and no change waits (the bell may ring).
  bool toneQuiet() const;
  // Nothing sounds, waits or rings: every further sample is 0 until a
  // change is posted or the bell rings.
  bool quiet() const { return toneQuiet() && bell_.silent(); }
  const Arrivals& arrivals() const { return arrivals_; }

 private:
  void applyDueChanges(std::int64_t sample);
  void goOnAfterSuspension();
  // The next sample of the tune, the bell's beep counting down.
  std::int16_t mixSample();
  // The voices' next samples, mixed.
  std::int16_t mixVoices();

  SpscRing<Stamped, 1024> waiting_;
  std::optional<Stamped> pending_;  // taken from waiting_, not yet due
  Arrivals arrivals_;
  std::int64_t rendered_ = 0;
  SquareVoice tone_;
  std::uint32_t toneFrequency_ = 0;  // the tone's last change
  bool silencedBySuspension_ = false;
  SquareVoice bell_;
  int bellLeft_ = 0;  // samples left of the beep
};

}  // namespace brimmel
