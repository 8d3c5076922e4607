#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <thread>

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
// Once everything has been quiet for a while (kCloseAfterQuiet), the device
// is closed, so that no audio thread wakes while nothing sounds; the next
// tone or bell opens it again, with a renderer of its own, and sounds a
// latency behind its time as ever where the device opens within that time.
// SDL's disk driver stays open, since it starts its file afresh at each
// opening and a capture of the whole game would keep only its end; nobody
// hears its file as it is written, so it takes buffers of 40 ms and runs
// 60 ms behind the clock.
// A thread of its own, the keeper, opens it, and a short-lived one closes
// it (a sound server may drain for a second or two meanwhile), so that
// neither the player step, nor the audio callback, nor the next opening ever
// waits for SDL.
//
// With no device, no sound server, or a device SDL cannot open, the sound is
// silent and everything else runs exactly as it would with sound; nothing is
// printed. Muted, it is silent the same way and never starts SDL at all.
//
// Suspended, it falls silent and its tune stands still with the clock (see
// ToneRenderer); it is never closed meanwhile.
class SdlSound final : public ToneGenerator, public Bell, public Suspendable {
 public:
  // Longer than the pauses inside the game's tunes.
  static constexpr std::chrono::milliseconds kCloseAfterQuiet{3'000};

  // `clock` is read from the audio thread too; its now() must allow that.
  // `volume` from 0 to ToneRenderer::kFullVolume. `closeAfterQuiet` given
  // closes the device after that much quiet with any driver.
  explicit SdlSound(Clock& clock, bool mute = false, int volume = ToneRenderer::kFullVolume,
                    std::optional<std::chrono::milliseconds> closeAfterQuiet = std::nullopt);
  // Closes the device; called before the process exits.
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  void setTone(Nanos at, std::uint32_t frequency) override;
  void ring() override;

  void suspend() override;
  void resume() override;

  // Any thread: the device sounds nothing from now on, at once, and is not
  // opened again. For an end that cannot wait for the other threads to stop.
  void silence();

  // Whether a device could be opened; without one the sound is silent.
  bool audible() const { return audible_; }

  // Whether a device is open now or opening; for tests.
  bool deviceOpen();

 private:
  // A tone change, or the bell where it is empty.
  using Sound = std::optional<ToneChange>;

  // One opening of the device: its renderer, made afresh so that its sample
  // clock starts with the device's, and the callback's own count of quiet
  // samples in a row.
  struct Voice {
    Voice(SdlSound& owner, int volume, Nanos latency) : sound(owner), renderer(volume, latency) {}
    SdlSound& sound;
    ToneRenderer renderer;
    std::int64_t quietSamples = 0;
  };

  // The device's life: a sound that finds it closed wants it opened, the
  // keeper opens it, and closes it again after quiet.
  enum class Device {
    closed,
    wanted,  // a sound waits, and the keeper has been called to open the device
    opening,
    open,
  };

  // With mutex_ held: hands `sound` to the voice, making one if the device
  // is closed, and has the device opened.
  void post(const Sound& sound);
  std::unique_ptr<Voice> freshVoice();
  void callKeeper() { keeperCalls_.release(); }
  // The keeper: opens the device when a sound waits, has it closed once the
  // callback has found it quiet for long enough, ends with the object.
  void keep();
  std::uint32_t openDevice(Voice& voice);
  // The device's callback: fills `length` bytes of samples for a Voice.
  static void fill(void* voice, std::uint8_t* stream, int length);

  Clock& clock_;
  const int volume_;
  std::optional<std::chrono::milliseconds> closeAfterQuiet_;  // none: never
  std::uint16_t bufferSamples_ = 0;                           // the device's, in samples
  Nanos latency_ = ToneRenderer::kLatency;
  std::int64_t closeAfterSamples_ = 0;
  bool sdlStarted_ = false;
  bool audible_ = false;
  std::atomic<std::uint32_t> device_{0};  // 0: none open
  std::atomic<bool> silenced_{false};

  // Guards what follows; never held while SDL opens or closes the device,
  // and never taken by the callback.
  std::mutex mutex_;
  Device state_ = Device::closed;
  std::unique_ptr<Voice> voice_;  // the open device's, or the next one's
  bool suspended_ = false;
  bool ending_ = false;
  std::chrono::steady_clock::time_point lastPosted_{};

  std::counting_semaphore<> keeperCalls_{0};
  std::thread keeper_;
  std::thread closer_;  // the keeper's: closes the last device
  std::atomic<bool> closerDone_{false};
};

}  // namespace brimmel
