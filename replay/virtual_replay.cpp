#include "replay/virtual_replay.h"

#include <algorithm>
#include <cstdio>

#include "console/console.h"
#include "console/replay_feed.h"
#include "game/game.h"
#include "host/virtual/virtual_host.h"

namespace brimmel {

namespace {

// Past the recorded end, how much more console time a replay may take
// before it is taken to have lost its way.
constexpr Nanos kGrace = 60'000'000'000;

// The virtual host's display, bell and tone output, each also handed to the
// observer as it happens.
class ObservedOutputs final : public Display, public Bell, public ToneGenerator {
 public:
  ObservedOutputs(VirtualHost& host, ReplayObserver* observer) : host_(host), observer_(observer) {}

  ScreenImage startImage() override { return host_.startImage(); }
  bool showsTextMode() override { return host_.showsTextMode(); }
  void show(const ScreenImage& image) override {
    ++pictures_;
    if (observer_ != nullptr) observer_->picture(host_.now(), image);
    host_.show(image);
  }
  void ring() override {
    if (observer_ != nullptr) observer_->bell(host_.now());
    host_.ring();
  }
  void setTone(Nanos at, std::uint32_t frequency) override {
    if (observer_ != nullptr) observer_->tone(ToneChange{at, frequency});
    host_.setTone(at, frequency);
  }

  std::uint64_t pictures() const { return pictures_; }

 private:
  VirtualHost& host_;
  ReplayObserver* observer_;
  std::uint64_t pictures_ = 0;
};

std::string playedTime(Nanos time) {
  const long long hundredths = time / 10'000'000;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", hundredths / 6000, hundredths / 100 % 60,
                hundredths % 100);
  return text;
}

}  // namespace

std::string ReplayOutcome::summary() const {
  return "ending " + ending + ", " + std::to_string(pictures) + " pictures, " +
         playedTime(timePlayed) + " played, " + std::to_string(checkpoints) +
         " checkpoints: " + (exact ? "exact" : "departed at " + departure);
}

ReplayOutcome replayOnVirtualHost(const Recording& recording, ReplayObserver* observer) {
  VirtualHost host;
  host.recordFrames(false);
  host.recordTones(false);
  host.setTimeLimit(std::min(recording.end.timePlayed, kNoDeadline - kGrace) + kGrace);
  ObservedOutputs outputs(host, observer);
  Platform platform = host.platform();
  Platform observed{outputs,         outputs, outputs, platform.clock, platform.localTime,
                    platform.process};
  Console console(observed);
  ReplayFeed feed(recording, console, host);
  console.watchInput(feed);

  ReplayOutcome outcome;
  outcome.ending = recording.end.how;
  try {
    runGame(console);
  } catch (const ProgramEnded&) {
    outcome.exact = true;
  } catch (const ReplayStopped& stopped) {
    outcome.exact = stopped.departure.empty();
    outcome.departure = stopped.departure;
  } catch (const SimulationStalled&) {
    // The feed departs at every wait for input it cannot give; this is a
    // wait that nothing at all ends.
    outcome.departure = "the game waits and nothing ends its wait, " + feed.whereNow();
  } catch (const SimulationTimeLimit&) {
    outcome.departure = "the game plays on past the recorded end, " + feed.whereNow();
  }
  outcome.timePlayed = host.now();
  outcome.pictures = outputs.pictures();
  outcome.checkpoints = feed.checkpointsCompared();
  return outcome;
}

}  // namespace brimmel
