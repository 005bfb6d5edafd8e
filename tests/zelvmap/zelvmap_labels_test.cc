// Label placement against a plain reference: the placed boxes kept in a
// list, each box as the unit squares it touches (edges rounded outwards to
// whole units from the frame's floored corner, clipped to the frame's
// squares; a box with an edge that is not finite touches none), two boxes
// in conflict when they share a square. Every station symbol is such a box;
// the stations are taken by priority, higher first, in request order within
// a priority; each takes the first of its eight places that lies within the
// frame (a comparison that is false for an edge that is not a number) and
// is in conflict with no symbol and no placed label. The results must be
// the same doubles, and the same drops, on random and adversarial inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "tools/zelvmap/label_placement.h"

namespace {

struct Squares {
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // whole numbers
  bool meets(const Squares& o) const {
    return x0 < x1 && y0 < y1 && o.x0 < o.x1 && o.y0 < o.y1 && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
};

struct ReferenceFrame {
  double left, top, width, height;  // in whole units
  explicit ReferenceFrame(const LabelFrame& f)
      : left(std::floor(f.left)), top(std::floor(f.top)), width(std::max(1.0, std::ceil(f.right) - left)),
        height(std::max(1.0, std::ceil(f.bottom) - top)) {}
  Squares squares(double l, double t, double r, double b) const {
    if (!std::isfinite(l) || !std::isfinite(t) || !std::isfinite(r) || !std::isfinite(b)) return {};
    return {std::clamp(std::floor(l - left), 0.0, width), std::clamp(std::ceil(r - left), 0.0, width),
            std::clamp(std::floor(t - top), 0.0, height), std::clamp(std::ceil(b - top), 0.0, height)};
  }
};

// Each request's label or nothing; the placed requests in the order of
// placement to placedOrder.
std::vector<std::optional<MapPoint>> referencePlacement(const std::vector<LabelRequest>& requests,
                                                        const LabelFrame& frame, std::vector<std::size_t>& placedOrder) {
  const ReferenceFrame squares(frame);
  std::vector<Squares> taken;
  for (const LabelRequest& r : requests) {
    const MapPoint& p = r.symbol;
    taken.push_back(squares.squares(p.x - kSymbolRadius, p.y - kSymbolRadius, p.x + kSymbolRadius, p.y + kSymbolRadius));
  }
  std::vector<std::size_t> order(requests.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return requests[a].priority > requests[b].priority; });

