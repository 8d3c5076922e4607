#include "host/window/window_host.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string_view>

#include "host/front_end_choice.h"
#include "host/pc/blink_timing.h"
#include "host/pc/picture_layout.h"
#include "host/window/png_file.h"

namespace brimmel {
namespace {

constexpr const char* kTitle = "The Saga Of Brimmel";
constexpr const char* kEndedTitle = "The Saga Of Brimmel (ended)";

// The text mode's frame: no picture is drawn sooner after the last.
constexpr auto kFramePeriod = std::chrono::nanoseconds(1'000'000'000 / 70);

Scaling nextScaling(Scaling scaling) {
  switch (scaling) {
    case Scaling::aspect:
      return Scaling::integer;
    case Scaling::integer:
      return Scaling::stretch;
    case Scaling::stretch:
      break;
  }
  return Scaling::aspect;
}

// brimmel-20261224-055013.png in the current directory, or with -2, -3 ...
// behind it where that exists already.
std::string pictureFileName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string name = std::string("brimmel-") + stamp + ".png";
  for (int n = 2; std::filesystem::exists(name); ++n) {
    name = std::string("brimmel-") + stamp + "-" + std::to_string(n) + ".png";
  }
  return name;
}

void holdWhile(Standstill& standstill, StillReason reason, bool holds) {
  if (holds) {
    standstill.hold(reason);
  } else {
    standstill.release(reason);
  }
}

}  // namespace

WindowHost::WindowHost(const LaunchOptions& options, Standstill& standstill,
                       std::function<void()> closedDuringGame)
    : options_(options),
      closedDuringGame_(std::move(closedDuringGame)),
      standstill_(&standstill),
      scaling_(options.scaling) {
  std::promise<std::string> opened;
  std::future<std::string> result = opened.get_future();
  thread_ = std::thread([this, &opened] { run(opened); });
  const std::string error = result.get();
  if (error.empty()) return;
  thread_.join();
  std::fprintf(stderr, "brimmel: cannot open a window: %s\n", error.c_str());
  std::exit(1);
}

WindowHost::~WindowHost() {
  finish();
}

void WindowHost::show(const ScreenImage& image) {
  {
    std::lock_guard lock(mutex_);
    if (image == latest_) return;
    latest_ = image;
    fresh_ = true;
    if (wakePending_) return;
    wakePending_ = true;
  }
  wake();
}

void WindowHost::wake() {
  SDL_Event event{};
  event.type = wakeEvent_;
  // Fails only with SDL's queue full, and then the thread has events to wake it.
  SDL_PushEvent(&event);
}

void WindowHost::start(KeySink& sink) {
  std::lock_guard lock(sinkMutex_);
  sink_ = &sink;
}

void WindowHost::stopKeys() {
  std::lock_guard lock(sinkMutex_);
  sink_ = nullptr;
  standstill_ = nullptr;
}

void WindowHost::waitUntilDismissed() {
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
  }
  wake();
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return dismissed_ || closed_; });
  }
  finish();
}

std::vector<std::uint32_t> WindowHost::readBack(int& width, int& height) {
  // Once the window thread is gone nobody would answer.
  if (!thread_.joinable()) return {};
  std::unique_lock lock(mutex_);
  readBackWanted_ = true;
  lock.unlock();
  wake();
  lock.lock();
  changed_.wait(lock, [this] { return !readBackWanted_; });
  width = readBackWidth_;
  height = readBackHeight_;
  return std::move(readBackPixels_);
}

void WindowHost::finish() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake();
  thread_.join();
}

void WindowHost::run(std::promise<std::string>& opened) {
  const std::string error = open();
  opened.set_value(error);  // `opened` is gone after this
  if (!error.empty()) {
    close();
    return;
  }
  std::vector<SDL_Event> events;
  for (;;) {
    events.clear();
    SDL_Event event;
    const int timeout = waitTimeoutMs(std::chrono::steady_clock::now());
    if (timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout)) {
      events.push_back(event);
      // The rest of the batch: a key's text follows its key-down at once.
      while (SDL_PollEvent(&event))
        events.push_back(event);
    }
    handle(events);
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
    }
    draw(std::chrono::steady_clock::now(), false);
    serveReadBack();
  }
  close();
}

