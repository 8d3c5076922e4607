/*
 * Turns two keys into commands for the replay and drops the others.
 */
#include "replay/replay_controls.h"

#include "console/control_codes.h"

namespace brimmel {

void ReplayControls::keyPressed(KeyPress key) {
  if (key == characterKey(control::kEscape)) feed_.stopFromOutside();
  if (key != characterKey(' ')) return;
  // paused_ starts false and changes only here, so holds and releases alternate, beginning with a
  // hold.
  paused_ = !paused_;
  if (paused_) {
    standstill_.hold(StillReason::paused);
  } else {
    standstill_.release(StillReason::paused);
  }
}

}  // namespace brimmel
