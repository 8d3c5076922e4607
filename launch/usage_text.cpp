/*
 * Builds the two texts the program prints about itself instead of playing. main writes such a text
 * with a single fputs, which adds nothing, so each text ends with its own newline. The options,
 * keys and exit statuses are plain words here, not derived from the code that handles them, so a
 * change there needs the same change here by hand.
 */
#include "launch/usage_text.h"

namespace brimmel {

// The compiler joins the neighbouring literals into one string, so a printed line ends only where
// a newline escape stands; a piece without one runs on into the next.
std::string helpText() {
  // Spaces keep the columns straight: an option's description starts after 25 characters ("  -h,
  // --help" takes 12, then 13 spaces) and a key's after 18, with continuation lines indented as
  // far. The longest line is 80 characters, so that it fits an 80-column terminal without
  // wrapping.
  return "Usage: brimmel [OPTION]...\n"
         "   or: brimmel --export=OUT --from=FILE [--scale=2]\n"
         "The Saga Of Brimmel: a small colour text-mode adventure.\n"
         "\n"
         "Options:\n"
         "  -h, --help             show this help and exit\n"
         "  -V, --version          show the version and the licence and exit\n"
         "      --terminal         play in this terminal\n"
         "      --window           play in a window of its own\n"
         "      --mute             open no audio device (the timing stays the same)\n"
         "      --volume=N         the sound's level, 0 to 100 (default 100)\n"
         "      --palette=NAME     vga (the PC's exact colours) or terminal (its own 16)\n"
         "      --scale=NAME       the window's fit: aspect (default), integer or stretch\n"
         "      --fullscreen       start the window full screen\n"
         "      --record=FILE      record the game into FILE as it is played\n"
         "      --replay=FILE      play the recording FILE back in real time\n"
         "      --check            with --replay: replay as fast as possible, compare,\n"
         "                         print one line; exit 0 only when it replayed exactly\n"
         "      --export=OUT       replay the recording --from=FILE into OUT: a terminal\n"
         "                         cast (.cast), a GIF (.gif, --scale=2 for twice the\n"
         "                         size) or the sound (.wav)\n"
         "\n"
         "Without --terminal or --window the game plays in the terminal it was\n"
         "started from, or in a window where it was not started from one. The\n"
         "palette is vga where the terminal has 24-bit colour, terminal elsewhere.\n"
         "\n"
         "Keys:\n"
         "  logo, title     any key goes on\n"
         "  village         4 6 8 2 step, 7 9 swing the sword, space talk to the old man,\n"
         "                  C show where the hero stands, Esc leave\n"
         "  cave            4 6 step, 7 9 swing the sword\n"
         "  riddles         a letter, then Enter\n"
         "  closing screen  Esc ends the program\n"
         "  window          F11 or Alt+Enter full screen, Shift+F11 the next fit,\n"
         "                  F12 saves the picture as a PNG in the pictures folder\n"
         "                  (xdg-user-dir PICTURES, else ~/Pictures, else the home folder)\n"
         "\n"
         "In the terminal the keypad's digits play as the digits do. Ctrl-Z suspends\n"
         "the program and fg goes on where it stopped.\n"
         "\n"
         "Pause makes time stand still until the next key, which is used up (in the\n"
         "window, and in a terminal with the kitty keyboard protocol); Ctrl+Pause is\n"
         "Break. Time stands still too while the picture cannot be seen: a minimised\n"
         "or unfocused window, a terminal too small for it, a suspended program.\n"
         "The window's title says why, and the terminal's where it has one.\n"
         "\n"
         "Ctrl-C twice within a second ends the program from anywhere (status 130).\n"
         "\n"
         "While a recording replays, Space pauses it and Esc stops it.\n";
}

// BRIMMEL_VERSION comes from the build, which takes it from the project's
// one version number.
std::string versionText() {
  // BRIMMEL_VERSION has to be a string literal, since it is joined to its neighbours at compile
  // time: "1.2" would give the first line "brimmel 1.2". The space between the closing quote and
  // the macro must stay, because a name directly after a quote is read as a literal's suffix.
  return "brimmel " BRIMMEL_VERSION
         "\n"
         "Licence GPL-2.0-or-later: GNU General Public Licence, version 2 or later.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace brimmel
