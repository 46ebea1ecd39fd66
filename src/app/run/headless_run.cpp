#include "app/run/headless_run.h"

#include <algorithm>
#include <utility>

#include "app/shell/event_loop.h"
#include "app/run/lock_step.h"
#include "app/options.h"
#include "app/run/replay_input.h"
#include "app/startup.h"
#include "app/run/trace.h"
#include "gfx/bmp_writer.h"

namespace pelundario {

namespace {

constexpr size_t TraceBufferSize = 1 << 20;  // bytes

}  // namespace

HeadlessRun::HeadlessRun(Replay replay, platform::FileWriter* writer, const GameFiles& files,
                         platform::Display* display, GameSettings settings, NetLinks* links)
    : replay_(std::move(replay)) {
  // Headless runs read no settings of their own: the replay says the level.
  settings.settings.startLevel = replay_.startLevel();
  recorder_.setStartLevel(replay_.startLevel());
  platform::FileWriter& fileWriter = writer != nullptr ? *writer : defaultWriter_;
  platform::Display& shown = display != nullptr ? *display : platform_;
  game_ = std::make_unique<Game>(
      PlatformServices{platform_, platform_, shown, platform_, fileWriter, nullptr, links}, files,
      std::move(settings));
  game_->openWindow();
  if (replay_.versus()) {
    game_->setVersusRun(true, replay_.throughSetup());
    recorder_.startVersus(replay_.throughSetup());
    if (!replay_.throughSetup()) setVersusSeed(replay_.seed());
  }
}

void HeadlessRun::setVersusSeed(uint32_t seed) {
  if (game_->framesRun() > 0) return;
  game_->setVersusSeed(seed);
  recorder_.setSeed(seed);
}

HeadlessRun::~HeadlessRun() {
  std::string ignored;
  close(ignored);
}

uint64_t HeadlessRun::soundFramesFor(uint64_t frames) {
  if (frames == 0) return 0;
  const uint64_t blocks =
      (samplesDueAt(frameDueMs(frames)) + platform::BlockFrames - 1) / platform::BlockFrames;
  return blocks * platform::BlockFrames;
}

bool HeadlessRun::setOutputs(const HeadlessOutputs& outputs, std::string& error) {
  // Every output is checked before the first frame, so a mistyped folder
  // costs no run, and nothing (ranking.dat included) is written.
  const struct {
    const std::string& path;
    const char* what;
  } laterOutputs[] = {
      {outputs.screenshot, "screenshot"},
      {outputs.wav, "sound file"},
      {outputs.record, "replay"},
  };
  for (const auto& output : laterOutputs) {
    if (!output.path.empty() && !platform::canCreateFile(output.path)) {
      error = std::string("cannot create ") + output.what + " " + output.path;
      return false;
    }
  }
  if (!outputs.trace.empty()) {
    trace_ = std::fopen(outputs.trace.c_str(), "wb");
    if (trace_ == nullptr) {
      // Nothing else is written either: the run does not happen.
      error = "cannot create trace file " + outputs.trace;
      return false;
    }
    std::setvbuf(trace_, nullptr, _IOFBF, TraceBufferSize);
  }
  outputs_ = outputs;
  if (!outputs_.wav.empty()) {
    if (!wav_.open(outputs_.wav, soundFramesFor(outputs_.plannedFrames))) {
      error = "cannot create sound file " + outputs_.wav;
      if (trace_ != nullptr) {
        std::fclose(trace_);
        trace_ = nullptr;
        std::remove(outputs_.trace.c_str());
      }
      outputs_ = {};
      return false;
    }
    game_->audio().setBlockSink(
        [this](const int16_t* block, int frames) { wav_.append(block, frames); });
  }
  return true;
}

bool HeadlessRun::runFrame() {
  return runFrame(replay_.frame(game_->framesRun() + 1));
}

bool HeadlessRun::runFrame(ReplayFrame input) {
  if (closed_ || game_->quitRequested()) return false;
  // Nothing but a stop signal comes from outside, and the test's own events.
  for (platform::Event event = platform_.pollEvent(); event != platform::Event::None;
       event = platform_.pollEvent()) {
    if (event == platform::Event::Quit) return false;
    handleEvent(*game_, event);
  }
  const RawInput sample = replayedSample(input);
  ReplayFrame secondFrame;
  secondFrame.directionMask = input.directionMask2;
  secondFrame.buttons = input.buttons2;
  const RawInput second = replayedSample(secondFrame);
  game_->effects().clear();
  // The first call only starts the clock; after that each wait reaches the
  // next due time exactly.
  while (!game_->frameTick(sample, second)) {
    const uint32_t wait = std::max<uint32_t>(1, game_->msUntilNextFrame());
    platform_.advanceMs(wait);
  }
  game_->audio().renderUntil(samplesDueAt(frameDueMs(game_->framesRun())));
  if (!outputs_.record.empty()) {
    recorder_.recordFrame(game_->input(), game_->shellKey(), game_->secondInput());
  }
  if (trace_ != nullptr) {
    char line[TraceLineCapacity];
    const size_t length = formatTraceLine(*game_, game_->framesRun(), line);
    std::fwrite(line, 1, length, trace_);
  }
  return true;
}

void HeadlessRun::runFrames(uint64_t count) {
  while (game_->framesRun() < count && runFrame()) {
  }
}

bool HeadlessRun::close(std::string& error) {
  if (closed_) return true;
  closed_ = true;
  bool ok = true;
  // What could not be finished (a full disk) is removed, not left behind
  // empty or cut short; the first failure is the one told.
  const auto failed = [&](const std::string& what, const std::string& path) {
    platform::removeUnfinishedFile(path);
    if (ok) error = "cannot write " + what + " " + path;
    ok = false;
  };
  if (!outputs_.screenshot.empty() && !writeBmp24(outputs_.screenshot, game_->screen().backBuffer(),
                                                  platform::ScreenWidth, platform::ScreenHeight)) {
    failed("screenshot", outputs_.screenshot);
  }
  game_->closeWindow();
  if (trace_ != nullptr) {
    const bool writesFailed = std::ferror(trace_) != 0;
    if (std::fclose(trace_) != 0 || writesFailed) failed("trace file", outputs_.trace);
    trace_ = nullptr;
  }
  if (!outputs_.wav.empty() && !wav_.finish()) failed("sound file", outputs_.wav);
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
  if (options.computer && !replay.versus()) {
    std::fprintf(stderr, "pelundario: --computer needs a versus replay\n");
    return 2;
  }
  const uint64_t frames = options.frames.value_or(replay.length());
  if (!options.wav.empty() && HeadlessRun::soundFramesFor(frames) > WavFileWriter::MaxFrames) {
    std::fprintf(stderr, "pelundario: %s would exceed the 4 GiB of a WAV file (%llu frames)\n",
                 options.wav.c_str(), static_cast<unsigned long long>(frames));
    return 2;
  }
  // Moved in: a long replay is held once.
  HeadlessRun run(
      std::move(replay), nullptr, files.game, nullptr,
      GameSettings{files.settings.settings(), files.settingsFile, files.settings, {}, {}});
  if (!run.setOutputs({options.trace, options.screenshot, options.wav, options.record, frames},
                      error)) {
    std::fprintf(stderr, "pelundario: %s\n", error.c_str());
    return 2;
  }
  if (options.computer) run.game().setComputerOpponent(*options.computer);
  run.runFrames(frames);
  if (!run.close(error)) {
    std::fprintf(stderr, "pelundario: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace pelundario
