#include "tools/zelvmap/label_placement.h"

#include "common/fresh_memory.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <utility>

namespace {

// The unit squares x0..x1 - 1 of the rows y0..y1 - 1 (none when either
// range is empty).
struct Squares {
  long x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

// Which unit squares of the frame are taken, one bit each, a row of bytes
// per row of squares: the square x of row y is bit x % 8 of the row's byte
// x / 8. A box takes every square it touches (its edges rounded outwards),
// so two boxes whose squares are apart never overlap; a symbol and the
// candidate places of its own label, 1.5 units apart, never share a square.
// Up to 57 squares of a row are one mask on eight bytes read at once from
// the byte of the first; wider ranges are several such masks.
class Occupancy {
 public:
  explicit Occupancy(const LabelFrame& frame)
      : left_(std::floor(frame.left)), top_(std::floor(frame.top)),
        width_(std::max<long>(1, static_cast<long>(std::ceil(frame.right) - left_))),
        height_(std::max<long>(1, static_cast<long>(std::ceil(frame.bottom) - top_))),
        squaresAcross_(static_cast<double>(width_)), squaresDown_(static_cast<double>(height_)),
        stride_(static_cast<std::size_t>((width_ + 7) / 8)),
        // Eight bytes beyond the last row for the reads of its last bytes.
        memory_(stride_ * static_cast<std::size_t>(height_) + 8), bits_(memory_.get()) {}

  // The squares of a box of any corners: its edges' squares clipped to the
  // frame's; a box with an edge that is not a number, or infinite, has none.
  Squares clipped(double left, double top, double right, double bottom) const {
    Squares s{floorIn(left - left_, width_), ceilIn(right - left_, width_), floorIn(top - top_, height_),
              ceilIn(bottom - top_, height_)};
    if (!(std::isfinite(left) && std::isfinite(right))) s.x0 = s.x1 = 0;
    if (!(std::isfinite(top) && std::isfinite(bottom))) s.y0 = s.y1 = 0;
    return s;
  }
  // The first row of a box within the frame, as the offset of its bytes.
  std::size_t firstRowAt(double top) const { return static_cast<std::size_t>(static_cast<long>(top - top_)) * stride_; }
  // Some of the columns of a box within the frame: from its first, those
  // wholly left of its right edge, at most 57. A test of them in one row
  // can prove that the box meets a taken square, not that it is free.
  struct Probe {
    std::size_t byte = 0;
    std::uint64_t mask = 0;
  };
  Probe probe(double left, double right) const {
    const long x0 = static_cast<long>(left - left_), n = std::min(static_cast<long>(right - left_) - x0, 57L);
    return {static_cast<std::size_t>(x0 >> 3), ((std::uint64_t{1} << n) - 1) << (x0 & 7)};
  }
  bool meets(const Probe& probe, std::size_t rowAt) const { return (load(&bits_[rowAt + probe.byte]) & probe.mask) != 0; }

  // A station's symbol.
  void takeSymbol(const MapPoint& p) {
    const double l = p.x - kSymbolRadius, t = p.y - kSymbolRadius, r = p.x + kSymbolRadius, b = p.y + kSymbolRadius;
    const double x0 = l - left_, y0 = t - top_, x1 = r - left_, y1 = b - top_;
    // Within the frame's squares (so finite): no clipping.
    if (x0 >= 0 && y0 >= 0 && x1 <= squaresAcross_ && y1 <= squaresDown_) {
      const Columns c = columns(static_cast<long>(x0), ceiled(x1));
      const long first = static_cast<long>(y0), rows = ceiled(y1) - first;
      if (c.narrow && (rows == 9 || rows == 10)) {
        // Nine or ten rows, as nearly all are.
        unsigned char* at = &bits_[c.byte + static_cast<std::size_t>(first) * stride_];
#pragma GCC unroll 9
        for (int k = 0; k < 9; ++k, at += stride_) store(at, load(at) | c.mask);
        if (rows == 10) store(at, load(at) | c.mask);
        return;
      }
    }
    take(clipped(l, t, r, b));
  }
  // A line, half a unit wide to either side: in each row of squares it
  // crosses, the columns it covers there.
  void takeLine(const LabelObstacle& line) {
    const MapPoint& a = line.from;
    const MapPoint& b = line.to;
    const double top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    if (!(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y))) return;
    const double firstRow = std::floor(top - top_), lastRow = std::floor(bottom - top_);
    for (double row = std::max(firstRow, 0.0); row <= lastRow && row < squaresDown_; ++row) {
      // The part of the line within the row's band.
      const double y0 = std::max(top, top_ + row), y1 = std::min(bottom, top_ + row + 1);
      double x0 = a.x, x1 = b.x;
      if (bottom > top) {
        x0 = a.x + (b.x - a.x) * (y0 - a.y) / (b.y - a.y);
        x1 = a.x + (b.x - a.x) * (y1 - a.y) / (b.y - a.y);
      }
      take(clipped(std::min(x0, x1) - 0.5, y0, std::max(x0, x1) + 0.5, y1 + (y1 == y0 ? 0.5 : 0)));
    }
  }
  bool free(const Squares& s) const { return free(columns(s.x0, s.x1), rows(s.y0, s.y1)); }
  void take(const Squares& s) { take(columns(s.x0, s.x1), rows(s.y0, s.y1)); }

