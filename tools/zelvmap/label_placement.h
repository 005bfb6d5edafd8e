// Callsign labels that do not overlap: a greedy placement. Stations are
// taken by priority (higher first, then in the given order); each label
// tries eight places around its symbol (right, left, above, below, then the
// corners) and takes the first that overlaps no placed label, no station
// symbol but its own, and stays inside the frame; a label with no free
// place is dropped. Boxes are estimated from the character count of a
// monospaced font, and rounded outwards to whole units (a label may keep a
// unit's distance more than it needs). O(n) with a bitmap of the frame's
// unit squares, a bit each, whose memory pages are backed only where
// symbols and labels lie; cannot fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "tools/zelvmap/projection.h"

struct LabelRequest {
  MapPoint symbol;            // centre of the station's symbol
  std::uint32_t characters = 0;
  int priority = 0;
};

struct LabelFrame {
  double left, top, right, bottom;
};

inline constexpr double kLabelFontSize = 10;
inline constexpr double kLabelCharacterWidth = 6.1;  // monospaced, at kLabelFontSize
inline constexpr double kSymbolRadius = 4.5;

// The start of each label's baseline, or nothing when it is dropped.
std::vector<std::optional<MapPoint>> placeLabels(const std::vector<LabelRequest>& requests, const LabelFrame& frame);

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
std::vector<PlacedLabel> placedLabels(const std::vector<LabelRequest>& requests, const LabelFrame& frame);
