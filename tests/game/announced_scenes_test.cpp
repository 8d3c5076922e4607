/*
 * Plays whole scripted games on a virtual console and checks the words announced along the way. A
 * case's script first arranges its key presses, many of them tied to the picture that should be
 * showing; then the game runs to its end, and what the log heard is compared with the expected
 * list. The lists are assembled from shared pieces, such as the common path to the first riddle. A
 * last test replays the winning game and checks the moment of two announcements rather than the
 * words alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/announcement_log.h"
#include "tests/support/scene_endings.h"
#include "tests/support/winning_game.h"

namespace brimmel::testing {
namespace {

struct SceneCase {
  const char* name;
  // Runs before the game starts, so it can only arrange input in advance: keys at a fixed time or
  // keys that wait for a picture.
  std::function<void(VirtualHost&)> script;
  std::vector<Announcement> expected;
};

class AnnouncedScenes : public ::testing::TestWithParam<SceneCase> {};

TEST_P(AnnouncedScenes, TellEachLineOfWordsOnceInOrder) {
  VirtualConsole vc;
  AnnouncementLog log(vc.host);
  // Attached before the game runs, because the logo is announced first and has to be in the log.
  vc.console.announceTo(log);
  GetParam().script(vc.host);
  // Most endings lead to the closing screen, which repeats until Esc. The winning game gets by
  // without this key, as the last test runs the same script without it.
  escOnClosingScreen(vc.host);
  EXPECT_TRUE(endsTheProgram([&] { runGame(vc.console); }));
  // The whole list is compared, so a missing, repeated, reordered or differently grouped
  // announcement fails the case.
  EXPECT_EQ(log.announcements(), GetParam().expected);
}

Announcement said(std::vector<std::string> lines) {
  return Announcement{std::move(lines), false};
}
// Marks the closing words. Where a case expects such an announcement, it is the last one.
Announcement ending(std::vector<std::string> lines) {
  return Announcement{std::move(lines), true};
}

const Announcement kLogo = said({"The logo is playing. Press a key."});
const Announcement kNewScreen = said({"A new screen."});
const Announcement kTitle =
    said({"The Saga Of Brimmel", "Commands:", "<space> talk", "[4] left     [6] right",
          "[8] up       [2] down", "[7] L attack [9] R attack"});
const Announcement kPlea =
    said({"'Greetings, young warrior! If you hadn't come along I don't know what I",
          "would have done. I need your help, you wouldn't refuse to help an old man"});
const Announcement kQuestion = said({"would you?   (Y/N)"});
// The question is put in the negative, so "n" accepts the quest and "y" refuses it. The typed
// answer opens the announcement, without the Return that sent it.
const Announcement kAccepted =
    said({"n", "'Good, go south to the cave of hairy armpits and battle the bats. If you return",
          "alive, with the magic gem from the cave, I will reward you greatly."});
// Copies the constants above, so it has to stay below them: objects in one source file are
// initialised in the order they are defined.
const std::vector<Announcement> kToTheCave{kLogo, kTitle, kPlea, kQuestion, kAccepted};

// The voice: its first word during a long pause, then the rest of it.
const Announcement kVoiceBegins = said({"WHO"});
const Announcement kVoiceGoesOn = said({"DARES STEAL THE GEM OF ALLAH-SAN-OKAH-RYSA?"});
// The riddles are kept as plain lines, not announcements, so that a typed answer can be put in
// front of the later ones.
const std::vector<std::string> kFirstRiddle{"I will let you live if you can answer this question:",
                                            "Who is the spokesman for Drovek Games?",
                                            "Is it:",
                                            "A. Tobias Wrenfield",
                                            "B. Marla Voskin",
                                            "C. Uncle Borvis",
                                            "D. Drovek Man"};
// The verdict on the previous answer belongs to this text, as it is announced together with the
// next question. Spacing inside the lines counts in the comparison.
const std::vector<std::string> kSecondRiddle{"Correct.",
                                             "What is the name of the first Drovek Game?",
                                             "Is it:",
                                             "A.  The Journeys of Fimbo the Bedbug",
                                             "B. }{arrow }{ill: }{ill of }{arrow",
                                             "C. /\\/umbril",
                                             "D. \\/axtor"};
const std::vector<std::string> kThirdRiddle{"Correct again.",
                                            "Riddle me this-here:",
                                            "In Dorian's Cold Soup, what is the motive for murder?",
                                            "Is it:",
                                            "A. Greed",
                                            "B. Passion",
                                            "C. Hatred",
                                            "D. A & C"};
const std::string kWrong =
    "Wrong. You are an ignorant thief. I shall take pleasure in murdering you.";
const Announcement kTheEnd = ending({"THE END"});

// The typed answer, then what the game prints after it.
std::vector<std::string> after(const std::string& answer, std::vector<std::string> lines) {
  // `lines` is a copy, so the shared riddle stays unchanged. For example, "d" and the second
  // riddle give "d", "Correct.", "What is the name..." and so on.
  lines.insert(lines.begin(), answer);
  return lines;
}

// `first` is taken by value, so a shared path can be extended again and again. The five
// announcements up to the cave and four more make the nine of `kToTheRiddles`.
std::vector<Announcement> then(std::vector<Announcement> first,
                               const std::vector<Announcement>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// Into the gem chamber, up to the first riddle.
const std::vector<Announcement> kToTheRiddles =
    then(kToTheCave, {kNewScreen, kVoiceBegins, kVoiceGoesOn, said(kFirstRiddle)});

// The logo plays a few cycles before the key that ends it, and the title
// is read before the key that leaves it.
constexpr Nanos kLogoKey = 10'000'000'000;
// Longer than the half second after which a waiting picture is told, so the title is announced
// because it stands, not because a key came.
constexpr Nanos kTitleRead = 2'000'000'000;

// Up to the old man's question, which is answered `answer`.
void scriptToTheQuestion(VirtualHost& host, const std::string& titleKeys, std::string answer) {
  // The cave's dice depend on the time of day, so a fixed clock makes runs repeatable.
  host.setTimeOfDay({12, 0, 0, 0});
  host.typeAt(kLogoKey, "x");
  // These keys choose the path: a space leads to the plea, "249" to the murder and Esc straight to
  // the end.
  typeWhenShown(host, isTitle, titleKeys, kTitleRead);
  // The murder and Esc cases pass an empty answer, since the question does not come up on their
  // paths.
  typeWhenShown(host, questionAsked, std::move(answer));
}

// Takes at most three answers, one for each riddle in the order asked. A script may stop early: a
// wrong answer ends the game, so no later riddle needs one.
void scriptToTheRiddles(VirtualHost& host, std::vector<std::string> answers) {
  scriptThroughTheCave(host, kLogoKey, kTitleRead);
  const std::vector<Picture> riddles{firstRiddle(), secondRiddle(), thirdRiddle()};
  // Counts over the answers, not the riddles: with just "a\r", only the first riddle gets a reply.
  for (std::size_t i = 0; i < answers.size(); ++i)
    typeWhenShown(host, riddles[i], answers[i]);
}

// The right answers are d, c, d, and each wrong-answer case fails one riddle later than the one
// before. Case names become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Games, AnnouncedScenes,
    ::testing::Values(
        SceneCase{
            "winning", [](VirtualHost& host) { scriptTheWinningGame(host, kLogoKey, kTitleRead); },
            then(kToTheRiddles,
                 {said(after("d", kSecondRiddle)), said(after("c", kThirdRiddle)),
                  said({"d",
                        "It does my heart good to know thatr such an intelligent warrior would",
                        "steal my gem! Continue on, proud stranger, for you have my blessing!"}),
                  kNewScreen,
                  said({"Thank you warrior. For getting this gem to me I shall reward you.",
                        "Take this golden sword. It's really heavy and dosen't cut well...",
                        "It also dents easily, so don't use it too often...",
                        "but it's made of GOLD!! Metal of the gods it is!"}),
                  said({"The brave warrior walks off into the sunset, seeking the next great",
                        "challenge."})})},
        SceneCase{"refusal",
                  [](VirtualHost& host) { scriptToTheQuestion(host, " ", "y\r"); },
                  // The words stand a while; then the closing screen's pauses, in the
                  // background mode the old man's tune left, queue at once, and its
                  // first messages are printed before its first picture is shown.
                  {kLogo, kTitle, kPlea, kQuestion,
                   said({"y",
                         "Warriors with morals as screwed up as yours don't deserve to "
                         "play this game!"}),
                   ending({"THE END", "This is a Drovek Game", "This is Freeware"})}},
        SceneCase{
            "murder",
            [](VirtualHost& host) { scriptToTheQuestion(host, "249", ""); },
            {kLogo, kTitle,
             said({"For murdering an old defensless, crouchity, senile, mildly stinky old man",
                   "you are hung naked by your private parts and boilded in a pot of puss."}),
             ending({"Game Over", "THE END"})}},
        SceneCase{"escInTheVillage",
                  [](VirtualHost& host) { scriptToTheQuestion(host, kEsc, ""); },
                  {kLogo, kTitle, kTheEnd}},
        SceneCase{"batTouch",
                  [](VirtualHost& host) {
                    scriptToTheQuestion(host, " ", "n\r");
                    // Eight steps left take the hero from column 10 to column 2, where the unseen
                    // bat stands. The cave adds no words of its own, so the end follows the old
                    // man's reply directly.
                    typeWhenShown(host, caveBegins, "44444444");
                  },
                  then(kToTheCave, {kTheEnd})},
        SceneCase{"wrongFirstAnswer", [](VirtualHost& host) { scriptToTheRiddles(host, {"a\r"}); },
                  then(kToTheRiddles, {said({"a", kWrong}), kTheEnd})},
        SceneCase{
            "wrongSecondAnswer",
            [](VirtualHost& host) {
              scriptToTheRiddles(host, {"d\r", "a\r"});
            },
            then(kToTheRiddles, {said(after("d", kSecondRiddle)), said({"a", kWrong}), kTheEnd})},
        SceneCase{
            "wrongThirdAnswer",
            [](VirtualHost& host) { scriptToTheRiddles(host, {"d\r", "c\r", "c\r"}); },
            then(kToTheRiddles, {said(after("d", kSecondRiddle)), said(after("c", kThirdRiddle)),
                                 said({"c", kWrong}), kTheEnd})}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture that stands waiting for a key is told half a second after it
// shows, not when the key comes; a question at once.
TEST(AnnouncedScenes, PicturesThatWaitAreToldWithinHalfASecondOfShowing) {
  VirtualConsole vc;
  AnnouncementLog log(vc.host);
  vc.console.announceTo(log);
  scriptTheWinningGame(vc.host, kLogoKey, kTitleRead);
  EXPECT_TRUE(endsTheProgram([&] { runGame(vc.console); }));
  // Gives the time of the first matching announcement. If there is none, the empty result is
  // unequal to any time, so the expectations below fail.
  const auto heardAt = [&](const Announcement& wanted) -> std::optional<Nanos> {
    for (const Heard& h : log.heard()) {
      if (h.announcement == wanted) return h.at;
    }
    return std::nullopt;
  };
  const auto title = firstFrame(vc.host.frames(), isTitle);
  // Stops here if the title was not shown, as the index is used on the next line.
  ASSERT_TRUE(title.has_value());
  // An exact match: the title is heard one merge window after its frame, well before the key at
  // two seconds.
  EXPECT_EQ(heardAt(kTitle), vc.host.frames()[*title].at + AnnouncementStream::kMergeWindow);
  const auto question = firstFrame(vc.host.frames(), questionAsked);
  ASSERT_TRUE(question.has_value());
  // No window is added here: the question must be heard at the very time its frame is shown.
  EXPECT_EQ(heardAt(kQuestion), vc.host.frames()[*question].at);
}

}  // namespace
}  // namespace brimmel::testing
