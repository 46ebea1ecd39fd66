/*
 * Plays a replay in time slices: start() opens the outputs and registers the callback, each
 * callback runs game frames until its slice is used up, and finish() hands the page the frame
 * count and the error text. A failure in start() goes straight to finish() without any loop.
 */
#include "app/web/web_replay_run.h"

#include "platform/web/web_page.h"
#include "synth/wav_writer.h"

namespace pelundario {

namespace {

// Frames run before the page gets a turn again: long enough that waiting
// for the next animation frame costs little, short enough to show progress.
constexpr double SliceMs = 50;  // ms

void onAnimationFrame(void* run) {
  static_cast<WebReplayRun*>(run)->animationFrame();
}

}  // namespace

WebReplayRun::WebReplayRun(const Options& options, const Replay& replay)
    : options_(options),
      frames_(options.frames.value_or(replay.length())),
      run_(replay, nullptr, GameFiles{}, &canvas_) {}

void WebReplayRun::start() {
  std::string error;
  // Checked before any output is opened, so a run too long for its sound file ends without running
  // a frame.
  if (!options_.wav.empty() && HeadlessRun::soundFramesFor(frames_) > WavFileWriter::MaxFrames) {
    finish(options_.wav + " would exceed the 4 GiB of a WAV file");
    return;
  }
  if (!run_.setOutputs(
          {options_.trace, options_.screenshot, options_.wav, options_.record, frames_}, error)) {
    finish(error);
    return;
  }
  platform::announceToPage(this, "replay");
  looping_ = true;
  platform::runEachAnimationFrame(onAnimationFrame, this);
}

void WebReplayRun::animationFrame() {
  if (finished_) return;
  const double sliceEnd = platform::WebPlatform::preciseNowMs() + SliceMs;
  // The clock is read only after a frame has run, so even a slow frame makes progress in each
  // slice.
  while (run_.framesRun() < frames_ && run_.runFrame()) {
    if (platform::WebPlatform::preciseNowMs() >= sliceEnd) return;
  }
  std::string error;
  run_.close(error);
  finish(error);
}

void WebReplayRun::finish(const std::string& error) {
  finished_ = true;
  if (looping_) platform::stopAnimationFrames();
  platform::replayFinished(run_.framesRun(), error.c_str());
}

}  // namespace pelundario
