// What each scene sounds, compared change by change with its music strings,
// as the scene's rules give them, played alone through the music player on a
// fresh virtual host. Pauses count too: every entry's start is a tone change,
// silence for a pause, so a pause of another length moves every later change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scene_endings.h"
#include "tests/support/sound_rig.h"

namespace brimmel::testing {
namespace {

using Tones = std::vector<ToneChange>;
using Strings = std::vector<std::string>;

const std::string kOldMansTune =
    "mbl25el32cdcdcl25fgedcdel32ecedcde-e-el25edcfgfdeeeedcdfdfdfdedcdfadfgadfgadfgedfgadfgcdgfadf"
    "gbdfg";
const std::string kWrongAnswerTune = "o1l3e-edc+c";
const std::string kBlessingTune = "l32o5edede-de-dedcfggg";
const std::string kFarewellTune =
    "o3l22edcdedcfgfdfgadfgadfdagfadfgdafgdfgdafgdfgdegfedfgedfgcdgfdafgdafgdegfdfgdcfgdfgdfgdfag+"
    "g+g+g+e-e-e-eee-e-e-g+g+gg";

// Each change's time counted from the first change.
Tones fromFirst(Tones tones) {
  const Nanos first = tones.empty() ? 0 : tones.front().at;
  for (ToneChange& change : tones)
    change.at -= first;
  return tones;
}

// `strings` played one after the other on a fresh music player, and the
// sound let run out.
Tones playedAlone(const Strings& strings) {
  SoundRig rig;
  for (const std::string& music : strings)
    rig.music.playMusic(music);
  rig.runUntil(VirtualHost::periodsIn(rig.host.now()) + 200'000);
  return fromFirst(rig.host.tones());
}

Strings repeated(int count, const std::string& music) {
  return Strings(static_cast<std::size_t>(count), music);
}

Strings operator+(Strings first, const Strings& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// The walk to the gem, the flash and the voice, up to the first riddle.
const Strings kUpToTheRiddles = repeated(19, "mfp11") + repeated(11, "p12") + Strings{"p1"} +
                                Strings{"p21", "p21", "P21", "P21", "P21", "P21", "P2"};

// The scene's changes begin with `alone`'s first `count`.
::testing::AssertionResult beginsWith(const Tones& scene, const Tones& alone, std::size_t count) {
  if (scene.size() < count || alone.size() < count) {
    return ::testing::AssertionFailure() << "the scene made " << scene.size() << " changes, alone "
                                         << alone.size() << ", " << count << " compared";
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!(scene[i] == alone[i])) {
      return ::testing::AssertionFailure()
             << "change " << i << ": the scene " << scene[i].frequency << " Hz after "
             << VirtualHost::periodsIn(scene[i].at) << " periods, alone " << alone[i].frequency
             << " Hz after " << VirtualHost::periodsIn(alone[i].at);
    }
  }
  return ::testing::AssertionSuccess();
}

std::size_t notesIn(const Tones& tones) {
  std::size_t notes = 0;
  for (const ToneChange& change : tones)
    notes += change.frequency != 0 ? 1 : 0;
  return notes;
}

// The plea's tune and, behind it at once, the acceptance's: the scene
// returns while the second one's tail still sounds.
TEST(SceneSound, OldMansTuneTwice) {
  Story story;
  story.host.typeAt(0, " ");
  typeWhenShown(story.host, promptBelow(15, "would you?   (Y/N)"), "n\r");
  runVillage(story.game);
  const Tones scene = fromFirst(story.host.tones());
  const Tones alone = playedAlone({kOldMansTune, kOldMansTune});
  const Tones once = playedAlone({kOldMansTune});
  ASSERT_GT(scene.size(), once.size());
  EXPECT_TRUE(beginsWith(scene, alone, scene.size()));
}

TEST(SceneSound, GemChamberToTheBlessing) {
  Story story;
  typeWhenShown(story.host, firstRiddle(), "d\r");
  typeWhenShown(story.host, secondRiddle(), "c\r");
  typeWhenShown(story.host, thirdRiddle(), "d\r");
  typeWhenShown(story.host, blessing(), " ", kAfterTheTune);
  runGemChamber(story.game);
  const Tones scene = fromFirst(story.host.tones());
  const Tones alone = playedAlone(kUpToTheRiddles + Strings{kBlessingTune});
  EXPECT_EQ(scene.size(), alone.size());
  EXPECT_TRUE(beginsWith(scene, alone, alone.size()));
}

// The closing screen's first pause call returns as the tune's last note is
// within a period of its end, and Esc then ends the program, which silences
// that note: the scene's record ends there, where alone the note's own gap
// and the stop after it follow.
TEST(SceneSound, GemChamberToTheWrongAnswer) {
  Story story;
  typeWhenShown(story.host, firstRiddle(), "a\r");
  escOnClosingScreen(story.host);
  EXPECT_THROW(runGemChamber(story.game), ProgramEnded);
  const Tones scene = fromFirst(story.host.tones());
  const Tones alone = playedAlone(kUpToTheRiddles + Strings{kWrongAnswerTune});
  ASSERT_EQ(scene.size(), alone.size() - 1);
  EXPECT_TRUE(beginsWith(scene, alone, alone.size() - 2));
  const ToneChange& lastNotesGap = alone[alone.size() - 2];
  EXPECT_EQ(scene.back().frequency, 0u);
  EXPECT_LE(scene.back().at, lastNotesGap.at);
  EXPECT_GE(scene.back().at, lastNotesGap.at - periodsToNanos(1));
}

// The walk's pauses and the farewell tune up to its second-to-last note,
// where the scene returns.
TEST(SceneSound, RewardWalkAndFarewell) {
  Story story;
  story.game.screen().setColour(11);
  story.game.music().playMusic("mf");
  typeWhenShown(
      story.host, [](const ScreenImage& image) { return rowTrimmed(image, 23).starts_with("but"); },
      " ");
  runReward(story.game);
  const Tones scene = fromFirst(story.host.tones());
  const Tones alone = playedAlone(repeated(22, "p12") + Strings{kFarewellTune});
  EXPECT_EQ(notesIn(scene), notesIn(alone) - 1);
  EXPECT_TRUE(beginsWith(scene, alone, scene.size()));
}

}  // namespace
}  // namespace brimmel::testing
