// The functions the WebAssembly imports from the page (see page_bridge.h):
// the game's waits, the period clock's timer, frames and the end.
var BrimmelPageLibrary = {
  $BrimmelTimers: {
    resumeWait: null, // resolves the promise the suspended program awaits
    waitTimer: null,
    stepTimer: null,
    keyTimer: null,
    frameTimer: null,
    frameDueMs: Infinity, // when the asked-for frame is due; Infinity once drawn or taken
    frameArming: false, // the frame's timer is set once the program's task is done
    stepDueMs: Infinity, // when the step timer fires
  },

  // The program's picture settles within this (FramePacing's kSettle).
  $BrimmelSettleMs: 2,

  brimmel_page_wait__deps: ['$BrimmelTimers', '$BrimmelSettleMs', 'brimmel_page_wake',
    'brimmel_page_frame_after'],
  brimmel_page_wait: function (untilMs) {
    var timers = BrimmelTimers;
    // A picture the program left for a frame timer shows as soon as it
    // stands suspended, where nothing of its own can change it before it
    // would have settled: then the frame needs no task of its own. The timer
    // dropped may be a blink phase's; the settled frame asks for it again.
    // This runs once the WebAssembly has unwound, when it can be called again.
    var resumesMs = Math.min(untilMs >= 0 ? untilMs : Infinity, timers.stepDueMs);
    if (timers.frameDueMs !== Infinity && resumesMs >= performance.now() + BrimmelSettleMs) {
      // Taken from the timer, which is then never set.
      timers.frameDueMs = Infinity;
      if (timers.frameTimer !== null) clearTimeout(timers.frameTimer);
      timers.frameTimer = null;
      queueMicrotask(function () {
        // A program that no longer stands suspended has its frame on the
        // timer after all.
        if (timers.resumeWait !== null) _brimmel_draw_settled_frame();
        else _brimmel_page_frame_after(0);
      });
    }
    return Asyncify.handleAsync(function () {
      return new Promise(function (resolve) {
        timers.resumeWait = resolve;
        if (untilMs >= 0) {
          timers.waitTimer = setTimeout(_brimmel_page_wake, Math.max(0, untilMs - performance.now()));
        }
      });
    });
  },

  brimmel_page_wake__deps: ['$BrimmelTimers'],
  brimmel_page_wake: function () {
    var timers = BrimmelTimers;
    if (timers.waitTimer !== null) {
      clearTimeout(timers.waitTimer);
      timers.waitTimer = null;
    }
    var resume = timers.resumeWait;
    timers.resumeWait = null;
    if (resume) resume();
  },

  brimmel_page_step_at__deps: ['$BrimmelTimers'],
  brimmel_page_step_at: function (atMs) {
    var timers = BrimmelTimers;
    if (timers.stepTimer !== null) clearTimeout(timers.stepTimer);
    timers.stepTimer = null;
    timers.stepDueMs = Infinity;
    if (atMs < 0) return;
    timers.stepDueMs = atMs;
    timers.stepTimer = setTimeout(function () {
      timers.stepTimer = null;
      timers.stepDueMs = Infinity;
      _brimmel_clock_due();
    }, Math.max(0, atMs - performance.now()));
  },

  brimmel_page_key_timer_after__deps: ['$BrimmelTimers'],
  brimmel_page_key_timer_after: function (delayMs) {
    var timers = BrimmelTimers;
    if (timers.keyTimer !== null) clearTimeout(timers.keyTimer);
    timers.keyTimer = null;
    if (delayMs < 0) return;
    timers.keyTimer = setTimeout(function () {
      timers.keyTimer = null;
      _brimmel_key_timer();
    }, delayMs);
  },

  brimmel_page_frame_after__deps: ['$BrimmelTimers'],
  brimmel_page_frame_after: function (delayMs) {
    // A timer, not an animation frame: the canvas shows what was put into it
    // at the browser's next frame either way, and a frame asked for costs a
    // whole frame's work. The timer is set only once the program's task is
    // done, since a program that then waits mostly draws the frame itself
    // (brimmel_page_wait) and the timer would be set for nothing.
    var timers = BrimmelTimers;
    var dueMs = performance.now() + Math.max(0, delayMs);
    if (timers.frameDueMs <= dueMs) return;
    timers.frameDueMs = dueMs;
    if (timers.frameTimer !== null) clearTimeout(timers.frameTimer);
    timers.frameTimer = null;
    if (timers.frameArming) return;
    timers.frameArming = true;
    queueMicrotask(function () {
      timers.frameArming = false;
      if (timers.frameDueMs === Infinity) return;
      timers.frameTimer = setTimeout(function () {
        timers.frameTimer = null;
        timers.frameDueMs = Infinity;
        _brimmel_draw_frame();
      }, Math.max(0, timers.frameDueMs - performance.now()));
    });
  },

  brimmel_page_put_picture: function (rgba, firstRow, rows) {
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, 720 * 400 * 4);
    Module.brimmelPage.putPicture(new ImageData(pixels, 720, 400), firstRow, rows);
  },

  brimmel_page_audio_running: function (running) {
    Module.brimmelPage.audioRunning(running !== 0);
  },

  brimmel_page_audio_frame: function () {
    return Module.brimmelPage.audioFrame();
  },

  brimmel_page_audio_post: function (frame, frequency, bell) {
    Module.brimmelPage.audioPost(frame, frequency, bell !== 0);
  },

  brimmel_page_announce: function (text, ending) {
    Module.brimmelPage.announce(UTF8ToString(text), ending !== 0);
  },

  brimmel_page_stands_still: function (why) {
    var line = document.getElementById('standstill');
    if (line) line.textContent = UTF8ToString(why);
  },

  brimmel_page_ended: function () {
    Module.brimmelPage.ended();
  },

  brimmel_page_halt: function () {
    // A promise that never resolves: the program stops where it stands, and
    // the page goes on.
    return Asyncify.handleAsync(function () {
      return new Promise(function () {});
    });
  },
};

mergeInto(LibraryManager.library, BrimmelPageLibrary);
