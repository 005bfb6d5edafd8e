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

  bool free(const Box& box) const { return spanFree(spanOf(box)); }
  void take(const Box& box) { takeSpan(spanOf(box)); }
  // The same for a box inside the frame (see spanInside).
  bool freeInside(const Box& box) const { return spanFree(spanInside(box)); }
  void takeInside(const Box& box) { takeSpan(spanInside(box)); }

 private:
  struct Span;
  bool spanFree(const Span& span) const {
    for (long y = span.y0; y < span.y1; ++y) {
      const std::uint64_t* row = &bits_[static_cast<std::size_t>(y * words_)];
      if ((row[span.w0] & span.mask0) != 0) return false;
      for (long w = span.w0 + 1; w < span.w1; ++w)
        if (row[w] != 0) return false;
      if (span.w1 > span.w0 && (row[span.w1] & span.mask1) != 0) return false;
    }
    return true;
  }
  void takeSpan(const Span& span) {
    for (long y = span.y0; y < span.y1; ++y) {
      std::uint64_t* row = &bits_[static_cast<std::size_t>(y * words_)];
      if (span.w1 == span.w0) {
        row[span.w0] |= span.mask0;
        continue;
      }
      row[span.w0] |= span.mask0;
      for (long w = span.w0 + 1; w < span.w1; ++w) row[w] = ~std::uint64_t{0};
      row[span.w1] |= span.mask1;
    }
  }

  // The rows y0 to y1 - 1 of a box, and its squares in them: the words w0
  // to w1, the first and the last with the masks of the box's bits (one
  // mask, mask0, when w0 is w1); an empty box has no rows.
  struct Span {
    long y0 = 0, y1 = 0, w0 = 0, w1 = 0;
    std::uint64_t mask0 = 0, mask1 = 0;
  };
  static long floored(double v) {
    long n = static_cast<long>(v);
    return static_cast<double>(n) > v ? n - 1 : n;
  }
  static long ceiled(double v) {
    long n = static_cast<long>(v);
    return static_cast<double>(n) < v ? n + 1 : n;
  }
  // The bits of the squares from..to - 1 of one word (0 <= from < to <= 64).
  static std::uint64_t bitsOf(long from, long to) { return (~std::uint64_t{0} >> (64 - (to - from))) << from; }
  [[gnu::always_inline]] Span spanOf(const Box& box) const {
    const long x0 = std::clamp(floored(box.left - left_), 0L, width_);
    const long x1 = std::clamp(ceiled(box.right - left_), 0L, width_);
    const long y0 = std::clamp(floored(box.top - top_), 0L, height_);
    const long y1 = std::clamp(ceiled(box.bottom - top_), 0L, height_);
    return spanOfSquares(x0, x1, y0, y1);
  }
  // The same for a box within the frame, whose squares need no clamping:
  // its offsets from the floored corner are not negative (truncation
  // floors them) and its ceiled far edges are not beyond the frame's.
  [[gnu::always_inline]] Span spanInside(const Box& box) const {
    const double l = box.left - left_, r = box.right - left_, t = box.top - top_, b = box.bottom - top_;
    const long x0 = static_cast<long>(l), y0 = static_cast<long>(t);
    long x1 = static_cast<long>(r), y1 = static_cast<long>(b);
    x1 += static_cast<double>(x1) < r;
    y1 += static_cast<double>(y1) < b;
    return spanOfSquares(x0, x1, y0, y1);
  }
  [[gnu::always_inline]] static Span spanOfSquares(long x0, long x1, long y0, long y1) {
    Span s;
    if (x0 >= x1 || y0 >= y1) return s;
    s.y0 = y0, s.y1 = y1;
    // Not negative now: whole words by shifts.
    s.w0 = x0 >> 6, s.w1 = (x1 - 1) >> 6;
    if (s.w0 == s.w1) {
      s.mask0 = bitsOf(x0 & 63, x1 - (s.w0 << 6));
    } else {
      s.mask0 = bitsOf(x0 & 63, 64);
      s.mask1 = bitsOf(0, x1 - (s.w1 << 6));
    }
    return s;
  }

  double left_, top_;
  long width_, height_, words_;
  std::vector<std::uint64_t> bits_;
};

