// Where the page's tone changes land on its audio: a latency after the
// frame the audio stood at, with the clock's exact spacing, the mapping made
// afresh only when the audio restarts or stalls, or runs ahead while nothing
// sounds.
#include "host/browser/frame_stamps.h"

#include <gtest/gtest.h>

#include <vector>

namespace brimmel {
namespace {

constexpr Nanos kMs = 1'000'000;
constexpr Nanos kFirst = 7'000 * kMs;  // the clock's time of the first change
constexpr std::int64_t kAudioAtFirst = 96'000;
constexpr std::int64_t kLatencyFrames =
    FrameStamps::kLatency * FrameStamps::kSampleRate / 1'000 / kMs;

// The audio's frame at the clock's time `at`, `offMs` off its steady pace.
std::int64_t audioAt(Nanos at, double offMs = 0) {
  return kAudioAtFirst + nanosToSamples(at - kFirst) +
         static_cast<std::int64_t>(offMs * FrameStamps::kSampleRate / 1'000);
}

TEST(FrameStamps, ChangesKeepTheClocksSpacingHoweverLateAndUnevenlyTheyArePosted) {
  FrameStamps stamps;
  // A tune: its changes posted up to 12 ms late, while the audio's frames
  // come in bursts up to 4 ms ahead of their pace.
  struct Post {
    Nanos at;
    std::uint32_t frequency;
    Nanos postedLate;
    double audioOffMs;
  };
  const std::vector<Post> tune = {
      {kFirst, 440, 6 * kMs, 0},
      {kFirst + 50 * kMs, 0, 12 * kMs, 4},
      {kFirst + 57 * kMs, 494, 5 * kMs, -3},
      {kFirst + 400 * kMs, 0, 9 * kMs, 2.5},
      {kFirst + 480 * kMs, 523, 1 * kMs, 0},
  };
  for (const Post& post : tune) {
    const Nanos now = post.at + post.postedLate;
    EXPECT_EQ(stamps.tone(post.at, post.frequency, now, audioAt(now, post.audioOffMs)),
              kAudioAtFirst + kLatencyFrames + nanosToSamples(post.at - kFirst))
        << "the change " << (post.at - kFirst) / kMs << " ms in";
  }
}

TEST(FrameStamps, TheMappingMovesOnlyWhereItMustAndNeverBendsWhatSounds) {
  struct Case {
    const char* what;
    bool restarted;               // the audio started running before the next change
    std::uint32_t lastFrequency;  // what sounds after the first change
    double audioOffMs;            // where the audio stands at the next change
    bool mappedAfresh;
  };
  const Case cases[] = {
      {"jitter within the limits, quiet", false, 0, 4, false},
      {"ahead of the mapping, quiet", false, 0, 6, true},
      {"far behind the mapping, quiet", false, 0, -60, true},
      {"behind within the limit, quiet", false, 0, -45, false},
      {"ahead of the mapping while a tone sounds", false, 330, 6, false},
      {"stalled, far behind, while a tone sounds", false, 330, -60, true},
      {"restarted while a tone sounds", true, 330, 1, true},
  };
  for (const Case& c : cases) {
    FrameStamps stamps;
    stamps.tone(kFirst, c.lastFrequency, kFirst, audioAt(kFirst));
    if (c.restarted) stamps.restart();
    const Nanos next = kFirst + 2'000 * kMs;
    const std::int64_t frame = audioAt(next, c.audioOffMs);
    const std::int64_t kept = kAudioAtFirst + kLatencyFrames + nanosToSamples(next - kFirst);
    const std::int64_t afresh = frame + kLatencyFrames;
    EXPECT_EQ(stamps.tone(next, 262, next, frame), c.mappedAfresh ? afresh : kept) << c.what;
  }
}

// Audio that has not started yet (Firefox's takes over a second after the
// gesture) stands at one frame while a tune is posted: its changes wait
// close to that frame, not spread out over the time it stood, so that once
// it runs the tune is soon in step with the picture.
TEST(FrameStamps, ChangesForAudioThatHasNotStartedWaitCloseToWhereItStands) {
  FrameStamps stamps;
  const std::int64_t stands = 1'024;
  for (Nanos at = kFirst; at < kFirst + 2'000 * kMs; at += 70 * kMs) {
    const std::int64_t stamp = stamps.tone(at, at % 3 == 0 ? 0 : 440, at, stands);
    EXPECT_GE(stamp, stands + kLatencyFrames);
    EXPECT_LE(stamp, stands + kLatencyFrames + FrameStamps::kBehindLimitFrames)
        << (at - kFirst) / kMs << " ms in";
  }
}

// A busy page posts its changes later than the latency covers: the tune
// playing keeps its mapping, some of its changes late, and the next tune,
// after a quiet, runs behind by the latest post and a margin beside it.
TEST(FrameStamps, TheLatencyGrowsAtTheNextQuietToCoverChangesPostedLate) {
  FrameStamps stamps;
  const Nanos lag = 70 * kMs;
  stamps.tone(kFirst, 440, kFirst, audioAt(kFirst));
  const Nanos late = kFirst + 100 * kMs;
  EXPECT_EQ(stamps.tone(late, 0, late + lag, audioAt(late + lag)),
            kAudioAtFirst + kLatencyFrames + nanosToSamples(late - kFirst))
      << "a tune keeps its mapping";
  EXPECT_EQ(stamps.latency(), FrameStamps::kLatency);
  const Nanos next = kFirst + 1'000 * kMs;
  EXPECT_EQ(stamps.tone(next, 262, next, audioAt(next)),
            audioAt(next) + nanosToSamples(lag + FrameStamps::kLagMargin));
  EXPECT_EQ(stamps.latency(), lag + FrameStamps::kLagMargin);
  // Never beyond its bound, however late.
  const Nanos slow = next + 100 * kMs;
  stamps.tone(slow, 0, slow + 2'000 * kMs, audioAt(slow + 2'000 * kMs));
  const Nanos after = slow + 5'000 * kMs;
  stamps.tone(after, 262, after, audioAt(after));
  EXPECT_EQ(stamps.latency(), FrameStamps::kMostLatency);
}

TEST(FrameStamps, ARingOfTheBellSoundsBeforeTheMappingMaysMoveAgain) {
  FrameStamps stamps;
  stamps.tone(kFirst, 0, kFirst, audioAt(kFirst));
  const std::int64_t rung = stamps.bell(kFirst + 100 * kMs, audioAt(kFirst + 100 * kMs));
  EXPECT_EQ(rung, kAudioAtFirst + kLatencyFrames + nanosToSamples(100 * kMs));
  // During the beep the audio is found ahead: the mapping stays.
  const Nanos during = kFirst + 200 * kMs;
  EXPECT_FALSE(stamps.quietAt(audioAt(during)));
  EXPECT_EQ(stamps.tone(during, 0, during, audioAt(during, 10)),
            kAudioAtFirst + kLatencyFrames + nanosToSamples(during - kFirst));
  EXPECT_TRUE(stamps.quietAt(rung + ToneSynth::kBellSamples + SquareVoice::kRampSamples));
}

TEST(FrameStamps, AChangeIsNeverStampedBeforeTheOneBeforeIt) {
  FrameStamps stamps;
  const Nanos second = kFirst + 10 * kMs;
  const std::int64_t first = stamps.tone(kFirst, 440, kFirst, audioAt(kFirst));
  const std::int64_t before = stamps.tone(second, 0, second, audioAt(second));
  // The audio restarts 40 ms behind where it stood: the mapping comes
  // afresh, but what follows at once is not put before what came before.
  stamps.restart();
  const Nanos third = second + 1 * kMs;
  const std::int64_t after = stamps.tone(third, 523, third, audioAt(third, -40));
  EXPECT_LT(first, before);
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace brimmel
