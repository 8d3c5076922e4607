#include "launch/real_host.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "host/terminal/host_signals.h"
#include "launch/front_end_choice.h"

namespace brimmel {

RealHost::RealHost(const LaunchOptions& options) {
  const Surroundings surroundings = surroundingsOfThisProcess();
  const std::optional<FrontEnd> frontEnd = chooseFrontEnd(options.frontEnd, surroundings);
  if (!frontEnd) {
    std::fprintf(stderr, "%s\n", kNoFrontEnd);
    std::exit(1);
  }
  // Before the terminal is set up: where there is no speech, the line that
  // says so goes to the terminal as it was.
  if (options.speak) speech_.emplace();
  if (*frontEnd == FrontEnd::window) {
    window_.emplace(
        options, surroundings.displayReachable, standstill_, [this] { closedDuringGame(); },
        [this](std::string_view what) { displayLost(what); });
  } else {
    // The terminal's signals are blocked before any other member starts a
    // thread; the terminal thread reads them.
    blockHostSignals();
    if (options.screenReader) {
      plainTerminal_.emplace();
    } else {
      terminal_.emplace(options.palette);
    }
  }
  clock_.emplace();
  sound_.emplace(*clock_, options.mute, options.volume);
  standstill_.stops(*sound_);
  standstill_.stops(*clock_);
  if (window_) {
    standstill_.showsOn(*window_);
  } else if (terminal_) {
    standstill_.showsOn(*terminal_);
  } else {
    standstill_.showsOn(*plainTerminal_);
  }
}

Display& RealHost::display() {
  if (window_) return *window_;
  if (plainTerminal_) return *plainTerminal_;
  return *terminal_;
}

Announcer* RealHost::announcer() {
  if (plainTerminal_ || speech_) return this;
  return nullptr;
}

void RealHost::announce(const Announcement& announcement) {
  if (plainTerminal_) plainTerminal_->announce(announcement);
  if (speech_) speech_->announce(announcement);
}

Platform RealHost::platform() {
  return Platform{display(), *sound_, *sound_, *clock_, localTime_, *this};
}

void RealHost::connect(KeySink& sink) {
  standstill_.connect(sink);
  if (window_) {
    window_->start(standstill_);
  } else if (plainTerminal_) {
    plainTerminal_->start(standstill_, standstill_);
  } else {
    terminal_->start(standstill_, standstill_);
  }
}

void RealHost::connectControls(KeySink& controls) {
  if (window_) {
    window_->start(controls);
  } else if (plainTerminal_) {
    plainTerminal_->start(controls, standstill_);
  } else {
    terminal_->start(controls, standstill_);
  }
}

void RealHost::witnessEndings(EndingWitness& witness) {
  witness_ = &witness;
  if (terminal_) terminal_->witnessEndings(witness);
  if (plainTerminal_) plainTerminal_->witnessEndings(witness);
}

void RealHost::end(int status) {
  ending_.lock();  // never unlocked: the process ends here
  // The keys go first (they wake the game through the clock), and with them
  // every call of the standstill; then the sound (its device thread reads
  // the clock), then the clock.
  if (window_) {
    window_->stopKeys();
  } else if (plainTerminal_) {
    plainTerminal_->finish();
  } else {
    terminal_->finish();
  }
  sound_.reset();
  clock_.reset();
  if (!farewell_.empty()) std::printf("%s\n", farewell_.c_str());
  std::fflush(stdout);
  // The window keeps the last picture until the player is done with it.
  if (window_) window_->waitUntilDismissed();
  std::exit(status);
}

void RealHost::closedDuringGame() {
  // Where the game thread is ending the program already, its wait for the
  // player sees the window closed.
  if (!ending_.try_lock()) return;
  if (witness_ != nullptr) witness_->endedFromOutside("window-closed");
  window_->stopKeys();
  sound_->silence();
  // The game thread still runs and uses the clock and the sound: the
  // process ends here without taking anything down under it.
  _exit(0);
}

void RealHost::displayLost(std::string_view what) {
  // One line, and out at once as above: the other threads still run, and
  // the sound stops with the process. A window that the game thread waits
  // for after the end is gone all the same.
  if (witness_ != nullptr) witness_->endedFromOutside("display-lost");
  std::fprintf(stderr, "brimmel: %.*s\n", static_cast<int>(what.size()), what.data());
  _exit(1);
}

}  // namespace brimmel
