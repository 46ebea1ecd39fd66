#include "gfx/frame_composer.h"

#include <algorithm>
#include <cstring>

namespace pelundario {
namespace {

constexpr int BufferWidth = platform::ScreenWidth;    // px
constexpr int BufferHeight = platform::ScreenHeight;  // px
constexpr uint32_t Black = 0x000000;

// Rectangles to redraw; more than this are merged, which redraws more
// pixels than needed but never too few.
constexpr int MaxAreas = 16;

constexpr PixelRect WholeBuffer{0, 0, BufferWidth, BufferHeight};

int64_t size(const PixelRect& r) {
  return int64_t{r.x1 - r.x0} * (r.y1 - r.y0);
}
PixelRect unite(const PixelRect& a, const PixelRect& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
PixelRect areaOf(const DrawOp& op) {
  return {op.x, op.y, op.x + op.width, op.y + op.height};
}

// A small set of rectangles whose union covers everything added.
class AreaSet {
 public:
  void add(const PixelRect& a) {
    // Into a rectangle when their union wastes nothing beyond the two.
    for (int i = 0; i < count_; ++i) {
      const PixelRect u = unite(areas_[i], a);
      if (size(u) <= size(areas_[i]) + size(a)) {
        areas_[i] = u;
        return;
      }
    }
    if (count_ < MaxAreas) {
      areas_[count_++] = a;
      return;
    }
    int best = 0;
    int64_t bestGrowth = INT64_MAX;
    for (int i = 0; i < count_; ++i) {
      const int64_t growth = size(unite(areas_[i], a)) - size(areas_[i]);
      if (growth < bestGrowth) bestGrowth = growth, best = i;
    }
    areas_[best] = unite(areas_[best], a);
  }
  const PixelRect* begin() const { return areas_.data(); }
  const PixelRect* end() const { return areas_.data() + count_; }

 private:
  std::array<PixelRect, MaxAreas> areas_{};
  int count_ = 0;
};

}  // namespace

FrameComposer::FrameComposer(const Slots& slots)
    : slots_(slots),
      buffer_(static_cast<size_t>(BufferWidth) * BufferHeight, Black),
      changedFirst_(0),
      changedEnd_(BufferHeight) {
  // Reserved once: recording a frame then never allocates.
  shown_.ops.reserve(MaxOps);
  wanted_.ops.reserve(MaxOps);
}

void FrameComposer::restart(Base base) {
  wanted_.base = base;
  wanted_.ops.clear();
  pending_ = true;
}

void FrameComposer::cover(int slot, uint32_t generation) {
  restart({slot, generation});
}

void FrameComposer::clear() {
  restart({Base::Black, 0});
}

void FrameComposer::add(const DrawOp& op) {
  if (wanted_.ops.size() == MaxOps) {
    // Too many to compare: draw what there is and carry on from the result.
    settledForDirectWrite();
  }
  wanted_.ops.push_back(op);
  pending_ = true;
}

uint32_t* FrameComposer::settledForDirectWrite() {
  settle();
  // Operations of an unknown base are drawn on settling and then dropped.
  shown_.base = wanted_.base = {Base::Unknown, 0};
  shown_.ops.clear();
  wanted_.ops.clear();
  markRows(0, BufferHeight);
  return buffer_.data();
}

void FrameComposer::settle() {
  if (!pending_) return;
  pending_ = false;
  if (wanted_.base.slot == Base::Unknown) {
    // Whatever is in the buffer stays; the operations since go on top.
    drawOnTop(0);
    wanted_.ops.clear();
    shown_ = wanted_;
    return;
  }
  if (!(wanted_.base == shown_.base)) {
    recomposeAll();
  } else {
    const size_t common = std::min(shown_.ops.size(), wanted_.ops.size());
    size_t first = 0;
    while (first < common && shown_.ops[first] == wanted_.ops[first]) ++first;
    if (first == shown_.ops.size()) {
      drawOnTop(first);  // only additions to what is shown
    } else {
      recomposeWhereDiffering(first);
    }
  }
  shown_ = wanted_;  // within the reserved capacity: no allocation
}

void FrameComposer::drawOnTop(size_t firstOp) {
  for (size_t i = firstOp; i < wanted_.ops.size(); ++i) {
    const DrawOp& op = wanted_.ops[i];
    apply(op, WholeBuffer);
    markRows(op.y, op.y + op.height);
  }
}

void FrameComposer::recomposeAll() {
  paintBase(WholeBuffer);
  for (const DrawOp& op : wanted_.ops) apply(op, WholeBuffer);
  markRows(0, BufferHeight);
}

// A pixel that no differing operation touches is made by the same
// operations in the same order in both lists, so it keeps its value; every
// other pixel is redrawn from the base with all of this frame's operations.
void FrameComposer::recomposeWhereDiffering(size_t firstDifference) {
  AreaSet areas;
  const size_t longest = std::max(shown_.ops.size(), wanted_.ops.size());
  for (size_t i = firstDifference; i < longest; ++i) {
    const bool inShown = i < shown_.ops.size();
    const bool inWanted = i < wanted_.ops.size();
    if (inShown && inWanted && shown_.ops[i] == wanted_.ops[i]) continue;
    if (inShown) areas.add(areaOf(shown_.ops[i]));
    if (inWanted) areas.add(areaOf(wanted_.ops[i]));
  }
  for (const PixelRect& r : areas) {
    paintBase(r);
    for (const DrawOp& op : wanted_.ops) apply(op, r);
    markRows(r.y0, r.y1);
  }
}

void FrameComposer::paintBase(const PixelRect& r) {
  const size_t width = static_cast<size_t>(r.x1 - r.x0);
  for (int y = r.y0; y < r.y1; ++y) {
    uint32_t* to = buffer_.data() + static_cast<size_t>(y) * BufferWidth + r.x0;
    if (wanted_.base.slot == Base::Black) {
      std::fill_n(to, width, Black);
    } else {
      const ImageSlot& picture = slots_[wanted_.base.slot];
      std::memcpy(to, picture.image.pixels.data() + static_cast<size_t>(y) * picture.width + r.x0,
                  width * sizeof(uint32_t));
    }
  }
}

void FrameComposer::apply(const DrawOp& op, const PixelRect& clip) {
  const int x0 = std::max(op.x, clip.x0);
  const int y0 = std::max(op.y, clip.y0);
  const int x1 = std::min(op.x + op.width, clip.x1);
  const int y1 = std::min(op.y + op.height, clip.y1);
  if (x0 >= x1 || y0 >= y1) return;
  const int width = x1 - x0;
  uint32_t* to = buffer_.data() + static_cast<size_t>(y0) * BufferWidth + x0;
  if (op.kind == DrawOp::Kind::Fill) {
    for (int y = y0; y < y1; ++y, to += BufferWidth) std::fill_n(to, width, op.colour);
    return;
  }
  const ImageSlot& source = slots_[op.slot];
  const size_t stride = static_cast<size_t>(source.width);
  size_t from = static_cast<size_t>(op.sourceY + (y0 - op.y)) * stride + (op.sourceX + (x0 - op.x));
  if (source.hasMaskedImage) {
    // (destination AND mask) OR masked copy: the key keeps the destination
    // (its colour bits), every other pixel is the picture's.
    for (int y = y0; y < y1; ++y, from += stride, to += BufferWidth) {
      const uint8_t* key = source.keyPixels.data() + from;
      const uint32_t* paint = source.image.pixels.data() + from;
      for (int col = 0; col < width; ++col) {
        const uint32_t keep = 0u - key[col];  // all ones on the key, else 0
        to[col] = (to[col] & keep & ImageSlot::MaskWhite) | (paint[col] & ~keep);
      }
    }
    return;
  }
  for (int y = y0; y < y1; ++y, from += stride, to += BufferWidth) {
    std::memcpy(to, source.image.pixels.data() + from, static_cast<size_t>(width) * 4);
  }
}

void FrameComposer::markRows(int first, int end) {
  if (first >= end) return;
  if (changedFirst_ >= changedEnd_) {
    changedFirst_ = first;
    changedEnd_ = end;
    return;
  }
  changedFirst_ = std::min(changedFirst_, first);
  changedEnd_ = std::max(changedEnd_, end);
}

RowBand FrameComposer::takeChangedRows() {
  const RowBand band{changedFirst_, std::max(changedEnd_ - changedFirst_, 0)};
  changedFirst_ = changedEnd_ = 0;
  return band;
}

}  // namespace pelundario
