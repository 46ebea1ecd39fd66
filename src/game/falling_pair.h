// The two-cell piece the player steers (a pivot and a satellite that turns
// around it), the preview of the next pair, and the PairPhase machine that
// runs a game's cycle one step per play frame: wait, spawn, control, lock,
// settle, look for lines, let them vanish, settle again, counting the chain.
#pragma once

#include <cstdint>

#include "game/cell_code.h"
#include "game/game_rules.h"
#include "game/piece_generator.h"
#include "game/playfield.h"
#include "gfx/screen.h"
#include "input/input_state.h"
#include "music/sound_requests.h"

namespace pelundario {

enum class PairPhase : int32_t {
  SpawnWait = 0,
  Control = 1,
  Settle = 2,
  CheckWait = 3,
  ClearWait = 4,
  Halted = 99,
};

// Where the satellite sits relative to the pivot, by rotation; raising the
// rotation turns it clockwise on screen.
struct SatelliteOffset {
  int column;
  int row;
};
constexpr SatelliteOffset SatelliteTable[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

class FallingPair {
 public:
  FallingPair(InputState& input, Screen& screen, SoundRequests& sound, GameRules& rules,
              Playfield& field, PieceGenerator& generator);

  // The preview becomes the pair and a new preview is dealt (pivot first).
  void advancePairQueue();
  // One frame of the phase machine; draws the pair while in Control, with
  // cell (0, 0) at (boardLeft, boardTop).
  void stepPairPhase(int boardLeft, int boardTop);
  void movePair();
  void rotatePair();
  void fallPair();
  // Empties the field and gives the game variables their starting values.
  void resetGame();
  // True, with the pair halted, when the spawn cell (3, 1) is taken.
  bool checkTopOut();

  int satelliteColumn() const { return pivotColumn + SatelliteTable[rotation].column; }
  int satelliteRow() const { return pivotRow + SatelliteTable[rotation].row; }

  int pivotColumn = 0;
  int pivotRow = 0;
  int rotation = 0;  // 0..3, index into SatelliteTable
  CellCode pivotKind = 0;
  CellCode satelliteKind = 0;
  CellCode nextPivotKind = 0;
  CellCode nextSatelliteKind = 0;
  PairPhase pairPhase = PairPhase::SpawnWait;
  int phaseTimer = 0;            // frames
  int lockCounter = 0;           // consecutive blocked frames
  double fallAccumulator = 0.0;  // 120 units are one row

 private:
  void spawnPair();
  void checkForLines();
  void drawPair(int boardLeft, int boardTop);
  void lockPair();

  InputState& input_;
  Screen& screen_;
  SoundRequests& sound_;
  GameRules& rules_;
  Playfield& field_;
  PieceGenerator& generator_;
};

}  // namespace pelundario
