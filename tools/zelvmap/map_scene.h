// Everything the SVG and the page draw, laid out once: the network, the
// words, the projection fitted to the located stations, each station's
// place (stations that share a locator spread on a small circle around it)
// and label, and the route when one was asked for. O(S + L); cannot
// fail.
#pragma once

#include <optional>
#include <vector>

#include "tools/zelvmap/label_placement.h"
#include "tools/zelvmap/map_labels.h"
#include "tools/zelvmap/map_route.h"
#include "tools/zelvmap/network.h"
#include "tools/zelvmap/projection.h"

struct MapLayout {
  double width = 1260, height = 780;
  LabelFrame map{20, 44, 920, 764};  // the frame of the map itself
  double sideLeft = 940;             // the legend column
};

struct MapScene {
  Network network;
  MapLabels labels;
  MapLayout layout;
  MapProjection projection;
  std::vector<std::optional<MapPoint>> place;  // per station, when located
  std::vector<std::optional<MapPoint>> label;  // per station, the label's baseline start
  std::optional<MapRoute> route;
};

MapScene buildScene(Network network, MapLabels labels, std::optional<MapRoute> route);
