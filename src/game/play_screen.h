// The puzzle's parts of the play picture: the visible playfield with the
// pair under control, the preview, the stomach and speed gauges, the column
// of kind lamps and the score line, each at the place a PlayLayout gives.
// Each shows the game as it stands at the moment it is drawn. A view on one
// match and its field, made where it is used.
#pragma once

#include "game/match.h"
#include "game/playfield.h"
#include "gfx/screen.h"

namespace pelundario {

// The stone's tile in the versus sheet.
constexpr int StoneTile = 0;

// A point of the back buffer, in pixels.
struct ScreenPoint {
  int x;
  int y;
};

// Where one board's parts go on the picture. A part whose `shown` is false
// is not drawn.
struct PlayLayout {
  ScreenPoint board;    // cell (0, 0); row 0 is hidden above the top
  ScreenPoint preview;  // the next pair's satellite, its pivot one tile below
  ScreenPoint stomach;
  bool speedGaugeShown;
  ScreenPoint speedBar;  // x and the bottom edge of the bar
  ScreenPoint speedPicture;
  bool kindLampsShown;
  ScreenPoint kindLamps;  // the top lamp
  bool scoreLineShown;
  ScreenPoint scoreLine;
  ScreenPoint endText;  // GAME OVER and FINISH
  ScreenPoint pauseText;
  ScreenPoint demoLabel;  // over the top of the right-hand panel
};

// The one-player play screen.
constexpr PlayLayout SoloLayout{
    /*board*/ {68, 16},
    /*preview*/ {15, 40},
    /*stomach*/ {0, 294},
    /*speedGaugeShown*/ true,
    /*speedBar*/ {611, 323},
    /*speedPicture*/ {576, 264},
    /*kindLampsShown*/ true,
    /*kindLamps*/ {604, 98},
    /*scoreLineShown*/ true,
    /*scoreLine*/ {80, 338},
    /*endText*/ {192, 128},
    /*pauseText*/ {200, 200},
    /*demoLabel*/ {424, 0},
};

class PlayScreen {
 public:
  PlayScreen(Screen& screen, const Match& match, const Playfield& field);

  // Rows 1..9 with cell (0, 0) at (left, top); the hidden row 0 is never drawn.
  void drawPlayfield(int left, int top);
  // The pair while it is under control, with cell (0, 0) at (left, top).
  void drawPair(int left, int top);
  // The next pair as it will stand: satellite at (left, top), pivot below it.
  void drawNextPair(int left, int top);
  void drawStomachGauge(const PlayLayout& layout = SoloLayout);
  void drawSpeedGauge(const PlayLayout& layout = SoloLayout);
  void drawKindLamps(const PlayLayout& layout = SoloLayout);
  // "SCORE:.. EAT:.. TIME:.. GT<mode>".
  void drawScoreLine(const PlayLayout& layout = SoloLayout);
  // Everything of the board but the score line, in the order the play frame
  // has always drawn it: gauges, field, preview, pair, lamps.
  void drawBoard(const PlayLayout& layout);

 private:
  Screen& screen_;
  const Match& match_;
  const Playfield& field_;
};

}  // namespace pelundario
