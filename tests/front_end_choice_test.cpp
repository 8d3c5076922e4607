// Which front end starts, asked for or found from the surroundings.
#include "host/front_end_choice.h"

#include <gtest/gtest.h>

namespace brimmel {
namespace {

TEST(FrontEndChoice, FollowsTheCommandLineElseTheTerminalsElseTheDisplay) {
  struct Case {
    FrontEnd asked;
    Surroundings surroundings;  // stdin, stdout a terminal; a display reachable
    FrontEnd expected;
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
      // Neither: the terminal, which says why it cannot start.
      {FrontEnd::automatic, {false, false, false}, FrontEnd::terminal},
      {FrontEnd::automatic, {true, false, false}, FrontEnd::terminal},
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
