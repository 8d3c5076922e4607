#include "host/sound/sdl_sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "console/console_sync.h"
#include "console/music_player.h"
#include "console/note_queue.h"
#include "host/clock/real_clock.h"
#include "tests/support/fakes.h"
#include "tests/support/sanitizer_build.h"
#include "tests/support/sound_analysis.h"

namespace brimmel {
namespace {

using testing::findSounds;
using testing::frequencyBetween;
using testing::kSamplesPerSecond;
using testing::Sound;
using testing::ThrowingStops;

constexpr std::int64_t kOneMs = kSamplesPerSecond / 1'000;

// A sanitizer slows the clock's thread so much that on a busy machine a step
// can come later than the audio's lead, and its change then sounds late.
// Under one each sound's pitches are read from where that sound begins, and
// where the sounds begin and how long they last is checked in the plain build.
#if defined(BRIMMEL_UNDER_TSAN) || defined(BRIMMEL_UNDER_ASAN)
constexpr bool kSoundsKeepTheirPlaces = false;
#else
constexpr bool kSoundsKeepTheirPlaces = true;
#endif

// Points SDL at its disk driver, writing what the device plays to a file of
// its own, in real time.
class DiskCapture {
 public:
  DiskCapture()
      : path_(::testing::TempDir() + "brimmel_sound_" + std::to_string(getpid()) + ".raw") {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    unsetenv("SDL_DISKAUDIODELAY");
  }
  ~DiskCapture() { std::remove(path_.c_str()); }
  DiskCapture(const DiskCapture&) = delete;
  DiskCapture& operator=(const DiskCapture&) = delete;

