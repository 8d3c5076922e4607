// Wires the real host (terminal, SDL sound, real period clock) to the console
// and runs the game.
#include "console/console.h"
#include "game/game.h"
#include "host/real_host.h"

int main() {
  brimmel::RealHost host(brimmel::LaunchOptions{});
  brimmel::Console console(host.platform());
  host.connect(console.keySink());
  brimmel::runGame(console);
}
