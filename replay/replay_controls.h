#pragma once

#include "console/replay_feed.h"
#include "host/key_sink.h"
#include "host/standstill.h"

namespace brimmel {

// The player's keys while a recording replays in real time: none reaches
// the game. Esc (or Break) stops the replay; Space makes time stand still,
// as Pause does, and the next Space lets it go on. Called by the front end's
// key thread only, past the standstill's gate.
class ReplayControls final : public KeySink {
 public:
  ReplayControls(ReplayFeed& feed, Standstill& standstill) : feed_(feed), standstill_(standstill) {}

  void keyPressed(KeyPress key) override;
  void keyDownOnly() override {}
  void breakPressed() override { feed_.stopFromOutside(); }

 private:
  ReplayFeed& feed_;
  Standstill& standstill_;
  bool paused_ = false;
};

}  // namespace brimmel
