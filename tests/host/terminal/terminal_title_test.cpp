// How the terminal's title is set, from each kind of terminal's terminfo
// description as this machine has it.
#include "host/terminal/terminal_title.h"

#include <gtest/gtest.h>
#include <unistd.h>

// Checks which byte strings set the terminal's title, looked up for several terminal types, and
// how they are wrapped around a title. The lookup works on the terminal description that setupterm
// loads last, so each case loads its own before asking and frees it afterwards.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <string>

namespace brimmel {
namespace {

struct TitleCase {
  const char* term;
  // Empty where the terminal offers no way to set a title.
  std::optional<TitleStrings> strings;
};

class TerminalTitleOf : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TerminalTitleOf, ComesFromTheStatusLineOrXtermsOwnOrNothing) {
  int error = 0;
  // With an error pointer given, setupterm returns on failure; with a null one it would end the
  // program.
  ASSERT_EQ(setupterm(GetParam().term, STDOUT_FILENO, &error), OK)
      << "no terminfo description of " << GetParam().term;
  const std::optional<TitleStrings> strings = terminalTitleStrings();
  // Freed before the checks, since a failing ASSERT leaves the test at once.
  del_curterm(cur_term);
  ASSERT_EQ(strings.has_value(), GetParam().strings.has_value());
  if (!strings) return;
  EXPECT_EQ(strings->before, GetParam().strings->before);
  EXPECT_EQ(strings->after, GetParam().strings->after);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalTitleOf,
    ::testing::Values(TitleCase{"tmux-256color", TitleStrings{"\033]0;", "\007"}},
                      TitleCase{"kitty", TitleStrings{"\033]2;", "\007"}},
                      TitleCase{"xterm-256color", TitleStrings{"\033]2;", "\007"}},
                      TitleCase{"linux", std::nullopt}, TitleCase{"screen", std::nullopt}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so tmux-256color becomes
      // tmux_256color.
      std::string name = info.param.term;
      for (char& c : name)
        if (c == '-') c = '_';
      return name;
    });

// With true the current title is first pushed on the terminal's stack; titleBackBytes pops it.
// Pushing at every change would leave one of the program's own titles on top.
TEST(TerminalTitle, KeepsTheTitleBeforeOnlyTheFirstTime) {
  const TitleStrings strings{"\033]2;", "\007"};
  EXPECT_EQ(titleBytes(strings, "The Saga Of Brimmel (paused)", true),
            "\033[22;2t\033]2;The Saga Of Brimmel (paused)\007");
  EXPECT_EQ(titleBytes(strings, "The Saga Of Brimmel", false), "\033]2;The Saga Of Brimmel\007");
  EXPECT_EQ(titleBackBytes(), "\033[23;2t");
}

}  // namespace
}  // namespace brimmel
