// A recorded input stream: for every frame of a run, what one input sample
// read before the direction mapping. Stored as runs of equal frames and
// written as text lines "COUNT MASK BUTTONS" (decimal; '#' lines and empty
// lines are comments), so a recording replays the same game exactly. A line
// may end in "key=NAME": a key held for the shell beside the sample (F1 for
// the options, M to mute, the key an options row binds), which adds nothing
// to the mask or the buttons.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace pelundario {

struct ReplayFrame {
  int directionMask = 0;                     // bits 1 left, 2 right, 4 up, 8 down
  int32_t buttons = 0;                       // the whole button-bits value
  platform::Key key = platform::Key::Count;  // Count: no key for the shell
  bool operator==(const ReplayFrame&) const = default;
};

class Replay {
 public:
  // The longest replay accepted: about 19 days of frames at 60 per second.
  static constexpr uint64_t MaxFrames = 100'000'000;  // frames
  // The largest replay file read; a recording of MaxFrames frames in which
  // the input changes every few frames still fits.
  static constexpr size_t MaxFileBytes = 256 * 1024 * 1024;  // bytes

  // Parses replay text. False with a one-line message naming the line for
  // anything that is not a comment, an empty line or three fitting numbers;
  // out is then unchanged.
  static bool parse(std::string_view text, Replay& out, std::string& error);
  static bool load(const std::string& path, Replay& out, std::string& error);

  // The input of frame k; k = 1 is the program's first (loading) frame.
  // Before frame 1 and past the end nothing is held.
  ReplayFrame frame(uint64_t k) const;
  uint64_t length() const;  // frames
  // Adds one frame at the end, extending the last run when it is the same.
  void append(ReplayFrame f);
  std::string serialize() const;
  bool save(const std::string& path, platform::FileWriter& writer) const;

  bool operator==(const Replay&) const = default;

 private:
  struct Run {
    uint64_t end = 0;  // frames up to and including this run
    ReplayFrame frame;
    bool operator==(const Run&) const = default;
  };
  void appendRun(ReplayFrame f, uint64_t count);

  std::vector<Run> runs_;
};

}  // namespace pelundario
