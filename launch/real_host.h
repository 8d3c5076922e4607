#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "host/clock/real_clock.h"
#include "host/clock/system_local_time.h"
#include "host/launch_options.h"
#include "host/platform.h"
#include "host/recording_output.h"
#include "host/sound/sdl_sound.h"
#include "host/standstill/standstill_gate.h"
#include "host/terminal/terminal_host.h"
#include "host/window/window_host.h"

namespace brimmel {

// The machine the game really runs on: the terminal or a window, the sound
// device, the real period clock and the local time, the one standstill that
// stops the clock and the sound while the picture cannot be seen, and the
// way out that shuts them down in an order where none is used after it is
// gone.
class RealHost final : public Process {
 public:
  // Sets up the front end that `options` and the surroundings choose first,
  // so that a program that cannot run says so at once; where it cannot, the
  // process ends with status 1. The terminal takes its palette from
  // `options`, the window its scaling and full screen, the sound its mute
  // and volume.
  explicit RealHost(const LaunchOptions& options);
  RealHost(const RealHost&) = delete;
  RealHost& operator=(const RealHost&) = delete;

  Platform platform();
  // Keys start arriving at `sink`, through the standstill, which keeps
  // them back while time stands still.
  void connect(KeySink& sink);

  // Before connect: who is told when something outside the game ends it (a
  // signal, Ctrl-C twice, a closed window, a lost display).
  void witnessEndings(EndingWitness& witness);

  [[noreturn]] void end(int status) override;

  // A line for standard output once the front end has let go of the
  // terminal at the end: how a replay compared. Game thread, before end.
  void sayAtEnd(std::string line) { farewell_ = std::move(line); }

  // Instead of connect: keys go straight to `controls`, whether time stands
  // still or not, for keys that work the program rather than the game (a
  // replay's). `controls` may make time stand still through standstill().
  void connectControls(KeySink& controls);
  Standstill& standstill() { return standstill_; }

 private:
  // Window thread: the player closed the window while the game ran.
  void closedDuringGame();
  // Window thread: the display or the window went away, as `what` says.
  [[noreturn]] void displayLost(std::string_view what);

  Display& display();

  // Held by whichever thread ends the program, until the process is gone.
  std::mutex ending_;
  EndingWitness* witness_ = nullptr;
  std::string farewell_;
  // Made first: the window tells it from the start whether it can be seen.
  StandstillGate standstill_;
  std::optional<TerminalHost> terminal_;
  std::optional<WindowHost> window_;
  SystemLocalTime localTime_;
  // Optional so that end() can stop them in order: the sound reads the clock.
  std::optional<RealClock> clock_;
  std::optional<SdlSound> sound_;
};

}  // namespace brimmel