 private:
  // A range of columns as the reads of a row that test it.
  struct Columns {
    long x0 = 0, x1 = 0;
    std::size_t byte = 0;    // of the first square in its row
    std::uint64_t mask = 0;  // of the squares in the eight bytes from there
    bool narrow = true;      // one mask covers them: at most 57 squares
  };
  static Columns columns(long x0, long x1) {
    Columns c;
    c.x0 = x0, c.x1 = x1;
    c.byte = static_cast<std::size_t>(x0 >> 3);
    c.narrow = x1 - x0 <= 57;
    c.mask = ((std::uint64_t{1} << ((x1 - x0) & 63)) - 1) << (x0 & 7);
    return c;
  }
  // A range of rows as the offsets of the first and past the last.
  struct Rows {
    std::size_t first = 0, end = 0;
  };
  Rows rows(long y0, long y1) const {
    if (y1 <= y0) return {};
    return {static_cast<std::size_t>(y0) * stride_, static_cast<std::size_t>(y1) * stride_};
  }

  bool free(const Columns& c, const Rows& r) const {
    if (!c.narrow) return wideFree(c, r);
    const unsigned char* at = &bits_[c.byte];
    for (std::size_t row = r.first; row < r.end; row += stride_)
      if ((load(at + row) & c.mask) != 0) return false;
    return true;
  }
  void take(const Columns& c, const Rows& r) {
    if (!c.narrow) return wideTake(c, r);
    unsigned char* at = &bits_[c.byte];
    for (std::size_t row = r.first; row < r.end; row += stride_) store(at + row, load(at + row) | c.mask);
  }
  // A wide range in pieces of up to 56 squares.
  template <typename Piece>
  static void eachPiece(const Columns& c, Piece piece) {
    for (long x = c.x0; x < c.x1;) {
      const long n = std::min(56L, c.x1 - x);
      piece(static_cast<std::size_t>(x >> 3), bitsOf(x & 7, (x & 7) + n));
      x += n;
    }
  }
  bool wideFree(const Columns& c, const Rows& r) const {
    bool free = true;
    eachPiece(c, [&](std::size_t byte, std::uint64_t mask) {
      for (std::size_t row = r.first; free && row < r.end; row += stride_)
        if ((load(&bits_[byte + row]) & mask) != 0) free = false;
    });
    return free;
  }
  void wideTake(const Columns& c, const Rows& r) {
    eachPiece(c, [&](std::size_t byte, std::uint64_t mask) {
      for (std::size_t row = r.first; row < r.end; row += stride_) store(&bits_[byte + row], load(&bits_[byte + row]) | mask);
    });
  }

