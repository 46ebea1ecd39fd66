// The puzzle's parts of the play picture: the visible playfield, the
// preview, the stomach and speed gauges and the column of kind lamps. Each
// shows the game as it stands at the moment it is drawn.
#pragma once

#include <array>
#include <string>
#include <string_view>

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

  // The keys column of the background's how-to-play panel, row by row:
  // move, drop, turn, pause. An empty text leaves the painted keys.
  static constexpr int HelpKeyRows = 4;
  using HelpKeys = std::array<std::string, HelpKeyRows>;
  void setHelpKeys(const HelpKeys& keys);
  // Draws the texts set over the background just drawn.
  void drawHelpKeys();
  // One row's keys over the panel, in its painted letters.
  void drawHelpKey(int row, std::string_view keys);

 private:
  Screen& screen_;
  const Match& match_;
  const Playfield& field_;
  HelpKeys helpKeys_;
  bool anyHelpKey_ = false;
};

}  // namespace pelundario
