// The versus match as an online match runs it: the match itself and each
// player's sampling state, so that a player's raw sample of a frame turns
// into the same FrameInput (with its presses) on both machines. A plain
// value, as the rollback needs: copying saves it, assigning loads it.
#pragma once

#include <array>
#include <cstdint>

#include "game/versus_match.h"
#include "input/input_state.h"
#include "net/net_protocol.h"

namespace pelundario {

struct VersusSim {
  VersusMatch match;
  std::array<InputState, VersusPlayers> inputs{};
  // The events of the last frame run: its sounds, by board.
  VersusEvents events;

  void advance(const NetInput& left, const NetInput& right);
  // Of everything the match's future depends on: both boards (field, the
  // pair, the variables, the generator), the stones, the rounds, the phase
  // and the sampling states. Sounds are no part of it.
  uint64_t checksum() const;
};

// What both sides must agree on before an online match: a fingerprint of the
// rules, taken from a fixed match played with fixed inputs, so that any rule
// that differs, whether a table or the code that reads it, shows. Songs and
// pictures are no part of it.
uint64_t versusRulesHash();

// The scripted player of that fixed match, and of the tests: presses that
// move, turn and drop, different on each side.
NetInput scriptedVersusInput(int side, uint32_t frame);

}  // namespace pelundario
