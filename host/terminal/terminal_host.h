#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "host/display.h"
#include "host/key_sink.h"
#include "host/launch_options.h"
#include "host/pc/frame_pacing.h"
#include "host/pc/utf8_decoder.h"
#include "host/recording_output.h"
#include "host/standstill.h"
#include "host/terminal/kitty_keys.h"
#include "host/terminal/screen_painter.h"
#include "host/terminal/status_report.h"
#include "host/terminal/terminal_session.h"
#include "host/terminal/terminal_title.h"

namespace brimmel {

// The real screen and keyboard. One thread of its own owns the terminal: it
// waits in poll() for keys, signals and new pictures, hands every key to the
// key sink and draws a picture once it has stood still (FramePacing). The
// game thread only leaves pictures for it.
//
// A frame never queues behind one the terminal has not yet taken, so a slow
// link (ssh, a serial line) never falls behind: after each frame the thread
// asks for a status report, and draws the next only once the answer is
// back, with the latest picture; the pictures in between are let go. Where
// the terminal does not answer, the tty's output queue tells instead.
//
// Three keys never reach the sink as keys: Ctrl-Z suspends the program, as
// SIGTSTP does, a second Ctrl-C within a second of the first ends it (the
// first is delivered as usual), and Pause, where the terminal reports it,
// pauses. While suspended the terminal is the shell's and time stands still;
// on SIGCONT the terminal is set up again and the whole picture drawn anew.
// Where no job-control shell could continue the program, neither suspends
// it. Time stands still too while the terminal is too small for the picture
// and shows what size it needs instead; once it fits, the whole picture is
// drawn anew. While time stands still the terminal's title says why, where
// the terminal has a title, and the title from before comes back at the end.
class TerminalHost final : public Display, public StandstillShown {
 public:
  // Sets the terminal up; where that is impossible, says why on stderr and
  // ends the process with status 1. Call blockHostSignals() first. `palette`
  // picks how the 16 colours are shown.
  explicit TerminalHost(PaletteChoice palette);
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // A blank screen with the cursor at the top left.
  ScreenImage startImage() override { return ScreenImage{}; }
  void show(const ScreenImage& image) override;

  // The title says why time stands still, while it does. Any thread.
  void timeStandsStill(StillReasons reasons) override;

  // Starts the terminal thread, which from now on delivers keys to `sink`
  // and tells `standstill` when the picture cannot be seen and when Pause
  // goes down.
  void start(KeySink& sink, Standstill& standstill);

  // Before start: who is told when a signal or Ctrl-C twice ends the program.
  void witnessEndings(EndingWitness& witness) { witness_ = &witness; }

  // The exit status after Ctrl-C twice, as for a program ended by SIGINT.
  static constexpr int kCtrlCStatus = 130;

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
  void deliver(const TerminalKey& key);
  void paintIfDue();
  // When the terminal can take the next frame: now, once the answer about
  // the last has come (at the latest), or once the output queue has been
  // looked at again.
  std::chrono::steady_clock::time_point terminalReadyAt(
      std::chrono::steady_clock::time_point now) const;
  void askForStatus(std::chrono::steady_clock::time_point now);
  void statusAnswered(int answers);
  // Reads the answers still to come, for a short while, before the terminal
  // is handed back.
  void takeOpenAnswers();
  void suspend();
  void carryOn();
  // The terminal's size is known anew: time stands still while it is too small.
  void sizeKnown();
  void redrawAll();
  // The title as the standstill last said, where it changed.
  void showTitle();
  // The title from before the program set one, before the terminal is handed back.
  void giveTitleBack();
  // Leaves the terminal as it was found and prints the last picture on its
  // normal screen; only the thread that owns the terminal may.
  void leaveWithLastPicture();
  [[noreturn]] void endBySignal(int signal);
  [[noreturn]] void endByCtrlC();
  int pollTimeoutMs() const;
  void wake();

  TerminalSession session_;
  KeySink* sink_ = nullptr;
  Standstill* standstill_ = nullptr;
  EndingWitness* witness_ = nullptr;
  int wakeFd_ = -1;
  int signalFd_ = -1;
  std::thread thread_;

  mutable std::mutex mutex_;  // guards the four below
  ScreenImage latest_;
  FramePacing pacing_;
  bool stopping_ = false;
  StillReasons stillReasons_;

  // Terminal thread only.
  ScreenPainter painter_;
  Utf8Decoder utf8_;
  KittyKeyDecoder kitty_{session_.keys()};
  std::optional<std::chrono::steady_clock::time_point> lastCtrlC_;
  // Status questions sent after frames and not yet answered, and when the
  // last of them went out.
  int unanswered_ = 0;
  std::chrono::steady_clock::time_point askedAt_{};
  StatusAnswerFilter statusAnswers_;
  CursesAnswerJoin cursesAnswers_;
  // How this terminal sets its title, where it can; the title it shows,
  // where the program set one since the terminal was set up.
  std::optional<TitleStrings> titleStrings_;
  std::optional<std::string> shownTitle_;
};

}  // namespace brimmel
