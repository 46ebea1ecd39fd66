/*
 * Paints one versus frame from the match's state, which it only reads. Later draws cover earlier
 * ones, so the background goes first, then each side's board with its text and lamps, then that
 * side's label or countdown, and the pause text last of all. Each side asks versusLabel for its
 * own word, so one result can read as a win on one half and a loss on the other.
 */
#include "game/versus_screen.h"

#include <cstdio>
#include <cstring>

namespace pelundario {

namespace {

constexpr int GlyphSize = 16;  // px
constexpr int LampTile = 32;   // px
constexpr int LampUnlitTile = 8, LampLitTile = 9;
constexpr int TextSize = 64;  // "STONES:" and a number, in any language

void drawCentred(Screen& screen, ScreenPoint centre, const char* text) {
  // One byte is taken as one glyph, so text must already be in the font's own codes; a two-byte
  // UTF-8 letter would push the line off centre.
  const int width = static_cast<int>(std::strlen(text)) * GlyphSize;
  screen.drawText(FontSlot, centre.x - width / 2, centre.y - GlyphSize / 2, text);
}

}  // namespace

const char* versusLabel(const VersusMatch& match, int side, const VersusWords& words) {
  // Outside these two phases the result is treated as None, whatever lastResult still holds.
  const bool shown =
      match.phase() == VersusPhase::RoundOver || match.phase() == VersusPhase::MatchOver;
  switch (shown ? match.lastResult() : RoundResult::None) {
    case RoundResult::Draw:
      return words.draw;
    case RoundResult::LeftWins:
      return side == 0 ? words.win : words.lose;
    case RoundResult::RightWins:
      return side == 1 ? words.win : words.lose;
    case RoundResult::None:
      break;
  }
  return nullptr;
}

void drawVersus(Screen& screen, const VersusMatch& match, const VersusWords& words) {
  // Without its picture (an old data folder) the last frame must not show through.
  if (!screen.drawImage(VersusBackgroundSlot, 0, 0)) screen.clearBackBuffer();
  for (int side = 0; side < VersusPlayers; ++side) {
    const VersusSideLayout& layout = VersusLayouts[side];
    const VersusBoard& b = match.board(side);
    b.puzzle.drawBoard(screen, layout.board);
    char text[TextSize];
    // The words serve as the format itself, so each must take exactly one int; a longer result is
    // cut to fit text.
    std::snprintf(text, sizeof text, words.score, b.puzzle.match().vars().score);
    screen.drawText(FontSlot, layout.board.scoreLine.x, layout.board.scoreLine.y, text);
    std::snprintf(text, sizeof text, words.stones, b.waitingStones);
    screen.drawText(FontSlot, layout.stones.x, layout.stones.y, text);
    for (int lamp = 0; lamp < RoundsToWin; ++lamp) {
      screen.drawTile(PieceSlot, layout.roundLamps.x + LampTile * lamp, layout.roundLamps.y,
                      LampTile, LampTile, b.roundsWon > lamp ? LampLitTile : LampUnlitTile);
    }
    if (const char* label = versusLabel(match, side, words)) {
      drawCentred(screen, layout.label, label);
    }
    if (match.phase() == VersusPhase::CountIn) {
      // Rounds up, so each number stays for its full step: 120 to 81 frames left give 3, 80 gives
      // 2, and 1 still gives 1.
      const int left = (match.phaseTimer() + CountInStepFrames - 1) / CountInStepFrames;
      std::snprintf(text, sizeof text, "%d", left);
      drawCentred(screen, layout.label, text);
    }
  }
  if (match.paused()) screen.drawText(FontSlot, VersusPauseText.x, VersusPauseText.y, words.pause);
}

}  // namespace pelundario
