#include "tools/zelvmap/label_placement.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

namespace {

struct Box {
  double left, top, right, bottom;
  bool overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

constexpr double kCell = 48;

// Boxes filed under every grid cell they touch.
class BoxGrid {
 public:
  void add(const Box& box, int owner) {
    std::size_t index = boxes_.size();
    boxes_.push_back({box, owner});
    forCells(box, [&](std::int64_t key) { cells_[key].push_back(index); });
  }
  bool free(const Box& box, int owner) const {
    bool clear = true;
    forCells(box, [&](std::int64_t key) {
      if (!clear) return;
      auto it = cells_.find(key);
      if (it == cells_.end()) return;
      for (std::size_t i : it->second) {
        const Entry& e = boxes_[i];
        if (e.owner != owner && e.box.overlaps(box)) {
          clear = false;
          return;
        }
      }
    });
    return clear;
  }

 private:
  struct Entry {
    Box box;
    int owner;
  };
  template <typename Visit>
  static void forCells(const Box& box, Visit visit) {
    auto cell = [](double v) { return static_cast<std::int64_t>(std::floor(v / kCell)); };
    for (std::int64_t cx = cell(box.left); cx <= cell(box.right); ++cx)
      for (std::int64_t cy = cell(box.top); cy <= cell(box.bottom); ++cy) visit(cx * 1000003 + cy);
  }
  std::vector<Entry> boxes_;
  std::unordered_map<std::int64_t, std::vector<std::size_t>> cells_;
};

}  // namespace

std::vector<std::optional<MapPoint>> placeLabels(const std::vector<LabelRequest>& requests, const LabelFrame& frame) {
  std::vector<std::optional<MapPoint>> placed(requests.size());
  BoxGrid grid;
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
