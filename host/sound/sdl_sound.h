#pragma once

#include <cstdint>

#include "host/clock.h"
#include "host/sound.h"
#include "host/sound/tone_renderer.h"

namespace brimmel {

// The tone output and the bell on the machine's sound device, through SDL2's
// audio subsystem alone: 48 kHz, signed 16-bit mono, converted by SDL for
// whatever the hardware takes.
//
// The tone sounds exactly the whole frequency asked for, not the nearest
// step of a divided 1,193,180 Hz timer. Each change sounds at its ideal time
// on the clock's timeline, a fixed ToneRenderer::kLatency (20 ms) behind it,
// so a tune keeps its rhythm to the sample. The bell is an 800 Hz beep of a
// quarter second, mixed in beside the tone.
//
// With no device, no sound server, or a device SDL cannot open, the sound is
// silent and everything else runs exactly as it would with sound; nothing is
// printed. Muted, it is silent the same way and never starts SDL at all.
//
// Suspended, it falls silent and its tune stands still with the clock (see
// ToneRenderer).
class SdlSound final : public ToneGenerator, public Bell, public Suspendable {
 public:
  // `clock` is read from the audio thread too; its now() must allow that.
  // `volume` from 0 to ToneRenderer::kFullVolume.
  explicit SdlSound(Clock& clock, bool mute = false, int volume = ToneRenderer::kFullVolume);
  // Closes the device; called before the process exits.
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  void setTone(Nanos at, std::uint32_t frequency) override;
  void ring() override;

  void suspend() override { renderer_.suspend(); }
  void resume() override { renderer_.resume(); }

  // Any thread: the device sounds nothing from now on, at once. For an end
  // that cannot wait for the other threads to stop.
  void silence();

  // Whether a device is open; without one the sound is silent.
  bool audible() const { return device_ != 0; }

 private:
  // The device's callback: fills `length` bytes of samples.
  static void fill(void* self, std::uint8_t* stream, int length);

  Clock& clock_;
  ToneRenderer renderer_;
  bool sdlStarted_ = false;
  std::uint32_t device_ = 0;  // 0: none open
};

}  // namespace brimmel