  std::vector<std::optional<MapPoint>> placed(requests.size());
  const double h = kLabelHeight, gap = kSymbolRadius + 1.5;
  for (std::size_t i : order) {
    const MapPoint& p = requests[i].symbol;
    const double w = static_cast<double>(requests[i].characters) * kLabelCharacterWidth;
    const MapPoint corners[8] = {
        {p.x + gap, p.y - h / 2}, {p.x - gap - w, p.y - h / 2}, {p.x - w / 2, p.y - gap - h}, {p.x - w / 2, p.y + gap},
        {p.x + gap, p.y - gap - h}, {p.x - gap - w, p.y - gap - h}, {p.x + gap, p.y + gap}, {p.x - gap - w, p.y + gap},
    };
    for (const MapPoint& c : corners) {
      const double l = c.x, t = c.y, r = c.x + w, b = c.y + h;
      if (l < frame.left || r > frame.right || t < frame.top || b > frame.bottom) continue;
      const Squares box = squares.squares(l, t, r, b);
      if (std::any_of(taken.begin(), taken.end(), [&](const Squares& o) { return box.meets(o); })) continue;
      taken.push_back(box);
      placed[i] = MapPoint{c.x, c.y + kLabelBaseline};
      placedOrder.push_back(i);
      break;
    }
  }
  return placed;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string describe(const std::optional<MapPoint>& p) {
  return p ? std::to_string(p->x) + "," + std::to_string(p->y) : std::string("dropped");
}

// A small generator of its own, so the cases stay the same everywhere.
struct Random {
  std::uint64_t state;
  std::uint64_t next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return state >> 17;
  }
  double unit() { return static_cast<double>(next() % (1u << 30)) / (1u << 30); }  // [0, 1)
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
};

struct Case {
  std::string name;
  LabelFrame frame;
  std::vector<LabelRequest> requests;
};

std::vector<Case> cases() {
  const LabelFrame map{20, 44, 920, 764};
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  std::vector<Case> all;
  Random random{20261222};

  all.push_back({"empty", map, {}});
  all.push_back({"one", map, {{{400, 300}, 6, 0}}});

  {  // scattered over and a little beyond the frame, callsigns of every length
    Case c{"scattered", map, {}};
    for (int i = 0; i < 800; ++i)
      c.requests.push_back({{random.unit() * 960, 20 + random.unit() * 780},
                            static_cast<std::uint32_t>(3 + random.below(8)), random.below(12)});
    all.push_back(c);
  }
  {  // dense clusters around hubs, as a big network is: most labels dropped
    Case c{"clusters", map, {}};
    for (int hub = 0; hub < 12; ++hub) {
      const double cx = 60 + random.unit() * 820, cy = 80 + random.unit() * 640;
      for (int i = 0; i < 300; ++i)
        c.requests.push_back({{cx + (random.below(200) - 100) * 0.37, cy + (random.below(200) - 100) * 0.29},
                              static_cast<std::uint32_t>(5 + random.below(5)), random.below(40)});
    }
    all.push_back(c);
  }
  {  // places whose box edges fall on, just short of or just past whole units
    Case c{"square edges", {20, 44, 420, 364}, {}};
    const double offsets[] = {0, 0.5, -1e-9, 1e-9, 0.5 - 1e-12, 0.5 + 1e-12, 0.25, 0.9};
    for (int i = 0; i < 900; ++i) {
      const double x = 30 + random.below(380) + offsets[random.below(8)];
      const double y = 50 + random.below(300) + offsets[random.below(8)];
      c.requests.push_back({{x, y}, static_cast<std::uint32_t>(random.below(11)), random.below(3)});
    }
    all.push_back(c);
  }
  {  // a frame of fractional edges, symbols and labels against and across them
    Case c{"frame edges", {20.3, 43.7, 619.5, 464.2}, {}};
    for (int i = 0; i < 600; ++i) {
      const double along = random.unit();
      const double across = (random.unit() - 0.5) * 40;
      double x, y;
      switch (i % 4) {
        case 0: x = 20.3 + across, y = 43.7 + along * 420.5; break;
        case 1: x = 619.5 + across, y = 43.7 + along * 420.5; break;
        case 2: x = 20.3 + along * 599.2, y = 43.7 + across; break;
        default: x = 20.3 + along * 599.2, y = 464.2 + across; break;
      }
      c.requests.push_back({{x, y}, static_cast<std::uint32_t>(1 + random.below(9)), random.below(5)});
    }
    all.push_back(c);
  }
  {  // long labels over several words, and labels too long for the frame
    Case c{"long labels", {0, 0, 1500, 400}, {}};
    for (int i = 0; i < 500; ++i) {
      const std::uint32_t characters = i % 50 == 0 ? 4000000000u : static_cast<std::uint32_t>(random.below(40));
      c.requests.push_back({{random.unit() * 1500, random.unit() * 400}, characters, random.below(6)});
    }
    all.push_back(c);
  }
  {  // priorities far apart (sorted, not counted), equal ones in request order
    Case c{"far priorities", map, {}};
    const int priorities[] = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0, -1, 1, 1000000};
    for (int i = 0; i < 700; ++i)
      c.requests.push_back({{300 + random.unit() * 200, 200 + random.unit() * 200}, 6, priorities[random.below(6)]});
    all.push_back(c);
  }
  {  // places that are not finite or far off, among ordinary ones
    Case c{"not finite", map, {}};
    const double odd[] = {nan, inf, -inf, 1e300, -1e300, 9.3e18, -9.3e18};
    for (int i = 0; i < 400; ++i) {
      double x = 100 + random.unit() * 700, y = 100 + random.unit() * 500;
      if (i % 5 == 0) x = odd[random.below(7)];
      if (i % 7 == 0) y = odd[random.below(7)];
      c.requests.push_back({{x, y}, static_cast<std::uint32_t>(random.below(10)), random.below(4)});
    }
    all.push_back(c);
  }
  {  // frames smaller than a unit or than a label
    all.push_back({"unit frame", {10.2, 10.2, 10.7, 10.9}, {{{10.5, 10.5}, 0, 0}, {{10.5, 10.5}, 1, 0}}});
    // Labels of no characters take no square at a whole unit, a column of
    // squares elsewhere.
    all.push_back({"empty labels", {0, 0, 30, 30}, {{{10, 15}, 0, 0}, {{16, 15}, 0, 0}, {{10.5, 15}, 0, 0},
                                                    {{17, 15.5}, 0, 0}, {{22.5, 15}, 0, 0}}});
    Case c{"small frame", {0, 0, 40, 30}, {}};
    for (int i = 0; i < 8; ++i)
      c.requests.push_back({{random.unit() * 40, random.unit() * 30}, static_cast<std::uint32_t>(random.below(5)), 0});
    all.push_back(c);
  }
  {  // a wide frame far from the origin, negative and fractional
    Case c{"wide frame", {-2000.5, -1000.25, 1000.75, 500.5}, {}};
    for (int i = 0; i < 4000; ++i)
      c.requests.push_back({{-2000 + random.unit() * 3000, -1000 + random.unit() * 1500},
                            static_cast<std::uint32_t>(random.below(12)), random.below(100)});
    all.push_back(c);
  }
  return all;
}

