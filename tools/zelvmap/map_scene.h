// Everything the SVG and the page draw, laid out once: the network, the
// words, the projection fitted to the located stations, each station's
// place (stations that share a locator spread on a small circle around it)
// and label, the base layer and the locator grid, and the route when one was asked for. The
// labels are placed clear of the symbols and the link lines: the
// stations' first, then the baud rates of the route's hops, then the
// grid's names; those without room are left out. O(S + L log L); cannot
// fail.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/zelvmap/base_layer.h"
#include "tools/zelvmap/label_placement.h"
#include "tools/zelvmap/live_map.h"
#include "tools/zelvmap/maidenhead_grid.h"
#include "tools/zelvmap/map_database.h"
#include "tools/zelvmap/map_labels.h"
#include "tools/zelvmap/network.h"
#include "tools/zelvmap/projection.h"

struct MapLayout {
  double width = 1260, height = 780;
  LabelFrame map{20, 44, 920, 764};  // the frame of the map itself
  double sideLeft = 940;             // the legend column
};

// A callsign label that is drawn: its station and the start of its baseline.
struct StationLabel {
  std::uint32_t station = 0;
  MapPoint baseline;
};

// A hop of the route between two drawn stations, and where its baud rate
// is written when there is room.
struct RouteHop {
  std::uint32_t from = 0, to = 0;  // station indexes
  std::int32_t baud = 0;
  std::optional<MapPoint> label;
};

struct SceneOptions {
  bool grid = true;
  const BaseLayer* base = nullptr;  // borders and coasts under the grid
};

struct MapScene {
  Network network;
  MapLabels labels;
  MapLayout layout;
  MapProjection projection;
  std::vector<MapPoint> place;       // per station; only a located station's is drawn
  std::vector<StationLabel> label;   // the labels drawn, in station order
  std::optional<MapRoute> route;
  std::vector<RouteHop> hops;        // of the route, in order
  std::vector<GridLine> gridLines;
  std::vector<GridName> gridNames;   // those with room
  std::vector<BasePath> base;        // projected and clipped to the frame
  bool grid = true;                  // the grid is shown
  LiveMap live;                      // the live state, when a live document was given

  // Whether station i is drawn (it has a usable locator).
  bool drawn(std::size_t i) const { return network.stations[i].located; }
};

MapScene buildScene(Network network, MapLabels labels, std::optional<MapRoute> route,
                    const SceneOptions& options = {});
