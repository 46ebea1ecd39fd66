/*
 * Runs a puzzle on a silent stage for the search; copies share that stage, which must outlive
 * them, but not their state.
 */
#include "ai/sim_core.h"

namespace pelundario::ai {

SimCore::SimCore(SilentStage& stage, GameMode mode)
    : stage_(&stage), puzzle_(flow_, stage.screen(), stage.sound()) {
  flow_.selectedMode = static_cast<int32_t>(mode);
  flow_.gameState = GameState::Playing;
}

// Binds the new puzzle to this object's own flow_, then lets the assignment bring over the values;
// copying puzzle_ itself would leave its parts referring to the other core.
SimCore::SimCore(const SimCore& other)
    : stage_(other.stage_), flow_(other.flow_), puzzle_(flow_, stage_->screen(), stage_->sound()) {
  *this = other;
}

SimCore& SimCore::operator=(const SimCore& other) {
  // The puzzle's parts refer to their own neighbours, so only the values move.
  flow_ = other.flow_;
  load(other.vars(), other.field());
  return *this;
}

void SimCore::load(const MatchVariables& values, const Playfield& field) {
  puzzle_.match().restore(values);
  puzzle_.playfield() = field;
}

void SimCore::step(const FrameInput& input) {
  puzzle_.playFrame(input);
}

}  // namespace pelundario::ai
