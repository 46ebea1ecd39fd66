/*
 * Drives the game by animation frames and carries its news to the page's script through EM_JS
 * bodies, which skip the call when the page object or its handler is absent.
 */
#include "platform/web/web_page.h"

#include <emscripten.h>
#include <stdlib.h>

namespace pelundario::platform {

namespace {

// clang-format off
EM_JS(void, pageStarted, (void* shell, const char* mode), {
  const page = Module["page"];
  if (page && page.started) page.started(shell, UTF8ToString(mode));
});

EM_JS(void, pageGameEnded, (), {
  const page = Module["page"];
  if (page && page.ended) page.ended();
});

EM_JS(void, browserLanguages, (char* out, int size), {
  const list = (typeof navigator == "object" && navigator.languages) || [];
  stringToUTF8(list.join(":"), out, size);
});

EM_JS(void, pageReplayFinished, (double frames, const char* error), {
  const page = Module["page"];
  if (page && page.replayFinished) page.replayFinished(frames, UTF8ToString(error));
});
// clang-format on

}  // namespace

// With the last argument false this returns to its caller while the loop goes on, so arg must stay
// alive until stopAnimationFrames.
void runEachAnimationFrame(void (*step)(void*), void* arg) {
  // 0 frames per second: the browser's own animation frames.
  emscripten_set_main_loop_arg(step, arg, 0, false);
}

void stopAnimationFrames() {
  emscripten_cancel_main_loop();
}

void announceToPage(void* shell, const char* mode) {
  pageStarted(shell, mode);
}

void gameEnded() {
  pageGameEnded();
}

void replayFinished(uint64_t frames, const char* error) {
  // A double holds whole counts exactly up to 2^53.
  pageReplayFinished(static_cast<double>(frames), error);
}

void takeBrowserLanguages() {
  // stringToUTF8 cuts a longer list to 511 bytes and the terminator.
  char list[512] = {};
  browserLanguages(list, static_cast<int>(sizeof list));
  // An empty list leaves LANGUAGE as it was.
  if (list[0] != '\0') ::setenv("LANGUAGE", list, 1);
}

}  // namespace pelundario::platform
