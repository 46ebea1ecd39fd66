#include "app/screens/attract_mode.h"

#include <limits>
#include <string>
#include <utility>

#include "app/data_paths.h"

namespace pelundario {

bool IdleRule::countFrame(GameState stateRun, const FrameInput& input) {
  if (stateRun != GameState::Title || input.holdsAnything()) {
    idleFrames_ = 0;
    return false;
  }
  if (++idleFrames_ < AttractIdleFrames) return false;
  idleFrames_ = 0;
  return true;
}

AttractMode::AttractMode(GameFlow& flow, Screen& screen, AudioOutput& audio, SongTexts& songs,
                         const Catalog& catalog, std::string dataFolder)
    : flow_(flow),
      screen_(screen),
      audio_(audio),
      songs_(songs),
      catalog_(catalog),
      dataFolder_(std::move(dataFolder)) {}

void AttractMode::useRecordings(std::array<Replay, DemoFiles.size()> recordings) {
  recordings_ = std::move(recordings);
  recordingsLoaded_ = true;
}

void AttractMode::afterFrame(GameState stateRun, const FrameInput& input) {
  if (!enabled_) return;
  bool due = idle_.countFrame(stateRun, input);
  if (pressed_) {
    pressed_ = false;
    idle_.restart();
    due = false;
  }
  // Only from a title that stays the title: a choice made this frame wins.
  if (stateRun != GameState::Title || flow_.gameState != GameState::Title) return;
  if (startAtOnce_ && !input.holdsAnything()) {
    startAtOnce_ = false;
    startDemo();
  } else if (due) {
    startDemo();
  }
}

int AttractMode::framesBeforeDemo() const {
  constexpr int Never = std::numeric_limits<int>::max();
  if (!enabled_) return Never;
  if (playing() || startAtOnce_ || pressed_) return 0;
  // Elsewhere the count stands at 0, and only a press leads to the title.
  if (flow_.gameState != GameState::Title) return Never;
  return AttractIdleFrames - 1 - idle_.idleFrames();
}

bool AttractMode::startDemo() {
  if (!recordingsLoaded_) {
    recordingsLoaded_ = true;
    std::string error;
    // A missing or unreadable demo is left out of the turns.
    for (size_t i = 0; i < DemoFiles.size(); ++i) {
      if (!Replay::load(dataFile(dataFolder_, DemoFiles[i]), recordings_[i], error)) {
        recordings_[i] = Replay{};
      }
    }
  }
  for (size_t tried = 0; tried < DemoFiles.size(); ++tried) {
    const size_t index = nextDemo_;
    nextDemo_ = (nextDemo_ + 1) % DemoFiles.size();
    if (recordings_[index].length() == 0) continue;
    demo_.emplace(recordings_[index], DemoDeals[index], screen_, audio_, songs_, catalog_);
    if (demo_->skipLeadIn()) return true;
    demo_.reset();
  }
  return false;
}

void AttractMode::demoFrame(const FrameInput& input) {
  if (!demo_) return;
  const bool pressed = pressed_;
  pressed_ = false;
  if (pressed || input.holdsAnything() || !demo_->frame()) {
    endDemo();
    return;
  }
  if (demo_->takeRedraw()) flow_.redrawPending = true;
}

void AttractMode::endDemo() {
  demo_.reset();
  idle_.restart();
  // The title comes back as it was left: its row, and its song from the start.
  flow_.setGameState(GameState::Title);
}

}  // namespace pelundario
