#include "tools/zelvmap/maidenhead_grid.h"

#include <algorithm>
#include <cmath>

namespace {

// The size of a level's cells in degrees, and how many of them make one
// of the level above (the world for fields).
struct Level {
  GridLevel level;
  double width, height;
};
constexpr Level kLevels[] = {
    {GridLevel::field, 20, 10}, {GridLevel::square, 2, 1}, {GridLevel::subsquare, 2.0 / 24, 1.0 / 24}};

int clampedIndex(double value, int count) { return std::clamp(static_cast<int>(std::floor(value)), 0, count - 1); }

// The map's x of a longitude and y of a latitude.
double xOf(const MapProjection& p, double longitude) { return p.project({longitude, 0}).x; }
double yOf(const MapProjection& p, double latitude) { return p.project({0, latitude}).y; }

}  // namespace

std::string gridCellName(double longitude, double latitude, GridLevel level) {
  const double x = std::clamp(longitude + 180, 0.0, 360.0), y = std::clamp(latitude + 90, 0.0, 180.0);
  std::string name;
  name += static_cast<char>('A' + clampedIndex(x / 20, 18));
  name += static_cast<char>('A' + clampedIndex(y / 10, 18));
  if (level == GridLevel::field) return name;
  // Within the field, then within the square (whole cells counted from
  // the field's corner, so that a value on an edge falls one way).
  const int squareX = clampedIndex(x / 2, 180), squareY = clampedIndex(y, 180);
  name += static_cast<char>('0' + squareX % 10);
  name += static_cast<char>('0' + squareY % 10);
  if (level == GridLevel::square) return name;
  name += static_cast<char>('a' + clampedIndex(x * 12, 180 * 24) % 24);
  name += static_cast<char>('a' + clampedIndex(y * 24, 180 * 24) % 24);
  return name;
}

MapGrid maidenheadGrid(const MapProjection& projection, const LabelFrame& frame) {
  MapGrid grid;
  const Coordinates northWest = projection.at({frame.left, frame.top});
  const Coordinates southEast = projection.at({frame.right, frame.bottom});
  const double west = std::max(northWest.longitude, -180.0), east = std::min(southEast.longitude, 180.0);
  const double south = std::max(southEast.latitude, -90.0), north = std::min(northWest.latitude, 90.0);
  if (!(west < east && south < north)) return grid;
  const Level* named = nullptr;
  for (const Level& level : kLevels) {
    const double cellWidth = xOf(projection, level.width) - xOf(projection, 0);
    if (level.level == GridLevel::subsquare && cellWidth < kSubsquareWidth) break;
    const double firstLongitude = std::ceil((west + 180) / level.width) * level.width - 180;
    const double firstLatitude = std::ceil((south + 90) / level.height) * level.height - 90;
    const double columns = (east - firstLongitude) / level.width, rows = (north - firstLatitude) / level.height;
    if (columns + rows > kMostGridLines) break;
    for (int i = 0; firstLongitude + i * level.width < east; ++i) {
      const double x = xOf(projection, firstLongitude + i * level.width);
      if (x > frame.left && x < frame.right) grid.lines.push_back({level.level, {x, frame.top}, {x, frame.bottom}});
    }
    for (int i = 0; firstLatitude + i * level.height < north; ++i) {
      const double y = yOf(projection, firstLatitude + i * level.height);
      if (y > frame.top && y < frame.bottom) grid.lines.push_back({level.level, {frame.left, y}, {frame.right, y}});
    }
    named = &level;
  }
  if (named == nullptr) return grid;
  // The names of the finest level drawn, where the cell's part inside the
  // frame holds one.
  const double nameWidth = static_cast<double>(named->level == GridLevel::field    ? 2
                                               : named->level == GridLevel::square ? 4
                                                                                   : 6) *
                               kLabelCharacterWidth;
  // The rows of cells that hold a name, each with its part inside the
  // frame, then the columns that do.
  const double w = named->width, h = named->height;
  struct Row {
    double latitude, top;
  };
  std::vector<Row> rows;
  for (double lat = std::floor((south + 90) / h) * h - 90; lat < north; lat += h) {
    const double top = std::max(yOf(projection, lat + h), frame.top);
    const double bottom = std::min(yOf(projection, lat), frame.bottom);
    if (top + 3 + kLabelHeight <= bottom - 2) rows.push_back({lat, top});
  }
  for (double lon = std::floor((west + 180) / w) * w - 180; lon < east && !rows.empty(); lon += w) {
    const double left = std::max(xOf(projection, lon), frame.left);
    const double right = std::min(xOf(projection, lon + w), frame.right);
    if (left + 3 + nameWidth > right - 2) continue;
    for (const Row& row : rows)
      grid.names.push_back({named->level, {left + 3, row.top + 3 + kLabelBaseline},
                            gridCellName(lon + w / 2, row.latitude + h / 2, named->level)});
  }
  return grid;
}
