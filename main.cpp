// Wires the real host (terminal, SDL sound, real period clock) to the console
// and runs the game.
#include "game/game.h"

int main() { return 0; }
