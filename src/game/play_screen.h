// The puzzle's parts of the play picture: the visible playfield, the
// preview, the stomach and speed gauges and the column of kind lamps. Each
// shows the game as it stands at the moment it is drawn.
#pragma once

#include "game/match.h"
#include "game/playfield.h"
#include "gfx/screen.h"

namespace pelundario {

class PlayScreen {
 public:
  PlayScreen(Screen& screen, const Match& match, const Playfield& field);

  // Rows 1..9 with cell (0, 0) at (left, top); the hidden row 0 is never drawn.
  void drawPlayfield(int left, int top);
  // The next pair as it will stand: satellite at (left, top), pivot below it.
  void drawNextPair(int left, int top);
  void drawStomachGauge();
  void drawSpeedGauge();
  void drawKindLamps();

 private:
  Screen& screen_;
  const Match& match_;
  const Playfield& field_;
};

}  // namespace pelundario
