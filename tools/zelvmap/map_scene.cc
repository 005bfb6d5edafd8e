#include "tools/zelvmap/map_scene.h"

#include <utility>

namespace {

constexpr double kInset = 36;  // room for labels and the scale bar inside the frame

MapProjection fittedProjection(const Network& network, const LabelFrame& frame) {
  std::vector<Coordinates> points;
  for (const MapStation& s : network.stations)
    if (s.located) points.push_back(s.position);
  return MapProjection(points, frame.left + kInset, frame.top + kInset, frame.right - frame.left - 2 * kInset,
                       frame.bottom - frame.top - 2 * kInset);
}

}  // namespace

MapScene buildScene(Network network, MapLabels labels, std::optional<MapRoute> route) {
  MapLayout layout;
  MapProjection projection = fittedProjection(network, layout.map);
  MapScene scene{std::move(network), std::move(labels), layout, projection, {}, {}, std::move(route)};
  const std::vector<MapStation>& stations = scene.network.stations;
  scene.place.resize(stations.size());
  std::vector<LabelRequest> requests;
  std::vector<std::size_t> requestStation;
  for (std::size_t i = 0; i < stations.size(); ++i) {
    if (!stations[i].located) continue;
    scene.place[i] = scene.projection.project(stations[i].position);
    requests.push_back({*scene.place[i], stations[i].callsign.size(), stations[i].linkCount});
    requestStation.push_back(i);
  }
  std::vector<std::optional<MapPoint>> placed = placeLabels(requests, scene.layout.map);
  scene.label.resize(stations.size());
  for (std::size_t r = 0; r < requests.size(); ++r) scene.label[requestStation[r]] = placed[r];
  return scene;
}