std::string WindowHost::open() {
  // Without a display SDL falls back to a driver that shows nothing, and the
  // game would play on unseen. A driver asked for by name is taken as it is.
  const bool driverAskedFor = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (!driverAskedFor && !surroundingsOfThisProcess().displayReachable) {
    return "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  }
  // SDL would otherwise take SIGINT and SIGTERM for itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A text screen that waits for a key is no reason to keep the screen lit.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return SDL_GetError();
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  if (!driverAskedFor && (driver == "offscreen" || driver == "dummy")) {
    return "the display could not be opened";
  }
  wakeEvent_ = SDL_RegisterEvents(1);
  if (wakeEvent_ == static_cast<std::uint32_t>(-1)) return "no user events left";

  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  const WindowSize size = initialWindowSize(scaling_, usable.w, usable.h);
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                             size.height, flags);
  if (window_ == nullptr) return SDL_GetError();
  SDL_SetWindowMinimumSize(window_, kPictureWidth / 2, kPictureHeight / 2);
  std::string error;
  if (!renderer_.emplace().open(window_, error)) return error;
  SDL_StartTextInput();
  opened_ = std::chrono::steady_clock::now();
  return {};
}

void WindowHost::close() {
  renderer_.reset();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // SDL's own state (its hints among it) goes only with SDL_Quit, once no
  // subsystem is left; the sound has stopped before the window closes.
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

int WindowHost::waitTimeoutMs(SteadyTime now) {
  const auto sinceOpened = std::chrono::duration_cast<std::chrono::nanoseconds>(now - opened_);
  const bool blinks = blinkMatters(shown_);
  // A phase change that came within a frame of the last draw was put off by
  // it, and is still owed.
  bool drawWanted = windowChanged_ || (blinks && blinkPhasesAt(sinceOpened) != shownPhases_);
  {
    std::lock_guard lock(mutex_);
    drawWanted = drawWanted || fresh_ || (ended_ && !titleEnded_);
  }
  if (drawWanted) {
    const auto due = lastDraw_ + kFramePeriod - now;
    if (due <= std::chrono::nanoseconds::zero()) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(due).count());
  }
  if (!blinks) return -1;  // nothing changes until an event comes
  const auto untilChange = nextBlinkChangeAfter(sinceOpened) - sinceOpened;
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(untilChange).count());
}

void WindowHost::handle(const std::vector<SDL_Event>& events) {
  for (const SDL_Event& event : events) {
    switch (event.type) {
      case SDL_QUIT:
        closedByPlayer();
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
          closedByPlayer();
        } else {
          windowChanged_ = true;  // resized, exposed, shown again: draw anew
        }
        break;
      case SDL_RENDER_DEVICE_RESET:
      case SDL_RENDER_TARGETS_RESET:
        renderer_->recreateTextures();
        drawnAny_ = false;
        windowChanged_ = true;
        break;
      default:
        break;
    }
  }
  followVisibility(events);
  for (const WindowKeyDown& down : keyDownsOf(events))
    handleKey(down);
}

void WindowHost::followVisibility(const std::vector<SDL_Event>& events) {
  bool unfocused = unfocused_;
  for (const SDL_Event& event : events) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
      unfocused = true;
    } else if ((event.type == SDL_WINDOWEVENT &&
                event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) ||
               event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT) {
      // A key reaches only the window that has the keyboard, whether or not
      // anyone said that it got it.
      unfocused = false;
    }
  }
  const bool hidden =
      (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
  if (hidden == hidden_ && unfocused == unfocused_) return;
  std::lock_guard lock(sinkMutex_);
  if (standstill_ == nullptr) return;
  if (hidden != hidden_) holdWhile(*standstill_, StillReason::hidden, hidden);
  if (unfocused != unfocused_) holdWhile(*standstill_, StillReason::unfocused, unfocused);
  hidden_ = hidden;
  unfocused_ = unfocused;
}

