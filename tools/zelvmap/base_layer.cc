#include "tools/zelvmap/base_layer.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include "common/env.h"

namespace {

// A JSON value as far as the base layer needs it: objects keep their
// members in order, numbers are doubles.
struct Json {
  enum class Type { null, boolean, number, string, array, object } type = Type::null;
  double number = 0;
  std::string text;
  std::vector<Json> items;          // an array's
  std::vector<std::string> names;   // an object's member names
  std::vector<Json> members;        // and their values
  const Json* member(std::string_view name) const;
};

const Json* Json::member(std::string_view name) const {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return &members[i];
  return nullptr;
}

// A recursive-descent reader of RFC 8259 JSON; nesting deeper than
// kMostDepth is refused, so that no input can exhaust the stack.
class JsonReader {
 public:
  static constexpr int kMostDepth = 64;
  explicit JsonReader(std::string_view text) : text_(text) {}

  std::optional<Json> document(std::string& reason) {
    Json value;
    if (!parse(value, 0) || (skipBlanks(), at_ != text_.size())) {
      reason = error_.empty() ? "unexpected text" : error_;
      reason += " at byte " + std::to_string(at_);
      return std::nullopt;
    }
    return value;
  }

 private:
  bool fail(const char* why) {
    if (error_.empty()) error_ = why;
    return false;
  }
  void skipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }
  bool literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return fail("unknown word");
    at_ += word.size();
    return true;
  }
  bool parse(Json& out, int depth) {
    if (depth > kMostDepth) return fail("nested too deeply");
    skipBlanks();
    if (at_ >= text_.size()) return fail("unexpected end");
    const char c = text_[at_];
    if (c == '{') return object(out, depth);
    if (c == '[') return array(out, depth);
    if (c == '"') {
      out.type = Json::Type::string;
      return string(out.text);
    }
    if (c == 't' || c == 'f') {
      out.type = Json::Type::boolean;
      return literal(c == 't' ? "true" : "false");
    }
    if (c == 'n') return literal("null");
    return number(out);
  }
  bool number(Json& out) {
    const char* begin = text_.data() + at_;
    const char* end = text_.data() + text_.size();
    // from_chars takes no leading '+', as JSON has none.
    auto [ptr, ec] = std::from_chars(begin, end, out.number);
    if (ec != std::errc() || ptr == begin || !std::isfinite(out.number)) return fail("not a number");
    out.type = Json::Type::number;
    at_ += static_cast<std::size_t>(ptr - begin);
    return true;
  }
  bool string(std::string& out) {
    ++at_;  // the opening quote
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return fail("control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) break;
      const char e = text_[at_++];
      if (e == 'u') {
        if (at_ + 4 > text_.size()) break;
        at_ += 4;  // names are not drawn: the character is not needed
        out += '?';
      } else if (std::strchr("\"\\/bfnrt", e) != nullptr) {
        out += e;
      } else {
        return fail("bad escape in a string");
      }
    }
    return fail("unterminated string");
  }
  bool array(Json& out, int depth) {
    out.type = Json::Type::array;
    ++at_;
    skipBlanks();
    if (at_ < text_.size() && text_[at_] == ']') return ++at_, true;
    for (;;) {
      out.items.emplace_back();
      if (!parse(out.items.back(), depth + 1)) return false;
      skipBlanks();
      if (at_ >= text_.size()) return fail("unterminated array");
      if (text_[at_] == ']') return ++at_, true;
      if (text_[at_++] != ',') return fail("expected , or ]");
    }
  }
  bool object(Json& out, int depth) {
    out.type = Json::Type::object;
    ++at_;
    skipBlanks();
    if (at_ < text_.size() && text_[at_] == '}') return ++at_, true;
    for (;;) {
      skipBlanks();
      if (at_ >= text_.size() || text_[at_] != '"') return fail("expected a member name");
      std::string name;
      if (!string(name)) return false;
      skipBlanks();
      if (at_ >= text_.size() || text_[at_++] != ':') return fail("expected :");
      out.names.push_back(std::move(name));
      out.members.emplace_back();
      if (!parse(out.members.back(), depth + 1)) return false;
      skipBlanks();
      if (at_ >= text_.size()) return fail("unterminated object");
      if (text_[at_] == '}') return ++at_, true;
      if (text_[at_++] != ',') return fail("expected , or }");
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string error_;
};

// Positions: [longitude, latitude, ...].
bool position(const Json& value, Coordinates& out) {
  if (value.type != Json::Type::array || value.items.size() < 2 || value.items[0].type != Json::Type::number ||
      value.items[1].type != Json::Type::number)
    return false;
  out = {value.items[0].number, value.items[1].number};
  return true;
}

bool positions(const Json& value, std::vector<Coordinates>& out) {
  if (value.type != Json::Type::array) return false;
  for (const Json& item : value.items) {
    Coordinates c;
    if (!position(item, c)) return false;
    out.push_back(c);
  }
  return true;
}

// A list of lists of positions (a MultiLineString's lines, a Polygon's rings).
bool partsOf(const Json& value, BaseShape& shape) {
  if (value.type != Json::Type::array) return false;
  for (const Json& item : value.items) {
    shape.parts.emplace_back();
    if (!positions(item, shape.parts.back())) return false;
  }
  return true;
}

// The shapes of a GeoJSON object; false when a geometry it draws is malformed.
bool collect(const Json& value, BaseLayer& layer, int depth) {
  if (value.type != Json::Type::object || depth > JsonReader::kMostDepth) return true;
  const Json* type = value.member("type");
  if (type == nullptr || type->type != Json::Type::string) return true;
  const std::string& t = type->text;
  if (t == "FeatureCollection") {
    const Json* features = value.member("features");
    if (features != nullptr && features->type == Json::Type::array)
      for (const Json& f : features->items)
        if (!collect(f, layer, depth + 1)) return false;
    return true;
  }
  if (t == "Feature") {
    const Json* geometry = value.member("geometry");
    return geometry == nullptr || collect(*geometry, layer, depth + 1);
  }
  if (t == "GeometryCollection") {
    const Json* geometries = value.member("geometries");
    if (geometries != nullptr && geometries->type == Json::Type::array)
      for (const Json& g : geometries->items)
        if (!collect(g, layer, depth + 1)) return false;
    return true;
  }
  const Json* coordinates = value.member("coordinates");
  if (t != "LineString" && t != "MultiLineString" && t != "Polygon" && t != "MultiPolygon") return true;
  if (coordinates == nullptr) return false;
  if (t == "LineString") {
    BaseShape shape;
    shape.parts.emplace_back();
    if (!positions(*coordinates, shape.parts.back())) return false;
    layer.shapes.push_back(std::move(shape));
  } else if (t == "MultiLineString" || t == "Polygon") {
    BaseShape shape;
    shape.area = t == "Polygon";
    if (!partsOf(*coordinates, shape)) return false;
    layer.shapes.push_back(std::move(shape));
  } else {
    if (coordinates->type != Json::Type::array) return false;
    for (const Json& polygon : coordinates->items) {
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
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - f.left, f.right - a.x, a.y - f.top, f.bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  return true;
}

MapPoint along(const MapPoint& a, const MapPoint& b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// A polyline cut into the pieces that lie inside the frame.
void clipLine(const std::vector<MapPoint>& line, const LabelFrame& frame, std::vector<std::vector<MapPoint>>& out) {
  std::vector<MapPoint> piece;
  for (std::size_t i = 1; i < line.size(); ++i) {
    double t0 = 0, t1 = 0;
    if (!clipSegment(line[i - 1], line[i], frame, t0, t1)) {
      if (piece.size() >= 2) out.push_back(std::move(piece));
      piece.clear();
      continue;
    }
    if (piece.empty() || t0 > 0) {
      if (piece.size() >= 2) out.push_back(std::move(piece));
      piece.clear();
      piece.push_back(along(line[i - 1], line[i], t0));
    }
    piece.push_back(along(line[i - 1], line[i], t1));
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
      const MapPoint& q = ring[(i + 1) % ring.size()];
      const bool pin = inside(p), qin = inside(q);
      if (pin) out.push_back(p);
      if (pin != qin) out.push_back(cross(p, q));
    }
    ring = std::move(out);
  };
  auto atX = [](const MapPoint& p, const MapPoint& q, double x) {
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

std::variant<BaseLayer, BaseLayerError> parseBaseLayer(std::string_view text) {
  std::string reason;
  JsonReader reader(text);
  std::optional<Json> document = reader.document(reason);
  if (!document) return BaseLayerError{"not JSON: " + reason};
  BaseLayer layer;
  if (!collect(*document, layer, 0)) return BaseLayerError{"a line or polygon whose coordinates are not positions"};
  return layer;
}

std::variant<BaseLayer, BaseLayerError> readBaseLayer(const std::string& path) {
  Env& os = env();
  bool regular = false;
  const int fd = os.openForReading(path, regular);
  if (fd < 0) return BaseLayerError{std::strerror(-fd)};
  std::string text;
  char buffer[65536];
  long n = 0;
  while ((n = os.read(fd, buffer, sizeof buffer)) > 0) {
    if (text.size() + static_cast<std::size_t>(n) > kMostBaseBytes) {
      os.close(fd);
      return BaseLayerError{"larger than " + std::to_string(kMostBaseBytes >> 20) + " MiB"};
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  os.close(fd);
  if (n < 0) return BaseLayerError{std::strerror(static_cast<int>(-n))};
  return parseBaseLayer(text);
}

std::vector<BasePath> projectBaseLayer(const BaseLayer& layer, const MapProjection& projection, const LabelFrame& frame) {
  std::vector<BasePath> paths;
  for (const BaseShape& shape : layer.shapes) {
    BasePath path;
    path.area = shape.area;
    for (const std::vector<Coordinates>& part : shape.parts) {
      std::vector<MapPoint> points;
      points.reserve(part.size());
      for (const Coordinates& c : part) points.push_back(projection.project(c));
      if (shape.area) {
        std::vector<MapPoint> ring = clipRing(std::move(points), frame);
        if (ring.size() >= 3) path.parts.push_back(std::move(ring));
      } else {
        clipLine(points, frame, path.parts);
      }
    }
    if (!path.parts.empty()) paths.push_back(std::move(path));
  }
  return paths;
}
