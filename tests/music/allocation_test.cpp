// Effects and song starts reuse the engine's storage: once warmed up they
// allocate nothing. Its own program, because it replaces operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "music/sound_engine.h"

namespace {
std::atomic<long> allocationCount{0};
}

void* operator new(std::size_t size) {
  ++allocationCount;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace pelundario {
namespace {

TEST(Allocation, EffectsAndSongRestartsAllocateNothingOnceWarm) {
  auto engine = std::make_unique<SoundEngine>();
  std::string song = "# a song\r\n";
  for (char designator : std::string("01234567")) {
    song += designator;
    song += "t140 @2 v12 o4 l8 L [cdefgab>c<]4 r2 [c4e4g4]2 x\r\n";
  }
  const auto* data = reinterpret_cast<const uint8_t*>(song.data());
  auto everything = [&] {
    engine->playSong(data, song.size());
    for (int id = 0; id <= 10; ++id) engine->playEffect(id);
    engine->playChannelText(4, "t120@0o6l48v13 i30cgx");
  };
  everything();  // the first start may size the texts
  allocationCount = 0;
  for (int round = 0; round < 3; ++round) everything();
  EXPECT_EQ(allocationCount.load(), 0);
}

}  // namespace
}  // namespace pelundario
