// The parts of the SVG around the map: the heading with the database date,
// the scale bar and north mark inside the map frame, and the column beside
// it (legend, route report, stations without a usable locator). Each
// appends SVG elements; the column gives the y where it ends, so the
// document can be made tall enough. Cannot fail.
#pragma once

#include <string>

#include "tools/zelvmap/map_scene.h"

void appendHeading(const MapScene& scene, std::string& out);
void appendScaleBar(const MapScene& scene, std::string& out);
void appendNorthMark(const MapScene& scene, std::string& out);
// withRoute: the route's report too, when there is a route.
double appendSideColumn(const MapScene& scene, std::string& out, bool withRoute);
// The defs of the six station symbols and the style sheet.
void appendSymbolsAndStyle(std::string& out);
