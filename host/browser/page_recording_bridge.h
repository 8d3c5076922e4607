#pragma once

// What the page does for its recordings: the functions of the JavaScript
// library (page_recordings_library.js) that the WebAssembly imports.
extern "C" {

// The text of the recording the page was opened to watch, in memory of
// malloc's that the caller frees, or null for a game to play.
char* brimmel_page_watch_text();
// The replay has stopped: `text` says how it compared.
void brimmel_page_replay_outcome(const char* text);
}
