#pragma once

#include <termios.h>

#include <chrono>
#include <optional>
#include <thread>

#include "host/announcer.h"
#include "host/display.h"
#include "host/key_sink.h"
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
// given back first.
class PlainTerminalHost final : public Display, public Announcer {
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

  // Starts the key thread, which delivers keys to `sink` from now on.
  void start(KeySink& sink);

  // Stops the key thread and gives the terminal its modes back.
  void finish();

 private:
  void run();
  void readKeys();
  void deliver(const TerminalKey& key);
  void handleSignals();
  void restoreModes();
  [[noreturn]] void endBySignal(int signal);

  termios saved_{};
  int wakeFd_ = -1;
  int signalFd_ = -1;
  KeySink* sink_ = nullptr;
  std::thread thread_;
  PlainTranscript transcript_;  // game thread only
  PlainKeyDecoder keys_;        // key thread only
  std::optional<std::chrono::steady_clock::time_point> lastCtrlC_;
};

}  // namespace brimmel
