#include "tools/zelvmap/label_placement.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <cstdint>

namespace {

struct Box {
  double left, top, right, bottom;
  bool overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

constexpr double kCell = 16;

// Boxes filed under every cell of a grid over the frame that they touch;
// boxes beyond the frame go to its border cells.
class BoxGrid {
 public:
  explicit BoxGrid(const LabelFrame& frame)
      : left_(frame.left), top_(frame.top),
        columns_(std::max<long>(1, static_cast<long>(std::ceil((frame.right - frame.left) / kCell)))),
        rows_(std::max<long>(1, static_cast<long>(std::ceil((frame.bottom - frame.top) / kCell)))),
        cells_(static_cast<std::size_t>(columns_ * rows_)) {}

  void add(const Box& box, int owner) {
    std::uint32_t index = static_cast<std::uint32_t>(boxes_.size());
    boxes_.push_back({box, owner});
    forCells(box, [&](std::vector<std::uint32_t>& cell) {
      cell.push_back(index);
      return true;
    });
  }
  bool free(const Box& box, int owner) {
    return forCells(box, [&](std::vector<std::uint32_t>& cell) {
      for (std::uint32_t i : cell) {
        const Entry& e = boxes_[i];
        if (e.owner != owner && e.box.overlaps(box)) return false;
      }
      return true;
    });
  }

 private:
  struct Entry {
    Box box;
    int owner;
  };
  long column(double x) const { return std::clamp(static_cast<long>(std::floor((x - left_) / kCell)), 0L, columns_ - 1); }
  long row(double y) const { return std::clamp(static_cast<long>(std::floor((y - top_) / kCell)), 0L, rows_ - 1); }
  // Visits the cells until `visit` gives false; gives false then.
  template <typename Visit>
  bool forCells(const Box& box, Visit visit) {
    for (long cy = row(box.top); cy <= row(box.bottom); ++cy)
      for (long cx = column(box.left); cx <= column(box.right); ++cx)
        if (!visit(cells_[static_cast<std::size_t>(cy * columns_ + cx)])) return false;
    return true;
  }
  double left_, top_;
  long columns_, rows_;
  std::vector<std::vector<std::uint32_t>> cells_;
  std::vector<Entry> boxes_;
};

}  // namespace

std::vector<std::optional<MapPoint>> placeLabels(const std::vector<LabelRequest>& requests, const LabelFrame& frame) {
  std::vector<std::optional<MapPoint>> placed(requests.size());
  BoxGrid grid(frame);
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const MapPoint& p = requests[i].symbol;
    grid.add({p.x - kSymbolRadius, p.y - kSymbolRadius, p.x + kSymbolRadius, p.y + kSymbolRadius},
             static_cast<int>(i));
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
      if (!grid.free(box, static_cast<int>(i))) continue;
      grid.add(box, -1 - static_cast<int>(i));
      placed[i] = MapPoint{c.x, c.y + h * 0.8};  // baseline
      break;
    }
  }
  return placed;
}
