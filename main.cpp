// Reads the command line, then wires the real host (terminal or window, SDL
// sound, real period clock) to the console and runs the game.
#include <cstdio>
#include <span>

#include "console/console.h"
#include "game/game.h"
#include "launch/command_line.h"
#include "launch/real_host.h"

int main(int argc, char* argv[]) {
  const brimmel::CommandLine line =
      brimmel::parseCommandLine(std::span<const char* const>(argv, static_cast<std::size_t>(argc)));
  if (line.action != brimmel::CommandLine::Action::run) {
    // Nothing has touched the terminal or a display yet.
    std::fputs(line.text.c_str(), line.exitStatus() == 0 ? stdout : stderr);
    return line.exitStatus();
  }
  brimmel::RealHost host(line.options);
  brimmel::Console console(host.platform());
  host.connect(console.keySink());
  brimmel::runGame(console);
}
