// The web page's entry point: wires the browser host to the console and runs
// the game, recorded as it is played or replaying a recording, and gives the
// page its ways in (keys, touches, timers, frames, audio and recordings),
// each a function the page's JavaScript calls.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "console/console.h"
#include "game/game.h"
#include "host/browser/browser_announcer.h"
#include "host/browser/browser_host.h"
#include "host/browser/page_recording.h"
#include "host/browser/page_recording_bridge.h"
#include "host/browser/touch_pad_keys.h"
#include "host/pc/screen_text.h"
#include "replay/replay_controls.h"

namespace {

// One game's host and console. The host is made on first use, since the
// page opens its audio before the game starts; brimmel_new_game drops both
// for the next game.
std::optional<brimmel::BrowserHost> currentHost;
std::optional<brimmel::Console> currentConsole;

brimmel::BrowserHost& host() {
  if (!currentHost) currentHost.emplace();
  return *currentHost;
}

// The key-down flags the page packs into one number.
enum KeyFlag : int {
  kShift = 1,
  kCtrl = 2,
  kAlt = 4,
  kAltGr = 8,
  kMeta = 16,
  kNumLock = 32,
  kCapsLock = 64,
  kRepeat = 128,
};

// The game's recording, or the recording it replays, and then the player's
// keys, which stop it or hold it still and never reach the game; made as
// main starts, dropped with its game.
std::optional<brimmel::PageRecording> recording;
std::optional<brimmel::ReplayControls> replayControls;

brimmel::DomKeyDown domKeyDown(const char* code, const char* key, int flags) {
  return brimmel::DomKeyDown{
      .code = code,
      .key = key,
      .modifiers = {.shift = (flags & kShift) != 0,
                    .ctrl = (flags & kCtrl) != 0,
                    .alt = (flags & kAlt) != 0,
                    .altGr = (flags & kAltGr) != 0,
                    .numLock = (flags & kNumLock) != 0,
                    .capsLock = (flags & kCapsLock) != 0},
      .meta = (flags & kMeta) != 0,
      .repeat = (flags & kRepeat) != 0,
  };
}

}  // namespace

