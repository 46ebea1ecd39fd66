/*
 * Plays the online match one frame at a time and boils its state down to one 64-bit number.
 * advance() turns both raw samples into frame inputs before the match steps on them, and
 * checksum() folds the resulting state through one running hash in a fixed order.
 * versusRulesHash() drives these two functions with scripted input, so its result depends on the
 * script and the hashing order as well as on the rules.
 */
#include "net/versus_sim.h"

#include <cstring>
#include <type_traits>

namespace pelundario {
namespace {

// FNV-1a, 64 bits: plenty to tell two matches apart, and the same on every
// machine.
class Hash {
 public:
  template <class T>
  void add(T value) {
    // Single values only: a struct could carry padding bytes of no fixed value, and equal states
    // would then hash differently. Doubles count by their bits, so 0.0 and -0.0 differ.
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    addBytes(bytes, sizeof(T));
  }
  void addBytes(const unsigned char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) value_ = (value_ ^ bytes[i]) * 1099511628211ull;
  }
  uint64_t value() const { return value_; }

 private:
  uint64_t value_ = 14695981039346656037ull;
};

void addVariables(Hash& h, const MatchVariables& v) {
  h.add(v.mode);
  for (int32_t x : {v.score, v.eatCount, v.clockSeconds, v.frameInSecond, v.kindCount, v.scoreMultiplier,
                    v.stomachThreshold, v.stomachIncrement, v.stomachFill, v.chainCount, v.pivotColumn, v.pivotRow,
                    v.rotation, v.phaseTimer, v.lockCounter})
    h.add(x);
  for (double x : {v.fallSpeed, v.speedStep, v.speedCap, v.fallAccumulator}) h.add(x);
  for (CellCode c : {v.pivotKind, v.satelliteKind, v.nextPivotKind, v.nextSatelliteKind}) h.add(c);
  h.add(v.pairPhase);
}

void addInput(Hash& h, const InputState& s) {
  for (int32_t x : {s.joystickMask, s.directionMask, s.buttons, s.previousButtons}) h.add(x);
  h.add(s.direction);
  h.add(s.previousDirection);
}

}  // namespace

void VersusSim::advance(const NetInput& left, const NetInput& right) {
  std::array<FrameInput, VersusPlayers> frame;
  const NetInput* raw[VersusPlayers] = {&left, &right};
  for (int side = 0; side < VersusPlayers; ++side) {
    RawInput sample;
    sample.keyboardMask = raw[side]->directionMask;
    sample.keyButtons = static_cast<int32_t>(raw[side]->buttons);
    // The sampling state carries over from the frame before, so running a frame again needs the
    // whole VersusSim put back first, not the match alone.
    frame[side] = inputs[side].sampleInput(DirectionMode::FourWay, sample);
  }
  // The turn guard only quiets a sound; the match's course never reads it.
  events = match.step(frame, false);
}

uint64_t VersusSim::checksum() const {
  // A playfield is two arrays of bytes: its bytes are its state.
  static_assert(std::is_trivially_copyable_v<Playfield>);
  // Rules out padding and further members: a field added to Playfield stops the build here instead
  // of slipping into the hash unnoticed.
  static_assert(sizeof(Playfield) == 2 * PlayfieldColumns * PlayfieldRows);
  Hash h;
  h.add(match.phase());
  h.add(match.paused());
  h.add(match.phaseTimer());
  h.add(match.round());
  h.add(match.lastResult());
  h.add(match.seed());
  for (int side = 0; side < VersusPlayers; ++side) {
    const VersusBoard& b = match.board(side);
    for (int32_t x : {b.waitingStones, b.roundsWon, b.stoneCursor, b.stonesSent}) h.add(x);
    addVariables(h, b.puzzle.match().vars());
    h.addBytes(reinterpret_cast<const unsigned char*>(&b.puzzle.playfield()), sizeof(Playfield));
    h.add(b.puzzle.generator().state);
    // Equal boards can still part on the next frame when the previous buttons differ.
    addInput(h, inputs[side]);
  }
  return h.value();
}

NetInput scriptedVersusInput(int side, uint32_t frame) {
  // A press every few frames, released between: left, right, both turns,
  // and a soft drop held for a while, in a cycle whose length differs by side.
  static constexpr NetInput Cycle[] = {{MaskLeft, 0}, {0, 0}, {0, ButtonDecide}, {0, 0}, {MaskRight, 0},
                                       {0, 0},        {MaskRight, 0}, {0, 0}, {0, ButtonSecond}, {0, 0},
                                       {MaskDown, 0}, {MaskDown, 0},   {MaskDown, 0}, {MaskDown, 0}};
  constexpr uint32_t CycleLength = sizeof(Cycle) / sizeof(Cycle[0]);
  // Left moves on every 5 frames, right every 7 and starting 3 entries in. At frame 10 left is at
  // entry 2, a ButtonDecide press, and right at 1 + 3 = 4, MaskRight. The 14 entries repeat after
  // 70 and 98 frames.
  const uint32_t step = frame / (side == 0 ? 5u : 7u);
  return Cycle[(step + static_cast<uint32_t>(side) * 3) % CycleLength];
}

uint64_t versusRulesHash() {
  constexpr uint32_t FingerprintFrames = 3600;  // a minute: rounds, chains and stones happen
  VersusSim sim;
  sim.match.start(20270102);
  for (uint32_t f = 0; f < FingerprintFrames; ++f) sim.advance(scriptedVersusInput(0, f), scriptedVersusInput(1, f));
  Hash h;
  h.add(sim.checksum());
  // The tables go in whole as well, because a row the fixed match never reaches leaves no mark on
  // the checksum.
  for (const auto& row : StoneTable)
    for (int16_t stones : row) h.add(stones);
  for (const ModeStart& m : ModeStarts) {
    for (int32_t x : {m.clockSeconds, m.kindCount, m.scoreMultiplier, m.stomachThreshold, m.stomachIncrement,
                      m.firstSpawnDelay})
      h.add(x);
    for (double x : {m.fallSpeed, m.speedStep, m.speedCap}) h.add(x);
  }
  return h.value();
}

}  // namespace pelundario
