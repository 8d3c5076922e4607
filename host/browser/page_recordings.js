// Recordings on the page. Every game is kept as it is played: "Save
// recording" saves it so far as a .brimrec file, and "Share" copies a link
// to this page that holds it, compressed, in the address's fragment
// (#replay=...). A recording opened with "Open recording", dropped onto the
// page or arriving in such a link replays in place of a game: the start line
// says "Click to watch", the player's keys do not reach the game, and a
// line under the picture says at the end how the replay compared ("The game
// replayed exactly."). Esc stops the replay and Space holds it still until
// Space again. A file that is no recording is refused there with the
// reader's line, and nothing of more than MOST_BYTES is read, from a file
// or out of a link.
(function () {
  'use strict';

  var FRAGMENT = '#replay=';
  var MOST_BYTES = 4 * 1024 * 1024;
  var element = function (id) { return document.getElementById(id); };

  var outcomeLine = document.createElement('div');
  outcomeLine.id = 'replay-outcome';
  outcomeLine.hidden = true;
  element('controls').insertAdjacentElement('afterend', outcomeLine);

  var recordings = Module.brimmelRecordings = {
    watch: null, // the text of the recording the link holds, once read
    sharedLink: null, // the link Share made last
    outcome: null, // how the replay compared, once it stopped
    refusal: null, // why the file opened last is no recording to watch
    replayEnded: function (text) {
      recordings.outcome = text;
      recordings.watch = null; // "Play again" plays a game of the player's own
      say('The game ' + text + '.');
    },
  };
  function say(text) {
    outcomeLine.textContent = text;
    outcomeLine.hidden = false;
  }

  // --- The fragment: deflate, then base64 with the URL's own two characters.
  function toBase64Url(bytes) {
    var binary = '';
    for (var i = 0; i < bytes.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  function fromBase64Url(text) {
    var binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }
  function compressed(text) {
    var stream = new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return new Response(stream).arrayBuffer().then(function (buffer) {
      return toBase64Url(new Uint8Array(buffer));
    });
  }
  // The text of a stream of bytes, refused (rejected) past MOST_BYTES.
  function textOf(stream) {
    var reader = stream.getReader();
    var chunks = [];
    var length = 0;
    function next() {
      return reader.read().then(function (part) {
        if (part.done) return new Blob(chunks).text();
        length += part.value.length;
        if (length > MOST_BYTES) {
          reader.cancel();
          throw new Error('longer than ' + MOST_BYTES + ' bytes');
        }
        chunks.push(part.value);
        return next();
      });
    }
    return next();
  }
  // Rejects, never throws, where `data` is no base64 or no deflate stream.
  function decompressed(data) {
    return Promise.resolve(data).then(function () {
      return textOf(new Blob([fromBase64Url(data)]).stream()
        .pipeThrough(new DecompressionStream('deflate-raw')));
    });
  }
  function linkHolding(text) {
    return compressed(text).then(function (data) {
      return location.href.split('#')[0] + FRAGMENT + data;
    });
  }

  // --- A link that holds a recording: watched once the player asks. The
  // start line says so once the recording is read and the page has put up
  // its own words, whichever comes last.
  function offerToWatch() {
    if (recordings.watch && element('start').textContent) {
      element('start').textContent = 'Click to watch';
    }
  }
  var pageReady = Module.onRuntimeInitialized;
  var runtimeReady = new Promise(function (resolve) {
    Module.onRuntimeInitialized = function () {
      pageReady();
      offerToWatch();
      resolve();
    };
  });
  if (location.hash.indexOf(FRAGMENT) === 0) {
    decompressed(location.hash.slice(FRAGMENT.length)).then(function (text) {
      recordings.watch = text;
      offerToWatch();
    }, function () {
      recordings.replayEnded('in this link could not be read');
    });
  }

  // The reader's line where `text`, the file `name`, is no recording, or
  // ''. Both go to the game on the heap, which it frees.
  function refusal(name, text) {
    return UTF8ToString(_brimmel_recording_refusal(allocateUTF8(name), allocateUTF8(text)));
  }
  function refuse(text) {
    recordings.refusal = text;
    say('brimmel: ' + text);
  }

  // Opened or dropped: the page comes again with the recording in its link,
  // or says why the file is none.
  function watchFile(file) {
    if (file.size > MOST_BYTES) {
      refuse(file.name + ': longer than ' + MOST_BYTES + ' bytes, not a recording');
      return;
    }
    Promise.all([textOf(file.stream()), runtimeReady]).then(function (read) {
      var error = refusal(file.name, read[0]);
      if (error) return refuse(error);
      return linkHolding(read[0]).then(function (link) {
        location.hash = link.slice(link.indexOf('#'));
        location.reload();
      });
    }, function (error) { refuse(file.name + ': ' + error.message); });
  }

  // --- The controls.
  function addControl(id, label, onClick) {
    var button = document.createElement('button');
    button.type = 'button';
    button.id = id;
    button.textContent = label;
    // Buttons never keep the focus: the keys belong to the picture.
    button.addEventListener('mousedown', function (event) { event.preventDefault(); });
    button.addEventListener('click', onClick);
    button.addEventListener('click', function () { element('game').focus(); });
    element('controls').appendChild(button);
    return button;
  }

  // The game so far, or nothing before it starts and while one is watched.
  function gameSoFar() {
    return typeof _brimmel_recording === 'function' ? UTF8ToString(_brimmel_recording()) : '';
  }

  addControl('save-recording', 'Save recording', function () {
    var text = gameSoFar();
    if (!text) return;
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = 'brimmel-' + new Date().toISOString().replace(/[-:]/g, '').slice(0, 15) +
      '.brimrec';
    link.click();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
  });

  var share = addControl('share', 'Share', function () {
    var text = gameSoFar();
    if (!text) return;
    linkHolding(text).then(function (link) {
      recordings.sharedLink = link;
      var copying = navigator.clipboard ? navigator.clipboard.writeText(link) : Promise.reject();
      copying.then(function () { share.textContent = 'Link copied'; },
        function () { share.textContent = 'Link not copied'; });
      setTimeout(function () { share.textContent = 'Share'; }, 3000);
    });
  });

  var picker = document.createElement('input');
  picker.type = 'file';
  picker.accept = '.brimrec,text/plain';
  picker.hidden = true;
  picker.addEventListener('change', function () {
    if (picker.files.length > 0) watchFile(picker.files[0]);
  });
  document.body.appendChild(picker);
  addControl('open-recording', 'Open recording', function () { picker.click(); });

  document.addEventListener('dragover', function (event) { event.preventDefault(); });
  document.addEventListener('drop', function (event) {
    event.preventDefault();
    if (event.dataTransfer.files.length > 0) watchFile(event.dataTransfer.files[0]);
  });
})();
