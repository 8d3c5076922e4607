#pragma once

// What the page does for the browser host: the functions of the JavaScript
// library (brimmel_page.js) that the WebAssembly imports. Times are the
// page's own, in milliseconds of performance.now().
#include <cstdint>

extern "C" {

// Suspends the program (Asyncify) until brimmel_page_wake or, unless
// `untilMs` is negative, the page's time `untilMs`. Where nothing of the
// program's own (this wait's end, the step timer) comes within a frame's
// settling time, a frame asked for is drawn once it stands suspended,
// through brimmel_draw_settled_frame, instead of on its timer.
void brimmel_page_wait(double untilMs);
// Ends a wait now; nothing if none is waiting.
void brimmel_page_wake();
// Calls brimmel_clock_due at the page's time `atMs`; a negative time stops
// calling. A new time replaces the one before.
void brimmel_page_step_at(double atMs);

// Calls brimmel_key_timer once `delayMs` have passed; a negative delay
// stops calling. A new delay replaces the one before.
void brimmel_page_key_timer_after(double delayMs);

// Calls brimmel_draw_frame once `delayMs` have passed; an earlier request
// replaces a later one.
void brimmel_page_frame_after(double delayMs);
// Shows the pixel rows `firstRow` to `firstRow` + `rows` of 720 by 400
// pixels, RGBA bytes, in the picture's canvas.
void brimmel_page_put_picture(const std::uint8_t* rgba, int firstRow, int rows);

// Suspends (0) or resumes (1) the page's audio, where it is open.
void brimmel_page_audio_running(int running);
// The frame the open audio stands at: the next it renders.
double brimmel_page_audio_frame();
// Posts to the tone worklet a tone change to `frequency` on the audio's
// `frame` or, where `bell` is 1, a beep of the bell there.
void brimmel_page_audio_post(double frame, std::uint32_t frequency, int bell);

// What the game says, for the page's live regions: lines joined by line
// ends; `ending` is 1 where it is an ending.
void brimmel_page_announce(const char* text, int ending);

// Shows `why` (UTF-8) beside the picture: why time stands still, or "" while
// it runs.
void brimmel_page_stands_still(const char* why);

// The program has ended: the title says so and "Play again" appears. The
// program never resumes after brimmel_page_halt.
void brimmel_page_ended();
void brimmel_page_halt();
}