// The request indexes by priority, higher first, in request order within a
// priority: a counting sort when the priorities span no more than a few
// times the number of requests (link counts do), else a stable sort.
std::vector<std::uint32_t> byPriority(const std::vector<LabelRequest>& requests) {
  std::vector<std::uint32_t> order(requests.size());
  if (requests.empty()) return order;
  auto [low, high] = std::minmax_element(requests.begin(), requests.end(),
                                         [](const LabelRequest& a, const LabelRequest& b) { return a.priority < b.priority; });
  const std::int64_t span = std::int64_t{high->priority} - low->priority + 1;
  if (span > 4 * static_cast<std::int64_t>(requests.size()) + 64) {
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return requests[a].priority > requests[b].priority; });
    return order;
  }
  // starts[k]: where the requests of priority high - k begin.
  std::vector<std::size_t> starts(static_cast<std::size_t>(span) + 1, 0);
  const int top = high->priority;
  for (const LabelRequest& r : requests) ++starts[static_cast<std::size_t>(top - r.priority) + 1];
  for (std::size_t k = 1; k < starts.size(); ++k) starts[k] += starts[k - 1];
  for (std::size_t i = 0; i < requests.size(); ++i)
    order[starts[static_cast<std::size_t>(top - requests[i].priority)]++] = static_cast<std::uint32_t>(i);
  return order;
}

// Places the labels; place(i, point) is told where request i's baseline
// starts, once for each label that is not dropped.
template <typename Place>
void placeEach(const std::vector<LabelRequest>& requests, const LabelFrame& frame, Place place) {
  Occupancy taken(frame);
  for (const LabelRequest& r : requests) {
    const MapPoint& p = r.symbol;
    taken.take({p.x - kSymbolRadius, p.y - kSymbolRadius, p.x + kSymbolRadius, p.y + kSymbolRadius});
  }
  const std::vector<std::uint32_t> order = byPriority(requests);

  const double h = kLabelFontSize;
  const double gap = kSymbolRadius + 1.5;
  for (std::uint32_t i : order) {
    const MapPoint& p = requests[i].symbol;
    const double w = static_cast<double>(requests[i].characters) * kLabelCharacterWidth;
    // A box of finite corners that passes the frame test below lies inside
    // it; one of a place that is not finite is clamped as any other.
    const bool finite = std::isfinite(p.x) && std::isfinite(p.y);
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
      if (finite) {
        if (!taken.freeInside(box)) continue;
        taken.takeInside(box);
      } else {
        if (!taken.free(box)) continue;
        taken.take(box);
      }
      place(i, MapPoint{c.x, c.y + h * 0.8});  // baseline
      break;
    }
  }
}

}  // namespace

std::vector<std::optional<MapPoint>> placeLabels(const std::vector<LabelRequest>& requests, const LabelFrame& frame) {
  std::vector<std::optional<MapPoint>> placed(requests.size());
  placeEach(requests, frame, [&](std::uint32_t i, MapPoint p) { placed[i] = p; });
  return placed;
}

void placeLabels(const std::vector<LabelRequest>& requests, const LabelFrame& frame,
                 const std::vector<std::uint32_t>& slot, std::vector<std::optional<MapPoint>>& out) {
  placeEach(requests, frame, [&](std::uint32_t i, MapPoint p) { out[slot[i]] = p; });
}

std::vector<PlacedLabel> placedLabels(const std::vector<LabelRequest>& requests, const LabelFrame& frame) {
  std::vector<PlacedLabel> placed;
  placeEach(requests, frame, [&](std::uint32_t i, MapPoint p) { placed.push_back({i, p}); });
  return placed;
}
