// The rules of a versus match that are numbers: how many stones a line
// check sends, how they drop, and the match's timings. Every one of them is
// here, once.
#pragma once

#include <cstdint>

namespace pelundario {

constexpr int VersusPlayers = 2;
constexpr int RoundsToWin = 2;       // best of three
constexpr int StoneRowsPerDrop = 3;  // at most this many rows of stones land at once
constexpr int StonesPerDrop = StoneRowsPerDrop * 8;
constexpr int CountInFrames = 120;  // "3", "2", "1" before each round, 40 frames each
constexpr int CountInStepFrames = 40;
constexpr int RoundOverFrames = 180;    // the WIN / LOSE / DRAW labels before the next round
constexpr int MatchOverMinFrames = 60;  // before a press may leave the match's end

// Stones sent by one line check, by chain step (rows: 1 for the first lines
// after a lock, 6 and later as 6) and by pieces eaten in it (columns: 3, 4,
// 5, 6, 7, and 8 or more). A chain of three sends at least 1 + 3 + 6 = 10,
// more than a row; a chain of five at least 76, more than the 72 visible
// cells of a board.
constexpr int StoneSteps = 6;
constexpr int StoneEatenColumns = 6;
constexpr int16_t StoneTable[StoneSteps][StoneEatenColumns] = {
    /*           3   4   5   6   7  8+ */
    /* step 1 */ {1, 2, 3, 4, 5, 6},
    /* step 2 */ {3, 4, 6, 7, 9, 10},
    /* step 3 */ {6, 8, 10, 12, 14, 16},
    /* step 4 */ {18, 21, 24, 27, 30, 33},
    /* step 5 */ {48, 52, 56, 60, 64, 68},
    /* step 6+ */ {72, 76, 80, 84, 88, 92},
};

// The stones one line check sends: 0 for no lines.
constexpr int stonesFor(int eaten, int chainStep) {
  if (eaten < 3 || chainStep < 1) return 0;
  const int step = chainStep > StoneSteps ? StoneSteps : chainStep;
  const int column = eaten - 3 >= StoneEatenColumns ? StoneEatenColumns - 1 : eaten - 3;
  return StoneTable[step - 1][column];
}

}  // namespace pelundario
