#include "tools/zelvmap/map_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <utility>

#include "tools/zelvmap/markup_text.h"

namespace {

constexpr double kInset = 36;  // room for labels and the scale bar inside the frame

MapProjection fittedProjection(const MercatorBounds& bounds, const LabelFrame& frame) {
  return MapProjection::fittedTo(bounds, frame.left + kInset, frame.top + kInset, frame.right - frame.left - 2 * kInset,
                       frame.bottom - frame.top - 2 * kInset);
}

// Mercator's y of the stations' latitudes: locators give at most 4320
// latitudes and a network shares far fewer, so each of 256 slots keeps the
// last latitude that fell on it, with its y. At the database's limits this
// spares some 3400 of 3600 tangents and logarithms, 0.5 of the map's 11
// million instructions, which the map's time goal needs.
class MercatorRows {
 public:
  double y(double latitude) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &latitude, sizeof bits);
    Slot& slot = slots_[(bits * 0x9E3779B97F4A7C15ull) >> 56];
    if (!(slot.latitude == latitude)) slot = {latitude, mercatorY(latitude)};
    return slot.y;
  }

 private:
  struct Slot {
    double latitude = std::numeric_limits<double>::quiet_NaN();  // equal to no latitude
    double y = 0;
  };
  std::array<Slot, 256> slots_;
};

// Stations that share a locator would hide each other: they stand on a
// small circle around their common place instead, in station order. Places
// are the same when they are to a tenth of a unit; the map's places lie
// well within 32 bits of tenths, so each is one 64-bit key (a place beyond
// that stays where it is). Tenths are rounded as the writers round them.
bool tenthsKey(const MapPoint& p, std::uint64_t& key) {
  auto tenths = [](double v) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(roundedUnits(v * 10))); };
  if (!(std::fabs(p.x) < 2e8) || !(std::fabs(p.y) < 2e8)) return false;
  key = std::uint64_t{tenths(p.x)} << 32 | tenths(p.y);
  return true;
}

void spreadSharedPlaces(const std::vector<MapStation>& stations, std::vector<MapPoint>& place) {
  // Station indexes stay below 2^16 - 1 (a load holds at most 5000).
  constexpr std::uint16_t kNone = 0xFFFF;
  const std::size_t count = place.size();
  // Each place's last station so far, found by open addressing over a
  // table at most half full (a slot's key is that of its station's place);
  // earlier[] chains a place's stations from the last to the first. The
  // places are independent, so they are spread in table order.
  std::size_t slots = 16;
  while (slots < 2 * count) slots *= 2;
  std::vector<std::uint16_t> table(slots, kNone);
  std::vector<std::uint16_t> earlier(count, kNone);
  bool shared = false;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint64_t k = 0, other = 0;
    if (!stations[i].located || !tenthsKey(place[i], k)) continue;
    std::size_t at = static_cast<std::size_t>((k ^ (k >> 29)) * 0x9E3779B97F4A7C15ull >> 32) & (slots - 1);
    while (table[at] != kNone && !(tenthsKey(place[table[at]], other) && other == k)) at = (at + 1) & (slots - 1);
    earlier[i] = table[at];
    shared = shared || table[at] != kNone;
    table[at] = static_cast<std::uint16_t>(i);
  }
  if (!shared) return;
  for (const std::uint16_t last : table) {
    if (last == kNone || earlier[last] == kNone) continue;
    std::size_t members = 0;
    std::uint16_t first = last;
    for (std::uint16_t s = last; s != kNone; s = earlier[s]) ++members, first = s;
    const MapPoint centre = place[first];
    const double n = static_cast<double>(members);
    const double radius = 5 + 1.5 * n;
    std::size_t j = members;
    for (std::uint16_t s = last; s != kNone; s = earlier[s]) {
      --j;
      const double angle = -std::numbers::pi / 2 + 2 * std::numbers::pi * static_cast<double>(j) / n;
      place[s] = MapPoint{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
    }
  }
}

