// A found route as a JSON document (docs/json.md, zelvanor.schema.json):
// start, destination and exclusions by callsign, each hop with the link
// it came over (its marker as the text shows it, baud rate, cost and
// state word), the quality in whole percent and the length and direct
// distance in whole km as the text answer shows them (null where the text
// says they are not available), and the bearing of the direct line.
// routesJson holds the routes of a destination given by its prefix, and
// whether more stations matched than were routed. Pure; cannot fail.
#pragma once

#include <string>
#include <vector>

#include "zelvanor/routes/route_report.h"

std::string routeJson(const RouteValue& route);
std::string routesJson(const std::vector<RouteValue>& routes, bool more);
