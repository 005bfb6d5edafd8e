// The route report: header, exclusions, the route as a chain of callsigns
// and link markers, its quality, length and the direct distance, and the
// connect script on request.
#include "zelvanor/routes/route_report.h"

#include <algorithm>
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

// A printed route has fewer than 30 stations.
constexpr int kLongestRoute = 30;

// The limits are tested while the value still has 64 bits, so the cast below cannot change it:
// 3000000000 comes out as 2147483647 instead of a wrapped negative number.
std::int32_t rounded(double value) {
  std::int64_t r = roundHalfAway(value);
  if (r > INT32_MAX) return INT32_MAX;
  if (r < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(r);
}

// An absent word gives an empty string, so computeRoute can ask for words 1 and 2 whatever the
// number of arguments.
std::string argument(const Session& s, std::size_t n) {
  return n < s.settings.arguments.size() ? s.settings.arguments[n] : std::string();
}

// routeEntryCount also counts the two slots before the exclusions, so a count of 3 means one
// exclusion, in slot 3. Capping the last slot at kRouteSlots keeps the index inside the arrays.
// Slots that name neither a station nor both ends of a link are passed over.
void readExclusions(Session& s, RouteValue& v) {
  const RouteRequest& route = s.conversation.route;
  if (route.routeEntryCount <= 2) return;
  int lastSlot = std::min<int>(route.routeEntryCount, kRouteSlots);
  for (std::size_t at = 3; at <= static_cast<std::size_t>(lastSlot); ++at) {
    RouteExclusionValue e;
    if (route.excludedStation[at] != 0) {
      e.station = route.excludedStation[at];
      e.callsign = stationCallsign(s, e.station);
    } else if (route.excludedLinkFrom[at] != 0 && route.excludedLinkTo[at] != 0) {
      e.from = route.excludedLinkFrom[at];
      e.to = route.excludedLinkTo[at];
      e.fromCallsign = stationCallsign(s, e.from);
      e.toCallsign = stationCallsign(s, e.to);
    } else {
      continue;
    }
    v.exclusions.push_back(e);
  }
}

// Needs a route just found: it relies on routePath[1..routeLength] and on the link records that
// searchedLink still holds from that search. stationB is the station reached and stationA the one
// before it, so after the loop stationB holds the destination.
void readHops(Session& s, RouteValue& v) {
  const RouteRequest& route = s.conversation.route;
  Conversation& c = s.conversation;
  auto pathStation = [&](int i) { return route.routePath[static_cast<std::size_t>(i)]; };
  RouteHopValue first;
  first.station = pathStation(1);
  // Each station of the path is read once: its callsign is that of the
  // record read (readBuffer, which a number outside the database leaves as
  // it was, as stationCallsign would).
  readStation(s, pathStation(1), c.stationB);
  first.callsign = shownCallsign(c.readBuffer);
  v.hops.push_back(first);
  for (int i = 2; i <= route.routeLength; ++i) {
    RouteHopValue hop;
    hop.station = pathStation(i);
    // The first link in table order between the two, as the search read it.
    LinkRecord link;
    // When no link is found or its record cannot be read, the hop keeps an empty marker and leaves
    // the quality as it was.
    const int k = searchedLink(route, pathStation(i - 1), hop.station);
    if (k > 0 && s.database.readLink(k, link)) {
      hop.link = link;
      hop.marker = linkMarker(link);
      // Two links of cost 51 take the quality from 100 to 80 and then to 64, since 204 / 255 is
      // 0.8. A cost of 255 makes it 0 for the whole route.
      v.qualityPercent = v.qualityPercent * (255 - link.linkCost) / 255.0;
    }
    // This has to come before the next read overwrites stationB, or the distance would be measured
    // from a station to itself.
    c.stationA = c.stationB;
    readStation(s, hop.station, c.stationB);
    hop.callsign = shownCallsign(c.readBuffer);
    hop.distanceKm = distanceKm(c.stationA.locator, c.stationB.locator);
    // An unknown hop pulls the sum far below zero, so hops of 120, unknown and 80 km give -9800
    // and writePath prints message 90 instead of a length.
    v.pathKm += hop.distanceKm;
    v.hops.push_back(hop);
  }
  // The loop has moved stationA along the path, so the start is read again for the direct line.
  readStation(s, route.routeStartStation, c.stationA);
  v.directKm = distanceKm(c.stationA.locator, c.stationB.locator);
  v.bearingDegrees = bearingDegrees(c.stationA.locator, c.stationB.locator);
}

// The start is tested first, so when both stations are unknown only the start is reported. The
// text stays in the reply buffer, where writeRoute adds message 94 before flushing.
void writeUnknownStation(Session& s, const RouteValue& v) {
  Text255& reply = s.conversation.replyBuffer;
  if (s.settings.runMode == RunMode::resident) {
    reply = "\r";
    reply += messageText(s.messages, v.start == 0 ? 78 : 79);
    reply += messageText(s.messages, 80);
  } else {
    reply = fillText(messageText(s.messages, 82), v.start == 0 ? v.startCallsign : v.destinationCallsign);
  }
  reply += " ";
}

// Header and the exclusion line, then an empty line.
void writeHeader(Session& s, const RouteValue& v) {
  Text255& reply = s.conversation.replyBuffer;
  Text255 header = fillText(messageText(s.messages, 84), v.startCallsign);
  reply = "\r";
  reply += fillText(header, v.destinationCallsign);
  if (s.conversation.route.routeEntryCount > 2) {
    reply += "\r";
    reply += messageText(s.messages, 86);
    reply += " ";
    for (const RouteExclusionValue& e : v.exclusions) {
      if (e.station != 0) reply += e.callsign + "; ";
      else reply += e.fromCallsign + " - " + e.toCallsign + "; ";
    }
  }
  reply += "\r\r";
  flushReply(s);
}

// The route lines, five stations to a line, and the summary line.
void writePath(Session& s, const RouteValue& v) {
  Text255& reply = s.conversation.replyBuffer;
  const int length = static_cast<int>(v.hops.size());
  reply = v.hops[0].callsign;
  for (int i = 2; i <= length; ++i) {
    const RouteHopValue& hop = v.hops[static_cast<std::size_t>(i - 1)];
    reply += hop.marker;
    // The break comes before stations 6, 11, 16 and so on, after the marker that leads to them.
    // With seven stations the second line holds the last two; with six, the last station stays on
    // the first line rather than standing alone.
    if (i != length && i % 5 == 1) {
      reply += "\r";
      flushReply(s);
    }
    reply += hop.callsign;
  }
  reply += "\r\r";
  flushReply(s);

  // A quality of exactly 0 is left out, and the line then begins with the length.
  if (v.qualityPercent > 0) {
    reply = fillNumber(messageText(s.messages, 88), rounded(v.qualityPercent));
    reply += " ";
  }
  if (v.pathKm > 0) {
    reply += fillNumber(messageText(s.messages, 89), rounded(v.pathKm));
  } else {
    reply += messageText(s.messages, 90);
  }
  reply += " ";
  if (v.directKm > 0) {
    reply += fillNumber(messageText(s.messages, 91), rounded(v.directKm));
    // The test uses the unrounded distance: 1.2 km prints as 1 with a bearing, while 1.0 km prints
    // without one.
    if (v.directKm > 1.0) {
      reply += " ";
      reply += fillNumber(messageText(s.messages, 92), rounded(v.bearingDegrees));
    }
  } else {
    reply += messageText(s.messages, 93);
  }
  reply += "\r";
  flushReply(s);
}

// Only the last argument counts, and it must be exactly "C". Element 0 is not a user's word, hence
// the size above 1.
bool connectScriptWanted(const Session& s) {
  return s.settings.runMode == RunMode::commandLine && s.settings.arguments.size() > 1 &&
         s.settings.arguments.back() == "C";
}

}  // namespace