// The hops of the route between two drawn stations.
std::vector<RouteHop> routeHops(const Network& network, const MapRoute& route) {
  std::vector<RouteHop> hops;
  auto stationAt = [&](int number) {
    return number >= 1 && static_cast<std::size_t>(number) < network.stationOfRecord.size()
               ? network.stationOfRecord[static_cast<std::size_t>(number)]
               : -1;
  };
  for (std::size_t i = 1; i < route.path.size(); ++i) {
    const int a = stationAt(route.path[i - 1]), b = stationAt(route.path[i]);
    if (a < 0 || b < 0 || !network.stations[static_cast<std::size_t>(a)].located ||
        !network.stations[static_cast<std::size_t>(b)].located)
      continue;
    hops.push_back({static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b),
                    i - 1 < route.hopBaud.size() ? route.hopBaud[i - 1] : 0, std::nullopt});
  }
  return hops;
}

std::uint32_t digitCount(std::int64_t value) { return static_cast<std::uint32_t>(fixed(static_cast<double>(value), 0).size()); }

}  // namespace

MapScene buildScene(Network network, MapLabels labels, std::optional<MapRoute> route, const SceneOptions& options) {
  MapLayout layout;
  const std::vector<MapStation>& stations = network.stations;
  // Each station's Mercator point is kept in its place until the
  // projection, fitted to all of them, turns it into the map's.
  std::vector<MapPoint> place(stations.size());
  MercatorBounds bounds;
  MercatorRows rows;
  for (std::size_t i = 0; i < stations.size(); ++i) {
    if (!stations[i].located) continue;
    const Coordinates position = stations[i].position();
    const MercatorPoint m{mercatorX(position.longitude), rows.y(position.latitude)};
    bounds.add(m, position.latitude);
    place[i] = MapPoint{m.x, m.y};
  }
  const MapProjection projection = fittedProjection(bounds, layout.map);
  for (std::size_t i = 0; i < stations.size(); ++i)
    if (stations[i].located) place[i] = projection.place({place[i].x, place[i].y});
  spreadSharedPlaces(stations, place);
  std::vector<RouteHop> hops;
  if (route) hops = routeHops(network, *route);
  MapGrid grid;
  if (options.grid) grid = maidenheadGrid(projection, layout.map);
  std::vector<BasePath> base;
  if (options.base != nullptr) base = projectBaseLayer(*options.base, projection, layout.map);

  // The labels: the stations', the hops' baud rates, the grid's names.
  std::vector<LabelRequest> requests;
  std::vector<std::uint32_t> requestStation;
  requests.reserve(stations.size() + hops.size() + grid.names.size());
  requestStation.reserve(stations.size());
  for (std::size_t i = 0; i < stations.size(); ++i) {
    if (!stations[i].located) continue;
    requests.push_back({place[i], stations[i].callsignLength, stations[i].linkCount});
    requestStation.push_back(static_cast<std::uint32_t>(i));
  }
  const std::size_t firstHop = requests.size();
  for (const RouteHop& hop : hops) {
    const MapPoint& p = place[hop.from];
    const MapPoint& q = place[hop.to];
    // Bold digits are a little wider: one character more.
    requests.push_back({{(p.x + q.x) / 2, (p.y + q.y) / 2}, digitCount(hop.baud) + 1, -1, LabelShape::point});
  }
  const std::size_t firstName = requests.size();
  for (const GridName& name : grid.names)
    requests.push_back({name.baseline, static_cast<std::uint32_t>(name.name.size()), -2, LabelShape::fixed});
  std::vector<LabelObstacle> lines;
  lines.reserve(network.links.size());
  for (const MapLink& link : network.links)
    if (bothLocated(network, link)) lines.push_back({place[link.from], place[link.to]});

  std::vector<StationLabel> label;
  std::vector<GridName> names;
  for (const PlacedLabel& placed : placedLabels(requests, layout.map, lines)) {
    if (placed.request < firstHop) label.push_back({requestStation[placed.request], placed.baseline});
    else if (placed.request < firstName) hops[placed.request - firstHop].label = placed.baseline;
    else names.push_back(grid.names[placed.request - firstName]);
  }
  std::sort(label.begin(), label.end(), [](const StationLabel& a, const StationLabel& b) { return a.station < b.station; });
  return MapScene{std::move(network), std::move(labels), layout,           projection,
                  std::move(place),   std::move(label),  std::move(route), std::move(hops),
                  std::move(grid.lines), std::move(names), std::move(base),
                  options.grid, LiveMap{}};
}
