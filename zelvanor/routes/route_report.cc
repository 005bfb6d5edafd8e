// The route report: header, exclusions, the route as a chain of callsigns
// and link markers, its quality, length and the direct distance, and the
// connect script on request.
#include "zelvanor/routes/route_report.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string>

#include "common/text.h"
#include "zelvanor/core/session_objects.h"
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

std::string argument(Session& s, std::size_t n) {
  return n < s.settings.arguments.size() ? s.settings.arguments[n] : std::string();
}

// The reply when the start or the destination is unknown.
void reportUnknownStation(Session& s) {
  const RouteRequest& route = s.conversation.route;
  Text255& reply = s.conversation.replyBuffer;
  if (s.settings.runMode == RunMode::resident) {
    reply = "\r";
    reply += messageText(s.messages, route.routeStartStation == 0 ? 78 : 79);
    reply += messageText(s.messages, 80);
  } else {
    reply = fillText(messageText(s.messages, 82), argument(s, route.routeStartStation == 0 ? 1 : 2));
  }
  reply += " ";
}

// Header and the exclusion line, then an empty line.
void reportHeader(Session& s) {
  const RouteRequest& route = s.conversation.route;
  Text255& reply = s.conversation.replyBuffer;
  Text255 header = fillText(messageText(s.messages, 84), stationCallsign(s, route.routeStartStation));
  reply = "\r";
  reply += fillText(header, stationCallsign(s, route.routeDestinationStation));
  if (route.routeEntryCount > 2) {
    reply += "\r";
    reply += messageText(s.messages, 86);
    reply += " ";
    int lastSlot = std::min<int>(route.routeEntryCount, kRouteSlots);
    for (std::size_t at = 3; at <= static_cast<std::size_t>(lastSlot); ++at) {
      if (route.excludedStation[at] != 0) {
        reply += stationCallsign(s, route.excludedStation[at]) + "; ";
      } else if (route.excludedLinkFrom[at] != 0 && route.excludedLinkTo[at] != 0) {
        reply += stationCallsign(s, route.excludedLinkFrom[at]) + " - " +
                 stationCallsign(s, route.excludedLinkTo[at]) + "; ";
      }
    }
  }
  reply += "\r\r";
  flushReply(s);
}

// The callsigns of the route as the route lines show them, 1..routeLength
// (a printed route has fewer than 30 stations); the connect script takes
// them from here instead of reading every station once more.
using PrintedCallsigns = std::array<std::string, 30>;

// The route lines, five stations to a line, and the summary line.
void reportPath(Session& s, PrintedCallsigns& printedCallsigns) {
  const RouteRequest& route = s.conversation.route;
  Text255& reply = s.conversation.replyBuffer;
  auto pathStation = [&](int i) { return route.routePath[static_cast<std::size_t>(i)]; };

  double routeQuality = 100;
  double routeDistance = 0;
  printedCallsigns[1] = stationCallsign(s, pathStation(1));
  reply = printedCallsigns[1];
  readStation(s, pathStation(1), s.conversation.stationB);
  for (int i = 2; i <= route.routeLength; ++i) {
    appendLinkMarker(s, pathStation(i - 1), pathStation(i), routeQuality);
    s.conversation.stationA = s.conversation.stationB;
    readStation(s, pathStation(i), s.conversation.stationB);
    routeDistance += distanceKm(s.conversation.stationA.locator, s.conversation.stationB.locator);
    if (i != route.routeLength && i % 5 == 1) {
      reply += "\r";
      flushReply(s);
    }
    printedCallsigns[i] = stationCallsign(s, pathStation(i));
    reply += printedCallsigns[i];
  }
  reply += "\r\r";
  flushReply(s);

  if (routeQuality > 0) {
    reply = fillNumber(messageText(s.messages, 88), rounded(routeQuality));
    reply += " ";
  }
  if (routeDistance > 0) {
    reply += fillNumber(messageText(s.messages, 89), rounded(routeDistance));
  } else {
    reply += messageText(s.messages, 90);
  }
  reply += " ";

  readStation(s, route.routeStartStation, s.conversation.stationA);
  routeDistance = distanceKm(s.conversation.stationA.locator, s.conversation.stationB.locator);
  if (routeDistance > 0) {
    reply += fillNumber(messageText(s.messages, 91), rounded(routeDistance));
    if (routeDistance > 1.0) {
      reply += " ";
      reply += fillNumber(messageText(s.messages, 92), rounded(bearingDegrees(s.conversation.stationA.locator, s.conversation.stationB.locator)));
    }
  } else {
    reply += messageText(s.messages, 93);
  }
  reply += "\r";
  flushReply(s);
}

bool connectScriptWanted(Session& s) {
  return s.settings.runMode == RunMode::commandLine && s.settings.arguments.size() > 1 &&
         s.settings.arguments.back() == "C";
}

}  // namespace

void reportRoute(Session& s) {
  RouteRequest& route = s.conversation.route;
  route.routeLength = 31;
  if (route.routeStartStation == 0 || route.routeDestinationStation == 0) {
    reportUnknownStation(s);
  } else {
    searchRoute(s);
    reportHeader(s);
    if (route.routeLength < 30) {
      PrintedCallsigns printedCallsigns;
      reportPath(s, printedCallsigns);
      if (connectScriptWanted(s)) writeConnectScript(s, printedCallsigns.data());
      return;
    }
  }
  s.conversation.replyBuffer += messageText(s.messages, 94);
  flushReply(s);
}
