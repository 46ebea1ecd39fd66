// A network link in memory for the tests: each direction delays its packets
// by a fixed time plus a jitter, loses a share of the unreliable ones and so
// reorders them, all from a seeded generator so every run is the same.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "platform/net_transport.h"

namespace pelundario {

struct LinkShape {
  uint32_t delayMs = 0;
  uint32_t jitterMs = 0;   // each packet delayed by delay +- jitter
  uint32_t lossPercent = 0;  // of the unreliable packets
};

class MemoryLink {
 public:
  class End : public NetTransport {
   public:
    void send(std::span<const uint8_t> packet, bool reliable) override {
      link_->post(1 - side_, std::vector<uint8_t>(packet.begin(), packet.end()), reliable);
    }
    bool receive(std::vector<uint8_t>& packet) override { return link_->take(side_, packet); }
    bool connected() const override { return !link_->cut_; }

   private:
    friend class MemoryLink;
    MemoryLink* link_ = nullptr;
    int side_ = 0;
  };

  explicit MemoryLink(LinkShape shape, uint32_t seed = 1) : shape_(shape), seed_(seed) {
    for (int i = 0; i < 2; ++i) {
      ends_[i].link_ = this;
      ends_[i].side_ = i;
    }
  }
  End& end(int side) { return ends_[side]; }
  void setTime(uint32_t nowMs) { now_ = nowMs; }
  void cut() { cut_ = true; }
  // Packets sent from now on travel so; those on their way keep their time.
  void setShape(LinkShape shape) { shape_ = shape; }
  // Packets handed over so far, and how many of them were lost.
  uint64_t sent() const { return sent_; }
  uint64_t lost() const { return lost_; }

 private:
  struct InFlight {
    uint32_t dueMs;
    std::vector<uint8_t> bytes;
  };

  uint32_t random() {
    seed_ = seed_ * 1103515245u + 12345u;
    return seed_ >> 8;
  }

  void post(int to, std::vector<uint8_t> bytes, bool reliable) {
    if (cut_) return;
    ++sent_;
    if (!reliable && random() % 100 < shape_.lossPercent) {
      ++lost_;
      return;
    }
    const int spread = static_cast<int>(shape_.jitterMs);
    int32_t due = static_cast<int32_t>(now_ + shape_.delayMs);
    if (spread > 0) due += static_cast<int32_t>(random() % (2 * spread + 1)) - spread;
    // Reliable packets keep their order, as the real transport keeps it.
    if (reliable && due < static_cast<int32_t>(lastReliable_[to])) due = static_cast<int32_t>(lastReliable_[to]);
    if (reliable) lastReliable_[to] = static_cast<uint32_t>(due);
    auto& queue = queues_[to];
    auto at = queue.begin();
    while (at != queue.end() && at->dueMs <= static_cast<uint32_t>(due)) ++at;
    queue.insert(at, InFlight{static_cast<uint32_t>(due), std::move(bytes)});
  }

  bool take(int side, std::vector<uint8_t>& packet) {
    auto& queue = queues_[side];
    if (queue.empty() || queue.front().dueMs > now_) return false;
    packet = std::move(queue.front().bytes);
    queue.pop_front();
    return true;
  }

  LinkShape shape_;
  uint32_t seed_;
  uint32_t now_ = 0;
  bool cut_ = false;
  uint64_t sent_ = 0;
  uint64_t lost_ = 0;
  End ends_[2];
  std::deque<InFlight> queues_[2];
  uint32_t lastReliable_[2] = {0, 0};
};

}  // namespace pelundario
