// The browser's sound output: the blocks that the mixer renders on the main
// thread in lock-step with the frames go to an AudioWorklet, which plays
// them back to back. Before the player's first gesture the page may not
// make a sound, so blocks are dropped until the page has started its audio.
#pragma once

#include <cstdint>

namespace pelundario::platform {

class WebAudioQueue {
 public:
  // block: BlockFrames stereo frames; index: its number since the first
  // block of the run (0), so that the worklet and the tests can tell which
  // block each is.
  void queueBlock(const int16_t* block, uint64_t index);
};

}  // namespace pelundario::platform
