/*
 * Turns GeoJSON into line and area shapes, and later into map paths cut to a frame. Parsing walks
 * the nested objects down to the geometries it can draw and gathers them in a BaseLayer; one
 * malformed geometry makes the whole layer an error. Projection is a separate step, so a layer can
 * be projected again for another frame without being parsed again. There each point is projected
 * first and the clipping works on map points, with one method for open lines and another for
 * closed rings.
 */
#include "tools/zelvmap/base_layer.h"

#include <cmath>
#include <memory>

#include "tools/zelvmap/json_value.h"

namespace {

// Positions: [longitude, latitude, ...].
bool position(const JsonValue& value, Coordinates& out) {
  if (value.type != JsonValue::Type::array || value.items.size() < 2 || value.items[0].type != JsonValue::Type::number ||
      value.items[1].type != JsonValue::Type::number)
    return false;
  // Further elements, such as a height, are ignored.
  out = {value.items[0].number, value.items[1].number};
  return true;
}

bool positions(const JsonValue& value, std::vector<Coordinates>& out) {
  if (value.type != JsonValue::Type::array) return false;
  for (const JsonValue& item : value.items) {
    Coordinates c;
    // The positions read so far stay in `out`; the failure travels up to layerOf, which drops the
    // layer.
    if (!position(item, c)) return false;
    out.push_back(c);
  }
  return true;
}

// A list of lists of positions (a MultiLineString's lines, a Polygon's rings).
bool partsOf(const JsonValue& value, BaseShape& shape) {
  if (value.type != JsonValue::Type::array) return false;
  for (const JsonValue& item : value.items) {
    shape.parts.emplace_back();
    if (!positions(item, shape.parts.back())) return false;
  }
  return true;
}

// The shapes of a GeoJSON object; false when a geometry it draws is malformed.
bool collect(const JsonValue& value, BaseLayer& layer, int depth) {
  // Passed over, not an error: a Feature may have null as its geometry. The depth bounds the
  // recursion.
  if (value.type != JsonValue::Type::object || depth > kMostJsonDepth) return true;
  const JsonValue* type = value.member("type");
  if (type == nullptr || type->type != JsonValue::Type::string) return true;
  const std::string& t = type->text;
  if (t == "FeatureCollection") {
    const JsonValue* features = value.member("features");
    if (features != nullptr && features->type == JsonValue::Type::array)
      for (const JsonValue& f : features->items)
        if (!collect(f, layer, depth + 1)) return false;
    return true;
  }
  if (t == "Feature") {
    const JsonValue* geometry = value.member("geometry");
    return geometry == nullptr || collect(*geometry, layer, depth + 1);
  }
  if (t == "GeometryCollection") {
    const JsonValue* geometries = value.member("geometries");
    if (geometries != nullptr && geometries->type == JsonValue::Type::array)
      for (const JsonValue& g : geometries->items)
        if (!collect(g, layer, depth + 1)) return false;
    return true;
  }
  const JsonValue* coordinates = value.member("coordinates");
  // Points and unknown types are passed over before their coordinates are looked at, so a
  // malformed Point does not spoil the layer.
  if (t != "LineString" && t != "MultiLineString" && t != "Polygon" && t != "MultiPolygon") return true;
  if (coordinates == nullptr) return false;
  if (t == "LineString") {
    BaseShape shape;
    shape.parts.emplace_back();
    if (!positions(*coordinates, shape.parts.back())) return false;
    layer.shapes.push_back(std::move(shape));
  } else if (t == "MultiLineString" || t == "Polygon") {
    // Both types nest their coordinates alike; `area` alone tells rings to be clipped as closed
    // from lines to be clipped as open.
    BaseShape shape;
    shape.area = t == "Polygon";
    if (!partsOf(*coordinates, shape)) return false;
    layer.shapes.push_back(std::move(shape));
  } else {
    if (coordinates->type != JsonValue::Type::array) return false;
    // Each polygon becomes a shape of its own, which keeps its rings apart from those of the
    // others.
    for (const JsonValue& polygon : coordinates->items) {
      BaseShape shape;
      shape.area = true;
      if (!partsOf(polygon, shape)) return false;
      layer.shapes.push_back(std::move(shape));
    }
  }
  return true;
}

// Liang-Barsky: the part of the segment a-b inside the frame, as the
// fractions t0 <= t1 along it; false when none of it is.
bool clipSegment(const MapPoint& a, const MapPoint& b, const LabelFrame& f, double& t0, double& t1) {
  t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  // One entry for each side, left, right, top, bottom: p is negative where the segment runs
  // inwards across that side, and q is the distance of a from it, negative when a is outside. With
  // a frame from 0 to 10 each way, a (-5,5) and b (15,5), the left side gives -5/-20, so t0 is
  // 0.25, and the right side 15/20, so t1 is 0.75.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - f.left, f.right - a.x, a.y - f.top, f.bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this side: the segment is wholly on one side of it, and dividing by p must be
    // avoided.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    // Equal fractions pass, so a segment that just touches the frame counts as inside with no
    // length.
    if (t0 > t1) return false;
  }
  return true;
}

