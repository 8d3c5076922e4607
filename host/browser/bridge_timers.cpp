/*
 * Passes the clock's time queries, waits and timers straight to the page; times are in
 * milliseconds, and BrowserClock sends -1 for none.
 */
#include "host/browser/bridge_timers.h"

#include <emscripten.h>

#include "host/browser/page_bridge.h"

namespace brimmel {

double BridgeTimers::nowMs() {
  return emscripten_get_now();
}

void BridgeTimers::wait(double untilMs) {
  brimmel_page_wait(untilMs);
}

void BridgeTimers::wake() {
  brimmel_page_wake();
}

void BridgeTimers::stepAt(double atMs) {
  brimmel_page_step_at(atMs);
}

}  // namespace brimmel
