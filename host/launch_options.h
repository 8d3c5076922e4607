#pragma once

#include <string>

namespace brimmel {

// Which front end shows the screen and reads the keys.
enum class FrontEnd {
  // The terminal when stdin and stdout are terminals, else a window where a
  // display is reachable.
  automatic,
  terminal,
  window,
};

// How the terminal front end draws the 16 colours.
enum class PaletteChoice {
  automatic,  // exact RGB where the terminal has 24-bit colour, its own 16 otherwise
  vga,        // exact RGB values of the PC's palette
  terminal,   // the terminal's own 16 colours
};

// How the window fits the 720 by 400 picture into its area.
enum class Scaling {
  aspect,   // the largest 4:3 rectangle, letterboxed, kept sharp
  integer,  // square pixels, a whole factor
  stretch,  // the whole window
};

// What the command line chose: everything the real host needs to know before
// it starts. The defaults are what the program does with no options.
struct LaunchOptions {
  FrontEnd frontEnd = FrontEnd::automatic;
  bool mute = false;  // no audio device is opened; the timing is unchanged
  int volume = 100;   // 0 (silent) to 100, the level of each voice at about a quarter of full scale
  PaletteChoice palette = PaletteChoice::automatic;
  Scaling scaling = Scaling::aspect;
  bool fullscreen = false;
  std::string recordFile{};  // where the game is recorded as it is played; empty for none
  std::string replayFile{};  // a recording to play back instead of the player's keys
  bool check = false;        // with replayFile: replay on the virtual host, compare, print one line
};

}  // namespace brimmel
