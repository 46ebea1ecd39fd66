// A play frame allocates nothing: every buffer it uses lives in the puzzle
// or on the stack. Counted through the program's operator new.
#include <gtest/gtest.h>

#include "game/versus_match.h"
#include "game_fixtures.h"
#include "support/counting_new.h"

namespace pelundario {
namespace {

TEST(PuzzleAllocationTest, PlayFramesAllocateNothing) {
  testing::PuzzleRig rig;
  rig.puzzle.resetGame();
  testing::loadBoard(rig.field(), {"11.22.33"});
  // The fake's own records must not count.
  rig.sound.events.reserve(1000);
  rig.sound.lastText.reserve(100);
  if (!test::countingWorks()) GTEST_SKIP() << "a memory checker hides the allocations";
  test::startCounting();
  // Spawn, fall, lock, settle, check and clear all happen in these frames.
  for (int frame = 0; frame < 400; ++frame) rig.playFrame(MaskDown);
  EXPECT_EQ(test::stopCounting(), 0);
  EXPECT_GT(rig.vars().score, 0);  // the frames did play: the pair dropped and scored
}

// The same for a versus match with its stones, and for copying one, as a
// search or a rollback does every frame.
TEST(PuzzleAllocationTest, VersusFramesAndCopiesAllocateNothing) {
  VersusMatch match;
  match.start(11);
  FrameInput drop;
  drop.directionMask = MaskDown;
  drop.direction = DirectionCode::Down;
  drop.previousDirection = DirectionCode::Down;
  if (!test::countingWorks()) GTEST_SKIP() << "a memory checker hides the allocations";
  test::startCounting();
  for (int frame = 0; frame < 2000 && match.phase() != VersusPhase::MatchOver; ++frame) {
    match.sendStones(frame % 2, 1);
    VersusMatch copy = match;
    copy.step({drop, FrameInput{}}, false);
    match.step({drop, drop}, false);
  }
  EXPECT_EQ(test::stopCounting(), 0);
  EXPECT_GT(match.round(), 1);  // the frames did play: a round ended
}

}  // namespace
}  // namespace pelundario
