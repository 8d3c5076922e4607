#include "host/sound/sdl_sound.h"

#include <SDL.h>
#include <sys/prctl.h>

#include <span>
#include <string_view>

#include "host/pc/quiet_stderr.h"
#include "host/sound/startup_guards.h"

namespace brimmel {

namespace {

// 10 ms a buffer: short against the latency, and a whole number of
// milliseconds, which keeps SDL's paced test drivers in real time.
constexpr Uint16 kBufferSamples = 480;
// SDL's disk driver writes a file that nobody hears as it is written, so
// its device wakes for 40 ms at a time, a quarter as often, and the
// renderer runs far enough behind for such a buffer.
constexpr Uint16 kDiskBufferSamples = 1'920;
constexpr Nanos kDiskLatency = 60'000'000;

// SDL's messages would land on the game's screen.
void discardLog(void*, int, SDL_LogPriority, const char*) {}

void closeDevice(std::uint32_t device) {
  if (device == 0) return;
  const ScopedQuietStderr quiet;
  SDL_CloseAudioDevice(device);
}

}  // namespace

SdlSound::SdlSound(Clock& clock, bool mute, int volume,
                   std::optional<std::chrono::milliseconds> closeAfterQuiet)
    : clock_(clock), volume_(volume), closeAfterQuiet_(closeAfterQuiet) {
  if (mute) return;
  SDL_LogSetOutputFunction(discardLog, nullptr);
  // SDL would otherwise take SIGINT and SIGTERM for itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

  // The keeper and the audio threads it starts inherit the blocked signals.
  const ScopedBlockedSignals blocked;
  {
    const ScopedQuietStderr quiet;
    // Only the audio part of SDL: a window may be using its video part.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  }
  sdlStarted_ = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  bufferSamples_ = kBufferSamples;
  if (driver != nullptr && std::string_view(driver) == "disk") {
    bufferSamples_ = kDiskBufferSamples;
    latency_ = kDiskLatency;
  } else if (!closeAfterQuiet_) {
    closeAfterQuiet_ = kCloseAfterQuiet;
  }
  if (closeAfterQuiet_) {
    closeAfterSamples_ = ToneRenderer::kSampleRate * closeAfterQuiet_->count() / 1000;
  }
  voice_ = freshVoice();
  const std::uint32_t device = openDevice(*voice_);
  if (device == 0) {
    voice_.reset();
    return;
  }
  device_ = device;
  state_ = Device::open;
  audible_ = true;
  lastPosted_ = std::chrono::steady_clock::now();
  if (closeAfterQuiet_) keeper_ = std::thread(&SdlSound::keep, this);
}

SdlSound::~SdlSound() {
  if (keeper_.joinable()) {
    {
      const std::lock_guard lock(mutex_);
      ending_ = true;
    }
    callKeeper();
    keeper_.join();
  }
  if (closer_.joinable()) closer_.join();
  closeDevice(device_.exchange(0));
  {
    // Under the lock, as every post reads it: the player's last step may
    // still be posting from the clock's thread.
    const std::lock_guard lock(mutex_);
    voice_.reset();
  }
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::uint32_t SdlSound::openDevice(Voice& voice) {
  SDL_AudioSpec wanted{};
  wanted.freq = ToneRenderer::kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = bufferSamples_;
  wanted.callback = &SdlSound::fill;
  wanted.userdata = &voice;
  SDL_AudioSpec obtained{};
  const ScopedQuietStderr quiet;
  // No changes allowed: SDL converts for the hardware, and the callback
  // always gets exactly the format asked for.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device != 0) SDL_PauseAudioDevice(device, 0);
  return device;
}

void SdlSound::setTone(Nanos at, std::uint32_t frequency) {
  post(ToneChange{.at = at, .frequency = frequency});
}

void SdlSound::ring() {
  post(std::nullopt);
}

void SdlSound::post(const Sound& sound) {
  // Without a device nobody would drain the ring.
  if (!audible_ || silenced_) return;
  const std::lock_guard lock(mutex_);
  lastPosted_ = std::chrono::steady_clock::now();
  if (!voice_) {
    // Silence is what a closed device sounds already.
    if (sound && sound->frequency == 0) return;
    voice_ = freshVoice();
  }
  if (sound) {
    voice_->renderer.post(*sound);
  } else {
    voice_->renderer.ringBell();
  }
  if (state_ == Device::closed) {
    state_ = Device::wanted;
    callKeeper();
  }
}

std::unique_ptr<SdlSound::Voice> SdlSound::freshVoice() {
  auto voice = std::make_unique<Voice>(*this, volume_, latency_);
  if (suspended_) voice->renderer.suspend();
  return voice;
}

void SdlSound::suspend() {
  const std::lock_guard lock(mutex_);
  suspended_ = true;
  if (voice_) voice_->renderer.suspend();
}

void SdlSound::resume() {
  const std::lock_guard lock(mutex_);
  suspended_ = false;
  if (voice_) voice_->renderer.resume();
}

void SdlSound::silence() {
  silenced_ = true;
  if (const std::uint32_t device = device_; device != 0) SDL_PauseAudioDevice(device, 1);
}

bool SdlSound::deviceOpen() {
  const std::lock_guard lock(mutex_);
  return state_ == Device::opening || state_ == Device::open;
}

void SdlSound::keep() {
  prctl(PR_SET_NAME, "sound keeper");
  for (;;) {
    keeperCalls_.acquire();
    // A closer that has finished is joined at once, not left to the end,
    // which may come by exit without this object's destruction.
    if (closerDone_.exchange(false)) closer_.join();
    std::unique_lock lock(mutex_);
    if (ending_) return;
    if (state_ == Device::wanted) {
      state_ = Device::opening;
      Voice& voice = *voice_;
      lock.unlock();
      const std::uint32_t device = silenced_ ? 0 : openDevice(voice);
      lock.lock();
      if (device == 0) {
        // The device is gone: these sounds are lost, and the next one
        // tries again.
        state_ = Device::closed;
        voice_.reset();
        continue;
      }
      device_ = device;
      state_ = Device::open;
      // A silence() that came while the device opened saw no device.
      if (silenced_) SDL_PauseAudioDevice(device, 1);
    } else if (state_ == Device::open && !suspended_ &&
               std::chrono::steady_clock::now() - lastPosted_ >= *closeAfterQuiet_) {
      // The next sound gets a voice and a device of its own at once, while
      // this one closes.
      state_ = Device::closed;
      const std::uint32_t device = device_.exchange(0);
      std::unique_ptr<Voice> voice = std::move(voice_);
      lock.unlock();
      if (closer_.joinable()) closer_.join();
      closerDone_ = false;
      closer_ = std::thread([this, device, voice = std::move(voice)]() mutable {
        prctl(PR_SET_NAME, "sound closer");
        closeDevice(device);
        voice.reset();
        closerDone_ = true;
        callKeeper();
      });
    }
  }
}

void SdlSound::fill(void* voice, std::uint8_t* stream, int length) {
  auto& [sound, renderer, quietSamples] = *static_cast<Voice*>(voice);
  const std::span<std::int16_t> samples(reinterpret_cast<std::int16_t*>(stream),
                                        static_cast<std::size_t>(length) / sizeof(std::int16_t));
  renderer.render(samples, sound.clock_.now());
  if (!sound.closeAfterQuiet_) return;
  if (!renderer.quiet()) {
    quietSamples = 0;
    return;
  }
  // The keeper is asked at every whole stretch of quiet, in case it kept
  // the device open the time before (a sound posted just then, time
  // standing still).
  const std::int64_t before = quietSamples / sound.closeAfterSamples_;
  quietSamples += static_cast<std::int64_t>(samples.size());
  if (quietSamples / sound.closeAfterSamples_ != before) sound.callKeeper();
}

}  // namespace brimmel
