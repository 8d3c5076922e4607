#include "host/window/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>

#include "host/pc/blink_timing.h"
#include "host/pc/picture_layout.h"
#include "host/window/display_loss.h"
#include "host/window/pictures_folder.h"
#include "host/window/png_file.h"
#include "host/window/window_renderer.h"
#include "host/window/window_surface_painter.h"

namespace brimmel {
namespace {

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

// brimmel-20261224-055013.png, or with -2, -3 ... behind it where that
// exists in `folder` already.
std::string pictureFileName(const std::filesystem::path& folder) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string name = std::string("brimmel-") + stamp + ".png";
  for (int n = 2; std::filesystem::exists(folder / name); ++n) {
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

WindowHost::WindowHost(const LaunchOptions& options, bool displayReachable, Standstill& standstill,
                       std::function<void()> closedDuringGame,
                       std::function<void(std::string_view what)> displayLost)
    : options_(options),
      displayReachable_(displayReachable),
      closedDuringGame_(std::move(closedDuringGame)),
      displayLost_(std::move(displayLost)),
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
    const bool frameWaiting = pacing_.due().has_value();
    pacing_.changed(std::chrono::steady_clock::now());
    // A frame already waiting only comes later now: the window thread wakes
    // for it as it planned and finds it not yet due.
    if (frameWaiting) return;
  }
  wake();
}

void WindowHost::timeStandsStill(StillReasons reasons) {
  {
    std::lock_guard lock(mutex_);
    if (reasons == stillReasons_) return;
    stillReasons_ = reasons;
  }
  wake();
}

void WindowHost::wake() {
  // Under the lock, so that the window thread cannot take SDL down between
  // the test and the push: a push into a queue that SDL has quit waits for
  // a lock that no longer exists.
  std::lock_guard lock(mutex_);
  if (life_ == WindowLife::gone) return;
  SDL_Event event{};
  event.type = wakeEvent_;
  // Fails only with SDL's queue full, and then the thread has events to wake it.
  SDL_PushEvent(&event);
}

void WindowHost::start(KeySink& sink) {
  keys_.start(sink);
}

void WindowHost::stopKeys() {
  keys_.stop();
  std::lock_guard lock(standstillMutex_);
  standstill_ = nullptr;
}

void WindowHost::waitUntilDismissed() {
  {
    std::lock_guard lock(mutex_);
    life_ = after(life_, WindowEvent::programEnded);
  }
  wake();
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return life_ != WindowLife::ended; });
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
    life_ = after(life_, WindowEvent::stopAsked);
  }
  wake();
  thread_.join();
}

void WindowHost::run(std::promise<std::string>& opened) {
  const std::string error = open();
  if (!error.empty()) {
    {
      std::lock_guard lock(mutex_);
      life_ = after(life_, WindowEvent::leftSdl);
    }
    opened.set_value(error);  // `opened` is gone after this
    close();
    return;
  }
  opened.set_value(error);
  std::vector<SDL_Event> events;
  for (;;) {
    events.clear();
    SDL_Event event;
    const SteadyTime now = std::chrono::steady_clock::now();
    const int drawTimeout = waitTimeoutMs(now);
    const int titleTimeout = title_.msUntilChange(now);
    const int timeout = drawTimeout < 0 || (titleTimeout >= 0 && titleTimeout < drawTimeout)
                            ? titleTimeout
                            : drawTimeout;
    if (timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout)) {
      events.push_back(event);
      // The rest of the batch: a key's text follows its key-down at once.
      while (SDL_PollEvent(&event))
        events.push_back(event);
    }
    handle(events);
    {
      std::lock_guard lock(mutex_);
      if (life_ == WindowLife::stopping) {
        life_ = after(life_, WindowEvent::leftSdl);
        break;
      }
    }
    draw(std::chrono::steady_clock::now(), false);
    showTitle(std::chrono::steady_clock::now());
    serveReadBack();
  }
  close();
}

