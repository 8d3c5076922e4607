// Which front end starts, asked for or found from the surroundings.
#include "launch/front_end_choice.h"

#include <gtest/gtest.h>

namespace brimmel {
namespace {

TEST(FrontEndChoice, FollowsTheCommandLineElseTheTerminalsElseTheDisplayElseNone) {
  struct Case {
    FrontEnd asked;
    Surroundings surroundings;         // stdin, stdout a terminal; a display reachable
    std::optional<FrontEnd> expected;  // none: the program refuses to start
  };
  const Case cases[] = {
      {FrontEnd::window, {true, true, false}, FrontEnd::window},
      {FrontEnd::terminal, {false, false, true}, FrontEnd::terminal},
      {FrontEnd::automatic, {true, true, true}, FrontEnd::terminal},
      {FrontEnd::automatic, {true, true, false}, FrontEnd::terminal},
      // A launcher or a file manager: no terminal, a display.
      {FrontEnd::automatic, {false, false, true}, FrontEnd::window},
      {FrontEnd::automatic, {false, true, true}, FrontEnd::window},
      {FrontEnd::automatic, {true, false, true}, FrontEnd::window},
      // Neither: none, and the program says so.
      {FrontEnd::automatic, {false, false, false}, std::nullopt},
      {FrontEnd::automatic, {true, false, false}, std::nullopt},
      {FrontEnd::automatic, {false, true, false}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chooseFrontEnd(c.asked, c.surroundings), c.expected)
        << "asked " << static_cast<int>(c.asked) << ", stdin " << c.surroundings.inputIsTerminal
        << ", stdout " << c.surroundings.outputIsTerminal << ", display "
        << c.surroundings.displayReachable;
  }
}

}  // namespace
}  // namespace brimmel