extern "C" {

// 1 where the page takes the key going down and prevents its default, 0
// where the browser keeps it. Touches no game, so that the page has its
// answer at once whatever the game is doing.
EMSCRIPTEN_KEEPALIVE int brimmel_page_takes_key(const char* code, const char* key, int flags) {
  return brimmel::decidePageKey(domKeyDown(code, key, flags)).browserKeeps ? 0 : 1;
}

// The page's key-down, for the game: the browser's own keys too, which the
// lone-modifier rule counts.
EMSCRIPTEN_KEEPALIVE void brimmel_key_down(const char* code, const char* key, int flags) {
  host().keyDown(domKeyDown(code, key, flags));
}

// The page's key-up, and its key timer.
EMSCRIPTEN_KEEPALIVE void brimmel_key_up(const char* code) {
  host().keyUp(code);
}
EMSCRIPTEN_KEEPALIVE void brimmel_key_timer() {
  host().keyTimer();
}
// The page lost the keyboard to another window or tab.
EMSCRIPTEN_KEEPALIVE void brimmel_keyboard_left() {
  host().keyboardLeft();
}

// A touch on the pad's key `index` (in the order of brimmel_touch_pad).
EMSCRIPTEN_KEEPALIVE void brimmel_touch_key(int index) {
  const auto keys = brimmel::touchPadKeys();
  if (index >= 0 && static_cast<std::size_t>(index) < keys.size()) {
    host().touchKey(keys[static_cast<std::size_t>(index)].press);
  }
}

// The touch pad's keys as JSON: [{"label":"7","face":"7","row":0,"column":0,"span":1}, ...].
EMSCRIPTEN_KEEPALIVE const char* brimmel_touch_pad() {
  static const std::string json = [] {
    std::string out = "[";
    for (const brimmel::TouchPadKey& key : brimmel::touchPadKeys()) {
      if (out.size() > 1) out += ',';
      out += "{\"label\":\"" + std::string(key.label) + "\",\"face\":\"" + std::string(key.face) +
             "\",\"row\":" + std::to_string(key.row) + ",\"column\":" + std::to_string(key.column) +
             ",\"span\":" + std::to_string(key.span) + "}";
    }
    return out + "]";
  }();
  return json.c_str();
}

// The page was hidden (0) or shown again (1).
EMSCRIPTEN_KEEPALIVE void brimmel_page_visible(int visible) {
  host().pageVisible(visible != 0);
}

EMSCRIPTEN_KEEPALIVE void brimmel_draw_frame() {
  host().display().drawFrame();
}

EMSCRIPTEN_KEEPALIVE void brimmel_draw_settled_frame() {
  host().display().drawSettledFrame();
}

EMSCRIPTEN_KEEPALIVE void brimmel_clock_due() {
  host().clock().stepsDue();
}

EMSCRIPTEN_KEEPALIVE void brimmel_sound_open(int open) {
  host().sound().setOpen(open != 0);
}

// The page's audio runs (1) or does not (0).
EMSCRIPTEN_KEEPALIVE void brimmel_sound_running(int running) {
  host().sound().audioRunning(running != 0);
}

// The picture as rows of text, for the page's key that reads the screen.
EMSCRIPTEN_KEEPALIVE const char* brimmel_screen_text() {
  static std::string text;
  text = brimmel::screenText(host().display().latest());
  return text.c_str();
}

// What the page reports about itself, as JSON: the clock's time in ms, the
// pictures drawn, the tone changes posted and how long after their time.
EMSCRIPTEN_KEEPALIVE const char* brimmel_diagnostics() {
  static char json[256];
  std::snprintf(json, sizeof json,
                "{\"clockMs\":%.3f,\"pictures\":%d,\"tonesPosted\":%llu,"
                "\"worstPostLagMs\":%.3f}",
                static_cast<double>(host().clock().now()) / 1e6, host().display().picturesDrawn(),
                static_cast<unsigned long long>(host().sound().tonesPosted()),
                static_cast<double>(host().sound().worstPostLag()) / 1e6);
  return json;
}

// The tone changes handed to the audio from the `from`-th on, as JSON:
// [[time on the clock's timeline in ns, frequency], ...].
EMSCRIPTEN_KEEPALIVE const char* brimmel_tone_log(int from) {
  static std::string json;
  json = "[";
  const auto& posted = host().sound().changesPosted();
  for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < posted.size(); ++i) {
    if (json.size() > 1) json += ',';
    json += "[" + std::to_string(posted[i].at) + "," + std::to_string(posted[i].frequency) + "]";
  }
  json += "]";
  return json.c_str();
}

// The game played so far as a .brimrec file's text, for "Save recording"
// and "Share"; empty before the game starts and while a recording replays.
EMSCRIPTEN_KEEPALIVE const char* brimmel_recording() {
  static std::string text;
  text = recording && !recording->watching() ? recording->savedText() : "";
  return text.c_str();
}

// Whether a file the player opened, named `name`, holds a recording to
// watch: "" where it does, else the reader's one-line error. Both come in
// memory of malloc's that this frees: a file of megabytes would not fit on
// the C stack.
EMSCRIPTEN_KEEPALIVE const char* brimmel_recording_refusal(char* name, char* text) {
  static std::string refusal;
  refusal = brimmel::recordingRefusal(name, text);
  std::free(name);
  std::free(text);
  return refusal.c_str();
}

// The game that ended is dropped, its host, console and recording with it; the next
// run of main starts afresh. The page calls this only once the program has
// ended, and has discarded the ended program's suspended stack.
EMSCRIPTEN_KEEPALIVE void brimmel_new_game() {
  replayControls.reset();
  recording.reset();
  currentConsole.reset();
  currentHost.reset();
}

}  // extern "C"

int main() {
  brimmel::Console& console = currentConsole.emplace(host().platform());
  std::optional<std::string> watch;
  if (char* text = brimmel_page_watch_text()) {
    watch = text;
    std::free(text);
  }
  recording.emplace(console, host().platform(), watch, [](const std::string& outcome) {
    brimmel_page_replay_outcome(outcome.c_str());
  });
  static brimmel::BrowserAnnouncer announcer;
  console.announceTo(announcer);
  if (recording->watching()) {
    host().connectControls(replayControls.emplace(recording->feed(), host().standstill()));
  } else {
    host().connect(console.keySink());
  }
  brimmel::runGame(console);
}
