// What a screen reader hears of the game on the page: two visually hidden
// live regions, a polite one for everything the game says and an assertive
// one only for the endings, and two keys the game never uses, Alt+R, which
// reads the whole screen out as rows of text, and Alt+L, which says the last
// announcement again.
//
// The picture sits in an application of its own (shell.html), a focusable
// element with a name that holds the canvas, and that has the keyboard
// while the game plays: a screen reader that finds the focus on it switches
// to its focus mode by itself and hands the game its keys (Orca does; it
// did not while the canvas itself, with the name and nothing in it, was the
// application).
var BrimmelLiveRegions = (function () {
  'use strict';

  // Out of sight, but read: not display:none, which a screen reader skips.
  var HIDDEN_STYLE = 'position:absolute;width:1px;height:1px;margin:-1px;padding:0;border:0;' +
    'overflow:hidden;clip:rect(0 0 0 0);clip-path:inset(50%);white-space:pre-line';

  function region(live, role) {
    var element = document.createElement('div');
    element.setAttribute('role', role);
    element.setAttribute('aria-live', live);
    element.setAttribute('aria-atomic', 'true');
    element.setAttribute('style', HIDDEN_STYLE);
    document.body.appendChild(element);
    return element;
  }

  function attach(screenText) {
    var polite = region('polite', 'status');
    var assertive = region('assertive', 'alert');
    var last = null;
    // What is said within one task, by region, written as one change once
    // the task is done: a second write before the browser has passed the
    // first on would replace it unheard (the game can deliver two at once,
    // as when an announcement's time runs out just as the next words come).
    var waiting = null;

    function say(element, text) {
      if (!waiting) {
        waiting = [];
        setTimeout(writeWaiting, 0);
      }
      waiting.push({ element: element, text: text });
    }

    // The same words as the region holds would change nothing and go
    // unread: a no-break space after them makes them new.
    function writeWaiting() {
      var said = waiting;
      waiting = null;
      [polite, assertive].forEach(function (element) {
        var texts = said.filter(function (s) { return s.element === element; })
          .map(function (s) { return s.text; });
        if (!texts.length) return;
        var text = texts.join('\n');
        element.textContent = element.textContent === text ? text + '\u00a0' : text;
      });
    }

    return {
      announce: function (text, ending) {
        last = text;
        say(ending ? assertive : polite, text);
      },
      // A key for the regions: true where it was one and is used up.
      takesKey: function (event) {
        if (!event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return false;
        if (event.code === 'KeyR') {
          say(polite, screenText());
          return true;
        }
        if (event.code === 'KeyL') {
          if (last !== null) say(polite, last);
          return true;
        }
        return false;
      },
    };
  }

  return { attach: attach };
})();
