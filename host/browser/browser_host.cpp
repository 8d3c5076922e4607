/*
 * Routes the page's events to the keyboard and the standstill: key presses, releases and the key
 * timer each finish by setting that timer anew, and a hidden tab holds time until it is visible
 * again. Once end() runs, control never returns to its caller.
 */
#include "host/browser/browser_host.h"

#include <algorithm>
#include <chrono>

#include "host/browser/page_bridge.h"
#include "host/pc/standstill_words.h"

namespace brimmel {

BrowserHost::BrowserHost() : sound_(clock_), keyboard_(standstill_, standstill_) {
  // The sound stands still first, so that it never runs on past the clock.
  standstill_.stops(sound_);
  standstill_.stops(clock_);
  standstill_.showsOn(*this);
}

void BrowserHost::timeStandsStill(StillReasons reasons) {
  brimmel_page_stands_still(whyTimeStandsStill(reasons).c_str());
}

Platform BrowserHost::platform() {
  return Platform{display_, sound_, sound_, clock_, localTime_, *this};
}

void BrowserHost::end(int) {
  // A page has no exit status: the program stops where it stands.
  ended_ = true;
  keyboard_.stop();
  clock_.stopStepping();
  sound_.setOpen(false);
  display_.showEnded();
  brimmel_page_ended();
  // The loop keeps the noreturn promise even if a halt comes back.
  for (;;)
    brimmel_page_halt();
}

void BrowserHost::keyDown(const DomKeyDown& down) {
  keyboard_.keyDown(down, PageKeyboard::Clock::now());
  scheduleKeyTimer();
}

void BrowserHost::keyUp(std::string_view code) {
  keyboard_.keyUp(code);
  scheduleKeyTimer();
}

void BrowserHost::keyTimer() {
  keyboard_.heldAloneUntil(PageKeyboard::Clock::now());
  scheduleKeyTimer();
}

void BrowserHost::scheduleKeyTimer() {
  const std::optional<PageKeyboard::Clock::time_point> due = keyboard_.due();
  if (!due) {
    brimmel_page_key_timer_after(-1);
    return;
  }
  const auto delay = std::chrono::duration<double, std::milli>(*due - PageKeyboard::Clock::now());
  // A due time 3 ms past gives 0, not -3, because a negative delay means no timer, as above.
  brimmel_page_key_timer_after(std::max(0.0, delay.count()));
}

void BrowserHost::touchKey(KeyPress press) {
  // Touch keys bypass keyboard_, so stopping it in end() does not hold them back; ended_ does.
  if (!ended_) standstill_.keyPressed(press);
}

void BrowserHost::pageVisible(bool visible) {
  if (visible) {
    standstill_.release(StillReason::hidden);
  } else {
    standstill_.hold(StillReason::hidden);
  }
}

}  // namespace brimmel
