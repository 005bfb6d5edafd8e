// The route report of the conversation's route request.
//
// computeRoute searches the route (routeLength 31 first: an unknown start or
// destination is not searched) and gives its value: the start, destination
// and exclusions by callsign, the hops with the link each one came over,
// its marker and cost, the quality, the length along the path and the
// direct distance with its bearing (km and degrees; unknownDistance when
// unknown). It reads the stations into the conversation's buffers as the
// report always has. writeRoute lays the value out as text through
// flushReply: the header with the exclusions, the route five stations to a
// line, quality, length and direct distance, or message 94 when there is no
// route (also for an unknown start or destination, with messages 82, or 78
// to 80 in resident mode). reportRoute does both and, in command-line mode
// with a final argument "C", writes the connect script.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zelvanor/core/session.h"
#include "zelvanor/stations/locator.h"
#include "zelvanor/stations/station_records.h"

struct RouteExclusionValue {
  std::int16_t station = 0;  // an excluded station, or 0 for a link
  std::int16_t from = 0, to = 0;
  std::string callsign;      // of the station, or of the link's ends:
  std::string fromCallsign, toCallsign;
};

struct RouteHopValue {
  std::int16_t station = 0;
  std::string callsign;                // up to its first blank, as the route shows it
  std::optional<LinkRecord> link;      // the link it was reached over (none for the start, or no such record)
  std::string marker;                  // that link's marker (" <9600> "), empty without one
  double distanceKm = unknownDistance; // from the hop before (unknownDistance for the start)
};

struct RouteValue {
  enum class Outcome { unknownStation, noRoute, found };
  Outcome outcome = Outcome::noRoute;
  std::int16_t start = 0, destination = 0;
  std::string startCallsign, destinationCallsign;  // for an unknown one, the word the user gave
  std::vector<RouteExclusionValue> exclusions;
  std::vector<RouteHopValue> hops;     // start first; empty without a route
  double qualityPercent = 100;         // the product of (255 - linkCost) / 255 over the hops
  double pathKm = 0;                   // summed over the hops (an unknown hop counts -10000)
  double directKm = unknownDistance;   // from start to destination
  double bearingDegrees = 0;           // of the direct line
};

RouteValue computeRoute(Session& s);
void writeRoute(Session& s, const RouteValue& route);
void reportRoute(Session& s);
