// A sound device for tests: records every block it is given, counts its
// signals, and can play blocks from a thread of its own ("playback") or
// never signal at all. Safe to use from any thread.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace pelundario::test {

class FakeSoundDevice final : public platform::SoundDevice {
 public:
  using Block = std::array<int16_t, platform::BlockFrames * 2>;

  ~FakeSoundDevice() override { stopPlayback(); }

  // Whether open() succeeds, and whether it grants the one signal a real
  // device gives on opening.
  bool openSucceeds = true;
  bool signalOnOpen = true;
  // Called inside close(), for checks on the order of shutdown.
  std::function<void()> onClose;

  bool open() override {
    std::lock_guard<std::mutex> guard(mutex_);
    ++opens_;
    if (!openSucceeds) return false;
    if (signalOnOpen) ++credits_;
    wake_.notify_all();
    return true;
  }
  void write(const int16_t* block) override {
    std::lock_guard<std::mutex> guard(mutex_);
    Block copy;
    std::memcpy(copy.data(), block, sizeof(Block));
    written_.push_back(copy);
    wake_.notify_all();
  }
  bool waitBlockDone(uint32_t timeoutMs) override {
    std::unique_lock<std::mutex> lock(mutex_);
    ++waits_;
    wake_.notify_all();
    if (!wake_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return credits_ > 0; })) {
      return false;
    }
    --credits_;
    return true;
  }
  void signal() override {
    std::lock_guard<std::mutex> guard(mutex_);
    ++credits_;
    wake_.notify_all();
  }
  void close() override {
    if (onClose) onClose();
    std::lock_guard<std::mutex> guard(mutex_);
    ++closes_;
  }

  // Signals one finished block every period from a thread of its own, as
  // long as at least one written block is waiting.
  void startPlayback(std::chrono::microseconds period) {
    playing_ = true;
    player_ = std::thread([this, period] {
      size_t played = 0;
      while (playing_) {
        std::this_thread::sleep_for(period);
        std::lock_guard<std::mutex> guard(mutex_);
        if (played < written_.size()) {
          ++played;
          ++credits_;
          wake_.notify_all();
        }
      }
    });
  }
  void stopPlayback() {
    playing_ = false;
    if (player_.joinable()) player_.join();
  }

  // Blocks until pred (called with the device locked) holds, or a few seconds
  // passed; returns pred's last value.
  bool waitFor(const std::function<bool()>& pred) {
    std::unique_lock<std::mutex> lock(mutex_);
    return wake_.wait_for(lock, std::chrono::seconds(20), pred);
  }

  std::vector<Block> written() {
    std::lock_guard<std::mutex> guard(mutex_);
    return written_;
  }
  size_t writtenCount() {
    std::lock_guard<std::mutex> guard(mutex_);
    return written_.size();
  }
  int waits() {
    std::lock_guard<std::mutex> guard(mutex_);
    return waits_;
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
  size_t writtenLocked() const { return written_.size(); }
  int waitsLocked() const { return waits_; }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Block> written_;
  int credits_ = 0;
  int waits_ = 0;
  int opens_ = 0;
  int closes_ = 0;
  std::atomic<bool> playing_{false};
  std::thread player_;
};

}  // namespace pelundario::test
