/*
 * Runs one route query through the engine and keeps both its text report and its path as station
 * numbers. The request is filled in the session's conversation, which the search and report then
 * work on, while a local string output collects the text. Path and baud rates are read back only
 * after the report has run.
 */
#include "tools/zelvmap/map_route.h"

#include <algorithm>

#include "common/text.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/routes/route_report.h"
#include "zelvanor/routes/route_search.h"
#include "zelvanor/stations/database_loader.h"

namespace {

// Cuts or pads the text to exactly 9 characters before the lookup, and leaves it behind as the
// conversation's query text.
std::int16_t stationOf(Session& s, const std::string& text) {
  s.conversation.queryText = padRight(std::string_view(text).substr(0, std::min<std::size_t>(text.size(), 9)), 9);
  return findStation(s, s.conversation.queryText.view());
}

// The link the route report's marker takes: the first from `from` to `to`.
std::int32_t hopBaudRate(const StationDatabase& db, int from, int to) {
  int first = findFirstLink(db, from);
  if (first < 1) return 0;
  // Relies on a station's links standing together in the table: the first record with another
  // start ends the search.
  for (std::size_t k = static_cast<std::size_t>(first); k < db.linkTable.size(); ++k) {
    const LinkRecord& link = db.linkTable[k];
    if (link.fromStation != from) break;
    if (link.toStation == to) return link.linkValue;
  }
  return 0;
}

}  // namespace

MapRoute computeRoute(Session& map, const std::string& from, const std::string& to,
                      const std::vector<std::string>& exclusions) {
  StringOutput output;
  Session s{map.settings, map.messages, map.database, output, map.conversation};
  MapRoute result{from, to, exclusions, {}, {}, {}};
  // The report names an unknown start or destination by its argument; the
  // last argument is never "C", so no connect script is written.
  s.settings.arguments.resize(1);
  s.settings.arguments.insert(s.settings.arguments.end(), {from, to, "-"});
  RouteRequest& route = s.conversation.route;
  route.routeStartStation = stationOf(s, from);
  route.routeDestinationStation = stationOf(s, to);
  // Old exclusions are cleared and the count set to 2, for start and destination, before any entry
  // is appended.
  route.excludedStation.fill(0);
  route.excludedLinkFrom.fill(0);
  route.excludedLinkTo.fill(0);
  route.routeEntryCount = 2;
  for (const std::string& entry : exclusions) appendRouteEntry(s, entry);
  readExclusionFile(s);

  reportRoute(s);
  output.write("\r\n");
  result.reportText = output.take();

  // The engine's path counts from 1: a length of 3 copies entries 1 to 3 and gives two hops. An
  // unknown end or a length of 30 or more leaves both lists empty.
  if (route.routeStartStation != 0 && route.routeDestinationStation != 0 && route.routeLength < 30) {
    for (int i = 1; i <= route.routeLength; ++i) result.path.push_back(route.routePath[static_cast<std::size_t>(i)]);
    for (std::size_t i = 1; i < result.path.size(); ++i)
      result.hopBaud.push_back(hopBaudRate(s.database, result.path[i - 1], result.path[i]));
  }
  return result;
}