RouteValue computeRoute(Session& s) {
  RouteRequest& route = s.conversation.route;
  RouteValue v;
  v.start = route.routeStartStation;
  v.destination = route.routeDestinationStation;
  // searchRoute leaves this value alone when the link table is empty, so the 31 then fails the
  // length test below. Without it, the length of an earlier route could pass as a result.
  route.routeLength = 31;
  if (v.start == 0 || v.destination == 0) {
    v.outcome = RouteValue::Outcome::unknownStation;
    v.startCallsign = argument(s, 1);
    v.destinationCallsign = argument(s, 2);
    return v;
  }
  searchRoute(s);
  v.startCallsign = stationCallsign(s, v.start);
  v.destinationCallsign = stationCallsign(s, v.destination);
  readExclusions(s, v);
  // Rejects 31, 999 and real paths of 30 or more stations alike, leaving the outcome at noRoute.
  // The exclusions are read before this return so that the header can list them without a route
  // too.
  if (route.routeLength >= kLongestRoute) return v;
  v.outcome = RouteValue::Outcome::found;
  readHops(s, v);
  return v;
}

void writeRoute(Session& s, const RouteValue& v) {
  if (v.outcome == RouteValue::Outcome::unknownStation) {
    writeUnknownStation(s, v);
  } else {
    writeHeader(s, v);
    if (v.outcome == RouteValue::Outcome::found) {
      writePath(s, v);
      return;
    }
  }
  // Shared ending of both answers without a route; a found route has returned above.
  s.conversation.replyBuffer += messageText(s.messages, 94);
  flushReply(s);
}

void reportRoute(Session& s) {
  RouteValue route = computeRoute(s);
  // The test stands between computing and writing, so if it holds, no part of the report goes out.
  if (readsFailed(s)) return;
  writeRoute(s, route);
  if (route.outcome != RouteValue::Outcome::found || !connectScriptWanted(s)) return;
  // Starts with one empty entry so that the callsigns take places 1 and up, numbered like the
  // slots of routePath.
  std::vector<std::string> callsigns(1);
  for (const RouteHopValue& hop : route.hops) callsigns.push_back(hop.callsign);
  writeConnectScript(s, callsigns.data());
}
