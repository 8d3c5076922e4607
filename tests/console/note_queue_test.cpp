/*
 * Runs the note queue on a simulated clock, counted in periods, and checks when waits return, when
 * entries sound and when the player stops. Most tests append entries, start the player, then
 * either let a wait move the clock or run it to a chosen period, and compare times and tone
 * changes with exact values. The player takes its first entry at step 1, not at period 0, so
 * expected tone steps are one later than the sum of the lengths before them.
 */
#include "console/note_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/sound_rig.h"

namespace brimmel::testing {
namespace {

// The default pitch serves tests that look only at counts or times; tests that check tone steps
// pass distinct frequencies to tell entries apart.
QueueEntry counted(std::uint16_t periods, std::uint16_t frequency = 440) {
  return QueueEntry{.counted = true, .periods = periods, .frequency = frequency};
}
QueueEntry gap(std::uint16_t periods) {
  return QueueEntry{.counted = false, .periods = periods, .frequency = 0};
}

// The expected times follow one rule: the wait lasts while more than one counted entry is still
// queued, or while the counted entry now sounding has more than one period left. In "three", the
// first entry's last period begins at 10 with two still queued, so the wait goes on to 20, the
// last period of the second. GoogleTest uses each name as a test name suffix, so names must be
// unique and alphanumeric.
struct BusyCase {
  const char* name;
  std::vector<QueueEntry> entries;
  std::int64_t returnsAt;  // periods after the player starts from silence
};

class WaitWhileBusy : public ::testing::TestWithParam<BusyCase> {};

TEST_P(WaitWhileBusy, ReturnsInTheFirstPeriodThatIsNotBusy) {
  SoundRig rig;
  // The second argument lets a stop request end a wait for room. No case here is long enough to
  // fill the queue, so these appends return without waiting.
  for (const QueueEntry& entry : GetParam().entries)
    ASSERT_TRUE(rig.queue.appendEntry(entry, true));
  rig.queue.startPlayer();
  ASSERT_TRUE(rig.queue.waitWhileBusy());
  EXPECT_EQ(rig.host.periodsSince(0), GetParam().returnsAt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaitWhileBusy,
    ::testing::Values(BusyCase{"nothing", {}, 0}, BusyCase{"one", {counted(57)}, 0},
                      BusyCase{"two", {counted(57), counted(57)}, 57},
                      BusyCase{"three", {counted(10), counted(10), counted(10)}, 20},
                      BusyCase{"gapsDoNotCount", {counted(10), counted(10), gap(5)}, 10},
                      BusyCase{"notesWithGaps", {counted(10), gap(3), counted(10), gap(3)}, 10},
                      BusyCase{"onlyGaps", {gap(5), gap(5)}, 0},
                      // Each entry of one period is in its last period at once.
                      BusyCase{"shortest", {counted(1), counted(1), counted(1)}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NoteQueue, SecondEntryWaitedOnReturnsInTheLastPeriodOfTheFirst) {
  SoundRig rig;
  ASSERT_TRUE(rig.queue.appendEntry(counted(57, 100), true));
  rig.queue.startPlayer();
  ASSERT_TRUE(rig.queue.waitWhileBusy());
  EXPECT_EQ(rig.host.now(), 0);

  ASSERT_TRUE(rig.queue.appendEntry(counted(57, 200), true));
  rig.queue.startPlayer();
  ASSERT_TRUE(rig.queue.waitWhileBusy());
  // The first entry sounds from step 1 to step 58, so its last period begins at 57.
  EXPECT_EQ(rig.host.now(), rig.at(57));
  // Its own entry is still to sound.
  rig.runUntil(200);
  using Steps = std::vector<std::pair<std::int64_t, std::uint32_t>>;
  EXPECT_EQ(rig.toneSteps(), (Steps{{1, 100}, {58, 200}, {115, 0}}));
}

TEST(NoteQueue, EntriesFollowEachOtherAndThePlayerStopsWhenTheLastEnds) {
  SoundRig rig;
  for (const QueueEntry& entry : {counted(3, 100), gap(2), counted(4, 200)}) {
    ASSERT_TRUE(rig.queue.appendEntry(entry, true));
  }
  // Appending never takes anything out: the player has not stepped yet.
  EXPECT_EQ(rig.queue.entriesWaiting(), 3);
  EXPECT_TRUE(rig.queue.isBusy());
  rig.queue.startPlayer();
  rig.runUntil(50);
  using Steps = std::vector<std::pair<std::int64_t, std::uint32_t>>;
  // Each change comes at the previous step plus that entry's length: 1 + 3 = 4, 4 + 2 = 6, 6 + 4 =
  // 10. The last one is the silence as the player stops.
  EXPECT_EQ(rig.toneSteps(), (Steps{{1, 100}, {4, 0}, {6, 200}, {10, 0}}));
  EXPECT_FALSE(rig.queue.running());
  EXPECT_FALSE(rig.queue.isBusy());
}

TEST(NoteQueue, ThirtyNinthEntryWaitsUntilThePlayerTakesOneOut) {
  SoundRig rig;
  for (int i = 0; i < NoteQueue::kCapacity; ++i)
    ASSERT_TRUE(rig.queue.appendEntry(gap(5), true));
  EXPECT_FALSE(rig.queue.running());
  EXPECT_EQ(rig.host.now(), 0);

  // The full queue starts the player; its first step takes an entry out.
  ASSERT_TRUE(rig.queue.appendEntry(counted(5), true));
  EXPECT_EQ(rig.host.now(), rig.at(1));
  EXPECT_TRUE(rig.queue.running());
  EXPECT_EQ(rig.queue.entriesWaiting(), NoteQueue::kCapacity);

  // The next one waits for the end of the entry now playing.
  ASSERT_TRUE(rig.queue.appendEntry(counted(5), true));
  // The entry taken at step 1 lasts 5 periods, so the next place opens at step 6.
  EXPECT_EQ(rig.host.now(), rig.at(6));
}

TEST(NoteQueue, StopRequestEndsAWaitForRoomOnlyWhenHonoured) {
  for (const bool honour : {true, false}) {
    SoundRig rig;
    for (int i = 0; i < NoteQueue::kCapacity; ++i)
      ASSERT_TRUE(rig.queue.appendEntry(gap(5), true));
    rig.host.breakAt(0);
    EXPECT_EQ(rig.queue.appendEntry(counted(5), honour), !honour);
    // The count is full either way, for different reasons: an honoured request leaves the new
    // entry out, while an ignored one lets the first step free a place that the new entry fills.
    EXPECT_EQ(rig.queue.entriesWaiting(), NoteQueue::kCapacity) << honour;
  }
}

TEST(NoteQueue, StopRequestEndsTheForegroundWait) {
  SoundRig rig;
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(rig.queue.appendEntry(counted(100), true));
  rig.queue.startPlayer();
  rig.host.breakAt(rig.at(50));
  // Without the request this wait would last until period 200, the last period of the second
  // entry.
  EXPECT_FALSE(rig.queue.waitWhileBusy());
  EXPECT_EQ(rig.host.now(), rig.at(50));
}

TEST(NoteQueue, StopAllSoundSilencesAtOnceAndALaterAppendStartsAgain) {
  SoundRig rig;
  for (int i = 0; i < 20; ++i)
    ASSERT_TRUE(rig.queue.appendEntry(counted(100, 300), true));
  rig.queue.startPlayer();
  rig.runUntil(150);
  rig.queue.stopAllSound();
  EXPECT_EQ(rig.host.tones().back(), (ToneChange{rig.at(150), 0}));
  EXPECT_EQ(rig.queue.entriesWaiting(), 0);
  EXPECT_FALSE(rig.queue.running());
  EXPECT_FALSE(rig.queue.isBusy());

  rig.runUntil(160);
  const std::size_t tonesBefore = rig.host.tones().size();
  EXPECT_EQ(tonesBefore, 3u);  // the first two entries, then the silence
  ASSERT_TRUE(rig.queue.appendEntry(counted(2, 500), true));
  rig.queue.startPlayer();
  rig.runUntil(170);
  using Steps = std::vector<std::pair<std::int64_t, std::uint32_t>>;
  // The rig keeps tone changes from the whole test, so those made before the restart are cut off.
  // The new run starts at 160 and takes its entry at 161.
  const Steps all = rig.toneSteps();
  const Steps after(all.begin() + static_cast<std::ptrdiff_t>(tonesBefore), all.end());
  EXPECT_EQ(after, (Steps{{161, 500}, {163, 0}}));
}

TEST(NoteQueue, StepOfAnEarlierRunIsIgnored) {
  SoundRig rig;
  ASSERT_TRUE(rig.queue.appendEntry(counted(10), true));
  rig.queue.startPlayer();
  rig.runUntil(3);
  rig.queue.stopAllSound();
  ASSERT_TRUE(rig.queue.appendEntry(counted(10), true));
  rig.queue.startPlayer();
  // A step the clock began before the stop, arriving late.
  rig.queue.playerStep(rig.at(2));
  // Had the late step been obeyed, it would have taken the new run's entry out and left 0 waiting.
  EXPECT_EQ(rig.queue.entriesWaiting(), 1);
}

// What another thread can see of the queue between steps.
struct Seen {
  bool busy;
  int waiting;
  std::size_t tones;
  bool running;
  // Compares all four fields, so a change in one of them during a quiet step fails the test.
  bool operator==(const Seen&) const = default;
};

Seen seen(const SoundRig& rig) {
  return {rig.queue.isBusy(), rig.queue.entriesWaiting(), rig.host.tones().size(),
          rig.queue.running()};
}

TEST(NoteQueue, StepsItCallsQuietChangeNothingAnyoneSees) {
  const std::vector<std::vector<QueueEntry>> tunes = {
      {counted(10)},
      {counted(10), counted(3), counted(3)},
      {counted(1), gap(2), counted(5), gap(1)},
      {gap(40)},
      {counted(3), counted(3), counted(3)},
  };
  for (const std::vector<QueueEntry>& tune : tunes) {
    SoundRig rig;
    for (const QueueEntry& entry : tune)
      ASSERT_TRUE(rig.queue.appendEntry(entry, true));
    rig.queue.startPlayer();
    for (std::int64_t period = 0; period < 60; ++period) {
      rig.runUntil(period);
      // A count that is too high fails below, but one that is too low passes; the next test pins
      // exact counts.
      const std::int64_t quiet = rig.queue.quietStepsAhead();
      const Seen before = seen(rig);
      for (std::int64_t k = 1; k <= quiet; ++k) {
        rig.runUntil(period + k);
        ASSERT_EQ(seen(rig), before) << "tune of " << tune.size() << ", step " << period + k
                                     << " of " << quiet << " quiet after " << period;
      }
    }
  }
}

TEST(NoteQueue, ANoteCountsDownQuietlyUntilItsLastTwoPeriods) {
  SoundRig rig;
  ASSERT_TRUE(rig.queue.appendEntry(counted(10), true));
  EXPECT_EQ(rig.queue.quietStepsAhead(), 0) << "the first step takes the entry";
  rig.queue.startPlayer();
  rig.runUntil(1);
  // Steps 2 to 9 leave 9 down to 2 periods; step 10 leaves the player not busy.
  EXPECT_EQ(rig.queue.quietStepsAhead(), 8);
  rig.runUntil(9);
  EXPECT_EQ(rig.queue.quietStepsAhead(), 0);
}

}  // namespace
}  // namespace brimmel::testing
