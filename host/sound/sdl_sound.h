#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <semaphore>
#include <thread>
#include <vector>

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
// opening and a capture of the whole game would keep only its end.
// A thread of its own, the keeper, opens and closes it, so that neither the
// player step nor the audio callback ever waits for SDL.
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

  // Whether a device is open now, or opening or closing; for tests.
  bool deviceOpen();

 private:
  // A tone change, or the bell where `change` is empty.
  using Sound = std::optional<ToneChange>;

  enum class Device { closed, opening, open, closing };

  // With mutex_ held: hands `sound` to the renderer, or keeps it for the
  // next one while the device is being closed, and has the device opened.
  void post(const Sound& sound);
  void postTo(ToneRenderer& renderer, const Sound& sound);
  void freshRenderer();
  void callKeeper() { keeperCalls_.release(); }
  // The keeper: opens the device when a sound waits, closes it once the
  // callback has found it quiet for long enough, ends with the object.
  void keep();
  std::uint32_t openDevice();
  // The device's callback: fills `length` bytes of samples.
  static void fill(void* self, std::uint8_t* stream, int length);

  Clock& clock_;
  const int volume_;
  std::optional<std::chrono::milliseconds> closeAfterQuiet_;  // none: never
  std::int64_t closeAfterSamples_ = 0;
  bool sdlStarted_ = false;
  bool audible_ = false;
  std::atomic<std::uint32_t> device_{0};  // 0: none open
  std::atomic<bool> silenced_{false};

  // Guards what follows; never held while SDL opens or closes the device,
  // and never taken by the callback.
  std::mutex mutex_;
  Device state_ = Device::closed;
  // The open device's, or the next one's. Made afresh for each opening, so
  // that its sample clock starts with the device's.
  std::optional<ToneRenderer> renderer_;
  std::vector<Sound> waiting_;  // posted while the device was being closed
  bool openWanted_ = false;
  bool suspended_ = false;
  bool ending_ = false;
  std::chrono::steady_clock::time_point lastPosted_{};

  // The callback's own: samples rendered quiet in a row. Reset before each
  // opening, while no callback runs.
  std::int64_t quietSamples_ = 0;

  std::counting_semaphore<> keeperCalls_{0};
  std::thread keeper_;
};

}  // namespace brimmel
