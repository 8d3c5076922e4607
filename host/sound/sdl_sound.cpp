#include "host/sound/sdl_sound.h"

#include <SDL.h>

#include <span>

#include "host/sound/startup_guards.h"

namespace brimmel {

namespace {

// 10 ms a buffer: short against the latency, and a whole number of
// milliseconds, which keeps SDL's paced test drivers in real time.
constexpr Uint16 kBufferSamples = 480;

// SDL's messages would land on the game's screen.
void discardLog(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

SdlSound::SdlSound(Clock& clock, bool mute, int volume) : clock_(clock), renderer_(volume) {
  if (mute) return;
  SDL_LogSetOutputFunction(discardLog, nullptr);
  // SDL would otherwise take SIGINT and SIGTERM for itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

  const ScopedQuietStderr quiet;
  const ScopedBlockedSignals blocked;
  // Only the audio part of SDL: a window may be using its video part.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  sdlStarted_ = true;

  SDL_AudioSpec wanted{};
  wanted.freq = ToneRenderer::kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferSamples;
  wanted.callback = &SdlSound::fill;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts for the hardware, and the callback
  // always gets exactly the format asked for.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

SdlSound::~SdlSound() {
  const ScopedQuietStderr quiet;
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::setTone(Nanos at, std::uint32_t frequency) {
  // Without a device nobody would drain the ring.
  if (device_ != 0) renderer_.post(ToneChange{.at = at, .frequency = frequency});
}

void SdlSound::silence() {
  if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
}

void SdlSound::ring() {
  if (device_ != 0) renderer_.ringBell();
}

void SdlSound::fill(void* self, std::uint8_t* stream, int length) {
  auto& sound = *static_cast<SdlSound*>(self);
  const std::span<std::int16_t> samples(reinterpret_cast<std::int16_t*>(stream),
                                        static_cast<std::size_t>(length) / sizeof(std::int16_t));
  sound.renderer_.render(samples, sound.clock_.now());
}

}  // namespace brimmel
