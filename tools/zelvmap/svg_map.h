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

// standalone: an XML declaration first (a file of its own); without it the
// element fits inside an HTML page.
void appendSvg(const MapScene& scene, DocumentOut& doc, bool standalone);