  // Complete once the device is closed.
  std::vector<std::int16_t> samples() const { return testing::readSamples(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The real player on the real clock and `sound`; `play` runs on it, and
// the call returns once everything has sounded.
void playOn(SdlSound& sound, RealClock& clock, const std::function<void(MusicPlayer&)>& play) {
  ConsoleSync sync(clock);
  NoteQueue queue(sync, sound);
  clock.attach(queue);
  ThrowingStops stops;
  MusicPlayer player(queue, sync, stops);
  play(player);
  while (queue.running())
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Plays `play` on the real player, clock and sound, captured to a file, and
// returns the samples once everything has sounded and the device is closed.
std::vector<std::int16_t> captureOfPlayer(const std::function<void(MusicPlayer&)>& play) {
  const DiskCapture capture;
  {
    RealClock clock;
    SdlSound sound(clock);
    EXPECT_TRUE(sound.audible());
    playOn(sound, clock, play);
    // The sound runs a latency behind the player, and the device a buffer
    // or two behind that.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return capture.samples();
}

// One queue entry as it should sound: whole hertz (0 silence) for a number
// of player periods.
struct Entry {
  std::uint32_t hertz;
  std::int64_t periods;
};

std::int64_t periodsToSamples(std::int64_t periods) {
  return periodsToNanos(periods) * kSamplesPerSecond / 1'000'000'000;
}

// Checks `samples` against the entries played one after another: every
// sound starts within 1 ms of its place counted from the first, lasts its
// length within 1 ms, and each entry sounds its pitch within 0.5 %.
void expectSounds(const std::vector<std::int16_t>& samples, const std::vector<Entry>& entries) {
  struct Placed {
    std::uint32_t hertz;
    std::int64_t begin, end;  // ideal samples from the start of the first
  };
  std::vector<Placed> placed;
  std::vector<Sound> ideal;  // sounding entries that follow each other merge
  std::int64_t periods = 0;
  for (const Entry& entry : entries) {
    const Placed one{entry.hertz, periodsToSamples(periods),
                     periodsToSamples(periods + entry.periods)};
    periods += entry.periods;
    if (entry.hertz == 0) continue;
    placed.push_back(one);
    if (!ideal.empty() && ideal.back().end == one.begin) {
      ideal.back().end = one.end;
    } else {
      ideal.push_back({.begin = one.begin, .end = one.end});
    }
  }

  const std::vector<Sound> sounds = findSounds(samples);
  ASSERT_EQ(sounds.size(), ideal.size());
  const std::int64_t origin = sounds[0].begin - ideal[0].begin;
  if (kSoundsKeepTheirPlaces) {
    for (std::size_t i = 0; i < sounds.size(); ++i) {
      EXPECT_NEAR(sounds[i].begin - origin, ideal[i].begin, kOneMs) << "sound " << i;
      EXPECT_NEAR(sounds[i].end - sounds[i].begin,
                  ideal[i].end - ideal[i].begin + SquareVoice::kRampSamples, kOneMs)
          << "sound " << i;
    }
  }
  std::size_t sound = 0;
  for (const Placed& entry : placed) {
    while (entry.begin >= ideal[sound].end)
      ++sound;
    const std::int64_t from =
        kSoundsKeepTheirPlaces ? origin : sounds[sound].begin - ideal[sound].begin;
    const double measured =
        frequencyBetween(samples, from + entry.begin + kOneMs, from + entry.end - kOneMs);
    EXPECT_NEAR(measured, entry.hertz, entry.hertz * 0.005) << "entry at " << entry.begin;
  }
}

TEST(SdlSound, CapturesTheSixNotesOfTheOpeningLogo) {
  // Each a call of its own in the foreground, so each waits for the one
  // before; a thirty-second note is 31 periods of sound and 4 of gap.
  const auto samples = captureOfPlayer([](MusicPlayer& player) {
    for (const char* note : {"l32e", "D ", "g", "e", "b", "e-"})
      player.playMusic(note);
  });
  std::vector<Entry> entries;
  for (const std::uint32_t hertz : {1'319u, 1'175u, 1'568u, 1'319u, 1'976u, 1'245u}) {
    entries.push_back({hertz, 31});
    entries.push_back({0, 4});
  }
  expectSounds(samples, entries);
}

TEST(SdlSound, CapturesTheGuardiansTuneDownToOctaveOne) {
  const auto samples =
      captureOfPlayer([](MusicPlayer& player) { player.playMusic("o1l3e-edc+c"); });
  std::vector<Entry> entries;
  for (const std::uint32_t hertz : {156u, 165u, 147u, 139u, 131u}) {
    entries.push_back({hertz, 348});
    entries.push_back({0, 49});
  }
  expectSounds(samples, entries);
}

TEST(SdlSound, CapturesTheThreeCaveTonesAsOneUnbrokenSound) {
  const auto samples = captureOfPlayer([](MusicPlayer& player) {
    for (const std::int16_t hertz : {39, 54, 40})
      player.playTone(hertz, 1.0f);
  });
  expectSounds(samples, {{39, 33}, {54, 33}, {40, 33}});
}

TEST(SdlSound, CapturesALongPauseBetweenTwoNotes) {
  // Sixteenth notes are 64 periods of sound and 9 of gap; a half-note pause
  // is 600 periods, about 1 s. (SDL's disk driver runs a percent or two slow,
  // more under a sanitizer; far longer silences let the sound catch up with
  // the clock, which a capture would show as a shorter pause.)
  const auto samples = captureOfPlayer([](MusicPlayer& player) { player.playMusic("l16cp2e"); });
  expectSounds(samples, {{1'047, 64}, {0, 9}, {0, 600}, {1'319, 64}, {0, 9}});
}

// Quiet for long enough, the device is closed and the disk driver writes no
// more; the next sound opens it again (the driver starts its file afresh)
// and sounds whole, not cut by the opening.
TEST(SdlSound, ClosesTheDeviceOnceQuietAndOpensItAgainForTheNextSound) {
  using namespace std::chrono_literals;
  const DiskCapture capture;
  {
    RealClock clock;
    SdlSound sound(clock, false, ToneRenderer::kFullVolume, 300ms);
    ASSERT_TRUE(sound.deviceOpen());
    const auto waitedFrom = std::chrono::steady_clock::now();
    while (sound.deviceOpen() && std::chrono::steady_clock::now() - waitedFrom < 10s)
      std::this_thread::sleep_for(10ms);
    ASSERT_FALSE(sound.deviceOpen()) << "the quiet device stayed open";
    EXPECT_GE(std::chrono::steady_clock::now() - waitedFrom, 300ms);
    // The device closes on a thread of its own, the driver's last writes
    // (SDL lets two buffers drain first) with it.
    std::this_thread::sleep_for(500ms);
    const auto closedSize = std::ifstream(capture.path(), std::ios::ate).tellg();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(std::ifstream(capture.path(), std::ios::ate).tellg(), closedSize)
        << "the closed device still writes";

    playOn(sound, clock, [](MusicPlayer& player) { player.playMusic("l16c"); });
    EXPECT_TRUE(sound.deviceOpen());
    std::this_thread::sleep_for(100ms);
  }
  expectSounds(capture.samples(), {{1'047, 64}, {0, 9}});
}

// Waits, for as long as a slow machine could need, for the quiet device to
// be closed; false if it stays open.
bool waitForTheClose(SdlSound& sound) {
  using namespace std::chrono_literals;
  const auto waitedFrom = std::chrono::steady_clock::now();
  while (sound.deviceOpen() && std::chrono::steady_clock::now() - waitedFrom < 10s)
    std::this_thread::sleep_for(10ms);
  return !sound.deviceOpen();
}

// Each tune after a quiet long enough to close the device opens it again
// and sounds whole, the second time as the first.
TEST(SdlSound, EachTuneAfterAQuietCloseSoundsWhole) {
  using namespace std::chrono_literals;
  const DiskCapture capture;
  RealClock clock;
  SdlSound sound(clock, false, ToneRenderer::kFullVolume, 300ms);
  ASSERT_TRUE(waitForTheClose(sound)) << "the quiet device stayed open";
  for (int tune = 0; tune < 2; ++tune) {
    playOn(sound, clock, [](MusicPlayer& player) { player.playMusic("l16ce"); });
    ASSERT_TRUE(waitForTheClose(sound)) << "tune " << tune;
    // The driver starts its file afresh at each opening: it holds this tune.
    SCOPED_TRACE("tune " + std::to_string(tune));
    expectSounds(capture.samples(), {{1'047, 64}, {0, 9}, {1'319, 64}, {0, 9}});
  }
}

// A note that sounds as time stands still for longer than the quiet close
// keeps its device, and sounds what was left of it once time goes on.
TEST(SdlSound, ANoteThroughAStandstillLongerThanTheQuietCloseFinishesAfterIt) {
  using namespace std::chrono_literals;
  const DiskCapture capture;
  {
    RealClock clock;
    SdlSound sound(clock, false, ToneRenderer::kFullVolume, 300ms);
    const Nanos at = clock.now();
    sound.setTone(at, 440);
    // Under way well past the latency, unless the machine is slower than
    // any a player would use; a note still waiting would keep the device
    // open by itself.
    std::this_thread::sleep_for(300ms);
    // Sound first, then the clock, as a standstill stops them.
    sound.suspend();
    clock.suspend();
    std::this_thread::sleep_for(1'200ms);
    EXPECT_TRUE(sound.deviceOpen()) << "the device closed while time stood still";
    clock.resume();
    sound.resume();
    sound.setTone(at + 1'000'000'000, 0);
    std::this_thread::sleep_for(1'200ms);
  }
  // The standstill's silence splits the note; its parts make up its second.
  const std::vector<Sound> sounds = findSounds(capture.samples());
  std::int64_t sounding = 0;
  for (const Sound& part : sounds)
    sounding += part.end - part.begin;
  EXPECT_LE(sounds.size(), 2u);
  EXPECT_NEAR(sounding, kSamplesPerSecond + 2 * SquareVoice::kRampSamples, 2 * kOneMs);
}

// By itself, on the disk driver, the device stays open however long all is
// quiet: a reopened driver would start its file afresh, and a capture of
// the whole game would keep only its end.
TEST(SdlSound, KeepsTheDiskDriverOpenThroughAnyQuiet) {
  using namespace std::chrono_literals;
  const DiskCapture capture;
  RealClock clock;
  SdlSound sound(clock);
  std::this_thread::sleep_for(SdlSound::kCloseAfterQuiet + 500ms);
  EXPECT_TRUE(sound.deviceOpen());
  const auto size = std::ifstream(capture.path(), std::ios::ate).tellg();
  std::this_thread::sleep_for(200ms);
  EXPECT_GT(std::ifstream(capture.path(), std::ios::ate).tellg(), size);
}

// A way of having no sound: the environment SDL finds.
TEST(SdlSound, MutedOpensNoDeviceAndKeepsTheTunesTime) {
  const DiskCapture capture;
  const auto started = std::chrono::steady_clock::now();
  {
    RealClock clock;
    SdlSound sound(clock, /*mute=*/true);
    EXPECT_FALSE(sound.audible());
    sound.ring();
    // Two thirty-second notes: 2 x 35 periods.
    playOn(sound, clock, [](MusicPlayer& player) { player.playMusic("l32ee"); });
  }
  EXPECT_GE(std::chrono::steady_clock::now() - started,
            std::chrono::nanoseconds(periodsToNanos(70)));
  EXPECT_FALSE(std::ifstream(capture.path()).is_open()) << "the disk driver opened its file";
}

struct NoDevice {
  std::string name;
  std::vector<std::pair<std::string, std::string>> environment;
};

class SdlSoundWithoutDevice : public ::testing::TestWithParam<NoDevice> {
 protected:
  void SetUp() override {
    for (const auto& [name, value] : GetParam().environment)
      setenv(name.c_str(), value.c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : GetParam().environment)
      unsetenv(name.c_str());
  }
};

TEST_P(SdlSoundWithoutDevice, RunsOnSilentlyAndPrintsNothing) {
  const std::string errors = ::testing::TempDir() + "brimmel_stderr_" + std::to_string(getpid());
  std::fflush(stderr);
  const int savedStderr = dup(STDERR_FILENO);
  std::FILE* errorFile = std::fopen(errors.c_str(), "w");
  ASSERT_NE(errorFile, nullptr);
  dup2(fileno(errorFile), STDERR_FILENO);
  {
    RealClock clock;
    SdlSound sound(clock);
    EXPECT_FALSE(sound.audible());
    sound.ring();
    playOn(sound, clock, [](MusicPlayer& player) { player.playMusic("l32ee"); });
  }
  std::fflush(stderr);
  dup2(savedStderr, STDERR_FILENO);
  close(savedStderr);
  std::fclose(errorFile);

  std::ifstream printed(errors);
  const std::string text{std::istreambuf_iterator<char>(printed), std::istreambuf_iterator<char>()};
  EXPECT_EQ(text, "");
  std::remove(errors.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, SdlSoundWithoutDevice,
    ::testing::Values(NoDevice{"unknownDriver", {{"SDL_AUDIODRIVER", "no_such_driver"}}},
                      // ALSA reports a missing card on standard error itself.
                      NoDevice{"missingAlsaCard",
                               {{"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "hw:99,0"}}},
                      NoDevice{"unopenableDevice",
                               {{"SDL_AUDIODRIVER", "disk"},
                                {"SDL_DISKAUDIOFILE", "/nonexistent/brimmel/sound.raw"}}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace brimmel
