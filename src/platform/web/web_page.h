// The page around the game: the loop of animation frames that drives it,
// and the few things the game tells the page (page.js), which calls back
// into the shell with the handle it was given.
#pragma once

#include <cstdint>

namespace pelundario::platform {

// Calls step(arg) on every animation frame of the page from now on; the
// browser stops calling while the page is hidden.
void runEachAnimationFrame(void (*step)(void*), void* arg);
void stopAnimationFrames();

// The game runs: shell is the handle for the page's calls, mode what it
// runs ("play", or "replay" for a fast run that writes a trace).
void announceToPage(void* shell, const char* mode);

// The player quit (the options' quit row, Ctrl+Q): the game has shut down
// as when its window closes, and the page says so.
void gameEnded();

// The browser's languages, all of navigator.languages, as the game reads
// languages (LANGUAGE, colon-separated): the C library names only the first.
void takeBrowserLanguages();

// A fast replay has ended after frames frames, its files written where the
// page's command line asked for them; error says what went wrong ("" when
// nothing did).
void replayFinished(uint64_t frames, const char* error);

}  // namespace pelundario::platform
