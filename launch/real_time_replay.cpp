/*
 * Plays a recording back at the pace of the real clock, through the console and game that a player
 * would use. The feed watches the console's input, while the front end's keys go to the replay
 * controls and not to the console. A replay finishes either inside runGame, when the game ends the
 * program, or through ReplayStopped, which is caught here.
 */
#include "launch/real_time_replay.h"

#include <cstdio>
#include <string>
#include <variant>

#include "console/console.h"
#include "console/replay_feed.h"
#include "game/game.h"
#include "launch/real_host.h"
#include "replay/replay_check.h"
#include "replay/replay_controls.h"

namespace brimmel {

int replayInRealTime(const LaunchOptions& options) {
  auto loaded = loadRecording(options.replayFile);
  if (const auto* error = std::get_if<std::string>(&loaded)) {
    std::fprintf(stderr, "%s\n", error->c_str());
    return 2;
  }
  const Recording& recording = std::get<Recording>(loaded);
  RealHost host(options);
  Console console(host.platform());
  ReplayFeed feed(recording, console, host.platform().clock);
  console.watchInput(feed);
  ReplayControls controls(feed, host.standstill());
  if (Announcer* announcer = host.announcer()) console.announceTo(*announcer);
  // Set before the run, because a game that ends by itself leaves the process from within runGame
  // and no later line is reached.
  host.sayAtEnd("brimmel: replayed exactly");
  host.connectControls(controls);
  try {
    runGame(console);
  } catch (const ReplayStopped& stopped) {
    // An empty departure means that nothing differed before the recording ran out.
    if (stopped.departure.empty()) {
      host.sayAtEnd("brimmel: replayed exactly up to where the recording ended (" +
                    recording.end.how + ")");
      host.end(0);
    }
    // A replay stopped from outside, as by Esc, agreed up to that point and so ends with 0; a real
    // departure ends with 1.
    const bool byPlayer = stopped.stoppedFromOutside();
    host.sayAtEnd("brimmel: replay " + (byPlayer ? stopped.departure + ", exact so far"
                                                 : "departed at " + stopped.departure));
    host.end(byPlayer ? 0 : 1);
  }
}

}  // namespace brimmel
