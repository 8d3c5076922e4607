#pragma once

#include <optional>

#include "host/clock/real_clock.h"
#include "host/clock/system_local_time.h"
#include "host/launch_options.h"
#include "host/platform.h"
#include "host/sound/sdl_sound.h"
#include "host/terminal/terminal_host.h"

namespace brimmel {

// The machine the game really runs on: the terminal, the sound device, the
// real period clock and the local time, and the way out that shuts them down
// in an order where none is used after it is gone.
class RealHost final : public Process {
 public:
  // Sets up the terminal first, so that a program that cannot run says so at
  // once; where it cannot, the process ends with status 1. The sound takes
  // its mute and volume from `options`.
  explicit RealHost(const LaunchOptions& options);
  RealHost(const RealHost&) = delete;
  RealHost& operator=(const RealHost&) = delete;

  Platform platform();
  // Keys start arriving at `sink`.
  void connect(KeySink& sink) { terminal_.start(sink); }

  [[noreturn]] void end(int status) override;

 private:
  // Blocks the terminal's signals before any other member starts a thread.
  struct SignalsBlocked {
    SignalsBlocked();
  };

  SignalsBlocked signalsBlocked_;
  TerminalHost terminal_;
  SystemLocalTime localTime_;
  // Optional so that end() can stop them in order: the sound reads the clock.
  std::optional<RealClock> clock_;
  std::optional<SdlSound> sound_;
};

}  // namespace brimmel
