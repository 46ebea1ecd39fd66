/*
 * Plays computer players against the game rules with no display and counts who wins. runArena
 * takes the games in order, sends each to the solo or the two-sided loop, and reports it before
 * the next begins. Both loops read the board, ask the player for one input and step the rules,
 * once per frame. Deals and player seeds depend only on the arena seed, the game's index and the
 * side.
 */
#include "ai/arena.h"

#include <algorithm>

#include "ai/computer_player.h"
#include "game/puzzle.h"
#include "game/versus_match.h"

namespace pelundario::ai {

namespace {

constexpr int FramesPerSecond = 60;

// Each shift-xor and each multiplication by an odd number can be undone, so different inputs give
// different results. Zero maps to zero.
uint32_t mix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x21f0aaadU;
  x ^= x >> 15;
  x *= 0x735a2d97U;
  x ^= x >> 15;
  return x;
}

// The player's own seed, apart from the deal's, so that its mistakes are
// not the kinds it is dealt.
uint32_t playerSeed(uint32_t seed, int game, int side) {
  // For a given game the two sides get different seeds, since side 0 mixes in the constant once
  // and side 1 its double.
  return mix(dealState(seed, game) ^ (0x9e3779b9U * static_cast<uint32_t>(side + 1)));
}

}  // namespace

uint32_t dealState(uint32_t seed, int game) {
  // The 1 keeps seed 0, game 0 from handing mix a zero, which would come back as zero.
  return mix(seed * 0x632be5abU + static_cast<uint32_t>(game) * 0x85157af5U + 1);
}

std::string ArenaTally::lastLine() const {
  return "A wins " + std::to_string(aWins) + ", B wins " + std::to_string(bWins) + ", draws " +
         std::to_string(draws);
}

int ArenaTally::medianScoreA() const {
  if (games.empty()) return 0;
  std::vector<int> scores;
  for (const ArenaGame& g : games) scores.push_back(g.scoreA);
  std::sort(scores.begin(), scores.end());
  // Four sorted scores give index 1, five give index 2.
  return scores[(scores.size() - 1) / 2];
}

ArenaGame playAlone(int level, uint32_t seed, int game) {
  Puzzle puzzle;
  puzzle.generator().state = dealState(seed, game);
  puzzle.resetScore();
  puzzle.resetGame(GameMode::Endless);
  ComputerPlayer player(level, playerSeed(seed, game, 0));
  ArenaGame result;
  const int limit = (SurvivalSeconds + 2) * FramesPerSecond;  // past the last second's tick
  for (int frame = 0; frame < limit; ++frame) {
    const MatchVariables& v = puzzle.match().vars();
    // Tested before the step, so a step that reaches 600 seconds and also tops out is a loss.
    if (v.clockSeconds >= SurvivalSeconds) {
      result.aWon = true;
      break;
    }
    const FrameInput input = player.nextInput(BoardView{v, puzzle.playfield()});
    if (puzzle.step(input, false).toppedOut) {
      result.bWon = true;
      break;
    }
  }
  result.seconds = puzzle.match().vars().clockSeconds;
  result.scoreA = puzzle.match().vars().score;
  return result;
}

ArenaGame playMatch(int levelA, int levelB, uint32_t seed, int game) {
  VersusMatch match;
  match.start(dealState(seed, game));
  ComputerPlayer a(levelA, playerSeed(seed, game, 0));
  ComputerPlayer b(levelB, playerSeed(seed, game, 1));
  ComputerPlayer* players[VersusPlayers] = {&a, &b};
  for (int frame = 0; frame < MatchFrameLimit && match.phase() != VersusPhase::MatchOver; ++frame) {
    std::array<FrameInput, VersusPlayers> inputs;
    // Both inputs are gathered before the step, so neither player sees the other's move for this
    // frame.
    for (int side = 0; side < VersusPlayers; ++side) {
      inputs[side] = players[side]->nextInput(versusView(match, side));
    }
    match.step(inputs, false);
  }
  ArenaGame result;
  // A winner other than 0 or 1 leaves both flags false, which runArena counts as a draw.
  result.aWon = match.winner() == 0;
  result.bWon = match.winner() == 1;
  result.seconds = match.board(0).puzzle.match().vars().clockSeconds;
  // Here the scores are rounds won, whereas playAlone stores points.
  result.scoreA = match.board(0).roundsWon;
  result.scoreB = match.board(1).roundsWon;
  return result;
}

ArenaTally runArena(const ArenaSetup& setup,
                    const std::function<void(const std::string&)>& report) {
  ArenaTally tally;
  for (int game = 0; game < setup.matches; ++game) {
    const bool alone = setup.levelB == NoPlayer;
    const ArenaGame g = alone ? playAlone(setup.levelA, setup.seed, game)
                              : playMatch(setup.levelA, setup.levelB, setup.seed, game);
    tally.games.push_back(g);
    if (g.aWon) ++tally.aWins;
    if (g.bWon) ++tally.bWins;
    if (!g.aWon && !g.bWon) ++tally.draws;
    if (!alone) {
      report("match " + std::to_string(game + 1) + ": " +
             (g.aWon   ? "A"
              : g.bWon ? "B"
                       : "nobody") +
             " wins, rounds " + std::to_string(g.scoreA) + "-" + std::to_string(g.scoreB));
      continue;
    }
    report("game " + std::to_string(game + 1) + ": " + (g.aWon ? "lasted " : "topped out at ") +
           std::to_string(g.seconds) + " s, score " + std::to_string(g.scoreA));
  }
  return tally;
}

}  // namespace pelundario::ai
