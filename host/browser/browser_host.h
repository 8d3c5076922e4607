#pragma once

#include <string_view>

#include "host/browser/bridge_timers.h"
#include "host/browser/browser_clock.h"
#include "host/browser/browser_display.h"
#include "host/browser/browser_sound.h"
#include "host/browser/page_keyboard.h"
#include "host/clock/system_local_time.h"
#include "host/key_sink.h"
#include "host/platform.h"
#include "host/process.h"
#include "host/standstill/standstill_gate.h"

namespace brimmel {

// The game on a web page: the canvas, the page's keys and touch pad, Web
// Audio and the page's timers, on the page's one thread; time that stands
// still while the tab is hidden or paused, and a line beside the picture
// that says so; and the way out, which leaves the
// last picture on the page.
class BrowserHost final : public Process, private StandstillShown {
 public:
  BrowserHost();
  BrowserHost(const BrowserHost&) = delete;
  BrowserHost& operator=(const BrowserHost&) = delete;

  Platform platform();
  // Keys start arriving at `sink`, through the standstill.
  void connect(KeySink& sink) { standstill_.connect(sink); }
  // Or, for a replay, at `controls` (the player's, none reaching the game)
  // straight, and not through the standstill: they may make time stand
  // still through standstill().
  void connectControls(KeySink& controls);
  Standstill& standstill() { return standstill_; }

  [[noreturn]] void end(int status) override;

  // The page's events; after the game has ended nothing reaches the console.
  void keyDown(const DomKeyDown& down);
  void keyUp(std::string_view code);
  // The page's key timer: a modifier held alone long enough.
  void keyTimer();
  void keyboardLeft() { keyboard_.keyboardLeft(); }
  void touchKey(KeyPress press);
  void pageVisible(bool visible);

  BrowserClock& clock() { return clock_; }
  BrowserDisplay& display() { return display_; }
  BrowserSound& sound() { return sound_; }

 private:
  // Asks the page for keyTimer when the keyboard has something due.
  void scheduleKeyTimer();
  // The page says beside the picture why time stands still, while it does.
  void timeStandsStill(StillReasons reasons) override;

  BridgeTimers timers_;
  BrowserClock clock_{timers_};
  BrowserDisplay display_;
  BrowserSound sound_;
  SystemLocalTime localTime_;
  StandstillGate standstill_;
  PageKeyboard keyboard_;
  KeySink* touchKeys_ = &standstill_;  // where the touch pad's keys go
  bool ended_ = false;
};

}  // namespace brimmel
