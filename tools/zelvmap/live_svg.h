// How the map draws the live state (all of it only when a live document was
// given, so that a map without one keeps its bytes): the style of the
// three states (confirmed solid, stale faded and dashed, missing dashed in
// a colour of its own), the class a network link gets, the lines of the
// missing links whose ends are both located, and the column's part that
// names the states and lists the unknown stations. Cannot fail.
#pragma once

#include <string>
#include <string_view>

#include "tools/zelvmap/map_scene.h"

// The style sheet of the live classes.
void appendLiveStyle(const MapScene& scene, std::string& out);
// " lv-c" or " lv-s" for a link the live document names, else "".
std::string_view liveLinkClass(const MapScene& scene, std::size_t link);
// <g id="live-missing"> with a line for each missing link drawn.
void appendLiveMissing(const MapScene& scene, std::string& out);
// The legend of the states and the unknown stations (the first 40, then
// their count), from y on; gives the y where it ends.
double appendLiveLegend(const MapScene& scene, std::string& out, double x, double y);
