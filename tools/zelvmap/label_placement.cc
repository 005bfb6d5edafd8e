#include "tools/zelvmap/label_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace {

struct Box {
  double left, top, right, bottom;
  bool overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

// Which unit squares of the frame are taken, one bit each. A box takes
// every square it touches (its edges rounded outwards), so two boxes whose
// squares are apart never overlap; a symbol and the candidate places of its
// own label, 1.5 units apart, never share a square.
class Occupancy {
 public:
  explicit Occupancy(const LabelFrame& frame)
      : left_(std::floor(frame.left)), top_(std::floor(frame.top)),
        width_(std::max<long>(1, static_cast<long>(std::ceil(frame.right) - left_))),
        height_(std::max<long>(1, static_cast<long>(std::ceil(frame.bottom) - top_))),
        words_((width_ + 63) / 64), bits_(static_cast<std::size_t>(words_ * height_), 0) {}

  bool free(const Box& box) {
    return visit(box, [](std::uint64_t& word, std::uint64_t mask) { return (word & mask) == 0; });
  }
  void take(const Box& box) {
    visit(box, [](std::uint64_t& word, std::uint64_t mask) {
      word |= mask;
      return true;
    });
  }

 private:
  // Calls `each` with every word the box touches and the mask of its bits
  // in it, until `each` gives false.
  template <typename Each>
  bool visit(const Box& box, Each each) {
    long x0 = std::clamp(static_cast<long>(std::floor(box.left - left_)), 0L, width_);
    long x1 = std::clamp(static_cast<long>(std::ceil(box.right - left_)), 0L, width_);
    long y0 = std::clamp(static_cast<long>(std::floor(box.top - top_)), 0L, height_);
    long y1 = std::clamp(static_cast<long>(std::ceil(box.bottom - top_)), 0L, height_);
    if (x0 >= x1 || y0 >= y1) return true;
    for (long y = y0; y < y1; ++y) {
      for (long w = x0 / 64; w <= (x1 - 1) / 64; ++w) {
        long from = std::max(x0, w * 64) - w * 64, to = std::min(x1, w * 64 + 64) - w * 64;
        std::uint64_t mask = (to - from == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << (to - from)) - 1)) << from;
        if (!each(bits_[static_cast<std::size_t>(y * words_ + w)], mask)) return false;
      }
    }
    return true;
  }
  double left_, top_;
  long width_, height_, words_;
  std::vector<std::uint64_t> bits_;
};

}  // namespace

std::vector<std::optional<MapPoint>> placeLabels(const std::vector<LabelRequest>& requests, const LabelFrame& frame) {
  std::vector<std::optional<MapPoint>> placed(requests.size());
  Occupancy taken(frame);
  for (const LabelRequest& r : requests) {
    const MapPoint& p = r.symbol;
    taken.take({p.x - kSymbolRadius, p.y - kSymbolRadius, p.x + kSymbolRadius, p.y + kSymbolRadius});
  }
  std::vector<std::size_t> order(requests.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return requests[a].priority > requests[b].priority; });

  const double h = kLabelFontSize;
  const double gap = kSymbolRadius + 1.5;
  for (std::size_t i : order) {
    const MapPoint& p = requests[i].symbol;
    const double w = static_cast<double>(requests[i].characters) * kLabelCharacterWidth;
    // Top-left corners of the eight candidate boxes.
    const MapPoint candidates[8] = {
        {p.x + gap, p.y - h / 2},     {p.x - gap - w, p.y - h / 2}, {p.x - w / 2, p.y - gap - h},
        {p.x - w / 2, p.y + gap},     {p.x + gap, p.y - gap - h},   {p.x - gap - w, p.y - gap - h},
        {p.x + gap, p.y + gap},       {p.x - gap - w, p.y + gap},
    };
    for (const MapPoint& c : candidates) {
      Box box{c.x, c.y, c.x + w, c.y + h};
      if (box.left < frame.left || box.right > frame.right || box.top < frame.top || box.bottom > frame.bottom)
        continue;
      if (!taken.free(box)) continue;
      taken.take(box);
      placed[i] = MapPoint{c.x, c.y + h * 0.8};  // baseline
      break;
    }
  }
  return placed;
}
