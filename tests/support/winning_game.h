#pragma once

// The winning game on the virtual host, for the tests that play it whole:
// the pictures that mark its scenes and the keys that win it.
#include "tests/support/story_helpers.h"

namespace brimmel::testing {

inline bool isTitle(const ScreenImage& image) {
  return showsAt(image, 1, 26, "The Saga Of Brimmel");
}
inline bool showsCommands(const ScreenImage& image) {
  return showsAt(image, 5, 26, "Commands:");
}
inline bool showsPlea(const ScreenImage& image) {
  return showsAt(image, 12, 1, "'Greetings, young warrior!");
}
inline bool questionAsked(const ScreenImage& image) {
  return promptBelow(15, "would you?   (Y/N)")(image);
}
inline bool caveBegins(const ScreenImage& image) {
  return showsOnly(image, {{20, 10, kHeroCode}});
}
inline bool walkBegins(const ScreenImage& image) {
  return image.at(20, 2).code == kHeroCode && image.at(20, 21).code == kGemCode;
}
inline bool thanked(const ScreenImage& image) {
  return rowTrimmed(image, 23) == "but it's made of GOLD!! Metal of the gods it is!";
}
inline bool farewell(const ScreenImage& image) {
  return rowTrimmed(image, 1) ==
         "The brave warrior walks off into the sunset, seeking the next great";
}
inline bool gemLifted(const ScreenImage& image) {
  return showsOnly(image, {{19, 21, kGemCode}, {20, 20, kHeroCode}});
}
inline bool closingFigure(const ScreenImage& image) {
  return showsAt(image, 3, 26, "\xB2\xB2\xB2\xB2\xB2\xB2");
}

// How long the thanks stand before the key that ends them.
inline constexpr Nanos kThanksRead = 3'000'000'000;

// The keys of a game into the gem chamber: a key ends the logo, a space at
// the title goes straight to the old man, who is answered "n"; in the cave
// four steps left bring the hero to column 5, whose left swing kills the
// unseen first bat in column 2, one more step to column 4, from where each
// left swing kills again the bat that now waits in column 1.
inline void scriptThroughTheCave(VirtualHost& host) {
  host.setTimeOfDay({12, 0, 0, 0});
  host.typeAt(0, "x");
  typeWhenShown(host, isTitle, " ");
  typeWhenShown(host, questionAsked, "n\r");
  typeWhenShown(host, caveBegins,
                "44444"
                "7"
                "4"
                "777777");
}

// Through the cave, then the three right answers and a key each for the
// blessing and the thanks.
inline void scriptTheWinningGame(VirtualHost& host) {
  scriptThroughTheCave(host);
  typeWhenShown(host, firstRiddle(), "d\r");
  typeWhenShown(host, secondRiddle(), "c\r");
  typeWhenShown(host, thirdRiddle(), "d\r");
  typeWhenShown(host, blessing(), " ", kAfterTheTune);
  typeWhenShown(host, thanked, " ", kThanksRead);
}

}  // namespace brimmel::testing
