// The page around the game: the start line, the picture's place, the
// controls (full screen, sound and volume, save a picture, key help), the
// keys, the touch pad, the audio, a hidden tab, and the end with its "Play
// again". Runs before the WebAssembly starts; the game itself starts on the
// first click, tap or key once the WebAssembly is ready.
(function () {
  'use strict';

  var WIDTH = 720;
  var HEIGHT = 400;
  var TITLE = 'The Saga Of Brimmel';

  var element = function (id) { return document.getElementById(id); };
  var canvas = element('screen');
  // What has the keyboard while the game plays: the application around the
  // picture (see live_region.js).
  var game = element('game');
  // The picture, unscaled: what the game draws into, and what Save picture
  // and the tests read.
  var picture = window.OffscreenCanvas ? new OffscreenCanvas(WIDTH, HEIGHT)
    : document.createElement('canvas');
  picture.width = WIDTH;
  picture.height = HEIGHT;
  var context = picture.getContext('2d', { alpha: false });
  // What shows it: the page's canvas, kept at whole multiples of the picture
  // at least as large as its place in device pixels. The picture is scaled
  // up into it without smoothing, then the browser scales that down to its
  // place with smoothing (on the GPU where it has one), so that every
  // stroke comes out as thick as its neighbours at any size, as the
  // window's sharp scaler gives. Handed over to an OffscreenCanvas where the
  // browser can draw 2D on one (some had the hand-over first), since its
  // frames then reach the screen without a rendering pass of the whole page.
  var shown = canvas.transferControlToOffscreen && window.OffscreenCanvasRenderingContext2D
    ? canvas.transferControlToOffscreen() : canvas;
  var shownContext = shown.getContext('2d', { alpha: false });
  shownContext.imageSmoothingEnabled = false;
  var scale = { x: 1, y: 1 };
  function showRows(firstRow, rows) {
    shownContext.drawImage(picture, 0, firstRow, WIDTH, rows,
      0, firstRow * scale.y, WIDTH * scale.x, rows * scale.y);
  }
  // The whole factors for a place of `width` by `height` CSS pixels.
  function scaleFor(width, height) {
    var ratio = window.devicePixelRatio || 1;
    var whole = function (size, of) { return Math.max(1, Math.ceil(size * ratio / of - 1e-6)); };
    var x = whole(width, WIDTH);
    var y = whole(height, HEIGHT);
    if (x === scale.x && y === scale.y && shown.width === WIDTH * x) return;
    scale = { x: x, y: y };
    shown.width = WIDTH * x;
    shown.height = HEIGHT * y;
    shownContext.imageSmoothingEnabled = false; // a new size resets it
    showRows(0, HEIGHT);
  }
  var settings = loadSettings();
  var ready = false; // the WebAssembly is ready to start
  var startAsked = false; // the player's gesture came
  var started = false;
  var ended = false;
  var startKeyCode = null; // the key that started the game, until it goes up
  var stackAtStart = 0; // the C stack's top before the first game
  var games = 0; // games started in this page
  // While the sound is open: its context, gain, tones (once made: the
  // worklet's, or the fallback's), the promise of them, and the messages
  // posted to them and answered by them.
  var audio = null;

  Module.noInitialRun = true;
  // The game's WebAssembly, written into the page as hexadecimal digits.
  Module.wasmBinary = hexBytes(element('game-module').textContent.trim());
  // The bytes of lowercase hexadecimal digits (a decoder of its own: this
  // runs on every load, on the game's 200 KB).
  function hexBytes(hex) {
    var digit = function (at) {
      var code = hex.charCodeAt(at);
      return code < 58 ? code - 48 : code - 87; // '0'-'9', 'a'-'f'
    };
    var bytes = new Uint8Array(hex.length >> 1);
    for (var i = 0; i < bytes.length; ++i) bytes[i] = (digit(2 * i) << 4) | digit(2 * i + 1);
    return bytes;
  }

  var liveRegions = BrimmelLiveRegions.attach(function () {
    return ready ? UTF8ToString(_brimmel_screen_text()) : '';
  });

  Module.brimmelPage = {
    announce: function (text, ending) { liveRegions.announce(text, ending); },
    putPicture: function (image, firstRow, rows) {
      context.putImageData(image, 0, 0, 0, firstRow, WIDTH, rows);
      showRows(firstRow, rows);
    },
    audioFrame: function () { return audio && audio.tones ? audio.tones.frame() : 0; },
    // The changes posted in one task go to the tones in one message, once
    // the task's own work is done: a step timer's batch mostly holds two (a
    // tone's end and the next tone), and each message costs the page more
    // than the changes in it.
    audioPost: function (frame, frequency, bell) {
      if (!audio || !audio.tones) return;
      if (!audio.pending) {
        var opened = audio;
        opened.pending = [];
        queueMicrotask(function () {
          opened.messages += 1;
          opened.tones.post(opened.pending);
          opened.pending = null;
        });
      }
      audio.pending.push(bell ? { at: frame, bell: true } : { at: frame, frequency: frequency });
    },
    audioRunning: function (running) {
      if (!audio) return;
      if (running) audio.context.resume(); else audio.context.suspend();
    },
    ended: function () {
      ended = true;
      closeAudio();
      document.title = TITLE + ' (ended)';
      element('ended').hidden = false;
      // The keys have nothing left to do but start the next game.
      element('play-again').focus({ preventScroll: true });
    },
    // What the page reports about itself, for its tests and measurements.
    diagnostics: function () {
      var report = ready ? JSON.parse(UTF8ToString(_brimmel_diagnostics())) : {};
      report.ready = ready;
      report.started = started;
      report.ended = ended;
      report.audioState = audio ? audio.context.state : 'closed';
      report.tonesReady = !!(audio && audio.tones); // the worklet (or fallback) loaded
      report.audioMessages = audio ? audio.messages : 0; // to the tones
      report.audioAnswers = audio ? audio.answers : 0; // from them, to soundReport()
      report.touchPad = !element('touchpad').hidden;
      report.games = games;
      report.shown = { width: shown.width, height: shown.height };
      return report;
    },
    // The unscaled picture: its RGBA bytes, and a promise of it as a PNG.
    pixels: function () { return context.getImageData(0, 0, WIDTH, HEIGHT).data; },
    png: pictureAsPng,
    // A promise of what the tones report: the changes rendered, how many
    // came late and by how much, the fewest frames one came before its
    // own, and the frame the audio stands at; null with no audio.
    soundReport: function () {
      return audio && audio.tones ? audio.tones.report() : Promise.resolve(null);
    },
    // The page's tones on any audio context (an OfflineAudioContext for the
    // worklet's test): a promise of { post, frame, report, stop }, where
    // post takes a list of changes, each { at, frequency } or { at, bell }.
    startTones: function (audioContext, destination) {
      return startTones(audioContext, destination);
    },
    // The tone changes handed to the audio, from the `from`-th on.
    toneLog: function (from) {
      return ready ? JSON.parse(UTF8ToString(_brimmel_tone_log(from || 0))) : [];
    },
  };

  Module.onRuntimeInitialized = function () {
    ready = true;
    stackAtStart = stackSave();
    performance.mark('brimmel-ready');
    buildTouchPad();
    element('start').textContent = touchDevice() ? 'Tap to start' : 'Click or press a key to start';
    element('start').hidden = startAsked;
    // The audio is made ready now and only starts with the player's gesture,
    // so that the game need not wait for its worklet then.
    if (settings.sound) openAudio();
    if (startAsked) start();
  };

  // --- Settings kept between visits, where the browser allows it.
  function loadSettings() {
    var kept = {};
    try { kept = JSON.parse(localStorage.getItem('brimmel') || '{}'); } catch (e) { kept = {}; }
    return {
      sound: kept.sound !== false,
      volume: typeof kept.volume === 'number' ? kept.volume : 100,
    };
  }
  function saveSettings() {
    try { localStorage.setItem('brimmel', JSON.stringify(settings)); } catch (e) { /* none kept */ }
  }

  // --- The picture: the largest 4:3 rectangle of the stage, kept sharp.
  function fitPicture() {
    var stage = element('stage');
    var width = Math.min(stage.clientWidth, stage.clientHeight * 4 / 3);
    var height = width * 3 / 4;
    canvas.style.width = Math.floor(width) + 'px';
    canvas.style.height = Math.floor(height) + 'px';
    scaleFor(Math.floor(width), Math.floor(height));
  }
  // The stage changes with the window, the key help and the touch pad.
  if (window.ResizeObserver) new ResizeObserver(fitPicture).observe(element('stage'));
  window.addEventListener('resize', fitPicture);
  context.fillStyle = '#000';
  context.fillRect(0, 0, WIDTH, HEIGHT);
  // The scale follows the device's pixel ratio as it changes (a zoom,
  // another screen).
  function watchPixelRatio() {
    var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', function () {
      fitPicture();
      watchPixelRatio();
    }, { once: true });
  }
  if (window.matchMedia) watchPixelRatio();

  // --- Starting: the gesture that starts the game is used up.
  // A phone's silent switch mutes a page's sound unless it says it plays.
  if (navigator.audioSession) navigator.audioSession.type = 'playback';
  function askToStart(event) {
    event.preventDefault();
    event.stopPropagation();
    if (startAsked) return;
    startAsked = true;
    element('start').hidden = true;
    game.focus();
    // Within the gesture, which lets the page sound.
    if (audio) audio.context.resume();
    if (ready) start();
  }
  // The game waits this long at most for its tones: Firefox loads the
  // worklet on its audio's own thread, and where that thread waits on a
  // sound server slow to take its first samples (2 s was seen), so does
  // the worklet; the game starts without it, and the sound joins when it
  // opens.
  var MOST_TONES_WAIT_MS = 100;
  function start() {
    var opening = audio ? audio.opening : Promise.resolve();
    Promise.race([opening, new Promise(function (resolve) {
      setTimeout(resolve, MOST_TONES_WAIT_MS);
    })]).then(function () {
      if (audio) audio.context.resume();
      started = true;
      games += 1;
      callMain([]);
    });
  }
  element('start').addEventListener('click', askToStart);

  // --- Play again: a new game at once, in the same page. The program that
  // ended stands for good in brimmel_page_halt, suspended; its saved stack
  // is freed, the C stack it held is given back and its timers stop, then
  // main runs again from its start with a new host and console.
  function dropEndedProgram() {
    ['waitTimer', 'stepTimer', 'keyTimer', 'frameTimer'].forEach(function (name) {
      if (BrimmelTimers[name] !== null) clearTimeout(BrimmelTimers[name]);
      BrimmelTimers[name] = null;
    });
    BrimmelTimers.resumeWait = null;
    BrimmelTimers.frameDueMs = Infinity;
    BrimmelTimers.stepDueMs = Infinity;
    if (Asyncify.currData) _free(Asyncify.currData);
    Asyncify.currData = null;
    stackRestore(stackAtStart);
    _brimmel_new_game();
  }
  element('play-again').addEventListener('click', function () {
    if (!ended) return;
    dropEndedProgram();
    ended = false;
    started = false;
    startKeyCode = null;
    element('ended').hidden = true;
    document.title = TITLE;
    game.focus();
    // The click is the gesture that lets the new game sound.
    if (settings.sound) openAudio();
    if (audio) audio.context.resume();
    start();
  });

  // --- Keys.
  function keyFlags(event) {
    var altGr = event.getModifierState && event.getModifierState('AltGraph');
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey && !altGr ? 2 : 0) |
      (event.altKey && !altGr ? 4 : 0) | (altGr ? 8 : 0) | (event.metaKey ? 16 : 0) |
      (event.getModifierState && event.getModifierState('NumLock') ? 32 : 0) |
      (event.getModifierState && event.getModifierState('CapsLock') ? 64 : 0) |
      (event.repeat ? 128 : 0);
  }
  // `text` as a C string on the WebAssembly's stack, until it is restored.
  function stackString(text) {
    var size = lengthBytesUTF8(text) + 1;
    var at = stackAlloc(size);
    stringToUTF8(text, at, size);
    return at;
  }
  // Calls `func` with the key event's code, key and flags. Never through
  // ccall: while the game stands suspended in a wait, ccall answers with a
  // promise instead of the function's value.
  function callWithKey(func, event) {
    var stack = stackSave();
    try {
      return func(stackString(event.code), stackString(event.key), keyFlags(event));
    } finally {
      stackRestore(stack);
    }
  }
  // Keys typed into the page's own controls are theirs.
  function ownControl(target) {
    return target && (target.tagName === 'INPUT' || target.tagName === 'SELECT' ||
      target.tagName === 'TEXTAREA');
  }
  // Whether the page takes a key is decided first, apart from the game, so
  // that the browser keeps its own keys (F5, Ctrl+R, Ctrl+L) in every state
  // of the game; then the game gets the key, the browser's own too, which
  // the lone-modifier rule counts. After the end the keys are the browser's
  // and "Play again"'s.
  window.addEventListener('keydown', function (event) {
    if (!ready || ended || ownControl(event.target)) return;
    var takes = callWithKey(_brimmel_page_takes_key, event) !== 0;
    if (!startAsked) {
      // The browser's own keys (F5, Ctrl+T) do not start the game.
      if (!takes) return;
      startKeyCode = event.code;
      askToStart(event);
      return;
    }
    if (started && liveRegions.takesKey(event)) {
      // The screen reader's keys, never the game's; the Alt held for them
      // is no lone Alt either.
      event.preventDefault();
      _brimmel_keyboard_left();
      return;
    }
    if (takes) event.preventDefault();
    if (event.code === startKeyCode) {
      if (event.repeat) return;
      startKeyCode = null;
    }
    if (started) callWithKey(_brimmel_key_down, event);
  }, true);
  window.addEventListener('keyup', function (event) {
    if (event.code === startKeyCode) {
      startKeyCode = null;
      return;
    }
    if (started && !ended && !ownControl(event.target)) {
      var stack = stackSave();
      _brimmel_key_up(stackString(event.code));
      stackRestore(stack);
    }
  }, true);
  window.addEventListener('blur', function () {
    if (ready) _brimmel_keyboard_left();
  });
  // A browser lets a page play sound from a mouse button going down, but from
  // a touch only once the finger lifts.
  function startsTheGame(event) {
    return !startAsked && (event.type === 'pointerup') === (event.pointerType !== 'mouse');
  }
  // The start line is a button (a phone lets a page sound only from a real
  // control's gesture); a click elsewhere on the picture gives it the keys.
  element('stage').addEventListener('pointerdown', function () { if (!ended) game.focus(); });

  // --- Sound: the tone worklet renders the tones itself, with the tone
  // synth's own WebAssembly module, from the changes the game posts, each
  // stamped with the audio frame it sounds on.
  var toneModule = hexBytes(element('tone-module').textContent.trim());
  function openAudio() {
    if (audio) return;
    var AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass) return;
    var audioContext;
    try {
      audioContext = new AudioContextClass({ sampleRate: 48000, latencyHint: 'interactive' });
    } catch (e) {
      return;
    }
    var gain = audioContext.createGain();
    gain.gain.value = settings.volume / 100;
    gain.connect(audioContext.destination);
    audio = { context: audioContext, gain: gain, tones: null, pending: null, messages: 0,
      answers: 0 };
    var opened = audio;
    // Whether its frames run: they may stand still, or run on, while the
    // game's clock does neither, and a browser may start them late.
    var tellRunning = function () {
      if (audio === opened && audio.tones) {
        _brimmel_sound_running(audioContext.state === 'running' ? 1 : 0);
      }
    };
    audioContext.addEventListener('statechange', tellRunning);
    audio.opening = startTones(audioContext, gain).then(function (tones) {
      if (audio !== opened) { tones.stop(); return; }
      audio.tones = tones;
      _brimmel_sound_open(1);
      tellRunning();
    }, function () {
      // No tones: the game goes on silent.
      if (audio === opened) closeAudio();
    });
  }
  function startTones(audioContext, gain) {
    if (!audioContext.audioWorklet) return scriptProcessorTones(audioContext, gain);
    return loadToneWorklet(audioContext).then(function () {
      var node = new AudioWorkletNode(audioContext, 'brimmel-tone', {
        numberOfInputs: 0, outputChannelCount: [1], processorOptions: { module: toneModule } });
      node.connect(gain);
      var asked = []; // the report requests not yet answered
      node.port.onmessage = function (event) {
        if (audio) audio.answers += 1;
        asked.shift()(event.data);
      };
      return {
        post: function (changes) { node.port.postMessage(changes); },
        frame: function () { return Math.round(audioContext.currentTime * audioContext.sampleRate); },
        report: function () {
          return new Promise(function (resolve) {
            asked.push(resolve);
            node.port.postMessage({ report: true });
          });
        },
        stop: function () { node.disconnect(); },
      };
    });
  }
  // The worklet's script from the page's own text: a Blob URL, else a data:
  // URL, since Chromium loads no worklet from a Blob URL of a page opened
  // from file://, whose origin is opaque.
  function loadToneWorklet(audioContext) {
    var source = element('tone-worklet').textContent;
    var blobUrl = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    return audioContext.audioWorklet.addModule(blobUrl).catch(function () {
      return audioContext.audioWorklet.addModule('data:text/javascript;base64,' + btoa(source));
    }).finally(function () { URL.revokeObjectURL(blobUrl); });
  }
  // Where a browser has no AudioWorklet, the deprecated ScriptProcessor
  // renders with the same module on the page, a block at a time.
  function scriptProcessorTones(audioContext, gain) {
    var BLOCK = 1024;
    return WebAssembly.instantiate(toneModule, {}).then(function (made) {
      var tone = made.instance.exports;
      if (tone._initialize) tone._initialize();
      tone.tone_start();
      var rendered = 0;
      var node = audioContext.createScriptProcessor(BLOCK, 0, 1);
      node.onaudioprocess = function (event) {
        var out = event.outputBuffer.getChannelData(0);
        out.set(new Float32Array(tone.memory.buffer, tone.tone_render(out.length), out.length));
        rendered += out.length;
      };
      node.connect(gain);
      return {
        post: function (changes) {
          changes.forEach(function (change) {
            tone.tone_post(change.at, change.frequency || 0, change.bell ? 1 : 0);
          });
        },
        frame: function () { return rendered; },
        report: function () {
          return Promise.resolve({ changes: tone.tone_changes(), late: tone.tone_late(),
            worstLateSamples: tone.tone_worst_late(), frame: rendered });
        },
        stop: function () { node.disconnect(); },
      };
    });
  }
  function closeAudio() {
    if (!audio) return;
    _brimmel_sound_open(0);
    // Closed only once its worklet has loaded (or failed to): Chromium's
    // renderer was seen to crash, about one time in two, where the Sound
    // button closed the context while its worklet's module still loaded.
    var context = audio.context;
    var close = function () { context.close(); };
    audio.opening.then(close, close);
    audio = null;
  }
  function showSound() {
    var button = element('sound');
    button.setAttribute('aria-pressed', settings.sound ? 'true' : 'false');
    button.textContent = settings.sound ? 'Sound on' : 'Sound off';
    element('volume').value = settings.volume;
  }
  element('sound').addEventListener('click', function () {
    settings.sound = !settings.sound;
    saveSettings();
    showSound();
    if (ready && !ended) {
      if (settings.sound) openAudio(); else closeAudio();
    }
  });
  element('volume').addEventListener('input', function () {
    settings.volume = Number(element('volume').value);
    saveSettings();
    if (audio) audio.gain.gain.value = settings.volume / 100;
  });
  // Once set, by the pointer or by keys, the keys go back to the game.
  ['pointerup', 'change'].forEach(function (type) {
    element('volume').addEventListener(type, function () { game.focus(); });
  });
  showSound();

  // --- A hidden tab: time stands still, and so does the sound.
  document.addEventListener('visibilitychange', function () {
    _brimmel_page_visible(document.hidden ? 0 : 1);
  });

  // --- Full screen, with Esc kept for the game where the browser allows it.
  // Where a page has no full screen (an iPhone), the game fills the visible
  // page instead, inside its safe areas, with the controls behind one small
  // button.
  var keyboardLock = !!(navigator.keyboard && navigator.keyboard.lock);
  var fullscreenApi = !!document.documentElement.requestFullscreen;
  function inFullScreen() {
    return fullscreenApi ? !!document.fullscreenElement : document.body.classList.contains('filled');
  }
  function showFullScreen() {
    var on = inFullScreen();
    element('fullscreen').textContent = on ? 'Leave full screen' : 'Full screen';
    element('fullscreen').setAttribute('aria-pressed', on ? 'true' : 'false');
    fitPicture();
  }
  element('fullscreen').addEventListener('click', function () {
    if (!fullscreenApi) {
      document.body.classList.toggle('filled');
      document.body.classList.remove('controls-shown');
      showFullScreen();
      return;
    }
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    document.documentElement.requestFullscreen().then(function () {
      if (keyboardLock) navigator.keyboard.lock(['Escape']);
    }, function () {});
  });
  document.addEventListener('fullscreenchange', function () {
    if (!document.fullscreenElement && keyboardLock) navigator.keyboard.unlock();
    showFullScreen();
  });
  element('controls-toggle').addEventListener('click', function () {
    var shown = document.body.classList.toggle('controls-shown');
    element('controls-toggle').setAttribute('aria-expanded', shown ? 'true' : 'false');
  });
  element('esc-help').textContent = keyboardLock
    ? 'In full screen, hold Esc to leave it.'
    : 'In full screen, Esc first leaves full screen.';

  // --- Save the unscaled picture as a PNG named with the date and time.
  function stamp(date) {
    var two = function (n) { return (n < 10 ? '0' : '') + n; };
    return date.getFullYear() + two(date.getMonth() + 1) + two(date.getDate()) + '-' +
      two(date.getHours()) + two(date.getMinutes()) + two(date.getSeconds());
  }
  function pictureAsPng() {
    if (picture.convertToBlob) return picture.convertToBlob({ type: 'image/png' });
    return new Promise(function (resolve) { picture.toBlob(resolve, 'image/png'); });
  }
  element('save').addEventListener('click', function () {
    pictureAsPng().then(function (blob) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = 'brimmel-' + stamp(new Date()) + '.png';
      link.click();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
    });
  });

  element('help').addEventListener('click', function () {
    var help = element('help-text');
    help.hidden = !help.hidden;
    element('help').setAttribute('aria-expanded', help.hidden ? 'false' : 'true');
  });

  // Buttons never keep the focus: the keys belong to the picture.
  Array.prototype.forEach.call(document.querySelectorAll('button'), function (button) {
    button.addEventListener('mousedown', function (event) { event.preventDefault(); });
    button.addEventListener('click', function () { if (!ended) game.focus(); });
  });

  // --- The touch pad, on devices with a touch screen.
  function touchDevice() {
    return navigator.maxTouchPoints > 0 ||
      (window.matchMedia && window.matchMedia('(any-pointer: coarse)').matches);
  }
  function showTouchPad() {
    if (!element('touchpad').hidden) return;
    element('touchpad').hidden = false;
    document.body.classList.add('touch');
    fitPicture();
  }
  function buildTouchPad() {
    var pad = element('touchpad');
    var keys = JSON.parse(UTF8ToString(_brimmel_touch_pad()));
    keys.forEach(function (key, index) {
      var button = document.createElement('button');
      button.type = 'button';
      button.tabIndex = -1;
      button.textContent = key.face;
      button.dataset.key = key.label;
      if (key.face !== key.label) button.setAttribute('aria-label', key.label);
      button.style.gridRow = String(key.row + 1);
      button.style.gridColumn = (key.column + 1) + ' / span ' + key.span;
      // One touch, one key press, as the finger goes down; the touch that
      // starts the game is used up.
      button.addEventListener('pointerdown', function (event) {
        event.preventDefault();
        if (startsTheGame(event)) askToStart(event);
        else if (started && !ended) _brimmel_touch_key(index);
      });
      button.addEventListener('pointerup', function (event) {
        event.preventDefault();
        if (startsTheGame(event)) askToStart(event);
      });
      pad.appendChild(button);
    });
    if (touchDevice()) showTouchPad();
  }
  window.addEventListener('touchstart', showTouchPad, { passive: true });

  fitPicture();
  game.focus();
})();