void WindowHost::handleKey(const WindowKeyDown& down) {
  const WindowKey key = translateWindowKey(down);
  switch (key.kind) {
    case WindowKey::Kind::none:
      return;
    case WindowKey::Kind::toggleFullscreen:
      toggleFullscreen();
      return;
    case WindowKey::Kind::cycleScaling:
      scaling_ = nextScaling(scaling_);
      windowChanged_ = true;
      return;
    case WindowKey::Kind::savePicture:
      savePicture();
      return;
    case WindowKey::Kind::key:
    case WindowKey::Kind::keyDownOnly:
    case WindowKey::Kind::breakKey:
    case WindowKey::Kind::pause:
      break;
  }
  {
    std::lock_guard lock(mutex_);
    if (ended_) {
      // Any key that goes down now closes the window.
      if (!down.repeat) dismissed_ = true;
      changed_.notify_all();
      return;
    }
  }
  std::lock_guard lock(sinkMutex_);
  if (sink_ == nullptr) return;
  if (key.kind == WindowKey::Kind::pause) {
    standstill_->pausePressed();
  } else if (key.kind == WindowKey::Kind::key) {
    sink_->keyPressed(key.key);
  } else if (key.kind == WindowKey::Kind::breakKey) {
    sink_->breakPressed();
  } else {
    sink_->keyDownOnly();
  }
}

void WindowHost::closedByPlayer() {
  bool ended = false;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    ended = ended_;
  }
  changed_.notify_all();
  if (!ended && closedDuringGame_) closedDuringGame_();
}

void WindowHost::toggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  windowChanged_ = true;
}

void WindowHost::savePicture() const {
  // Nothing is said on the screen, which belongs to the game; a picture
  // that cannot be written is simply not there.
  writePngFile(pictureFileName(), kPictureWidth, kPictureHeight, pixels_);
}

void WindowHost::draw(SteadyTime now, bool evenBeforeTheFrame) {
  if (!evenBeforeTheFrame && drawnAny_ && now < lastDraw_ + kFramePeriod) return;
  ScreenImage image = shown_;
  bool ended = false;
  {
    std::lock_guard lock(mutex_);
    if (fresh_ || !drawnAny_) image = latest_;
    fresh_ = false;
    wakePending_ = false;
    ended = ended_;
  }
  if (ended) {
    if (!titleEnded_) SDL_SetWindowTitle(window_, kEndedTitle);
    titleEnded_ = true;
    // The cursor is back once the program has ended, in the PC's own shape.
    if (image.cursorShape == CursorShape::hidden) image.cursorShape = CursorShape::underline;
  }
  const auto sinceOpened = std::chrono::duration_cast<std::chrono::nanoseconds>(now - opened_);
  const BlinkPhases phases = blinkMatters(image) ? blinkPhasesAt(sinceOpened) : BlinkPhases{};
  const bool pictureChanged = !drawnAny_ || image != shown_ || phases != shownPhases_;
  if (pictureChanged) {
    pixels_ = composePicture(image, embeddedGlyphFont(), phases);
    renderer_->upload(pixels_);
  }
  if (pictureChanged || windowChanged_) {
    renderer_->present(scaling_);
    lastDraw_ = now;
  }
  shown_ = image;
  shownPhases_ = phases;
  drawnAny_ = true;
  windowChanged_ = false;
}

void WindowHost::serveReadBack() {
  {
    std::lock_guard lock(mutex_);
    if (!readBackWanted_) return;
  }
  draw(std::chrono::steady_clock::now(), true);
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels = renderer_->readBack(scaling_, width, height);
  {
    std::lock_guard lock(mutex_);
    readBackPixels_ = std::move(pixels);
    readBackWidth_ = width;
    readBackHeight_ = height;
    readBackWanted_ = false;
  }
  changed_.notify_all();
}

}  // namespace brimmel
