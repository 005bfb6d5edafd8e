// The map as an SVG document (UTF-8). Stations are <use> elements of one
// symbol per kind in <g id="stations">, each with the id "s" + its index in
// the network and a <title> that begins with its callsign; links are one
// <line> each in <g id="links">, with a <title> "CALL1 - CALL2, ..."; the
// route, when there is one, is drawn in <g id="route">. The legend, scale
// bar, north mark, database date, route report and the list of stations
// without a usable locator stand around the map. The same scene gives the
// same bytes. Appends about 200 bytes per station and link; cannot fail.
#pragma once

#include <cstdint>
#include <string>

#include "tools/zelvmap/document_out.h"
#include "tools/zelvmap/map_scene.h"

// file: a document of its own (an XML declaration, its size in px, the
// heading, the scale bar, the north mark and the column beside the map);
// page: the map alone for a page (id "map-svg", as large as its box, the
// view on the frame), whose legend is appendLegendSvg.
enum class SvgForm { file, page };
void appendSvg(const MapScene& scene, DocumentOut& doc, SvgForm form);
// The legend and the stations without a usable locator as an SVG of their
// own (id "legend"), in px; it uses the symbols of the page's map.
void appendLegendSvg(const MapScene& scene, std::string& out);
