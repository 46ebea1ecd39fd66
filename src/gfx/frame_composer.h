// Owns the back buffer and keeps it equal to the draw operations recorded
// since its last full cover (a whole-screen opaque picture, or black). The
// game redraws its whole screen every frame, mostly with the same
// operations as the frame before; on settling, only the places where this
// frame's operations differ from those already in the buffer are redrawn,
// and the rows that changed are reported for presenting.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gfx/image_slot.h"

namespace pelundario {

// One recorded operation, already clipped to the buffer (never empty).
struct DrawOp {
  enum class Kind : uint8_t { Blit, Fill };
  Kind kind = Kind::Blit;
  int slot = 0;             // Blit: source picture
  uint32_t generation = 0;  // Blit: which load of the slot it reads
  int sourceX = 0;          // Blit: source of the rectangle's top-left pixel
  int sourceY = 0;
  int x = 0, y = 0, width = 0, height = 0;  // px, destination
  uint32_t colour = 0;                      // Fill
  bool operator==(const DrawOp&) const = default;
};

// A rectangle of the buffer, px, half-open: x0 <= x < x1, y0 <= y < y1.
struct PixelRect {
  int x0, y0, x1, y1;
};

// Rows [first, first + count) of the buffer.
struct RowBand {
  int first = 0;
  int count = 0;  // 0: no row changed
};

class FrameComposer {
 public:
  using Slots = std::array<ImageSlot, SlotCount>;
  // Room for a busy screen (a full field, gauges and a few text lines);
  // beyond it operations are drawn at once without reuse.
  static constexpr size_t MaxOps = 512;

  explicit FrameComposer(const Slots& slots);

  // The buffer becomes slot's picture (opaque, exactly buffer-sized).
  void cover(int slot, uint32_t generation);
  void clear();
  void add(const DrawOp& op);

  // Brings the buffer up to date with what was recorded. Must run before a
  // slot that recorded operations read is changed.
  void settle();
  // Settles, then lets the caller write into the buffer directly; what it
  // wrote is kept until the next cover or clear.
  uint32_t* settledForDirectWrite();
  const uint32_t* settled() {
    settle();
    return buffer_.data();
  }
  // Rows changed since the previous call (or since construction).
  RowBand takeChangedRows();

 private:
  // What the buffer is made of: a picture or black under a list of
  // operations, or Unknown (written directly) under operations still to draw.
  struct Base {
    static constexpr int Black = -1;
    static constexpr int Unknown = -2;
    int slot = Black;
    uint32_t generation = 0;
    bool operator==(const Base&) const = default;
  };
  struct Composition {
    Base base;
    std::vector<DrawOp> ops;
  };
  void recomposeAll();
  void recomposeWhereDiffering(size_t firstDifference);
  void drawOnTop(size_t firstOp);
  void paintBase(const PixelRect& r);
  void apply(const DrawOp& op, const PixelRect& clip);
  void markRows(int first, int end);
  void restart(Base base);

  const Slots& slots_;
  std::vector<uint32_t> buffer_;
  Composition shown_;   // what the buffer holds
  Composition wanted_;  // what it should hold
  bool pending_ = false;
  int changedFirst_ = 0;  // rows [changedFirst_, changedEnd_) changed
  int changedEnd_ = 0;
};

}  // namespace pelundario
