// Effects and song starts reuse the engine's storage: once warmed up they
// allocate nothing. Its own program, because it replaces operator new.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "music/sound_engine.h"
#include "support/counting_new.h"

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
  if (!test::countingWorks()) GTEST_SKIP() << "a memory checker hides the allocations";
  test::startCounting();
  for (int round = 0; round < 3; ++round) everything();
  EXPECT_EQ(test::stopCounting(), 0);
}

}  // namespace
}  // namespace pelundario
