#include "replay/virtual_replay.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "console/recorder.h"
#include "tests/support/winning_game.h"

namespace brimmel::testing {
namespace {

struct TextOutput : RecordingOutput {
  std::string text;
  void writeLine(std::string_view line) override { text += line; }
};

// What a replay or a recorded game showed and sounded, in order.
struct Seen : ReplayObserver {
  std::vector<Frame> frames;
  std::vector<ToneChange> tones;
  void picture(Nanos at, const ScreenImage& image) override { frames.push_back({at, image}); }
  void tone(const ToneChange& change) override { tones.push_back(change); }
};

// The winning game played on the virtual host with a recorder watching: the
// recording's text, and every picture the host was shown.
struct RecordedGame {
  std::string text;
  std::vector<Frame> shown;
  std::vector<ToneChange> tones;
};

RecordedGame recordWinningGame() {
  VirtualConsole vc;
  TextOutput output;
  Recorder recorder(output, "brimmel test", vc.console, vc.host);
  vc.console.watchInput(recorder);
  scriptTheWinningGame(vc.host);
  try {
    runGame(vc.console);
  } catch (const ProgramEnded&) {
  }
  return {output.text, vc.host.frames(), vc.host.tones()};
}

const RecordedGame& winningGame() {
  static const RecordedGame game = recordWinningGame();
  return game;
}

Recording parsed(const std::string& text) {
  auto read = readRecording(text);
  if (auto* error = std::get_if<RecordingError>(&read)) {
    ADD_FAILURE() << error->describe("recording");
    return {};
  }
  return std::get<Recording>(read);
}

TEST(VirtualReplay, AWholeWinningGameReplaysExactlyPictureForPictureAndToneForTone) {
  const Recording recording = parsed(winningGame().text);
  ASSERT_EQ(recording.end.how, "program");
  Seen seen;
  const ReplayOutcome outcome = replayOnVirtualHost(recording, &seen);
  EXPECT_TRUE(outcome.exact) << outcome.departure;
  EXPECT_EQ(outcome.summary().substr(outcome.summary().rfind(':')), ": exact");
  // Every checkpoint, the last at the program's end among them.
  std::size_t checkpoints = 0;
  for (const RecordingEntry& entry : recording.entries)
    checkpoints += std::holds_alternative<Checkpoint>(entry) ? 1 : 0;
  EXPECT_EQ(outcome.checkpoints, checkpoints);
  // The replay showed each picture at the time the recorded game showed it.
  std::vector<Frame> distinct;
  for (const Frame& frame : seen.frames)
    if (distinct.empty() || !(distinct.back().image == frame.image)) distinct.push_back(frame);
  ASSERT_EQ(distinct.size(), winningGame().shown.size());
  for (std::size_t i = 0; i < distinct.size(); ++i) {
    ASSERT_EQ(distinct[i].at, winningGame().shown[i].at) << "picture " << i;
    ASSERT_TRUE(distinct[i].image == winningGame().shown[i].image) << "picture " << i;
  }
  EXPECT_EQ(seen.tones, winningGame().tones);
  EXPECT_EQ(outcome.pictures, recording.end.pictures);
  EXPECT_EQ(outcome.timePlayed, recording.end.timePlayed);
}

// The index of the entry of `recording` that is the `nth` press of `code`.
std::size_t nthPress(const Recording& recording, char code, int nth) {
  for (std::size_t i = 0; i < recording.entries.size(); ++i) {
    const auto* input = std::get_if<RecordedInput>(&recording.entries[i]);
    if (input != nullptr && input->key == characterKey(static_cast<std::uint8_t>(code)) &&
        --nth == 0) {
      return i;
    }
  }
  ADD_FAILURE() << "no such press";
  return 0;
}

// The first checkpoint after look `look`. The recorder writes one at the
// look after each look that took a key, so for a key that came alone this
// is the checkpoint right after the look that took it.
const Checkpoint& checkpointAfter(const Recording& recording, std::uint64_t look) {
  for (const RecordingEntry& entry : recording.entries) {
    const auto* check = std::get_if<Checkpoint>(&entry);
    if (check != nullptr && check->look > look) return *check;
  }
  ADD_FAILURE() << "no checkpoint after look " << look;
  static const Checkpoint none;
  return none;
}

std::string named(const Checkpoint& check) {
  return "checkpoint " + std::to_string(check.number) + " at look " + std::to_string(check.look);
}

struct Departure {
  const char* name;
  // Changes the recording; returns the start of the departure it must give.
  std::function<std::string(Recording&)> change;
  const char* differs;
};

class VirtualReplayDeparts : public ::testing::TestWithParam<Departure> {};

TEST_P(VirtualReplayDeparts, AtTheFirstCheckpointThatTheChangeReaches) {
  Recording recording = parsed(winningGame().text);
  const std::string where = GetParam().change(recording);
  const ReplayOutcome outcome = replayOnVirtualHost(recording);
  EXPECT_FALSE(outcome.exact);
  EXPECT_EQ(outcome.departure, where + GetParam().differs);
}

void erase(Recording& recording, std::size_t index) {
  recording.entries.erase(recording.entries.begin() + static_cast<std::ptrdiff_t>(index));
}

// Takes out the inputs at `indices` (the first at the look that waits for
// them, in order): the departure of a game left waiting at that look.
std::string waitsWithout(Recording& recording, const std::vector<std::size_t>& indices) {
  const std::uint64_t look = std::get<RecordedInput>(recording.entries[indices.front()]).look;
  for (auto i = indices.rbegin(); i != indices.rend(); ++i)
    erase(recording, *i);
  return "the game waits for input that the recording does not have, at look " +
         std::to_string(look) + ", before " + named(checkpointAfter(recording, look));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, VirtualReplayDeparts,
    ::testing::Values(
        // The logo looks at the keyboard once a cycle: the key that ended it
        // comes just after the poll that took it, and the logo plays on.
        Departure{"logo key a poll later",
                  [](Recording& r) {
                    auto& key = std::get<RecordedInput>(r.entries[nthPress(r, 'x', 1)]);
                    const Checkpoint& after = checkpointAfter(r, key.look);
                    key.look = after.look - 1;
                    return named(after) + ": ";
                  },
                  "screen, cursor differ"},
        // Line input takes the answer in the wait it came in.
        Departure{"riddle answer removed",
                  [](Recording& r) {
                    const std::size_t i = nthPress(r, 'c', 1);
                    const std::uint64_t look = std::get<RecordedInput>(r.entries[i]).look;
                    erase(r, i);
                    return named(checkpointAfter(r, look)) + ": ";
                  },
                  "screen, cursor differ"},
        // Without the key a wait for input waits for ever: the replay
        // departs at the wait itself, whether the next recorded key is
        // stamped for a later look or the recorded keys are used up.
        Departure{"title key removed before a key wait",
                  [](Recording& r) { return waitsWithout(r, {nthPress(r, ' ', 1)}); }, ""},
        Departure{"first riddle answer removed before a line read",
                  [](Recording& r) {
                    const std::size_t answer = nthPress(r, 'd', 1);
                    return waitsWithout(r, {answer, answer + 1});  // "d" and Enter
                  },
                  ""},
        Departure{"last key removed before a key wait",
                  [](Recording& r) {
                    std::size_t last = 0;
                    for (std::size_t i = 0; i < r.entries.size(); ++i)
                      if (std::holds_alternative<RecordedInput>(r.entries[i])) last = i;
                    return waitsWithout(r, {last});
                  },
                  ""},
        Departure{"another time of day",
                  [](Recording& r) {
                    for (RecordingEntry& entry : r.entries) {
                      if (auto* time = std::get_if<RecordedTimeOfDay>(&entry)) {
                        time->time.seconds += 1;
                        return named(checkpointAfter(r, time->look)) + ": ";
                      }
                    }
                    return std::string("no time of day");
                  },
                  "seed differs"}),
    [](const ::testing::TestParamInfo<Departure>& info) {
      std::string name = info.param.name;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

TEST(VirtualReplay, ARecordingEndedFromOutsideReplaysUpToItsEnd) {
  // Cut where the game waits for the first riddle's answer, as a SIGTERM
  // there would leave it.
  const Recording whole = parsed(winningGame().text);
  Recording cut = whole;
  const std::size_t answer = nthPress(whole, 'd', 1);
  cut.entries.resize(answer);
  const Nanos at = std::get<RecordedInput>(whole.entries[answer]).at;
  cut.end = RecordingEnd{"terminated", at - 1, 0};
  const ReplayOutcome outcome = replayOnVirtualHost(cut);
  EXPECT_TRUE(outcome.exact) << outcome.departure;
  EXPECT_EQ(outcome.ending, "terminated");
  EXPECT_EQ(outcome.timePlayed, at - 1);
}

}  // namespace
}  // namespace brimmel::testing
