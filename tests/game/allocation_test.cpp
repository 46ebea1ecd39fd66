// A play frame allocates nothing: every buffer it uses lives in the puzzle
// or on the stack. Counted through the program's operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "game_fixtures.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
  if (counting.load()) allocations.fetch_add(1);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// The replacement pair is malloc/free on purpose; g++ cannot see that. Not
// inlined, so that a memory checker can still take all of them over.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace pelundario {
namespace {

TEST(PuzzleAllocationTest, PlayFramesAllocateNothing) {
  testing::PuzzleRig rig;
  rig.puzzle.resetGame();
  testing::loadBoard(rig.field(), {"11.22.33"});
  rig.device.held[static_cast<int>(platform::Key::Down)] = true;
  // The fake's own records must not count.
  rig.sound.events.reserve(1000);
  rig.sound.lastText.reserve(100);
  counting = true;
  // Spawn, fall, lock, settle, check and clear all happen in these frames.
  for (int frame = 0; frame < 400; ++frame) rig.puzzle.playFrame();
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_GT(rig.rules().score, 0);  // the frames did play: the pair dropped and scored
}

}  // namespace
}  // namespace pelundario
