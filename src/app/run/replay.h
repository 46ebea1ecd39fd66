// A recorded input stream: for every frame of a run, what one input sample
// read before the direction mapping. Stored as runs of equal frames and
// written as text lines "COUNT MASK BUTTONS" (decimal; '#' lines and empty
// lines are comments), so a recording replays the same game exactly. A line
// may end in "key=NAME": a key held for the shell beside the sample (F1 for
// the options, M to mute, the key an options row binds), which adds nothing
// to the mask or the buttons. A header line "start_level N" before the first
// input line says the level the run's endless games start at (1 without).
//
// A versus replay starts with the line "versus" and gives both players'
// values on every line, "COUNT MASK1 BUTTONS1 MASK2 BUTTONS2", the left
// player's first; its run goes from the loading frame straight into a
// versus match, as --versus does. That match's pairs follow from the frame
// it starts on (1, the loading frame's number), unless a line "seed N"
// after "versus" (N 1 to 4294967295) gives the seed it is dealt from, as a
// recording of an online match does; a recording writes the line only for
// another seed than 1, and a replay through the setup screen has none.
//
// A replay may come from anywhere and be as long as MaxFileBytes, so the
// runs are kept packed (a few bytes each, never more than their text) and
// files are parsed as they are read, never held whole.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "ranking/ranking_names.h"

namespace pelundario {

struct ReplayFrame {
  int directionMask = 0;                     // bits 1 left, 2 right, 4 up, 8 down
  int32_t buttons = 0;                       // the whole button-bits value
  platform::Key key = platform::Key::Count;  // Count: no key for the shell
  // The right player's values in a versus replay; 0 in any other.
  int directionMask2 = 0;
  int32_t buttons2 = 0;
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
  // anything that is not a comment, an empty line or three fitting numbers,
  // or when the runs do not fit in memory; out is then unchanged.
  static bool parse(std::string_view text, Replay& out, std::string& error);
  // The same for a file, read in pieces; also false, naming the file, for
  // one that cannot be read or is not a regular file of at most
  // MaxFileBytes.
  static bool load(const std::string& path, Replay& out, std::string& error);

  // The input of frame k; k = 1 is the program's first (loading) frame.
  // Before frame 1 and past the end nothing is held.
  ReplayFrame frame(uint64_t k) const;
  uint64_t length() const;  // frames
  // Adds one frame at the end, extending the last run when it is the same.
  void append(ReplayFrame f);
  std::string serialize() const;
  // A versus replay: both players' values on every line. Chosen before the
  // first frame is appended; later it changes nothing.
  bool versus() const { return versus_; }
  void setVersus(bool versus) {
    if (length() == 0) versus_ = versus;
  }
  // A versus replay whose run opens the setup screen first (the line
  // "setup" after "versus"), the columns playing the keyboard's halves there.
  bool throughSetup() const { return throughSetup_; }
  void setThroughSetup(bool through) {
    if (length() == 0 && versus_ && seed_ == VersusRunSeed) throughSetup_ = through;
  }
  // The seed a versus run's match gets from its loading frame.
  static constexpr uint32_t VersusRunSeed = 1;
  // The seed the match a versus replay's loading frame leads into is dealt
  // from: VersusRunSeed unless the replay says another. Chosen, nonzero,
  // for a versus replay that skips the setup screen before the first frame
  // is appended; otherwise it changes nothing.
  uint32_t seed() const { return seed_; }
  void setSeed(uint32_t seed) {
    if (length() == 0 && versus_ && !throughSetup_ && seed != 0) seed_ = seed;
  }
  // The level the run's endless games start at, 1 .. MaxStartLevel.
  int startLevel() const { return startLevel_; }
  void setStartLevel(int level) { startLevel_ = level; }
  bool save(const std::string& path, platform::FileWriter& writer) const;

  bool operator==(const Replay&) const = default;

 private:
  class Reader;
  // Where every RunsPerMark-th packed run starts, so that frame(k) decodes
  // at most that many runs.
  struct Mark {
    uint64_t framesBefore = 0;
    size_t offset = 0;  // into packed_
    bool operator==(const Mark&) const = default;
  };
  static constexpr size_t RunsPerMark = 64;

  void appendRun(ReplayFrame f, uint64_t count);
  // Calls visit(count, frame) for every run in order, the open one last.
  template <typename Visit>
  void forEachRun(Visit visit) const;

  // Every run but the last, packed; the last stays open so that appending
  // an equal frame only counts it. Deques grow without moving what they
  // hold, so a long replay never needs twice its size while it is read.
  std::deque<uint8_t> packed_;
  std::deque<Mark> marks_;
  size_t packedRuns_ = 0;
  uint64_t packedFrames_ = 0;
  ReplayFrame open_;
  uint64_t openCount_ = 0;  // 0: no run yet
  bool versus_ = false;
  bool throughSetup_ = false;
  uint32_t seed_ = VersusRunSeed;
  int startLevel_ = 1;
};

}  // namespace pelundario
