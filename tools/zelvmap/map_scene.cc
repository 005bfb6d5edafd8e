#include "tools/zelvmap/map_scene.h"

#include <cmath>
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <cstdint>
#include <numbers>
#include <utility>

namespace {

constexpr double kInset = 36;  // room for labels and the scale bar inside the frame

MapProjection fittedProjection(const MercatorBounds& bounds, const LabelFrame& frame) {
  return MapProjection::fittedTo(bounds, frame.left + kInset, frame.top + kInset, frame.right - frame.left - 2 * kInset,
                       frame.bottom - frame.top - 2 * kInset);
}

// Mercator's y of the stations' latitudes: locators give at most 4320
// latitudes and a network shares far fewer, so each of 256 slots keeps the
// last latitude that fell on it, with its y.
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
// that stays where it is).
void spreadSharedPlaces(const std::vector<MapStation>& stations, std::vector<MapPoint>& place) {
  auto tenths = [](double v, std::uint32_t& out) {
    if (!(std::fabs(v) < 2e8)) return false;
    out = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::llround(v * 10)));
    return true;
  };
  constexpr std::uint32_t kNone = 0xFFFFFFFF;
  const std::size_t count = place.size();
  // Each place's first station, found by open addressing over a table at
  // most half full; next[] chains a place's stations in station order, and
  // last[] is kept for its first station. The places are independent, so
  // they are spread in table order.
  std::size_t slots = 16;
  while (slots < 2 * count) slots *= 2;
  std::vector<std::uint32_t> table(slots, kNone);
  std::vector<std::uint64_t> key(count);
  std::vector<std::uint32_t> next(count, kNone), last(count);
  bool shared = false;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t x = 0, y = 0;
    if (!stations[i].located || !tenths(place[i].x, x) || !tenths(place[i].y, y)) continue;
    const std::uint64_t k = std::uint64_t{x} << 32 | y;
    key[i] = k;
    std::size_t at = static_cast<std::size_t>((k ^ (k >> 29)) * 0x9E3779B97F4A7C15ull >> 32) & (slots - 1);
    while (table[at] != kNone && key[table[at]] != k) at = (at + 1) & (slots - 1);
    const auto station = static_cast<std::uint32_t>(i);
    if (table[at] == kNone) {
      table[at] = station;
      last[i] = station;
      continue;
    }
    const std::uint32_t first = table[at];
    next[last[first]] = station;
    last[first] = station;
    shared = true;
  }
  if (!shared) return;
  for (const std::uint32_t first : table) {
    if (first == kNone || next[first] == kNone) continue;
    std::size_t members = 0;
    for (std::uint32_t s = first; s != kNone; s = next[s]) ++members;
    const MapPoint centre = place[first];
    const double n = static_cast<double>(members);
    const double radius = 5 + 1.5 * n;
    std::size_t j = 0;
    for (std::uint32_t s = first; s != kNone; s = next[s], ++j) {
      double angle = -std::numbers::pi / 2 + 2 * std::numbers::pi * static_cast<double>(j) / n;
      place[s] = MapPoint{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
    }
  }
}

}  // namespace

MapScene buildScene(Network network, MapLabels labels, std::optional<MapRoute> route) {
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
  std::vector<LabelRequest> requests;
  std::vector<std::uint32_t> requestStation;
  requests.reserve(stations.size());
  requestStation.reserve(stations.size());
  for (std::size_t i = 0; i < stations.size(); ++i) {
    if (!stations[i].located) continue;
    requests.push_back({place[i], stations[i].callsignLength, stations[i].linkCount});
    requestStation.push_back(static_cast<std::uint32_t>(i));
  }
  std::vector<StationLabel> label;
  for (const PlacedLabel& placed : placedLabels(requests, layout.map))
    label.push_back({requestStation[placed.request], placed.baseline});
  std::sort(label.begin(), label.end(), [](const StationLabel& a, const StationLabel& b) { return a.station < b.station; });
  return MapScene{std::move(network), std::move(labels), layout, projection, std::move(place), std::move(label),
                  std::move(route)};
}
