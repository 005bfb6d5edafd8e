#include "tools/zelvmap/map_scene.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <numbers>
#include <utility>

namespace {

constexpr double kInset = 36;  // room for labels and the scale bar inside the frame

MapProjection fittedProjection(const MercatorBounds& bounds, const LabelFrame& frame) {
  return MapProjection::fittedTo(bounds, frame.left + kInset, frame.top + kInset, frame.right - frame.left - 2 * kInset,
                       frame.bottom - frame.top - 2 * kInset);
}

// Stations that share a locator would hide each other: they stand on a
// small circle around their common place instead, in station order. Places
// are the same when they are to a tenth of a unit; the map's places lie
// well within 32 bits of tenths, so each is one 64-bit key (a place beyond
// that stays where it is).
void spreadSharedPlaces(std::vector<std::optional<MapPoint>>& place) {
  struct Keyed {
    std::uint64_t key;
    std::size_t station;
    bool operator<(const Keyed& o) const { return key != o.key ? key < o.key : station < o.station; }
  };
  auto tenths = [](double v, std::uint32_t& out) {
    if (!(std::fabs(v) < 2e8)) return false;
    out = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::llround(v * 10)));
    return true;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(place.size());
  for (std::size_t i = 0; i < place.size(); ++i) {
    std::uint32_t x = 0, y = 0;
    if (place[i] && tenths(place[i]->x, x) && tenths(place[i]->y, y))
      keyed.push_back({std::uint64_t{x} << 32 | y, i});
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::size_t> group;
  for (std::size_t from = 0; from < keyed.size();) {
    std::size_t until = from;
    group.clear();
    while (until < keyed.size() && keyed[until].key == keyed[from].key) group.push_back(keyed[until++].station);
    from = until;
    if (group.size() < 2) continue;
    const MapPoint centre = *place[group.front()];
    const double radius = 5 + 1.5 * static_cast<double>(group.size());
    for (std::size_t j = 0; j < group.size(); ++j) {
      double angle = -std::numbers::pi / 2 + 2 * std::numbers::pi * static_cast<double>(j) / static_cast<double>(group.size());
      place[group[j]] = MapPoint{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
    }
  }
}

}  // namespace

MapScene buildScene(Network network, MapLabels labels, std::optional<MapRoute> route) {
  MapLayout layout;
  // Each station's Mercator point is kept in its place until the
  // projection, fitted to all of them, turns it into the map's.
  std::vector<std::optional<MapPoint>> place(network.stations.size());
  MercatorBounds bounds;
  for (std::size_t i = 0; i < network.stations.size(); ++i) {
    const MapStation& s = network.stations[i];
    if (!s.located) continue;
    const MercatorPoint m = mercator(s.position);
    bounds.add(m, s.position.latitude);
    place[i] = MapPoint{m.x, m.y};
  }
  MapProjection projection = fittedProjection(bounds, layout.map);
  MapScene scene{std::move(network), std::move(labels), layout, projection, std::move(place), {}, std::move(route)};
  const std::vector<MapStation>& stations = scene.network.stations;
  for (std::optional<MapPoint>& p : scene.place)
    if (p) *p = scene.projection.place({p->x, p->y});
  spreadSharedPlaces(scene.place);
  std::vector<LabelRequest> requests;
  std::vector<std::uint32_t> requestStation;
  requests.reserve(stations.size());
  requestStation.reserve(stations.size());
  for (std::size_t i = 0; i < stations.size(); ++i) {
    if (!scene.place[i]) continue;
    requests.push_back({*scene.place[i], stations[i].callsignLength, stations[i].linkCount});
    requestStation.push_back(static_cast<std::uint32_t>(i));
  }
  scene.label.resize(stations.size());
  placeLabels(requests, scene.layout.map, requestStation, scene.label);
  return scene;
}
