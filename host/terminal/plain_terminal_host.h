#pragma once

#include <termios.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "host/announcer.h"
#include "host/display.h"
#include "host/key_sink.h"
#include "host/recording_output.h"
#include "host/standstill.h"
#include "host/terminal/plain_keys.h"
#include "host/terminal/plain_transcript.h"

namespace brimmel {

// The terminal for playing without seeing the screen: what the game says
// comes as plain lines (PlainTranscript), written on the game thread, and
// the picture is never drawn, so any terminal screen reader or braille
// display follows it, over ssh too. A thread of its own reads the keys in
// raw mode, without curses, and hands them on. Ctrl-C twice within a second
// ends the program; SIGINT is Ctrl-Break; SIGTERM, SIGHUP and SIGQUIT, and a
// terminal that goes away, end it by the signal, with the terminal's modes
// given back first. Ctrl-Z suspends the program as SIGTSTP does, where a
// job-control shell can continue it, and time stands still until it is
// continued. Each time time stands still, and each time it goes on again,
// one line says so in words. The terminal's size changes nothing: lines wrap
// at any width. Pause pauses nothing: without the kitty keyboard protocol,
// which this terminal never switches on, a terminal sends nothing for it.
class PlainTerminalHost final : public Display, public Announcer, public StandstillShown {
 public:
  // Takes the terminal into raw mode; where standard input and output are
  // not both terminals, says so on stderr and ends the process with status
  // 1. Call blockHostSignals() first.
  PlainTerminalHost();
  ~PlainTerminalHost() override;
  PlainTerminalHost(const PlainTerminalHost&) = delete;
  PlainTerminalHost& operator=(const PlainTerminalHost&) = delete;

  ScreenImage startImage() override { return ScreenImage{}; }
  void show(const ScreenImage& image) override;
  void announce(const Announcement& announcement) override;
  void timeStandsStill(StillReasons reasons) override;

  // Starts the key thread, which delivers keys to `sink` from now on and
  // tells `standstill` while the program is suspended.
  void start(KeySink& sink, Standstill& standstill);

  // Before start: who is told when a signal or Ctrl-C twice ends the program.
  void witnessEndings(EndingWitness& witness) { witness_ = &witness; }

  // Stops the key thread and gives the terminal its modes back.
  void finish();

 private:
  void run();
  void readKeys();
  void deliver(const TerminalKey& key);
  void handleSignals();
  void suspend();
  void carryOn();
  // False where the terminal's modes cannot be set: it has gone.
  bool takeRawMode();
  void restoreModes();
  [[noreturn]] void endBySignal(int signal);
  [[noreturn]] void endByCtrlC();

  termios saved_{};
  int wakeFd_ = -1;
  int signalFd_ = -1;
  KeySink* sink_ = nullptr;
  Standstill* standstill_ = nullptr;
  EndingWitness* witness_ = nullptr;
  std::thread thread_;
  // The game thread writes what it says, the key thread and the standstill
  // why time stands still: one at a time, in the transcript's order.
  std::mutex writing_;
  PlainTranscript transcript_;
  PlainKeyDecoder keys_;  // key thread only
  std::optional<std::chrono::steady_clock::time_point> lastCtrlC_;
};

}  // namespace brimmel
