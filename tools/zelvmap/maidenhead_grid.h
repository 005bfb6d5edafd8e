// The Maidenhead locator grid under the map: fields (20 by 10 degrees),
// squares (2 by 1) and, once a sub-square (5 by 2.5 minutes) is at least
// kSubsquareWidth units wide, sub-squares, as lines across the frame (the
// map's projection keeps meridians and parallels straight) with the names
// of the finest cells whose names fit: "JN", "JN58", "JN58se". A name
// stands in the top left corner of the part of its cell inside the frame.
// A level with more than kMostGridLines lines is left out (it would be a
// grey wash). Pure arithmetic, O(lines + names); cannot fail.
#pragma once

#include <string>
#include <vector>

#include "tools/zelvmap/label_placement.h"
#include "tools/zelvmap/projection.h"

inline constexpr double kSubsquareWidth = 80;
inline constexpr int kMostGridLines = 400;

enum class GridLevel { field, square, subsquare };

struct GridLine {
  GridLevel level;
  MapPoint from, to;
};

struct GridName {
  GridLevel level;
  MapPoint baseline;  // the start of the name's baseline
  std::string name;
};

struct MapGrid {
  std::vector<GridLine> lines;
  std::vector<GridName> names;
};

MapGrid maidenheadGrid(const MapProjection& projection, const LabelFrame& frame);

// The name of the cell at this level that holds the point (longitude and
// latitude in degrees; the edges of the world belong to the last cells).
std::string gridCellName(double longitude, double latitude, GridLevel level);
