// Song starts must fit in one 16 ms game frame; the sequencer runs once per
// sample and channel on the render thread.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "music/sound_engine.h"

namespace pelundario {
namespace {

// Eight busy parts, each long enough to fill most of its 2048-byte program.
std::string busySong() {
  std::string song = "# benchmark song\r\n";
  for (char designator : std::string("01234567")) {
    for (int line = 0; line < 16; ++line) {
      song += designator;
      song += "t150@2v12o4l16 L[cdef gab>c <b+a-gf ed+c]2 q7 [c8e8g8>c8<]3 r4 &c4\r\n";
    }
  }
  return song;
}

void BM_PlaySong(benchmark::State& state) {
  auto engine = std::make_unique<SoundEngine>();
  const std::string song = busySong();
  const auto* data = reinterpret_cast<const uint8_t*>(song.data());
  for (auto _ : state) {
    engine->playSong(data, song.size());
    benchmark::DoNotOptimize(engine->channel(7).pc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * song.size()));
}
BENCHMARK(BM_PlaySong)->Unit(benchmark::kMicrosecond);

void BM_PlayEffect(benchmark::State& state) {
  auto engine = std::make_unique<SoundEngine>();
  int id = 1;
  for (auto _ : state) {
    engine->playEffect(id);
    id = id % 9 + 1;
  }
}
BENCHMARK(BM_PlayEffect);

// One second of all eight channels by the voice's countdown contract.
void BM_SequenceOneSecond(benchmark::State& state) {
  auto engine = std::make_unique<SoundEngine>();
  const std::string song = busySong();
  engine->playSong(reinterpret_cast<const uint8_t*>(song.data()), song.size());
  constexpr int SamplesPerSecond = 44100;
  for (auto _ : state) {
    for (int s = 0; s < SamplesPerSecond; ++s) {
      for (int i = 0; i < ChannelCount; ++i) {
        Channel& c = engine->channel(i);
        if (c.playing == 0) continue;
        c.timeLeft -= 1;
        c.gateLeft -= 1;
        if (c.gateLeft < 1 && c.tie == 0) c.keyOn = 0;
        if (c.timeLeft < 1) engine->stepChannel(i);
      }
    }
    benchmark::DoNotOptimize(engine->channel(0).noteCount);
  }
}
BENCHMARK(BM_SequenceOneSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pelundario
