// Records what each frame's input sample read, so that the run can be
// written as a replay that plays the same game again.
#pragma once

#include <string>

#include "app/run/replay.h"
#include "input/input_state.h"
#include "platform/platform.h"

namespace pelundario {

class InputRecorder {
 public:
  // After every frame that ran. A frame that sampled nothing (loading, the
  // start of a game) repeats the last sample; it reads no input, so any
  // value replays the same.
  void recordFrame(const InputState& input, platform::Key shellKey) {
    replay_.append(ReplayFrame{input.directionMask, input.buttons, shellKey});
  }
  // A versus recording: both players on every line.
  void startVersus(bool throughSetup = false) {
    replay_.setVersus(true);
    replay_.setThroughSetup(throughSetup);
  }
  // The seed the recorded versus match was dealt from, for its header.
  void setSeed(uint32_t seed) { replay_.setSeed(seed); }
  void recordFrame(const InputState& input, platform::Key shellKey, const InputState& second) {
    replay_.append(ReplayFrame{input.directionMask, input.buttons, shellKey, second.directionMask,
                               second.buttons});
  }
  // The level the recorded run's endless games start at, for its header.
  void setStartLevel(int level) { replay_.setStartLevel(level); }
  const Replay& replay() const { return replay_; }
  bool save(const std::string& path, platform::FileWriter& writer) const {
    return replay_.save(path, writer);
  }

 private:
  Replay replay_;
};

}  // namespace pelundario
