// The functions of the page's recordings that the WebAssembly imports (see
// page_recording_bridge.h).
var BrimmelRecordingsLibrary = {
  brimmel_page_watch_text: function () {
    var text = Module.brimmelRecordings && Module.brimmelRecordings.watch;
    return text ? allocateUTF8(text) : 0;
  },

  brimmel_page_replay_outcome: function (text) {
    if (Module.brimmelRecordings) Module.brimmelRecordings.replayEnded(UTF8ToString(text));
  },
};

mergeInto(LibraryManager.library, BrimmelRecordingsLibrary);
