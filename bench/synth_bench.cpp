// The cost of sound: one 1500-frame block with all eight channels playing
// (both pulse families, sawtooth, both triangles, both noises, vibrato and
// sweep), reported as a real-time factor (seconds of sound mixed per second
// of CPU; the target is at least 300); and the latency from a request on
// the main thread to its first sample being handed to SDL, through the real
// render thread and SDL sound device. The latency run uses SDL's disk driver
// (real-time paced, output to /dev/null) unless SDL_AUDIODRIVER names
// another; SDL's own buffer of CallbackFrames (23 ms) comes on top, and
// worst_total_ms adds it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/sdl/sdl_sound_device.h"
#include "synth/audio_output.h"
#include "synth/mixer.h"

namespace pelundario {
namespace {

// A busy song's worth of voices; the percussion re-attacks and decays.
constexpr const char* Parts[ChannelCount] = {
    "@2 m20 n5 L c1",                 // pulse 1/4 with vibrato
    "@20 s-3 h40 i10 j60 L [d4 e4]",  // pulse 5/16 sweeping down, attack and decay
    "@34 m12 L e1",                   // sawtooth with vibrato
    "@48 o2 L c1",                    // triangle
    "@57 o3 l8 L g g a g",            // stepped triangle
    "@64 i30 l8 L c c c c",           // long noise at the fastest clock, decaying hits
    "@84 i60 l16 L c c c c",          // short noise, decaying hits
    "@40 s4 m8 o5 L a1",              // sawtooth with sweep and vibrato
};

void startAllParts(SoundEngine& engine) {
  for (int i = 0; i < ChannelCount; ++i) {
    engine.stopChannel(i);
    engine.clearProgram(i);
    engine.compileChannel(i, Parts[i]);
    engine.resetChannel(i);
  }
}

// The argument is the volume in tenths on every channel: 10 is the gain of
// exactly 1 that skips the multiply, 5 a gain the mixer has to apply.
void BM_MixBlockAllChannels(benchmark::State& state) {
  auto engine = std::make_unique<SoundEngine>();
  startAllParts(*engine);
  const double gain = static_cast<double>(state.range(0)) / AudioOutput::FullVolume;
  for (int i = 0; i < ChannelCount; ++i) engine->channel(i).mixGain = gain;
  Mixer mixer(*engine);
  std::array<int16_t, platform::BlockFrames * 2> block{};
  for (auto _ : state) {
    mixer.mixBlock(block.data(), platform::BlockBytes);
    benchmark::DoNotOptimize(block.data());
  }
  for (int i = 0; i < ChannelCount; ++i) {
    if (!engine->channel(i).playing) state.SkipWithError("a part stopped");
  }
  // Rate counter: seconds of sound per second of measured time.
  state.counters["realtime_x"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * platform::BlockFrames / platform::SampleRate,
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixBlockAllChannels)->Arg(AudioOutput::FullVolume)->Arg(5);

// Milliseconds from playEffect to the effect's first sample reaching SDL,
// one request per iteration, at a varying offset into the block cycle.
void BM_RequestToDeviceLatency(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "disk", 0);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
  auto engine = std::make_unique<SoundEngine>();
  platform::SdlSoundDevice device;
  AudioOutput out(*engine, &device);
  // Device frame of the first non-zero sample mixed (the silent first block
  // comes before every mixed one), or 0 while none.
  std::atomic<uint64_t> firstSound{0};
  uint64_t mixedFrames = 0;
  out.setBlockSink([&](const int16_t* block, int frames) {
    mixedFrames += frames;
    if (firstSound.load() != 0) return;
    for (int i = 0; i < frames * 2; ++i) {
      if (block[i] != 0) {
        firstSound = platform::BlockFrames + mixedFrames - frames + i / 2 + 1;
        break;
      }
    }
  });
  out.startAudio();
  if (!out.renderThreadRunning()) {
    state.SkipWithError("no SDL sound device");
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  double worst = 0;
  int round = 0;
  for (auto _ : state) {
    out.stopAllChannels();
    std::this_thread::sleep_for(std::chrono::milliseconds(80 + 7 * (round++ % 5)));
    firstSound = 0;
    const auto asked = std::chrono::steady_clock::now();
    out.playEffect(6);
    while (firstSound.load() == 0 || device.playedFrames() < firstSound.load()) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - asked;
    worst = std::max(worst, took.count() * 1000);
    state.SetIterationTime(took.count());
  }
  const double bufferMs = device.callbackFrames() * 1000.0 / platform::SampleRate;
  state.counters["worst_ms"] = worst;
  state.counters["sdl_buffer_ms"] = bufferMs;
  // What the player waits for at worst: to SDL, then through SDL's buffer.
  state.counters["worst_total_ms"] = worst + bufferMs;
  out.stopAudio();
}
BENCHMARK(BM_RequestToDeviceLatency)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelundario

BENCHMARK_MAIN();