TEST(LabelPlacement, PlacesAsThePlainReferenceDoes) {
  for (const Case& c : cases()) {
    std::vector<std::size_t> placedOrder;
    const std::vector<std::optional<MapPoint>> expected = referencePlacement(c.requests, c.frame, placedOrder);
    const std::vector<std::optional<MapPoint>> placed = placeLabels(c.requests, c.frame);
    ASSERT_EQ(placed.size(), expected.size()) << c.name;
    std::size_t kept = 0, differences = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
      kept += expected[i].has_value();
      const bool same = placed[i].has_value() == expected[i].has_value() &&
                        (!placed[i] || (sameBits(placed[i]->x, expected[i]->x) && sameBits(placed[i]->y, expected[i]->y)));
      if (!same && ++differences <= 3)
        ADD_FAILURE() << c.name << ": request " << i << " placed " << describe(placed[i]) << ", expected "
                      << describe(expected[i]);
    }
    EXPECT_EQ(differences, 0u) << c.name;
    // The cases are to place some labels and drop others.
    if (c.requests.size() > 100) {
      EXPECT_GT(kept, 0u) << c.name;
      EXPECT_LT(kept, c.requests.size()) << c.name;
    }

    // The form that writes to slots gives the same, each in its slot.
    std::vector<std::uint32_t> slot(c.requests.size());
    for (std::size_t i = 0; i < slot.size(); ++i) slot[i] = static_cast<std::uint32_t>(2 * (slot.size() - 1 - i) + 1);
    std::vector<std::optional<MapPoint>> out(2 * c.requests.size() + 1);
    placeLabels(c.requests, c.frame, slot, out);
    for (std::size_t i = 0; i < placed.size(); ++i) {
      ASSERT_EQ(out[slot[i]].has_value(), placed[i].has_value()) << c.name << " " << i;
      if (placed[i]) {
        EXPECT_TRUE(sameBits(out[slot[i]]->x, placed[i]->x) && sameBits(out[slot[i]]->y, placed[i]->y));
      }
    }
    EXPECT_FALSE(out[0].has_value()) << c.name;

    // And the list of placed labels, in the order of placement.
    const std::vector<PlacedLabel> list = placedLabels(c.requests, c.frame);
    ASSERT_EQ(list.size(), placedOrder.size()) << c.name;
    for (std::size_t k = 0; k < list.size(); ++k) {
      ASSERT_EQ(list[k].request, placedOrder[k]) << c.name << " " << k;
      EXPECT_TRUE(sameBits(list[k].baseline.x, placed[placedOrder[k]]->x) &&
                  sameBits(list[k].baseline.y, placed[placedOrder[k]]->y));
    }
  }
}

}  // namespace
