// Labels that do not overlap: a greedy placement. Requests are taken by
// priority (higher first, then in the given order). A station's label
// tries eight places around its symbol (right, left, above, below, then the
// corners), a point's label (a hop's baud rate) the same around its point,
// and a fixed label (a grid square's name) its one place; each takes the
// first that overlaps no placed label, no station symbol but its own and
// no obstacle line, and stays inside the frame; a label with no free place
// is dropped. The obstacle lines (the links) count when they cross no more
// than kObstacleRows rows of units in all (some eleven times the map's
// height): a sparse network's lines are kept clear, a crowded network's,
// which labels could not keep clear of anyway, are not, and the cost
// stays bounded. Boxes are estimated from the character count of a monospaced
// font, and rounded outwards to whole units (a label may keep a unit's
// distance more than it needs). O(n + L) with a bitmap of the
// frame's unit squares, a bit each, whose memory pages are backed only
// where symbols, lines and labels lie; cannot fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "tools/zelvmap/projection.h"

enum class LabelShape : std::uint8_t { station, point, fixed };

struct LabelRequest {
  MapPoint symbol;            // centre of the station's symbol; the point; a fixed label's baseline start
  std::uint32_t characters = 0;
  int priority = 0;
  LabelShape shape = LabelShape::station;
};

// A line that labels keep clear of.
struct LabelObstacle {
  MapPoint from, to;
};

struct LabelFrame {
  double left, top, right, bottom;
};

inline constexpr double kLabelFontSize = 11;
inline constexpr double kLabelCharacterWidth = 6.7;  // monospaced, at kLabelFontSize
inline constexpr double kLabelHeight = 13;           // the font's ascent and descent
inline constexpr double kLabelBaseline = 10.4;       // from the top of the box
inline constexpr double kSymbolRadius = 4.5;
inline constexpr double kPointGap = 2;               // from a point to its label
inline constexpr long kObstacleRows = 8000;

// The start of each label's baseline, or nothing when it is dropped.
std::vector<std::optional<MapPoint>> placeLabels(const std::vector<LabelRequest>& requests, const LabelFrame& frame,
                                                 const std::vector<LabelObstacle>& obstacles = {});

// The same, each request's result written to out[slot[r]] (slot as long as
// requests, every slot within out) instead of to a vector of its own.
void placeLabels(const std::vector<LabelRequest>& requests, const LabelFrame& frame,
                 const std::vector<std::uint32_t>& slot, std::vector<std::optional<MapPoint>>& out);

// The labels that are placed, in the order of placement: the request and
// the start of its baseline.
struct PlacedLabel {
  std::uint32_t request = 0;
  MapPoint baseline;
};
std::vector<PlacedLabel> placedLabels(const std::vector<LabelRequest>& requests, const LabelFrame& frame,
                                      const std::vector<LabelObstacle>& obstacles = {});
