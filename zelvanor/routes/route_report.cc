// The route report: header, exclusions, the route as a chain of callsigns
// and link markers, its quality, length and the direct distance, and the
// connect script on request.
#include "zelvanor/routes/route_report.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "common/text.h"
#include "zelvanor/core/globals.h"
#include "zelvanor/core/messages.h"
#include "zelvanor/core/output_channel.h"
#include "zelvanor/routes/connect_script.h"
#include "zelvanor/routes/link_marker.h"
#include "zelvanor/routes/route_search.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/locator.h"
#include "zelvanor/stations/message_fill.h"

namespace {

std::int32_t rounded(double value) {
  std::int64_t r = roundHalfAway(value);
  if (r > INT32_MAX) return INT32_MAX;
  if (r < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(r);
}

std::string argument(std::size_t n) {
  return n < zelvanor.arguments.size() ? zelvanor.arguments[n] : std::string();
}

// The reply when the start or the destination is unknown.
void reportUnknownStation() {
  const RouteRequest& route = zelvanor.route;
  Text255& reply = zelvanor.replyBuffer;
  if (zelvanor.runMode == RunMode::resident) {
    reply = "\r";
    reply += messageText(route.routeStartStation == 0 ? 78 : 79);
    reply += messageText(80);
  } else {
    reply = fillText(messageText(82), argument(route.routeStartStation == 0 ? 1 : 2));
  }
  reply += " ";
}

// Header and the exclusion line, then an empty line.
void reportHeader() {
  const RouteRequest& route = zelvanor.route;
  Text255& reply = zelvanor.replyBuffer;
  Text255 header = fillText(messageText(84), stationCallsign(route.routeStartStation));
  reply = "\r";
  reply += fillText(header, stationCallsign(route.routeDestinationStation));
  if (route.routeEntryCount > 2) {
    reply += "\r";
    reply += messageText(86);
    reply += " ";
    int lastSlot = std::min<int>(route.routeEntryCount, kRouteSlots);
    for (std::size_t s = 3; s <= static_cast<std::size_t>(lastSlot); ++s) {
      if (route.excludedStation[s] != 0) {
        reply += stationCallsign(route.excludedStation[s]) + "; ";
      } else if (route.excludedLinkFrom[s] != 0 && route.excludedLinkTo[s] != 0) {
        reply += stationCallsign(route.excludedLinkFrom[s]) + " - " +
                 stationCallsign(route.excludedLinkTo[s]) + "; ";
      }
    }
  }
  reply += "\r\r";
  flushReply();
}

// The callsigns of the route as the route lines show them, 1..routeLength
// (a printed route has fewer than 30 stations); the connect script takes
// them from here instead of reading every station once more.
std::string printedCallsigns[30];

// The route lines, five stations to a line, and the summary line.
void reportPath() {
  const RouteRequest& route = zelvanor.route;
  StationDatabase& database = zelvanor.database;
  Text255& reply = zelvanor.replyBuffer;
  auto pathStation = [&](int i) { return route.routePath[static_cast<std::size_t>(i)]; };

  double routeQuality = 100;
  double routeDistance = 0;
  printedCallsigns[1] = stationCallsign(pathStation(1));
  reply = printedCallsigns[1];
  readStation(pathStation(1), database.stationB);
  for (int i = 2; i <= route.routeLength; ++i) {
    appendLinkMarker(pathStation(i - 1), pathStation(i), routeQuality);
    database.stationA = database.stationB;
    readStation(pathStation(i), database.stationB);
    routeDistance += distanceKm();
    if (i != route.routeLength && i % 5 == 1) {
      reply += "\r";
      flushReply();
    }
    printedCallsigns[i] = stationCallsign(pathStation(i));
    reply += printedCallsigns[i];
  }
  reply += "\r\r";
  flushReply();

  if (routeQuality > 0) {
    reply = fillNumber(messageText(88), rounded(routeQuality));
    reply += " ";
  }
  if (routeDistance > 0) {
    reply += fillNumber(messageText(89), rounded(routeDistance));
  } else {
    reply += messageText(90);
  }
  reply += " ";

  readStation(route.routeStartStation, database.stationA);
  routeDistance = distanceKm();
  if (routeDistance > 0) {
    reply += fillNumber(messageText(91), rounded(routeDistance));
    if (routeDistance > 1.0) {
      reply += " ";
      reply += fillNumber(messageText(92), rounded(bearingDegrees()));
    }
  } else {
    reply += messageText(93);
  }
  reply += "\r";
  flushReply();
}

bool connectScriptWanted() {
  return zelvanor.runMode == RunMode::commandLine && zelvanor.arguments.size() > 1 &&
         zelvanor.arguments.back() == "C";
}

}  // namespace

void reportRoute() {
  RouteRequest& route = zelvanor.route;
  route.routeLength = 31;
  if (route.routeStartStation == 0 || route.routeDestinationStation == 0) {
    reportUnknownStation();
  } else {
    searchRoute();
    reportHeader();
    if (route.routeLength < 30) {
      reportPath();
      if (connectScriptWanted()) writeConnectScript(printedCallsigns);
      return;
    }
  }
  zelvanor.replyBuffer += messageText(94);
  flushReply();
}
