#include "console/music_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/music_string.h"
#include "tests/support/sound_rig.h"

namespace brimmel::testing {
namespace {

// A note's sound part, a pause and a gap, in periods.
QueueEntry sound(std::uint16_t periods, std::uint16_t frequency) {
  return QueueEntry{.counted = true, .periods = periods, .frequency = frequency};
}
QueueEntry pause(std::uint16_t periods) {
  return sound(periods, 0);
}
QueueEntry gap(std::uint16_t periods) {
  return QueueEntry{.counted = false, .periods = periods, .frequency = 0};
}

using Entries = std::vector<QueueEntry>;

// A note at the starting settings' rhythm: a quarter at tempo 120, Normal.
Entries quarter(std::uint16_t frequency) {
  return {sound(262, frequency), gap(37)};
}

Entries join(std::initializer_list<Entries> parts) {
  Entries all;
  for (const Entries& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

Entries read(std::string_view text, MusicSettings& settings, bool expectOk = true) {
  Entries entries;
  EXPECT_EQ(readMusicString(text, settings, [&](const QueueEntry& e) { entries.push_back(e); }),
            expectOk)
      << text;
  return entries;
}

struct ReadCase {
  std::string text;
  Entries entries;
  friend void PrintTo(const ReadCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }
};

class MusicStringReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(MusicStringReads, QueuesTheseEntriesFromTheStartingSettings) {
  MusicSettings settings;
  EXPECT_EQ(read(GetParam().text, settings), GetParam().entries) << GetParam().text;
}

Entries sixths(std::initializer_list<std::uint16_t> frequencies) {
  Entries all;
  for (const std::uint16_t f : frequencies)
    all.insert(all.end(), {sound(174, f), gap(24)});
  return all;
}
Entries thirds(std::initializer_list<std::uint16_t> frequencies) {
  Entries all;
  for (const std::uint16_t f : frequencies)
    all.insert(all.end(), {sound(348, f), gap(49)});
  return all;
}

INSTANTIATE_TEST_SUITE_P(
    Notation, MusicStringReads,
    ::testing::Values(
        // Lengths at tempo 120, Normal: sound part and gap.
        ReadCase{"l32c", {sound(31, 1047), gap(4)}}, ReadCase{"l25c", {sound(42, 1047), gap(6)}},
        ReadCase{"l22c", {sound(46, 1047), gap(6)}}, ReadCase{"l6c", {sound(174, 1047), gap(24)}},
        ReadCase{"l3c", {sound(348, 1047), gap(49)}},
        // Pauses are counted silence of their full length.
        ReadCase{"p21", {pause(57)}}, ReadCase{"P21", {pause(57)}}, ReadCase{"p11", {pause(108)}},
        ReadCase{"p12", {pause(99)}}, ReadCase{"p1", {pause(1200)}}, ReadCase{"P2", {pause(600)}},
        ReadCase{"P4.", {pause(450)}}, ReadCase{"mlp4", {pause(300)}}, ReadCase{"P0", {}},
        ReadCase{"P0..", {}}, ReadCase{"N0", {pause(300)}}, ReadCase{"N0;8", {pause(150)}},
        // Pitches: the table, octaves, accidentals.
        ReadCase{"cdefgab", join({quarter(1047), quarter(1175), quarter(1319), quarter(1397),
                                  quarter(1568), quarter(1760), quarter(1976)})},
        ReadCase{"o6c o6b", join({quarter(4186), quarter(7902)})},
        ReadCase{"o2a o3g#", join({quarter(440), quarter(831)})},
        ReadCase{"c# c+ d- d#", join({quarter(1109), quarter(1109), quarter(1109), quarter(1245)})},
        ReadCase{"o1l3e-edc+c", thirds({156, 165, 147, 139, 131})},
        ReadCase{"mfo1l6dddcc+cdeo0dfgafgafgcbda",
                 join({sixths({147, 147, 147, 131, 139, 131, 147, 165}),
                       sixths({73, 87, 98, 110, 87, 98, 110, 87, 98, 65, 123, 73, 110})})},
        // Notes by number; a length only behind the ";".
        ReadCase{"n1 n84", join({quarter(65), quarter(7902)})},
        ReadCase{"N37;8", {sound(130, 523), gap(18)}}, ReadCase{"N37.", {sound(393, 523), gap(55)}},
        // Octave steps stop at the ends; "O<" is octave 0.
        ReadCase{"o0<c", quarter(65)}, ReadCase{"o6>c", quarter(4186)},
        ReadCase{"o3>c<<c", join({quarter(1047), quarter(262)})}, ReadCase{"O<c", quarter(65)},
        // Own lengths, the default length, dots.
        ReadCase{"c8", {sound(130, 1047), gap(18)}}, ReadCase{"c0", quarter(1047)},
        ReadCase{"c4.", {sound(393, 1047), gap(55)}}, ReadCase{"c4..", {sound(459, 1047), gap(64)}},
        ReadCase{"c.", {sound(393, 1047), gap(55)}},
        // Articulations.
        ReadCase{"mlc", {sound(300, 1047)}}, ReadCase{"msc", {sound(225, 1047), gap(75)}},
        ReadCase{"mlmnc", quarter(1047)},
        // A gap of 0 units is left out; staccato's is not.
        ReadCase{"t255l64c", {sound(6, 1047)}}, ReadCase{"t255msl64c", {sound(4, 1047), gap(1)}},
        ReadCase{"t32l1c", {sound(3937, 1047), gap(562)}},
        // Blanks, tabs, case, signs, ";" and the fifth digit.
        ReadCase{"L2 5c", {sound(42, 1047), gap(6)}}, ReadCase{"C 8", {sound(130, 1047), gap(18)}},
        ReadCase{"\tl\t3 2 e ", {sound(31, 1319), gap(4)}}, ReadCase{"D ", quarter(1175)},
        ReadCase{"o+2a", quarter(440)}, ReadCase{"o--2a", quarter(440)},
        ReadCase{"o-0c", quarter(65)}, ReadCase{"l8;c;", {sound(130, 1047), gap(18)}},
        ReadCase{"o;c", quarter(65)}, ReadCase{"c4;c", join({quarter(1047), quarter(1047)})},
        ReadCase{"c00008", {sound(130, 1047), gap(18)}}, ReadCase{"L00004", {}},
        // Settings only, and nothing at all.
        ReadCase{"mbmf t200 l8 o3", {}}, ReadCase{"", {}}, ReadCase{"  \t ", {}}));

// ---- Each command's whole range, generated from the notation's rules ----

// The pitch of the note `semitone` (0 C to 11 B) in `octave`: the octave-6
// pitch halved once for each octave below, rounded with halves up.
std::uint16_t pitch(int octave, int semitone) {
  static constexpr int kOctave6[] = {4186, 4435, 4699, 4978, 5274, 5588,
                                     5920, 6272, 6645, 7040, 7459, 7902};
  const int divisor = 1 << (6 - octave);
  return static_cast<std::uint16_t>((kOctave6[semitone] + divisor / 2) / divisor);
}

std::uint16_t periodsOf(int units) {
  return static_cast<std::uint16_t>(units + units / 2);
}
// The units of a note of length `length` at tempo 120.
int unitsOf(int length) {
  return 96'000 / (120 * length);
}
// A note of length `length` at tempo 120, Normal: 7/8 sound, 1/8 gap.
Entries normalNote(std::uint16_t frequency, int length) {
  const int units = unitsOf(length);
  Entries entries{sound(periodsOf(std::max(1, units * 7 / 8)), frequency)};
  if (units / 8 > 0) entries.push_back(gap(periodsOf(units / 8)));
  return entries;
}

// O at each octave, and > and < a step at a time from one end past the
// other and back, each step shown by a C.
std::vector<ReadCase> octaveCases() {
  std::vector<ReadCase> cases;
  for (int octave = 0; octave <= 6; ++octave) {
    cases.push_back({"o" + std::to_string(octave) + "c", quarter(pitch(octave, 0))});
  }
  std::string up = "o0c";
  Entries upEntries = quarter(pitch(0, 0));
  std::string down = "o6c";
  Entries downEntries = quarter(pitch(6, 0));
  for (int step = 1; step <= 7; ++step) {
    up += ">c";
    upEntries = join({upEntries, quarter(pitch(std::min(step, 6), 0))});
    cases.push_back({up, upEntries});
    down += "<c";
    downEntries = join({downEntries, quarter(pitch(std::max(6 - step, 0), 0))});
    cases.push_back({down, downEntries});
  }
  return cases;
}

// Every length a note's own number, L and P can take, 1 to 64.
std::vector<ReadCase> lengthCases() {
  std::vector<ReadCase> cases;
  for (int length = 1; length <= 64; ++length) {
    const std::string n = std::to_string(length);
    const Entries note = normalNote(pitch(4, 0), length);
    cases.push_back({"c" + n, note});
    cases.push_back({"l" + n + "c", note});
    cases.push_back({"p" + n, {pause(periodsOf(unitsOf(length)))}});
  }
  return cases;
}

// The letters A to G and the semitones above C they name.
constexpr std::pair<char, int> kLetters[] = {{'a', 9}, {'b', 11}, {'c', 0}, {'d', 2},
                                             {'e', 4}, {'f', 5},  {'g', 7}};
// The accidentals and the step each makes.
constexpr std::pair<char, int> kAccidentals[] = {{'#', 1}, {'+', 1}, {'-', -1}};
// Whether the semitone is one of the sharps and flats between the white keys.
bool isBetweenWhiteKeys(int semitone) {
  return semitone >= 0 && semitone < 12 && std::string_view("010100101010")[semitone] == '1';
}

// Every accidental of every letter that lands between two white keys, in
// an octave whose pitches round up and in one that rounds down.
std::vector<ReadCase> accidentalCases() {
  std::vector<ReadCase> cases;
  for (const int octave : {3, 4}) {
    for (const auto& [letter, semitone] : kLetters) {
      for (const auto& [accidental, step] : kAccidentals) {
        if (!isBetweenWhiteKeys(semitone + step)) continue;
        cases.push_back({"o" + std::to_string(octave) + letter + accidental,
                         quarter(pitch(octave, semitone + step))});
      }
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Octaves, MusicStringReads, ::testing::ValuesIn(octaveCases()));
INSTANTIATE_TEST_SUITE_P(Lengths, MusicStringReads, ::testing::ValuesIn(lengthCases()));
INSTANTIATE_TEST_SUITE_P(Accidentals, MusicStringReads, ::testing::ValuesIn(accidentalCases()));

TEST(MusicString, SettingsStayForLaterStrings) {
  MusicSettings settings;
  EXPECT_EQ(read("l32e", settings), (Entries{sound(31, 1319), gap(4)}));
  EXPECT_EQ(settings.defaultLength, 32);
  EXPECT_EQ(read("g", settings), (Entries{sound(31, 1568), gap(4)}));
  EXPECT_EQ(read("D ", settings), (Entries{sound(31, 1175), gap(4)}));
  // An own length does not change the default one.
  EXPECT_EQ(read("c8 c", settings), (Entries{sound(130, 1047), gap(18), sound(31, 1047), gap(4)}));

  EXPECT_EQ(read("mbmsl4t60o2", settings), Entries{});
  EXPECT_EQ(settings.mode, MusicMode::Background);
  EXPECT_EQ(settings.articulation, Articulation::Staccato);
  EXPECT_EQ(settings.tempo, 60);
  EXPECT_EQ(settings.octave, 2);
  EXPECT_EQ(read("a", settings), (Entries{sound(450, 440), gap(150)}));
}

struct FaultCase {
  std::string text;
  Entries before;  // what the commands before the fault queued
  friend void PrintTo(const FaultCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }
};

class MusicStringFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(MusicStringFaults, StopsAfterTheCommandsBeforeTheFault) {
  MusicSettings settings;
  EXPECT_EQ(read(GetParam().text, settings, false), GetParam().before) << GetParam().text;
}

const Entries kC = quarter(1047);

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, MusicStringFaults,
    ::testing::Values(
        // Out of range.
        FaultCase{"L0", {}}, FaultCase{"L65", {}}, FaultCase{"O7", {}}, FaultCase{"T31", {}},
        FaultCase{"T256", {}}, FaultCase{"T300", {}}, FaultCase{"N85", {}}, FaultCase{"P65", {}},
        FaultCase{"C65", {}}, FaultCase{"O-1", {}}, FaultCase{"L-4", {}}, FaultCase{"cN-1", kC},
        // No number.
        FaultCase{"L", {}}, FaultCase{"cT", kC}, FaultCase{"O", {}}, FaultCase{"P", {}},
        FaultCase{"N", {}}, FaultCase{"LC", {}}, FaultCase{"c p c", kC},
        // A sign with nothing after it.
        FaultCase{"L+", {}}, FaultCase{"c O-", kC}, FaultCase{"L+-", {}},
        // The fifth digit must end the string.
        FaultCase{"L00004E", {}}, FaultCase{"L000041", {}}, FaultCase{"C00004E", {}},
        FaultCase{"L00004 ;", {}},
        // Sharps and flats off the octave.
        FaultCase{"B#", {}}, FaultCase{"B+", {}}, FaultCase{"C-", {}}, FaultCase{"E#", {}},
        FaultCase{"E+", {}}, FaultCase{"cF-", kC},
        // M without N, L, S, F or B.
        FaultCase{"M", {}}, FaultCase{"MX", {}}, FaultCase{"M1", {}}, FaultCase{"cM c", kC},
        // No command where one is expected.
        FaultCase{"1", {}}, FaultCase{",", {}}, FaultCase{".", {}}, FaultCase{"#", {}},
        FaultCase{"+", {}}, FaultCase{"-", {}}, FaultCase{";", {}}, FaultCase{"c,", kC},
        FaultCase{"L4,", {}}, FaultCase{"c;;", kC}, FaultCase{"mf;", {}}, FaultCase{"H", {}},
        FaultCase{"cZ", kC}, FaultCase{"c>;", kC},
        // Refused: "X", the "=" form and bytes 128 to 255.
        FaultCase{"X", {}}, FaultCase{"cXA;", kC}, FaultCase{"L=", {}}, FaultCase{"O=x;c", {}},
        FaultCase{"C=x;", {}}, FaultCase{"=", {}}, FaultCase{"\xC3", {}}, FaultCase{"c\x80", kC},
        FaultCase{"\xE3", {}}));

// Every accidental of every letter that would leave the notes between the
// white keys.
std::vector<FaultCase> accidentalFaults() {
  std::vector<FaultCase> cases;
  for (const auto& [letter, semitone] : kLetters) {
    for (const auto& [accidental, step] : kAccidentals) {
      if (isBetweenWhiteKeys(semitone + step)) continue;
      cases.push_back({std::string("c") + letter + accidental, kC});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Accidentals, MusicStringFaults, ::testing::ValuesIn(accidentalFaults()));

TEST(MusicString, SettingsBeforeAFaultStay) {
  MusicSettings settings;
  EXPECT_EQ(read("mb o2 msT60 l8 O7 l2", settings, false), Entries{});
  EXPECT_EQ(settings.mode, MusicMode::Background);
  EXPECT_EQ(settings.octave, 2);
  EXPECT_EQ(settings.articulation, Articulation::Staccato);
  EXPECT_EQ(settings.tempo, 60);
  EXPECT_EQ(settings.defaultLength, 8);
}

// ---- Timing on the simulated clock ----

TEST(PlayMusic, ThirdsFromSilenceReturnAsTheLastNoteBegins) {
  SoundRig rig;
  rig.music.playMusic("o1l3e-edc+c");
  EXPECT_EQ(rig.host.periodsSince(0), 1539);
  rig.runUntil(3000);
  // The player stopped in the step the last gap ended.
  EXPECT_EQ(rig.toneSteps().back(), (std::pair<std::int64_t, std::uint32_t>{1986, 0}));
  EXPECT_FALSE(rig.queue.running());
}

// The old man's tune: 79 notes, 158 entries.
constexpr std::string_view kOldMansTune =
    "mbl25el32cdcdcl25fgedcdel32ecedcde-e-el25edcfgfdeeeedcdfdfdfdedcdfadfgadfgadfgedfgadfgcdgf"
    "adfgbdfg";

TEST(PlayMusic, LongBackgroundTuneReturnsWhenItsTailFits) {
  SoundRig rig;
  rig.music.playMusic(kOldMansTune);
  const Nanos returned = rig.host.now();
  EXPECT_EQ(rig.queue.entriesWaiting(), NoteQueue::kCapacity);
  EXPECT_NEAR(static_cast<double>(returned) / 1e9, 4.62, 0.005);
  rig.runUntil(10'000);
  EXPECT_EQ(rig.host.tones().size(), 159u);  // 158 entries and the final silence
  const Nanos end = rig.host.tones().back().at;
  EXPECT_NEAR(static_cast<double>(end - returned) / 1e9, 1.58, 0.005);
  EXPECT_EQ(rig.music.settings().mode, MusicMode::Background);
}

TEST(PlayMusic, TuneLongerThanTheQueueBlocksUntilItsTailFits) {
  SoundRig rig;
  // 45 legato notes of 18 periods: the 45th finds room when the 7th starts,
  // at step 1 + 6 * 18.
  rig.music.playMusic("mbmll64" + std::string(45, 'c'));
  EXPECT_EQ(rig.host.periodsSince(0), 109);
}

TEST(PlayMusic, NoteWhoseGapFindsTheQueueFullAppendsOnlyTheGapLater) {
  SoundRig rig;
  // 37 pauses of 18 periods, then a C whose sound part is the 38th entry and
  // whose gap waits for the first step.
  std::string tune = "mbl64";
  for (int i = 0; i < 37; ++i)
    tune += "p64";
  rig.music.playMusic(tune + "c");
  EXPECT_EQ(rig.host.periodsSince(0), 1);
  rig.runUntil(1000);
  const auto steps = rig.toneSteps();
  ASSERT_EQ(steps.size(), 40u);
  using Steps = std::vector<std::pair<std::int64_t, std::uint32_t>>;
  EXPECT_EQ(Steps(steps.end() - 3, steps.end()), (Steps{{667, 1047}, {682, 0}, {683, 0}}));
}

TEST(PlayMusic, RunOfPausesPacesTheCallerOnePauseBehind) {
  SoundRig rig;
  for (std::int64_t call = 0; call < 6; ++call) {
    rig.music.playMusic("p21");
    EXPECT_EQ(rig.host.periodsSince(0), 57 * call) << call;
  }
}

TEST(PlayMusic, EmptyForegroundStringWaitsByTheBusyRule) {
  SoundRig rig;
  rig.music.playMusic("mbccc");
  EXPECT_EQ(rig.host.now(), 0);
  // Each quarter is 262 + 37 periods; the second one's last period is 561.
  rig.music.playMusic("mf");
  EXPECT_EQ(rig.host.periodsSince(0), 561);
}

TEST(PlayMusic, ForegroundPauseAfterBackgroundSoundWaitsForIt) {
  SoundRig rig;
  rig.music.playMusic("mbl32cd");
  for (const std::int16_t f : {39, 54, 40})
    rig.music.playTone(f, 1.0f);
  EXPECT_EQ(rig.host.now(), 0);
  // 35 + 35 periods of notes and 3 x 33 of tones: the last tone ends at
  // step 170, and the pause begins then.
  rig.music.playMusic("mfp11");
  EXPECT_EQ(rig.host.periodsSince(0), 169);
  rig.runUntil(400);
  EXPECT_EQ(rig.toneSteps().back(), (std::pair<std::int64_t, std::uint32_t>{278, 0}));
}

TEST(PlayMusic, StringThatAppendsNothingLeavesThePlayerStopped) {
  SoundRig rig;
  rig.music.playMusic("mb t150 p0");
  EXPECT_FALSE(rig.queue.running());
  rig.runUntil(10);
  EXPECT_TRUE(rig.host.tones().empty());
}

TEST(PlayMusic, FaultStopsWithoutStartingThePlayer) {
  SoundRig rig;
  try {
    rig.music.playMusic("cdeO7");
    FAIL() << "no stop";
  } catch (const Stopped& stop) {
    EXPECT_EQ(stop.kind, Stopped::Kind::error);
    EXPECT_EQ(stop.where, "playMusic");
  }
  EXPECT_EQ(rig.queue.entriesWaiting(), 6);
  EXPECT_FALSE(rig.queue.running());
}

TEST(PlayMusic, FaultAfterAFullQueueStartedThePlayerLeavesItRunning) {
  SoundRig rig;
  EXPECT_THROW(rig.music.playMusic("mbmll64" + std::string(40, 'c') + "L0"), Stopped);
  EXPECT_TRUE(rig.queue.running());
  EXPECT_EQ(rig.queue.entriesWaiting(), NoteQueue::kCapacity);
}

void expectStop(auto&& call, Stopped::Kind kind) {
  try {
    call();
    ADD_FAILURE() << "no stop";
  } catch (const Stopped& stop) {
    EXPECT_EQ(stop.kind, kind);
  }
}

TEST(PlayMusic, PendingStopRequestIsTheBreakStop) {
  SoundRig rig;
  rig.host.breakAt(0);
  rig.runUntil(1);
  expectStop([&] { rig.music.playMusic("mbc"); }, Stopped::Kind::breakStop);
  EXPECT_EQ(rig.queue.entriesWaiting(), 0);
}

TEST(PlayMusic, StopRequestDuringTheForegroundWait) {
  SoundRig rig;
  rig.host.breakAt(rig.at(100));
  expectStop([&] { rig.music.playMusic("ccc"); }, Stopped::Kind::breakStop);
  EXPECT_EQ(rig.host.periodsSince(0), 100);
}

TEST(PlayMusic, StopRequestDuringTheWaitForRoom) {
  SoundRig rig;
  rig.host.breakAt(rig.at(100));
  expectStop([&] { rig.music.playMusic("mbmll64" + std::string(45, 'c')); },
             Stopped::Kind::breakStop);
  EXPECT_EQ(rig.host.periodsSince(0), 100);
}

// ---- Tones ----

TEST(PlayTone, ThreeTonesInBackgroundQueueBehindEachOther) {
  SoundRig rig;
  rig.music.playMusic("mb");
  for (const std::int16_t f : {39, 54, 40}) {
    rig.music.playTone(f, 1.0f);
    EXPECT_EQ(rig.host.now(), 0);
  }
  rig.runUntil(200);
  using Steps = std::vector<std::pair<std::int64_t, std::uint32_t>>;
  EXPECT_EQ(rig.toneSteps(), (Steps{{1, 39}, {34, 54}, {67, 40}, {100, 0}}));
}

TEST(PlayTone, ThreeTonesInForegroundWaitForTheOnesBefore) {
  SoundRig rig;
  std::vector<std::int64_t> returns;
  for (const std::int16_t f : {39, 54, 40}) {
    rig.music.playTone(f, 1.0f);
    returns.push_back(rig.host.periodsSince(0));
  }
  EXPECT_EQ(returns, (std::vector<std::int64_t>{0, 0, 33}));
}

struct ToneCase {
  std::int16_t frequency;
  float ticks;
  std::vector<QueueEntry> queued;
};

class PlayToneQueues : public ::testing::TestWithParam<ToneCase> {};

TEST_P(PlayToneQueues, TheseEntries) {
  SoundRig rig;
  rig.music.playTone(GetParam().frequency, GetParam().ticks);
  EXPECT_EQ(rig.host.now(), 0);
  EXPECT_EQ(rig.queue.entriesWaiting(), static_cast<int>(GetParam().queued.size()));
  rig.runUntil(70'000);
  std::vector<QueueEntry> played;
  const auto& tones = rig.host.tones();
  for (std::size_t i = 0; i + 1 < tones.size(); ++i) {
    const auto periods = VirtualHost::periodsIn(tones[i + 1].at - tones[i].at);
    played.push_back(
        sound(static_cast<std::uint16_t>(periods), static_cast<std::uint16_t>(tones[i].frequency)));
  }
  EXPECT_EQ(played, GetParam().queued);
}

INSTANTIATE_TEST_SUITE_P(
    Durations, PlayToneQueues,
    ::testing::Values(ToneCase{39, 1.0f, {sound(33, 39)}}, ToneCase{0, 2.0f, {sound(66, 0)}},
                      ToneCase{37, 1.0f, {sound(33, 37)}},
                      ToneCase{32767, 1.0f, {sound(33, 32767)}}, ToneCase{440, 0.01f, {}},
                      // 16.5 and 5.5 units: halves go to the even neighbour.
                      ToneCase{440, 0.75f, {sound(24, 440)}}, ToneCase{440, 0.25f, {sound(9, 440)}},
                      // At most 65,535 units, and at most 65,535 periods.
                      ToneCase{440, 65534.5f, {sound(65535, 440)}},
                      ToneCase{440, 2000.0f, {sound(65535, 440)}},
                      ToneCase{440, 1000.0f, {sound(33000, 440)}}));

TEST(PlayTone, PendingStopRequestEndsTheForegroundWaitOnly) {
  for (const bool background : {false, true}) {
    SoundRig rig;
    if (background) rig.music.playMusic("mb");
    rig.host.breakAt(0);
    rig.runUntil(1);
    if (background) {
      rig.music.playTone(440, 1.0f);
      EXPECT_EQ(rig.queue.entriesWaiting(), 1);
    } else {
      expectStop([&] { rig.music.playTone(440, 1.0f); }, Stopped::Kind::breakStop);
      EXPECT_EQ(rig.queue.entriesWaiting(), 0);
    }
  }
}

TEST(PlayTone, ZeroTicksSilencesEverythingAtOnce) {
  SoundRig rig;
  rig.music.playMusic("mbccc");
  rig.runUntil(100);
  rig.music.playMusic("mf");
  rig.music.playTone(440, 0.0f);
  EXPECT_EQ(rig.host.tones().back(), (ToneChange{rig.host.now(), 0}));
  EXPECT_EQ(rig.queue.entriesWaiting(), 0);
  EXPECT_FALSE(rig.queue.running());
  // Settings stay.
  EXPECT_EQ(rig.music.settings().mode, MusicMode::Foreground);
}

TEST(PlayTone, TinyToneDoesNotWait) {
  SoundRig rig;
  rig.music.playMusic("mbccc");
  rig.music.playMusic("mf");
  const Nanos before = rig.host.now();
  rig.music.playTone(440, 0.01f);
  EXPECT_EQ(rig.host.now(), before);
}

struct ToneFault {
  std::int16_t frequency;
  float ticks;
  std::int64_t stopsAt;  // periods; a bad frequency is found after the wait
};

class PlayToneFaults : public ::testing::TestWithParam<ToneFault> {};

TEST_P(PlayToneFaults, AreErrorStops) {
  SoundRig rig;
  // Two foreground tones return at once and leave two counted entries.
  rig.music.playTone(39, 1.0f);
  rig.music.playTone(54, 1.0f);
  try {
    rig.music.playTone(GetParam().frequency, GetParam().ticks);
    FAIL() << "no stop";
  } catch (const Stopped& stop) {
    EXPECT_EQ(stop.kind, Stopped::Kind::error);
    EXPECT_EQ(stop.where, "playTone");
  }
  EXPECT_EQ(rig.host.periodsSince(0), GetParam().stopsAt);
  // Nothing was queued by the faulty call.
  rig.runUntil(200);
  EXPECT_EQ(rig.toneSteps().back(), (std::pair<std::int64_t, std::uint32_t>{67, 0}));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayToneFaults,
                         ::testing::Values(ToneFault{440, -1.0f, 0}, ToneFault{440, -0.0f, 0},
                                           ToneFault{440, 65535.5f, 0}, ToneFault{440, 70000.0f, 0},
                                           ToneFault{36, 1.0f, 33}, ToneFault{1, 1.0f, 33},
                                           ToneFault{-440, 1.0f, 33}));

}  // namespace
}  // namespace brimmel::testing
