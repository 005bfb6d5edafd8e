// The base layer under the map: the lines and areas of a GeoJSON file
// (RFC 7946: a FeatureCollection, a Feature, a GeometryCollection or a bare
// geometry; LineString, MultiLineString, Polygon and MultiPolygon are
// drawn, points and properties are ignored), such as borders and coasts.
//
// readBaseLayer reads and parses the file (through the Env); a file that
// cannot be read, is larger than kMostBaseBytes, is not JSON, or holds a
// position that is not two or more numbers gives the reason instead,
// nothing half read. projectBaseLayer projects the shapes as the stations
// are and clips them to the frame: a line is cut where it leaves the
// frame, an area is clipped to it (its rings drawn even-odd). O(bytes of the
// file + points); cannot fail.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tools/zelvmap/label_placement.h"
#include "tools/zelvmap/projection.h"

inline constexpr std::size_t kMostBaseBytes = 256u << 20;

struct BaseShape {
  bool area = false;                              // a polygon's rings, else lines
  std::vector<std::vector<Coordinates>> parts;
};

struct BaseLayer {
  std::vector<BaseShape> shapes;
};

struct BaseLayerError {
  std::string reason;
};

// The shapes of a GeoJSON text, or why it is not one.
std::variant<BaseLayer, BaseLayerError> parseBaseLayer(std::string_view json);
// The same read from a file.
std::variant<BaseLayer, BaseLayerError> readBaseLayer(const std::string& path);

struct BasePath {
  bool area = false;
  std::vector<std::vector<MapPoint>> parts;  // polylines, or closed rings
};

std::vector<BasePath> projectBaseLayer(const BaseLayer& layer, const MapProjection& projection, const LabelFrame& frame);
