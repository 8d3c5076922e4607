#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/recorder.h"
#include "console/replay_feed.h"
#include "host/platform.h"
#include "host/recording_output.h"

namespace brimmel {

// The page's recordings: the game as it is played, kept in memory for the
// page's "Save recording" and "Share"; or, where the page was opened to
// watch one, that recording given to the game in place of the player's
// keys. One per game, on the page's one thread. A replay that stops before
// the program's end ends the program through the platform's process, with
// nothing thrown: the page is built without exceptions.
class PageRecording final : public RecordingOutput, public InputWatch, private ReplayEnd {
 public:
  // What became of the game watched, to follow "The game": "replayed
  // exactly", where it departed, or that the text held no recording.
  using ReplayEnded = std::function<void(const std::string&)>;

  // Watches `console`, which runs on `platform`, from here on: records it,
  // or, with `watch`, replays that recording's text where it reads as one
  // (watching()), and tells `replayEnded` how the replay compared once it
  // has stopped, or at once that the text is no recording.
  PageRecording(Console& console, const Platform& platform, const std::optional<std::string>& watch,
                ReplayEnded replayEnded);

  // Whether a recording is replayed, so that the player's keys must not
  // reach the game.
  bool watching() const { return feed_.has_value(); }
  // The replay, for the player's controls while watching().
  ReplayFeed& feed() { return *feed_; }

  // The game so far as a whole recording: what has been written and, where
  // the game has not ended, an end line saying it was saved, at the
  // console's time now.
  std::string savedText() const;

  // RecordingOutput
  void writeLine(std::string_view line) override { text_ += line; }

  // InputWatch: to the recorder or the replay.
  void lookBegins(std::uint64_t look) override { watch().lookBegins(look); }
  void keyTaken() override { watch().keyTaken(); }
  void inputCame(InputKind kind, KeyPress key) override { watch().inputCame(kind, key); }
  LocalTime timeOfDay(LocalTime fromHost) override { return watch().timeOfDay(fromHost); }
  Nanos wakeBy(bool onlyInputEnds) override { return watch().wakeBy(onlyInputEnds); }
  void woke() override { watch().woke(); }
  void programEnds() override;

 private:
  InputWatch& watch();
  // ReplayEnd: the replay stopped before the program's end.
  [[noreturn]] void stop(const ReplayStopped& why) override;

  Console& console_;
  Clock& clock_;
  Process& process_;
  std::string text_;
  bool ended_ = false;
  std::optional<Recording> recording_;
  std::optional<ReplayFeed> feed_;
  std::optional<Recorder> recorder_;
  ReplayEnded replayEnded_;
};

// Whether `text`, a file named `name`, is a recording to watch: "" where it
// is one, else the reader's one-line error ("notes.txt:1: not a recording").
std::string recordingRefusal(std::string_view name, std::string_view text);

}  // namespace brimmel
