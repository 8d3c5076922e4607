#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/display.h"
#include "host/key_sink.h"
#include "host/launch_options.h"
#include "host/pc/frame_pacing.h"
#include "host/pc/key_handover.h"
#include "host/pc/text_mode_picture.h"
#include "host/standstill.h"
#include "host/window/window_keys.h"
#include "host/window/window_life.h"
#include "host/window/window_manager.h"
#include "host/window/window_painter.h"
#include "host/window/window_title.h"

struct SDL_Window;
union SDL_Event;

namespace brimmel {

// The screen and keyboard in a window of their own, drawn with SDL2 video
// as the PC's text mode showed them. A thread of its own owns the window: it
// waits for SDL's events, hands every key to the key sink and draws only
// when something changed (a new picture, a blink or cursor phase, the
// window), at most once a 70 Hz frame. A new picture is drawn once it has
// stood still (FramePacing), so that no frame catches the game between
// clearing the screen and drawing on it again. The game thread only leaves
// pictures for it and wakes it.
//
// Time stands still while the window is minimised or hidden, and while it
// has lost the keyboard focus. Where no window manager gives the focus (a
// bare X display, where it follows the pointer) the window may never hear
// that it has it again: a key that reaches the window shows that it has.
// The Pause key pauses. The title says why time stands still, while it does.
class WindowHost final : public Display, public StandstillShown {
 public:
  // Opens the window ("The Saga Of Brimmel") as `options` say; where no
  // window can be opened, says why on stderr and ends the process with
  // status 1. `displayReachable` says whether the process found DISPLAY or
  // WAYLAND_DISPLAY set: without one, and with no SDL video driver asked
  // for by name, no window is tried. `standstill` hears from the window thread when the picture
  // cannot be seen, until stopKeys(). `closedDuringGame` is called on the
  // window thread when the player closes the window before the program has
  // ended; `displayLost`, where given, when the display has gone away or the
  // window was destroyed from outside, with a few words of which, and it
  // ends the process.
  WindowHost(const LaunchOptions& options, bool displayReachable, Standstill& standstill,
             std::function<void()> closedDuringGame,
             std::function<void(std::string_view what)> displayLost = nullptr);
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // A blank screen with the cursor at the top left.
  ScreenImage startImage() override { return ScreenImage{}; }
  void show(const ScreenImage& image) override;

  // The title says why time stands still, while it does. Any thread.
  void timeStandsStill(StillReasons reasons) override;

  // From now on keys go to `sink`, beginning with those that went down
  // since the window opened.
  void start(KeySink& sink);
  // No key reaches the sink, and nothing the standstill, once this has
  // returned.
  void stopKeys();

  // The program has ended: the last picture stays, with the cursor shown
  // again, and the title says so. Returns once a key goes down or the
  // window is closed, with the window gone.
  void waitUntilDismissed();

  // What the window shows once every picture handed over has been drawn:
  // 0xRRGGBB in the window's size in pixels.
  std::vector<std::uint32_t> readBack(int& width, int& height);

 private:
  using SteadyTime = std::chrono::steady_clock::time_point;

  // Window thread.
  void run(std::promise<std::string>& opened);
  std::string open();
  std::string openPainter();
  void close();
  int waitTimeoutMs(SteadyTime now);
  void handle(const std::vector<SDL_Event>& events);
  // Tells the standstill whether the window can be seen and has the keys,
  // after `events`.
  void followVisibility(const std::vector<SDL_Event>& events);
  void handleKey(const WindowKey& key, bool repeat);
  void closedByPlayer();
  void draw(SteadyTime now, bool evenBeforeTheFrame);
  void serveReadBack();
  void toggleFullscreen();
  bool isFullscreen() const;
  void setFullscreen(bool full);
  void savePicture();
  // The end is shown: the title says so, and a full-screen window leaves
  // full screen so that its title can be seen.
  void showEnded();
  void showTitle(SteadyTime now);

  void wake();
  void finish();

  const LaunchOptions options_;
  const bool displayReachable_;
  const std::function<void()> closedDuringGame_;
  const std::function<void(std::string_view what)> displayLost_;
  std::uint32_t wakeEvent_ = 0;  // set before the constructor returns
  std::thread thread_;

  KeyHandover keys_;
  std::mutex standstillMutex_;  // held while the standstill is told
  Standstill* standstill_;

  mutable std::mutex mutex_;  // guards the members up to changed_
  ScreenImage latest_;
  // When latest_ is due; while one is, a wake event is on its way or the
  // window thread waits for it.
  FramePacing pacing_;
  WindowLife life_ = WindowLife::playing;  // moved only through after()
  bool readBackWanted_ = false;
  StillReasons stillReasons_;
  std::vector<std::uint32_t> readBackPixels_;
  int readBackWidth_ = 0;
  int readBackHeight_ = 0;
  std::condition_variable changed_;

  // Window thread only.
  SDL_Window* window_ = nullptr;
  // Draws the window: on the CPU into its surface, or with SDL's renderer.
  std::unique_ptr<WindowPainter> renderer_;
  WindowKeyboard keyboard_;
  Scaling scaling_ = Scaling::aspect;
  SteadyTime opened_{};
  SteadyTime lastDraw_{};
  bool drawnAny_ = false;
  bool windowChanged_ = true;
  bool titleEnded_ = false;
  WindowTitle title_;
  std::string shownTitle_;
  bool hidden_ = false;     // minimised or hidden, as last told
  bool unfocused_ = false;  // without the keyboard, as last told
  // Full screen where no window manager looks after the window: it is moved
  // over the whole screen, and this is the place it goes back to.
  std::optional<WindowPlace> placeBeforeFullscreen_;
  ScreenImage shown_;
  BlinkPhases shownPhases_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace brimmel
