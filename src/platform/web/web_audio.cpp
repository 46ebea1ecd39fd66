#include "platform/web/web_audio.h"

#include <emscripten.h>

#include "platform/platform.h"

namespace pelundario::platform {

namespace {

// clang-format off
// The page's audio object (page.js) exists once the gesture has started
// Web Audio; it copies the samples out before the next block is mixed.
EM_JS(void, postSoundBlock, (const int16_t* block, int samples, double index), {
  const audio = Module["page"] && Module["page"].audio;
  if (!audio) return;
  const first = block >> 1;
  audio.post(index, HEAP16.slice(first, first + samples));
});
// clang-format on

}  // namespace

void WebAudioQueue::queueBlock(const int16_t* block, uint64_t index) {
  postSoundBlock(block, BlockFrames * 2, static_cast<double>(index));
}

}  // namespace pelundario::platform