  // Eight bytes as a number whose bit k is bit k % 8 of byte k / 8.
  static std::uint64_t load(const unsigned char* at) {
    std::uint64_t v;
    std::memcpy(&v, at, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
  }
  static void store(unsigned char* at, std::uint64_t v) {
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    std::memcpy(at, &v, sizeof v);
  }
  // The bits from..to - 1 (0 <= from < to <= 64).
  static std::uint64_t bitsOf(long from, long to) { return (~std::uint64_t{0} >> (64 - (to - from))) << from; }
  static long ceiled(double v) {
    long n = static_cast<long>(v);
    return n + (static_cast<double>(n) < v);
  }
  // floor(v) and ceil(v) clamped to 0..limit (0 for a v that is not a number).
  static long floorIn(double v, long limit) {
    if (!(v > 0)) return 0;
    return v >= static_cast<double>(limit) ? limit : static_cast<long>(v);
  }
  static long ceilIn(double v, long limit) {
    if (!(v > 0)) return 0;
    return v >= static_cast<double>(limit) ? limit : ceiled(v);
  }

  double left_, top_;
  long width_, height_;
  double squaresAcross_, squaresDown_;  // width_ and height_
  std::size_t stride_;
  ZeroedBytes memory_;
  unsigned char* bits_;
};

// The request indexes by priority, higher first, in request order within a
// priority (the priorities lie in low..high): a counting sort when they span no
// more than a few times the number of requests (link counts do), else a
// stable sort. Index holds every request index.
template <typename Index>
std::vector<Index> byPriority(const std::vector<LabelRequest>& requests, int low, int high) {
  std::vector<Index> order(requests.size());
  if (requests.empty()) return order;
  const std::int64_t span = std::int64_t{high} - low + 1;
  if (span > 4 * static_cast<std::int64_t>(requests.size()) + 64) {
    std::iota(order.begin(), order.end(), Index{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](Index a, Index b) { return requests[a].priority > requests[b].priority; });
    return order;
  }
  // starts[k]: where the requests of priority high - k begin.
  std::vector<std::uint32_t> starts(static_cast<std::size_t>(span) + 1, 0);
  for (const LabelRequest& r : requests) ++starts[static_cast<std::size_t>(high - r.priority) + 1];
  for (std::size_t k = 1; k < starts.size(); ++k) starts[k] += starts[k - 1];
  for (std::size_t i = 0; i < requests.size(); ++i)
    order[starts[static_cast<std::size_t>(high - requests[i].priority)]++] = static_cast<Index>(i);
  return order;
}

// The eight candidate places are three column ranges (right of the symbol,
// left of it, centred on it) in three bands of rows (through the symbol,
// above it, below it): the right, the left, above, below, then the corners.
constexpr int kColumn[8] = {0, 1, 2, 2, 0, 1, 0, 1};
constexpr int kBand[8] = {0, 0, 1, 2, 1, 1, 2, 2};

// Places the labels of the requests in the given order.
template <typename Index, typename Place>
void placeInOrder(const std::vector<LabelRequest>& requests, const LabelFrame& frame, const std::vector<Index>& order,
                  Occupancy& taken, Place& place) {
  const double h = kLabelHeight;
  for (const std::uint32_t i : order) {
    const MapPoint& p = requests[i].symbol;
    const double w = static_cast<double>(requests[i].characters) * kLabelCharacterWidth;
    if (requests[i].shape == LabelShape::fixed) {
      const double left = p.x, top = p.y - kLabelBaseline;
      if (!(left >= frame.left && left + w <= frame.right && top >= frame.top && top + h <= frame.bottom)) continue;
      const Squares s = taken.clipped(left, top, left + w, top + h);
      if (!taken.free(s)) continue;
      taken.take(s);
      place(i, p);
      continue;
    }
    const double gap = requests[i].shape == LabelShape::station ? kSymbolRadius + 1.5 : kPointGap;
    const double lefts[3] = {p.x + gap, p.x - gap - w, p.x - w / 2};
    const double tops[3] = {p.y - h / 2, p.y - gap - h, p.y + gap};
    // Nearly every box of a crowded map meets a taken square in its first
    // row; when all eight boxes lie within the frame (so their squares
    // need no clipping), one read for each finds those that do.
    unsigned unknown = 0xFF;  // bit c: box c is not known to meet one
    if (std::isfinite(p.x) && std::isfinite(p.y) &&
        std::min({lefts[0], lefts[1], lefts[2]}) >= frame.left &&
        std::max({lefts[0] + w, lefts[1] + w, lefts[2] + w}) <= frame.right &&
        std::min({tops[0], tops[1], tops[2]}) >= frame.top && std::max({tops[0] + h, tops[1] + h, tops[2] + h}) <= frame.bottom) {
      const Occupancy::Probe right = taken.probe(lefts[0], lefts[0] + w), left = taken.probe(lefts[1], lefts[1] + w),
                             centre = taken.probe(lefts[2], lefts[2] + w);
      const std::size_t through = taken.firstRowAt(tops[0]), above = taken.firstRowAt(tops[1]),
                        below = taken.firstRowAt(tops[2]);
      unknown = 0;
      if (!taken.meets(right, through)) unknown |= 1;
      if (!taken.meets(left, through)) unknown |= 2;
      if (!taken.meets(centre, above)) unknown |= 4;
      if (!taken.meets(centre, below)) unknown |= 8;
      if (!taken.meets(right, above)) unknown |= 16;
      if (!taken.meets(left, above)) unknown |= 32;
      if (!taken.meets(right, below)) unknown |= 64;
      if (!taken.meets(left, below)) unknown |= 128;
    }
    // The rest in order, each box tested against the frame and clipped.
    for (int c = 0; unknown != 0; ++c, unknown >>= 1) {
      if ((unknown & 1) == 0) continue;
      const double left = lefts[kColumn[c]], top = tops[kBand[c]];
      if (left < frame.left || left + w > frame.right || top < frame.top || top + h > frame.bottom) continue;
      const Squares s = taken.clipped(left, top, left + w, top + h);
      if (!taken.free(s)) continue;
      taken.take(s);
      place(i, MapPoint{left, top + kLabelBaseline});
      break;
    }
  }
}

// The obstacle lines, when the rows they cross stay within kObstacleRows
// in all; else none.
void takeObstacles(const std::vector<LabelObstacle>& obstacles, Occupancy& taken) {
  double rows = 0;
  for (const LabelObstacle& o : obstacles) rows += std::fabs(o.to.y - o.from.y) + 2;
  if (!(rows <= static_cast<double>(kObstacleRows))) return;
  for (const LabelObstacle& o : obstacles) taken.takeLine(o);
}

// Places the labels; place(i, point) is told where request i's baseline
// starts, once for each label that is not dropped.
template <typename Place>
void placeEach(const std::vector<LabelRequest>& requests, const LabelFrame& frame,
               const std::vector<LabelObstacle>& obstacles, Place place) {
  Occupancy taken(frame);
  int low = 0, high = 0;
  if (!requests.empty()) low = high = requests.front().priority;
  for (const LabelRequest& r : requests) {
    if (r.shape == LabelShape::station) taken.takeSymbol(r.symbol);
    low = std::min(low, r.priority), high = std::max(high, r.priority);
  }
  takeObstacles(obstacles, taken);
  // Two bytes an index where they do, so the order takes fewer pages.
  if (requests.size() <= 65536)
    placeInOrder(requests, frame, byPriority<std::uint16_t>(requests, low, high), taken, place);
  else
    placeInOrder(requests, frame, byPriority<std::uint32_t>(requests, low, high), taken, place);
}

}  // namespace

std::vector<std::optional<MapPoint>> placeLabels(const std::vector<LabelRequest>& requests, const LabelFrame& frame,
                                                 const std::vector<LabelObstacle>& obstacles) {
  std::vector<std::optional<MapPoint>> placed(requests.size());
  placeEach(requests, frame, obstacles, [&](std::uint32_t i, MapPoint p) { placed[i] = p; });
  return placed;
}

void placeLabels(const std::vector<LabelRequest>& requests, const LabelFrame& frame,
                 const std::vector<std::uint32_t>& slot, std::vector<std::optional<MapPoint>>& out) {
  placeEach(requests, frame, {}, [&](std::uint32_t i, MapPoint p) { out[slot[i]] = p; });
}

std::vector<PlacedLabel> placedLabels(const std::vector<LabelRequest>& requests, const LabelFrame& frame,
                                      const std::vector<LabelObstacle>& obstacles) {
  std::vector<PlacedLabel> placed;
  placeEach(requests, frame, obstacles, [&](std::uint32_t i, MapPoint p) { placed.push_back({i, p}); });
  return placed;
}
