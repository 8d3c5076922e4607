#include "host/window/window_life.h"

namespace brimmel {

WindowLife after(WindowLife life, WindowEvent event) {
  // Leaving SDL ends the window's life, whatever came before; nothing comes
  // after it.
  if (life == WindowLife::gone || event == WindowEvent::leftSdl) return WindowLife::gone;
  // Once the owner stops the window, only the window thread's leaving counts.
  if (life == WindowLife::stopping || event == WindowEvent::stopAsked) return WindowLife::stopping;
  switch (life) {
    case WindowLife::playing:
      if (event == WindowEvent::closed) return WindowLife::closedWhilePlaying;
      if (event == WindowEvent::programEnded) return WindowLife::ended;
      return life;
    case WindowLife::closedWhilePlaying:
      // The player is done with the window already: the end waits for nobody.
      if (event == WindowEvent::programEnded) return WindowLife::dismissed;
      return life;
    case WindowLife::ended:
      if (event == WindowEvent::closed || event == WindowEvent::keyWentDown) {
        return WindowLife::dismissed;
      }
      return life;
    case WindowLife::dismissed:
    case WindowLife::stopping:
    case WindowLife::gone:
      break;
  }
  return life;
}

bool gameTakesKeys(WindowLife life) {
  return life == WindowLife::playing || life == WindowLife::closedWhilePlaying;
}

bool showsTheEnd(WindowLife life) {
  // The program stops the window only once the player is done with its end;
  // an owner that stops it sooner (a test) looks at it no more.
  return life == WindowLife::ended || life == WindowLife::dismissed || life == WindowLife::stopping;
}

}  // namespace brimmel