std::string WindowHost::open() {
  // Without a display SDL falls back to a driver that shows nothing, and the
  // game would play on unseen. A driver asked for by name is taken as it is.
  const bool driverAskedFor = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (!driverAskedFor && !displayReachable_) {
    return "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  }
  // SDL would otherwise take SIGINT and SIGTERM for itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A text screen that waits for a key is no reason to keep the screen lit.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (displayLost_) whenDisplayIsLost(displayLost_);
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
  // Full screen only once the window stands, in whichever way is there.
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  shownTitle_ = title_.textAt(std::chrono::steady_clock::now());
  window_ = SDL_CreateWindow(shownTitle_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             size.width, size.height, flags);
  if (window_ == nullptr) return SDL_GetError();
  pixels_.assign(std::size_t{kPictureWidth} * kPictureHeight, 0);
  if (std::string error = openPainter(); !error.empty()) return error;
  // Below the picture's own size the text cannot be read. After the
  // painter, which may create the window afresh for its own kind of drawing.
  SDL_SetWindowMinimumSize(window_, kPictureWidth, kPictureHeight);
  watchWindow(xWindowOf(window_));
  if (options_.fullscreen) setFullscreen(true);
  SDL_StartTextInput();
  opened_ = std::chrono::steady_clock::now();
  return {};
}

std::string WindowHost::openPainter() {
  // Otherwise SDL draws a window surface, its software renderer's too,
  // through OpenGL where it can, and every update wakes the graphics driver
  // (without a GPU a software one, with threads of its own). SDL reads this
  // once, at the first window surface.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The CPU scales into the window's own surface, unless SDL's renderer is
  // asked for by name or the window has no surface of its own.
  std::string error;
  if (std::getenv("SDL_RENDER_DRIVER") == nullptr) {
    auto surface = std::make_unique<WindowSurfacePainter>();
    if (surface->open(window_, error)) {
      renderer_ = std::move(surface);
      return {};
    }
  }
  auto renderer = std::make_unique<WindowRenderer>();
  if (!renderer->open(window_, error)) return error;
  renderer_ = std::move(renderer);
  return {};
}

void WindowHost::close() {
  watchWindow(0);  // from here on, requests on the window may fail as it goes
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
  std::optional<SteadyTime> due;
  if (windowChanged_ || (blinks && blinkPhasesAt(sinceOpened) != shownPhases_)) due = now;
  {
    std::lock_guard lock(mutex_);
    if (showsTheEnd(life_) && !titleEnded_) due = now;
    if (const auto pictureDue = pacing_.due(); pictureDue && (!due || *pictureDue < *due)) {
      due = pictureDue;
    }
  }
  std::optional<std::chrono::nanoseconds> untilDue;
  if (due) {
    untilDue = std::max(*due, lastDraw_ + kFramePeriod) - now;
  } else if (blinks) {
    untilDue = nextBlinkChangeAfter(sinceOpened) - sinceOpened;
  }
  // A modifier held alone counts once it has been held long enough.
  if (const std::optional<SteadyTime> lone = keyboard_.due()) {
    untilDue = std::min(untilDue.value_or(std::chrono::nanoseconds::max()),
                        std::chrono::nanoseconds(*lone - now));
  }
  if (!untilDue) return -1;  // nothing changes until an event comes
  if (*untilDue <= std::chrono::nanoseconds::zero()) return 0;
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*untilDue).count());
}

