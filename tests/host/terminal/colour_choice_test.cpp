// How the terminal front end picks its colours: from NO_COLOR, COLORTERM and
// the palette chosen on the command line, and which description gives RGB.
#include "host/terminal/colour_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/pc/vga_palette.h"
#include "host/terminal/terminal_colours.h"

namespace brimmel {
namespace {

// The rows fix an order of precedence. A NO_COLOR that isn't empty beats even the vga choice;
// after that an explicit terminal or vga decides, whatever COLORTERM says; only automatic looks at
// COLORTERM, where truecolor and 24bit give exact colours.
TEST(ColourPlan, FollowsTheEnvironmentAndTheChoice) {
  using enum PaletteChoice;
  const struct {
    const char* noColour;
    const char* colourTerm;
    PaletteChoice choice;
    ColourPlan plan;
  } cases[] = {
      {nullptr, "truecolor", automatic, ColourPlan::exact},
      {nullptr, "24bit", automatic, ColourPlan::exact},
      {nullptr, "256color", automatic, ColourPlan::own},
      {nullptr, nullptr, automatic, ColourPlan::own},
      {nullptr, "truecolor", terminal, ColourPlan::own},
      {nullptr, nullptr, vga, ColourPlan::exact},
      {"1", "truecolor", vga, ColourPlan::none},
      {"", "truecolor", automatic, ColourPlan::exact},  // set but empty counts as not set
  };
  for (const auto& c : cases) {
    // A null here is a variable that isn't set. It is printed as "-", since streaming a null char
    // pointer is undefined.
    EXPECT_EQ(planColours(c.noColour, c.colourTerm, c.choice), c.plan)
        << (c.noColour ? c.noColour : "-") << ' ' << (c.colourTerm ? c.colourTerm : "-") << ' '
        << static_cast<int>(c.choice);
  }
}

// The ending is replaced, as in tmux-256color to tmux-direct, but xterm-kitty becomes
// kitty-direct, and an empty name gives no candidates.
TEST(ColourPlan, FindsTheSameTerminalsDirectColourDescription) {
  const struct {
    const char* term;
    std::vector<std::string> types;
  } cases[] = {
      {"xterm-256color", {"xterm-direct"}}, {"tmux-256color", {"tmux-direct"}},
      {"xterm", {"xterm-direct"}},          {"xterm-kitty", {"kitty-direct"}},
      {"alacritty", {"alacritty-direct"}},  {"konsole-16color", {"konsole-direct"}},
      {"xterm-direct", {"xterm-direct"}},   {"", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(directColourTypes(c.term), c.types) << c.term;
}

TEST(ExactColours, EveryPairHasTheRgbValuesOfItsAttribute) {
  const Palette exact{ColourDepth::exact, 0x10000};
  // Stops at 127 to leave out bit 7. The low four bits are the foreground and the next three the
  // background: 0x1E is colour 14 on colour 1.
  for (int attribute = 0; attribute < 128; ++attribute) {
    const CellStyle style = styleOf(static_cast<std::uint8_t>(attribute), exact);
    EXPECT_FALSE(style.bold) << attribute;  // the bright colours are colours of their own
    const PairColours colours = coloursOfPair(style.pair, ColourDepth::exact);
    EXPECT_EQ(colours.foreground, directColourOf(attribute & 0x0F)) << attribute;
    EXPECT_EQ(colours.background, directColourOf((attribute >> 4) & 7)) << attribute;
  }
}

// Black is the exception to the palette: it goes out as 0x010101, not as 0.
TEST(ExactColours, BlackIsTheLowestValueSentAsRgbAndTheRestAsThePcHasThem) {
  EXPECT_EQ(directColourOf(0), 0x010101);
  for (int colour = 1; colour < 16; ++colour)
    EXPECT_EQ(directColourOf(colour), static_cast<int>(kVgaPalette[colour])) << colour;
}

TEST(ExactColours, TheLastPictureUsesTheExactValuesToo) {
  // Written out as SGR, black is a true 0;0;0, unlike the 0x010101 above.
  EXPECT_EQ(sgrOf(0x06, ColourDepth::exact), "\x1b[0;38;2;170;85;0;48;2;0;0;0m");  // brown
  // 0x9F splits into foreground 15, background 1 (0;0;170) and bit 7, which adds the final 5 for
  // blinking.
  EXPECT_EQ(sgrOf(0x9F, ColourDepth::exact), "\x1b[0;38;2;255;255;255;48;2;0;0;170;5m");
}

}  // namespace
}  // namespace brimmel
