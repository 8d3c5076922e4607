#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "host/platform.h"

namespace brimmel {

// Thrown by the virtual host's Process::end: the program ended.
struct ProgramEnded {
  int status = 0;
};
// Thrown from a wait when nothing could ever happen again: the clock is not
// stepping, no key is scripted and the wait has no deadline.
struct SimulationStalled {};
// Thrown from a wait that would pass the time limit.
struct SimulationTimeLimit {};

struct Frame {
  Nanos at = 0;
  ScreenImage image;
};

// Every platform facility in simulated time, for running the real console
// and game deterministically and far faster than real time. There is one
// thread: time advances only while the game waits, and the steps of the
// period clock and the scripted key presses that fall due run inside that
// wait, in time order.
class VirtualHost final : public Display,
                          public Bell,
                          public ToneGenerator,
                          public Clock,
                          public LocalTimeSource,
                          public Process {
 public:
  VirtualHost();

  Platform platform();
  // Where scripted keys go (the console's keyboard).
  void connect(KeySink& sink) { sink_ = &sink; }

  // --- Time ---
  static constexpr Nanos kDefaultTimeLimit = 4LL * 3600 * 1'000'000'000;
  void setTimeLimit(Nanos limit) { timeLimit_ = limit; }
  // Whole periods in a span of the timeline, to the nearest.
  static std::int64_t periodsIn(Nanos span);
  std::int64_t periodsSince(Nanos t) { return periodsIn(now_ - t); }
  static Nanos seconds(double s) { return static_cast<Nanos>(s * 1e9); }

  // --- Script ---
  void pressAt(Nanos at, KeyPress key);
  void typeAt(Nanos at, std::string_view text);  // one key per byte
  void press(KeyPress key) { pressAt(now_, key); }
  void type(std::string_view text) { typeAt(now_, text); }
  void keyDownOnlyAt(Nanos at);  // Shift alone
  void breakAt(Nanos at);        // Ctrl-Break
  // Called with each picture the console shows; return true to be removed.
  // A watcher may script keys (at now or later), never call the console.
  using Watcher = std::function<bool(const ScreenImage&)>;
  void onShow(Watcher watcher) { watchers_.push_back(std::move(watcher)); }

  void setTimeOfDay(LocalTime time) { localTime_ = time; }
  void setStartImage(const ScreenImage& image, bool textMode = true);

  // --- Records ---
  const std::vector<ToneChange>& tones() const { return tones_; }
  void recordTones(bool on) { recordTones_ = on; }
  // Distinct pictures shown, with the time each was first shown.
  const std::vector<Frame>& frames() const { return frames_; }
  void recordFrames(bool on) { recordFrames_ = on; }
  const ScreenImage& lastShown() const { return lastShown_; }
  const std::vector<Nanos>& bellRings() const { return bellRings_; }
  std::size_t scriptedKeysLeft() const { return script_.size(); }

  // Display
  ScreenImage startImage() override { return startImage_; }
  bool showsTextMode() override { return startsInTextMode_; }
  void show(const ScreenImage& image) override;
  // Bell
  void ring() override { bellRings_.push_back(now_); }
  // ToneGenerator
  void setTone(Nanos at, std::uint32_t frequency) override;
  // Clock
  void attach(PeriodStepper& stepper) override { stepper_ = &stepper; }
  Nanos now() override { return now_; }
  void startStepping() override;
  void stopStepping() override { stepping_ = false; }
  void wait(std::unique_lock<std::mutex>& lock, Nanos deadline) override;
  void notify() override {}
  // LocalTimeSource
  LocalTime timeOfDay() override { return localTime_; }
  // Process
  [[noreturn]] void end(int status) override;

 private:
  enum class EventKind { press, keyDownOnly, breakKey };
  struct ScriptedEvent {
    Nanos at;
    EventKind kind;
    KeyPress key;
  };
  void schedule(ScriptedEvent event);
  bool deliverDueKeys();
  void advanceTo(Nanos deadline);

  Nanos now_ = 0;
  Nanos timeLimit_ = kDefaultTimeLimit;
  PeriodStepper* stepper_ = nullptr;
  KeySink* sink_ = nullptr;
  bool stepping_ = false;
  Nanos anchor_ = 0;
  std::int64_t nextStep_ = 0;
  std::deque<ScriptedEvent> script_;  // in time order
  std::vector<Watcher> watchers_;
  std::vector<ToneChange> tones_;
  bool recordTones_ = true;
  std::vector<Frame> frames_;
  bool recordFrames_ = true;
  ScreenImage lastShown_;
  ScreenImage startImage_;
  bool startsInTextMode_ = true;
  std::vector<Nanos> bellRings_;
  LocalTime localTime_{12, 0, 0, 0};
};

}  // namespace brimmel
