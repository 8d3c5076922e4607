#pragma once

namespace brimmel {

// Where the window stands in its life, as the game thread, the window thread
// and the window's owner share it. The window opens playing; the program's
// end and the player's key or close take it to dismissed; the owner's stop
// and the window thread's leaving take it down. after() holds every move.
enum class WindowLife {
  playing,             // the game runs, and its keys go to it
  closedWhilePlaying,  // closed during the game: keys still go to the game until it ends
  ended,               // the program has ended; the last picture waits for a key or the close
  dismissed,           // a key went down after the end, or the window was closed
  stopping,            // the owner takes the window down: its thread leaves at its next turn
  gone,                // the window thread is done with SDL, or never got it going
};

enum class WindowEvent {
  closed,        // the player closed the window
  programEnded,  // the program has ended
  keyWentDown,   // a key went down, not a repeat, while the game no longer takes keys
  stopAsked,     // the owner wants the window gone
  leftSdl,       // the window thread is done with SDL
};

// The life after `event`; an event that means nothing where the life stands
// leaves it as it is.
WindowLife after(WindowLife life, WindowEvent event);

// Keys go to the game, and a close is the owner's to hear of.
bool gameTakesKeys(WindowLife life);

// The window shows the end: the title says so and the cursor is back.
bool showsTheEnd(WindowLife life);

}  // namespace brimmel
