// The versus play picture: both boards with their next pairs, stomachs,
// scores and waiting stones, the rounds won, the count-in, the round's
// WIN / LOSE / DRAW labels and the pause, over the versus background.
#pragma once

#include <array>

#include "game/play_screen.h"
#include "game/versus_match.h"
#include "gfx/screen.h"

namespace pelundario {

// Where each side's parts go, left board first. The text places are the
// top-left of the first glyph (16 x 16 px).
struct VersusSideLayout {
  PlayLayout board;        // field, preview, stomach; score line at scoreLine
  ScreenPoint stones;      // "STONES:n" above the field
  ScreenPoint roundLamps;  // the first of RoundsToWin lamps, left to right
  ScreenPoint label;       // the centre of WIN / LOSE / DRAW and the count-in
};

constexpr PlayLayout versusBoardLayout(int boardX, int previewX, int stomachX) {
  return PlayLayout{
      /*board*/ {boardX, 16},
      /*preview*/ {previewX, 64},
      /*stomach*/ {stomachX, 208},
      /*speedGaugeShown*/ false,
      /*speedBar*/ {0, 0},
      /*speedPicture*/ {0, 0},
      /*kindLampsShown*/ false,
      /*kindLamps*/ {0, 0},
      /*scoreLineShown*/ true,
      /*scoreLine*/ {boardX, 340},
      /*endText*/ {0, 0},
      /*pauseText*/ {0, 0},
      /*demoLabel*/ {0, 0},
  };
}

constexpr std::array<VersusSideLayout, VersusPlayers> VersusLayouts{{
    {versusBoardLayout(0, 272, 256), {0, 0}, {256, 144}, {128, 176}},
    {versusBoardLayout(384, 336, 320), {384, 0}, {336, 144}, {512, 176}},
}};
constexpr ScreenPoint VersusPauseText{280, 296};

// The words of the versus picture, in the font's letters: English unless
// the shell gives the player's language. score and stones hold one %d.
struct VersusWords {
  const char* win = "WIN";
  const char* lose = "LOSE";
  const char* draw = "DRAW";
  const char* score = "SCORE:%d";
  const char* stones = "STONES:%d";
  const char* pause = "PAUSE";
};

// The whole picture of one versus frame, as the match stands.
void drawVersus(Screen& screen, const VersusMatch& match, const VersusWords& words = {});

// The label a side shows at the end of a round: "WIN", "LOSE", "DRAW", or
// nullptr while no round has ended.
const char* versusLabel(const VersusMatch& match, int side, const VersusWords& words = {});

}  // namespace pelundario
