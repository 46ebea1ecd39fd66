// A sound device for tests: asks its source for blocks when the test says
// so ("pull"), or every period from a thread of its own ("playback"), and
// records every block it was given. Safe to use from any thread.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace pelundario::test {

class FakeSoundDevice final : public platform::SoundDevice {
 public:
  using Block = std::array<int16_t, platform::BlockFrames * 2>;

  ~FakeSoundDevice() override { close(); }

  // Whether open() succeeds.
  bool openSucceeds = true;

  bool open(platform::BlockSource& source) override {
    std::lock_guard<std::mutex> guard(mutex_);
    ++opens_;
    if (!openSucceeds) return false;
    source_ = &source;
    return true;
  }
  void close() override {
    stopPlayback();
    {
      // Waits for a pull in progress, as a real device waits for its callback.
      std::lock_guard<std::mutex> pulling(pullMutex_);
      std::lock_guard<std::mutex> guard(mutex_);
      if (source_ == nullptr) return;
      source_ = nullptr;
      ++closes_;
    }
  }

  // Asks the source for count blocks on the calling thread, as the device's
  // thread would; false when the device is not open.
  bool pull(int count = 1) {
    std::lock_guard<std::mutex> pulling(pullMutex_);
    for (int i = 0; i < count; ++i) {
      platform::BlockSource* source = nullptr;
      {
        std::lock_guard<std::mutex> guard(mutex_);
        source = source_;
      }
      if (source == nullptr) return false;
      Block block;
      block.fill(0x5555);  // a source must write every sample
      source->renderBlock(block.data());
      std::lock_guard<std::mutex> guard(mutex_);
      played_.push_back(block);
      wake_.notify_all();
    }
    return true;
  }

  // Pulls one block every period from a thread of its own until close().
  void startPlayback(std::chrono::microseconds period) {
    playing_ = true;
    player_ = std::thread([this, period] {
      while (playing_) {
        std::this_thread::sleep_for(period);
        if (playing_) pull();
      }
    });
  }

  // Blocks until pred (called with the device locked) holds, or twenty
  // seconds passed; returns pred's last value.
  bool waitFor(const std::function<bool()>& pred) {
    std::unique_lock<std::mutex> lock(mutex_);
    return wake_.wait_for(lock, std::chrono::seconds(20), pred);
  }

  std::vector<Block> played() {
    std::lock_guard<std::mutex> guard(mutex_);
    return played_;
  }
  int opens() {
    std::lock_guard<std::mutex> guard(mutex_);
    return opens_;
  }
  int closes() {
    std::lock_guard<std::mutex> guard(mutex_);
    return closes_;
  }
  // For waitFor predicates, which run with the device locked.
  size_t playedLocked() const { return played_.size(); }

 private:
  void stopPlayback() {
    playing_ = false;
    if (player_.joinable()) player_.join();
  }

  std::mutex pullMutex_;  // held for the whole of a pull
  std::mutex mutex_;
  std::condition_variable wake_;
  platform::BlockSource* source_ = nullptr;
  std::vector<Block> played_;
  int opens_ = 0;
  int closes_ = 0;
  std::atomic<bool> playing_{false};
  std::thread player_;
};

}  // namespace pelundario::test
