/*
 * Plays a replay through the ordinary Game on a clock that the run itself moves. Each runFrame
 * takes one frame's input, advances the time until the game accepts a tick, renders the sound due
 * by then, and adds to the recording and the trace. The calls go in order: setOutputs before the
 * first frame, then frames, then close. The trace is written as frames run, while sound and
 * recorded input gather in memory until close saves them.
 */
#include "app/headless_run.h"

#include <algorithm>

#include "app/options.h"
#include "app/replay_input.h"
#include "app/startup.h"
#include "app/trace.h"
#include "gfx/bmp_writer.h"
#include "synth/wav_writer.h"

namespace pelundario {

namespace {

constexpr size_t TraceBufferSize = 1 << 20;  // bytes

// The sample a lock-step render must reach after a frame at elapsedMs:
// at least elapsedMs x 44.1 samples, rounded up to a whole sample.
uint64_t samplesDueAt(uint64_t elapsedMs) {
  // At 44100 samples a second, 17 ms is 749.7 samples: (749700 + 999) / 1000 gives 750. An exact
  // 10 ms stays at 441.
  return (elapsedMs * platform::SampleRate + 999) / 1000;
}

}  // namespace

HeadlessRun::HeadlessRun(const Replay& replay, platform::FileWriter* writer,
                         const GameFiles& files)
    : replay_(replay) {
  platform::FileWriter& fileWriter = writer != nullptr ? *writer : defaultWriter_;
  game_ = std::make_unique<Game>(
      PlatformServices{platform_, platform_, platform_, platform_, fileWriter, nullptr}, files);
  game_->openWindow();
}

HeadlessRun::~HeadlessRun() {
  // A destructor has nobody to report a failure to. After an explicit close this second one does
  // nothing.
  std::string ignored;
  close(ignored);
}

bool HeadlessRun::setOutputs(const HeadlessOutputs& outputs, std::string& error) {
  if (!outputs.trace.empty()) {
    trace_ = std::fopen(outputs.trace.c_str(), "wb");
    if (trace_ == nullptr) {
      // Nothing else is written either: the run does not happen.
      error = "cannot create trace file " + outputs.trace;
      return false;
    }
    // setvbuf must come before the first write to the stream.
    std::setvbuf(trace_, nullptr, _IOFBF, TraceBufferSize);
  }
  // Kept only once the trace file is open: after a failure here, the destructor's close finds no
  // new paths to write.
  outputs_ = outputs;
  if (!outputs_.wav.empty()) {
    game_->audio().setBlockSink([this](const int16_t* block, int frames) {
      // A frame is a left and right pair, hence two values for each; close halves the size again.
      samples_.insert(samples_.end(), block, block + 2 * static_cast<size_t>(frames));
    });
  }
  return true;
}

bool HeadlessRun::runFrame() {
  return runFrame(replay_.frame(game_->framesRun() + 1));
}

bool HeadlessRun::runFrame(ReplayFrame input) {
  if (closed_ || platform_.pollEvent() == platform::Event::Quit) return false;
  const RawInput sample = replayedSample(input);
  game_->effects().clear();
  // The first call only starts the clock; after that each wait reaches the
  // next due time exactly.
  while (!game_->frameTick(sample)) {
    // A wait of 0 would leave the clock standing and this loop without an end.
    const uint32_t wait = std::max<uint32_t>(1, game_->msUntilNextFrame());
    platform_.advanceMs(wait);
    elapsedMs_ += wait;
  }
  // The target comes from the total time, so the rounding of single frames never adds up.
  game_->audio().renderUntil(samplesDueAt(elapsedMs_));
  recorder_.recordFrame(game_->input());
  if (trace_ != nullptr) {
    char line[TraceLineCapacity];
    const size_t length = formatTraceLine(*game_, game_->framesRun(), line);
    std::fwrite(line, 1, length, trace_);
  }
  return true;
}

void HeadlessRun::runFrames(uint64_t count) {
  // count is a total, not an addition: runFrames(100) after 40 frames runs 60 more.
  while (game_->framesRun() < count && runFrame()) {
  }
}

bool HeadlessRun::close(std::string& error) {
  if (closed_) return true;
  // Set before any writing, so a later call returns true and writes nothing, even when this one
  // fails.
  closed_ = true;
  bool ok = true;
  if (!outputs_.screenshot.empty() && !writeBmp24(outputs_.screenshot, game_->screen().backBuffer(),
                                                  platform::ScreenWidth, platform::ScreenHeight)) {
    error = "cannot write screenshot " + outputs_.screenshot;
    ok = false;
  }
  game_->closeWindow();
  if (trace_ != nullptr) {
    // ok is tested last, here and below: after an earlier failure each file is still finished, but
    // the first message is the one kept.
    if (std::fclose(trace_) != 0 && ok) {
      error = "cannot write trace file " + outputs_.trace;
      ok = false;
    }
    trace_ = nullptr;
  }
  if (!outputs_.wav.empty() && !writeWav(outputs_.wav, samples_.data(), samples_.size() / 2) &&
      ok) {
    error = "cannot write sound file " + outputs_.wav;
    ok = false;
  }
  if (!outputs_.record.empty() && !recorder_.save(outputs_.record, defaultWriter_) && ok) {
    error = "cannot write replay " + outputs_.record;
    ok = false;
  }
  return ok;
}

int runHeadless(const Options& options, const RunFiles& files) {
  Replay replay;
  std::string error;
  if (!Replay::load(options.replay, replay, error)) {
    std::fprintf(stderr, "pelundario: %s\n", error.c_str());
    return 2;
  }
  HeadlessRun run(replay, nullptr, files.game);
  if (!run.setOutputs({options.trace, options.screenshot, options.wav, options.record}, error)) {
    std::fprintf(stderr, "pelundario: %s\n", error.c_str());
    return 2;
  }
  run.runFrames(options.frames.value_or(replay.length()));
  if (!run.close(error)) {
    std::fprintf(stderr, "pelundario: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace pelundario
