#pragma once

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "host/display.h"
#include "host/key_sink.h"
#include "host/launch_options.h"
#include "host/terminal/kitty_keys.h"
#include "host/terminal/screen_painter.h"
#include "host/terminal/terminal_session.h"
#include "host/terminal/utf8_decoder.h"

namespace brimmel {

// The real screen and keyboard. One thread of its own owns the terminal: it
// waits in poll() for keys, signals and new pictures, hands every key to the
// key sink and draws at most 60 frames a second. The game thread only leaves
// pictures for it.
class TerminalHost final : public Display {
 public:
  // Sets the terminal up; where that is impossible, says why on stderr and
  // ends the process with status 1. Call blockHostSignals() first. `palette`
  // picks how the 16 colours are shown.
  explicit TerminalHost(PaletteChoice palette = PaletteChoice::automatic);
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // A blank screen with the cursor at the top left.
  ScreenImage startImage() override { return ScreenImage{}; }
  void show(const ScreenImage& image) override;

  // Starts the terminal thread, which from now on delivers keys to `sink`.
  void start(KeySink& sink);

  // Stops the terminal thread, leaves the terminal exactly as it was found
  // and prints the last picture on its normal screen, where it stays.
  void finish();

 private:
  void run();
  void stopThread();
  void handleSignals();
  void readKeys(bool inputReady);
  std::vector<TerminalKey> readCursesKeys();
  void deliver(const std::vector<TerminalKey>& keys);
  void paintIfDue();
  [[noreturn]] void endBySignal(int signal);
  int pollTimeoutMs() const;
  void wake();

  TerminalSession session_;
  KeySink* sink_ = nullptr;
  int wakeFd_ = -1;
  int signalFd_ = -1;
  std::thread thread_;

  mutable std::mutex mutex_;  // guards the three below
  ScreenImage latest_;
  bool dirty_ = false;
  bool stopping_ = false;

  // Terminal thread only.
  ScreenPainter painter_;
  Utf8Decoder utf8_;
  KittyKeyDecoder kitty_{session_.keys()};
  std::chrono::steady_clock::time_point lastFrame_{};
};

}  // namespace brimmel