void WindowHost::handle(const std::vector<SDL_Event>& events) {
  bool focusGained = false;
  bool focusLost = false;
  for (const SDL_Event& event : events) {
    switch (event.type) {
      case SDL_QUIT:
        closedByPlayer();
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
          closedByPlayer();
        } else {
          focusGained = focusGained || event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
          focusLost = focusLost || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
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
  const SteadyTime now = std::chrono::steady_clock::now();
  // The releases SDL gives as the focus leaves come before the focus event,
  // the key-downs it gives as the focus comes back after it.
  if (focusLost) keyboard_.heldForAnotherWindow();
  for (const WindowKeyEvent& event : keyEventsOf(events)) {
    if (const std::optional<WindowKey> key = keyboard_.take(event, now)) {
      handleKey(*key, event.repeat);
    }
  }
  if (focusGained) keyboard_.heldForAnotherWindow();
  if (const std::optional<WindowKey> key = keyboard_.heldAloneUntil(now)) handleKey(*key, false);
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
  std::lock_guard lock(standstillMutex_);
  if (standstill_ == nullptr) return;
  if (hidden != hidden_) holdWhile(*standstill_, StillReason::hidden, hidden);
  if (unfocused != unfocused_) holdWhile(*standstill_, StillReason::unfocused, unfocused);
  hidden_ = hidden;
  unfocused_ = unfocused;
}

void WindowHost::handleKey(const WindowKey& key, bool repeat) {
  switch (key.kind) {
    case WindowKey::Kind::none:
    case WindowKey::Kind::modifier:  // WindowKeyboard gives these as keyDownOnly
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
    if (!gameTakesKeys(life_)) {
      // Any key that goes down after the end closes the window.
      if (!repeat) life_ = after(life_, WindowEvent::keyWentDown);
      changed_.notify_all();
      return;
    }
  }
  if (key.kind == WindowKey::Kind::pause) {
    std::lock_guard lock(standstillMutex_);
    if (standstill_ != nullptr) standstill_->pausePressed();
  } else if (key.kind == WindowKey::Kind::key) {
    keys_.keyPressed(key.key);
  } else if (key.kind == WindowKey::Kind::breakKey) {
    keys_.breakPressed();
  } else {
    keys_.keyDownOnly();
  }
}

void WindowHost::closedByPlayer() {
  bool duringGame = false;
  {
    std::lock_guard lock(mutex_);
    duringGame = gameTakesKeys(life_);
    life_ = after(life_, WindowEvent::closed);
  }
  changed_.notify_all();
  if (duringGame && closedDuringGame_) closedDuringGame_();
}

void WindowHost::toggleFullscreen() {
  setFullscreen(!isFullscreen());
}

bool WindowHost::isFullscreen() const {
  return placeBeforeFullscreen_.has_value() ||
         (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void WindowHost::setFullscreen(bool full) {
  windowChanged_ = true;
  if (placeBeforeFullscreen_) {
    if (full) return;
    putWindowAt(window_, *placeBeforeFullscreen_);
    placeBeforeFullscreen_.reset();
    return;
  }
  if (full && !windowManagerLooksAfter(window_)) {
    // Nobody would hear SDL ask for full screen, nor give the window its
    // place back after: the window covers the screen by itself, and it has
    // no frame to hide.
    placeBeforeFullscreen_ = placeOf(window_);
    putWindowAt(window_, screenOf(window_));
    return;
  }
  SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void WindowHost::savePicture() {
  // The screen belongs to the game: the title says what became of it.
  // Before the first frame there is no picture yet: it is drawn now.
  if (!drawnAny_) draw(std::chrono::steady_clock::now(), true);
  const std::filesystem::path folder = picturesFolder(picturesSurroundingsOfThisProcess());
  const std::string name = pictureFileName(folder);
  std::string whyNot;
  const bool saved = writePngFile(folder / name, kPictureWidth, kPictureHeight, pixels_, &whyNot);
  const SteadyTime now = std::chrono::steady_clock::now();
  title_.notice(
      saved ? "saved " + name : "could not save a picture in " + folder.string() + ": " + whyNot,
      now);
  showTitle(now);
}

void WindowHost::showEnded() {
  title_.ended();
  if (isFullscreen()) setFullscreen(false);
  showTitle(std::chrono::steady_clock::now());
}

void WindowHost::showTitle(SteadyTime now) {
  {
    std::lock_guard lock(mutex_);
    title_.standsStill(stillReasons_);
  }
  std::string text = title_.textAt(now);
  if (text == shownTitle_) return;
  shownTitle_ = std::move(text);
  SDL_SetWindowTitle(window_, shownTitle_.c_str());
}

void WindowHost::draw(SteadyTime now, bool evenBeforeTheFrame) {
  if (!evenBeforeTheFrame && drawnAny_ && now < lastDraw_ + kFramePeriod) return;
  ScreenImage image = shown_;
  bool ended = false;
  {
    std::lock_guard lock(mutex_);
    // The latest picture once it is due; until then a blink or the window
    // draws the one shown. A read-back and the end take every picture.
    const std::optional<SteadyTime> due = pacing_.due();
    ended = showsTheEnd(life_);
    if (!drawnAny_ || ended || (due && (evenBeforeTheFrame || now >= *due))) {
      image = latest_;
      pacing_.drawn();
    }
  }
  if (ended) {
    if (!titleEnded_) showEnded();
    titleEnded_ = true;
    // The cursor is back once the program has ended, in the PC's own shape.
    // Its blink redraws one row of cells, no dearer than an idle scene.
    if (image.cursorShape == CursorShape::hidden) image.cursorShape = CursorShape::underline;
  }
  const auto sinceOpened = std::chrono::duration_cast<std::chrono::nanoseconds>(now - opened_);
  const BlinkPhases phases = blinkMatters(image) ? blinkPhasesAt(sinceOpened) : BlinkPhases{};
  ChangedRows changed;
  if (!drawnAny_) {
    composePicture(image, embeddedGlyphFont(), phases, pixels_);
    changed.set();
  } else {
    changed =
        composeChangedCells(shown_, shownPhases_, image, phases, embeddedGlyphFont(), pixels_);
  }
  renderer_->paint(pixels_, changed, scaling_, windowChanged_);
  if (changed.any() || windowChanged_) lastDraw_ = now;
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