MapPoint along(const MapPoint& a, const MapPoint& b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// A polyline cut into the pieces that lie inside the frame.
void clipLine(const std::vector<MapPoint>& line, const LabelFrame& frame, std::vector<std::vector<MapPoint>>& out) {
  // The piece being built; it stays open from one segment to the next while the line remains
  // inside. The line (-5,5), (5,5), (15,5) in a frame from 0 to 10 gives one piece: (0,5), (5,5),
  // (10,5).
  std::vector<MapPoint> piece;
  for (std::size_t i = 1; i < line.size(); ++i) {
    double t0 = 0, t1 = 0;
    if (!clipSegment(line[i - 1], line[i], frame, t0, t1)) {
      if (piece.size() >= 2) out.push_back(std::move(piece));
      piece.clear();
      continue;
    }
    // t0 above 0 means the line enters the frame within this segment, so a new piece starts at the
    // entry. Otherwise the segment's start is already the last point of the piece.
    if (piece.empty() || t0 > 0) {
      if (piece.size() >= 2) out.push_back(std::move(piece));
      piece.clear();
      piece.push_back(along(line[i - 1], line[i], t0));
    }
    piece.push_back(along(line[i - 1], line[i], t1));
    // The line leaves the frame here. The piece has at least its start and this end, so it needs
    // no size test.
    if (t1 < 1) {
      out.push_back(std::move(piece));
      piece.clear();
    }
  }
  if (piece.size() >= 2) out.push_back(std::move(piece));
}

// Sutherland-Hodgman: a ring clipped to the frame, one edge at a time.
std::vector<MapPoint> clipRing(std::vector<MapPoint> ring, const LabelFrame& f) {
  // inside(p) and the crossing of an edge for each of the four sides.
  auto side = [&](auto inside, auto cross) {
    std::vector<MapPoint> out;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const MapPoint& p = ring[i];
      // The index wraps round, so the edge from the last point to the first is clipped too. If the
      // ring repeats its first point at the end, that edge has no length and adds no crossing.
      const MapPoint& q = ring[(i + 1) % ring.size()];
      const bool pin = inside(p), qin = inside(q);
      if (pin) out.push_back(p);
      if (pin != qin) out.push_back(cross(p, q));
    }
    // The next side works on this result, so the four calls below build on each other. A ring that
    // leaves the frame and comes back stays one ring, with edges along the frame.
    ring = std::move(out);
  };
  auto atX = [](const MapPoint& p, const MapPoint& q, double x) {
    // Called only for ends on different sides of x, so the divisor is not 0. From (-5,0) to (5,10)
    // with x 0, y is 0 + 10 * 5 / 10 = 5.
    return MapPoint{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)};
  };
  auto atY = [](const MapPoint& p, const MapPoint& q, double y) {
    return MapPoint{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y};
  };
  side([&](const MapPoint& p) { return p.x >= f.left; }, [&](const MapPoint& p, const MapPoint& q) { return atX(p, q, f.left); });
  side([&](const MapPoint& p) { return p.x <= f.right; }, [&](const MapPoint& p, const MapPoint& q) { return atX(p, q, f.right); });
  side([&](const MapPoint& p) { return p.y >= f.top; }, [&](const MapPoint& p, const MapPoint& q) { return atY(p, q, f.top); });
  side([&](const MapPoint& p) { return p.y <= f.bottom; }, [&](const MapPoint& p, const MapPoint& q) { return atY(p, q, f.bottom); });
  return ring;
}

}  // namespace

namespace {

// The common end of both entry points: a JSON error keeps its reason, and a malformed geometry
// gets one here.
std::variant<BaseLayer, BaseLayerError> layerOf(const std::variant<JsonValue, JsonError>& parsed) {
  if (auto* error = std::get_if<JsonError>(&parsed)) return BaseLayerError{error->reason};
  BaseLayer layer;
  if (!collect(std::get<JsonValue>(parsed), layer, 0))
    return BaseLayerError{"a line or polygon whose coordinates are not positions"};
  return layer;
}

}  // namespace

std::variant<BaseLayer, BaseLayerError> parseBaseLayer(std::string_view text) {
  auto parsed = parseJson(text);
  // Changed in place before layerOf copies it. Reasons from readJsonFile are passed on without
  // this prefix.
  if (auto* error = std::get_if<JsonError>(&parsed)) error->reason = "not JSON: " + error->reason;
  return layerOf(parsed);
}

std::variant<BaseLayer, BaseLayerError> readBaseLayer(const std::string& path) {
  return layerOf(readJsonFile(path, kMostBaseBytes));
}

std::vector<BasePath> projectBaseLayer(const BaseLayer& layer, const MapProjection& projection, const LabelFrame& frame) {
  std::vector<BasePath> paths;
  for (const BaseShape& shape : layer.shapes) {
    BasePath path;
    path.area = shape.area;
    for (const std::vector<Coordinates>& part : shape.parts) {
      std::vector<MapPoint> points;
      points.reserve(part.size());
      // Only the given points are projected; the edges between them are taken as straight on the
      // map.
      for (const Coordinates& c : part) points.push_back(projection.project(c));
      if (shape.area) {
        std::vector<MapPoint> ring = clipRing(std::move(points), frame);
        // Fewer than three points enclose nothing; a ring wholly outside the frame comes back
        // empty.
        if (ring.size() >= 3) path.parts.push_back(std::move(ring));
      } else {
        clipLine(points, frame, path.parts);
      }
    }
    // A shape with no part left in the frame gives no path, so the result can be shorter than the
    // list of shapes.
    if (!path.parts.empty()) paths.push_back(std::move(path));
  }
  return paths;
}
